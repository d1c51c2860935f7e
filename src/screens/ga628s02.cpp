// The pot profile editor GA628S02; see ga628s02.h.
#include "screens/ga628s02.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>

#include "containers/field_text.h"
#include "containers/pot_profile_lists.h"
#include "containers/pot_profile_outfile.h"
#include "g6common/formreg.h"
#include "reports/ga628r02.h"
#include "runtime/error_traps.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "screens/ga100s43.h"
#include "screens/memo_links.h"
#include "xbase/text_case.h"

namespace screens {
namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;

// Runs a modal form that edits one container record in `pots`. The constructor builds the widgets,
// and start() then loads the picking lists and sets the form up for a new record or for the one
// `pots` stands on. Add and Change collect the input through screenValues, have it checked, write
// it and close; a refusal leaves the form open for correction. The source is held as a code in the
// session variable `supplierCD`, not in the widget that shows its name, so code that changes one
// must update the other. Delete and the history work from the stored description and code, and the
// printout is built from the stored record.
constexpr const char* kCaption = "GA628S02  -  Working with Pot Profiles";
constexpr const char* kCr = "\r";

// A field with a "Clear" button beside it.
QHBoxLayout* withClear(QWidget* field, QPushButton* clear) {
  // The layout has no parent yet; addRow puts it into the grid, which then owns it.
  auto* row = new QHBoxLayout;
  // Stretch 1 gives the spare width to the field, so the button keeps its natural size.
  row->addWidget(field, 1);
  row->addWidget(clear);
  return row;
}

// The input mask of a date in `format`: every digit of a sample date becomes a
// place for a digit, the separators stay ("00/00/0000" for British).
QString dateMask(xbase::DateFormat format) {
  // British order turns the sample into 31/12/2000 and the mask into "00/00/0000". The sample has
  // two digits in both day and month, so no place is lost.
  QString mask;
  for (char c : xbase::formatDate(xbase::Date::fromYmd(2000, 12, 31), format))
    mask += (c >= '0' && c <= '9') ? QChar('0') : QChar(c);
  // In a Qt mask `0` allows a digit without requiring one, so the date may stay blank. The part
  // after the semicolon makes a space the sign for an unfilled place.
  return mask + "; ";
}

}  // namespace

// Only builds the window; no record or list is read until start(). That keeps data errors inside
// the guard there, where the caller can still decide not to show the screen.
GA628S02::GA628S02(runtime::Runtime& rt, bool adding, std::string potpicture, long long PApotTypeNo,
                   QWidget* parent)
    : ScreenFrame(rt, "GA628S02", Parts{.windowShade = true, .tutorialButton = true}, parent),
      adding_(adding),
      potpicture_(std::move(potpicture)),
      presetType_(PApotTypeNo) {
  setWindowTitle(kCaption);
  // CustomizeWindowHint with just the title hint drops the system's default title-bar buttons, the
  // close button among them.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA628S02::~GA628S02() = default;

// Creates the widgets and wires them, without values from the record. The form is the parent of
// the widgets, so Qt deletes them with it and the member pointers own nothing.
void GA628S02::buildControls() {
  auto* top = new QVBoxLayout(this);
  modemsg_ = modeText(this);
  top->addWidget(modemsg_);

  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);

  // Left: the profile's fields.
  auto* fields = new QGridLayout;
  body->addLayout(fields, 3);
  // addRow captures this counter by reference and advances it after each row, so the order of the
  // calls below is the order on the screen.
  int row = 0;
  // A row of the grid: the label naming `field`, then the field alone or the
  // `layout` that holds it with its buttons.
  auto addRow = [&](const char* labelName, const char* text, QWidget* field, QLayout* layout = nullptr) {
    QLabel* l = label(this, labelName, text, field);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
      // Level with the memo's first line of text.
      l->setContentsMargins(0, memo->frameWidth() + static_cast<int>(memo->document()->documentMargin()), 0, 0);
      fields->addWidget(l, row, 0, Qt::AlignTop);
    } else {
      fields->addWidget(l, row, 0, Qt::AlignVCenter);
    }
    // With a layout given, the field is already inside it; adding the field to the grid as well
    // would take it out of its row of buttons.
    if (layout) fields->addLayout(layout, row, 1);
    else fields->addWidget(field, row, 1);
    ++row;
  };
  typeList_ = named(new QComboBox(this), "pottypesx");
  typeList_->setMinimumContentsLength(40);
  addRow("lblPottypes", "Container Type", typeList_);
  potde_ = named(new QLineEdit(this), "potde");
  // The limit comes from the table's own layout, so a changed column width is followed here
  // without an edit.
  potde_->setMaxLength(static_cast<int>(containers::layoutWidth("pots", "potde")));
  potde_->setMinimumWidth(potde_->fontMetrics().horizontalAdvance(QString(50, 'n')));
  addRow("lblPotde", "Description", potde_);
  potSize_ = named(new QPlainTextEdit(this), "PotSize");
  potSize_->setFixedHeight(potSize_->fontMetrics().lineSpacing() * 3 + 12);
  addRow("lblPotSize", "Pot Size", potSize_);
  colour_ = named(new QLineEdit(this), "colour");
  colour_->setMaxLength(static_cast<int>(containers::layoutWidth("pots", "colour")));
  addRow("lblColour", "Colour", colour_);
  matList_ = named(new QComboBox(this), "MATSx");
  auto* clearMats = button(this, "cmdClearMATS", "&Clear", "Clear the Material");
  addRow("lblMATS", "Material", matList_, withClear(matList_, clearMats));

  auto* frost = new QHBoxLayout;
  chkYes_ = named(new QCheckBox("&Yes", this), "chkYES");
  chkNo_ = named(new QCheckBox("&No", this), "chkNO");
  chkDontKnow_ = named(new QCheckBox("Dont &know", this), "chkDontKnow");
  // These are independent check boxes, not an exclusive group; frostClicked keeps them consistent
  // after a click.
  for (QCheckBox* box : {chkYes_, chkNo_, chkDontKnow_}) {
    box->setAccessibleName("Frostproof " + box->text());   // a lone "Yes" says nothing
    frost->addWidget(box);
  }
  frost->addStretch(1);
  addRow("lblFrost", "Frostproof", chkYes_, frost);

  qty_ = named(new QSpinBox(this), "qty");
  // QSpinBox applies the range to values set from code too: 12000 would be shown, and read back,
  // as 9999.
  qty_->setRange(0, 9999);
  qty_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  qty_->setFixedWidth(qty_->fontMetrics().horizontalAdvance("99999") + 16);
  auto* qtyRow = new QHBoxLayout;
  qtyRow->addWidget(qty_);
  qtyRow->addStretch(1);
  addRow("lblQty", "Quantity", qty_, qtyRow);
  cost_ = named(new QDoubleSpinBox(this), "Cost");
  // As with the quantity, a value set from code is held within this range, and it is rounded to
  // the two decimals set next.
  cost_->setRange(0, 999999.99);
  cost_->setDecimals(2);
  cost_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  cost_->setFixedWidth(cost_->fontMetrics().horizontalAdvance("999999.999") + 16);
  auto* costRow = new QHBoxLayout;
  costRow->addWidget(cost_);
  costRow->addStretch(1);
  addRow("lblCost", "Total cost", cost_, costRow);
  buyDt_ = named(new QLineEdit(this), "buyDT");
  buyDt_->setInputMask(dateMask(rt().data().dateFormat));
  buyDt_->setFixedWidth(buyDt_->fontMetrics().horizontalAdvance("0000/00/000") + 16);
  auto* clearDate = button(this, "cmdClearBuyDT", "C&lear", "Clear the Buy Date");
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(buyDt_);
  dateRow->addWidget(clearDate);
  dateRow->addStretch(1);
  addRow("lblBuyDT", "Buy Date", buyDt_, dateRow);
  origList_ = named(new QComboBox(this), "ORIGSx");
  auto* clearOrigs = button(this, "cmdClearORIGS", "Cl&ear", "Clear the Origin");
  addRow("lblORIGS", "Origin", origList_, withClear(origList_, clearOrigs));
  // Shows the name only. The code that gets saved is in `supplierCD`, and showSupplier brings this
  // text into line with it.
  suppName_ = readOnly(this, "SUPPname");
  // "Get" and "+" are as narrow as their captions, so that the name keeps its room.
  auto* getSupp = pictureButton(this, "cmdGetSUPP", "Get the Source from the Suppliers and Gardeners");
  getSupp->setText("&Get");
  auto* clearSupp = button(this, "cmdClearSUPP", "Clea&r", "Clear the Source");
  auto* showSupp = pictureButton(this, "cmdShowSUPP", "The Source's Name and address");
  showSupp->setText("&+");
  auto* suppRow = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{suppName_, getSupp, clearSupp, showSupp}) suppRow->addWidget(w);
  suppRow->setStretch(0, 1);
  addRow("lblSUPP", "Source", suppName_, suppRow);
  notes_ = named(new QPlainTextEdit(this), "Notes");
  notes_->setMinimumHeight(notes_->fontMetrics().lineSpacing() * 5 + 12);
  // Both memos get the same link handler. An address that cannot be converted from Qt text is
  // passed on as an empty string.
  for (QPlainTextEdit* memo : {potSize_, notes_}) {
    showWebLinks(*memo, [this](const QString& address) {
      guarded([&] { g6common::openHyperlink(rt(), runtime::fromQt(address).value_or(std::string())); });
    });
  }
  addRow("lblNotes", "Notes", notes_);
  // `row` now stands one past the last row, so `row - 1` is the Notes row, which takes the spare
  // height when the window grows.
  fields->setRowStretch(row - 1, 1);

  // Right: the picture, the events and the printout.
  auto* side = new QVBoxLayout;
  body->addLayout(side, 2);
  image_ = named(new QLabel(this), "Image1");
  image_->setAccessibleName("Picture of the container");
  // The fixed size keeps the layout still whatever picture is loaded; initChanging scales the
  // picture to fit inside the frame.
  image_->setFixedSize(240, 200);
  image_->setAlignment(Qt::AlignCenter);
  image_->setFrameShape(QFrame::StyledPanel);
  side->addWidget(image_, 0, Qt::AlignHCenter);

  auto* nopBox = named(new QGroupBox(this), "NOPframe");
  nopFrame_ = nopBox;
  auto* nopLayout = new QGridLayout(nopBox);
  nop_ = readOnly(nopBox, "NOP");
  auto* nopLabel = label(nopBox, "lblNOP", "Number of Events recorded for this Pot", nop_);
  nopLabel->setWordWrap(true);
  nopLayout->addWidget(nopLabel, 0, 0, 1, 2);
  // The font must be set before the width is measured on the next line, or the field would be
  // sized for the old font.
  nop_->setFont(QFont("DejaVu Sans Mono", nop_->font().pointSize()));
  nop_->setFixedWidth(nop_->fontMetrics().horizontalAdvance("999999") + 12);
  nopLayout->addWidget(nop_, 1, 0);
  nopCalc_ = button(nopBox, "NOPcalc", "Calc&ulate");
  nopLayout->addWidget(nopCalc_, 1, 1);
  nopShow_ = button(nopBox, "NOPshow", "Sho&w", "Show the usage history of this Pot");
  nopLayout->addWidget(nopShow_, 1, 2);
  side->addWidget(nopBox);

  auto* inUseRow = new QHBoxLayout;
  inUse_ = readOnly(this, "InUse");
  inUseLabel_ = label(this, "lblInUse", "Currently in use:", inUse_);
  inUse_->setFixedWidth(inUse_->fontMetrics().horizontalAdvance("Yes") + 24);
  inUseRow->addWidget(inUseLabel_);
  inUseRow->addWidget(inUse_);
  inUseRow->addStretch(1);
  side->addLayout(inUseRow);

  xPhoto_ = named(new QCheckBox("Print Ph&oto", this), "xPhoto");
  side->addWidget(xPhoto_);
  auto* options = named(new QGroupBox(this), "OUToptions");
  outOptions_ = options;
  options->setAccessibleName("Output of PRINT");
  auto* optionsLayout = new QHBoxLayout(options);
  // The group makes the two options exclusive, so onPrint need only ask `preview_`; "Print" is
  // simply the other case and has no member.
  auto* group = new QButtonGroup(options);
  preview_ = named(new QRadioButton("Pre&view", options), "Option1");
  auto* printed = named(new QRadioButton("Pr&int", options), "Option2");
  group->addButton(preview_);
  group->addButton(printed);
  optionsLayout->addWidget(preview_);
  optionsLayout->addWidget(printed);
  side->addWidget(options);
  print_ = button(this, "cmdPRINT", "&PRINT", "Print this Pot profile");
  side->addWidget(print_);
  side->addStretch(1);

  // The callbacks do the saving and deleting. The returned buttons are kept because the two modes
  // enable different ones.
  const EditButtons edits =
      addEditButtons(*top, "Save C&hanges", [this] { onAdd(); }, [this] { onChange(); }, [this] { onDelete(); });
  add_ = edits.add;
  change_ = edits.change;
  delete_ = edits.remove;

  connect(nopCalc_, &QAbstractButton::clicked, this, [this] { guarded([&] { calculate(); }); });
  connect(nopShow_, &QAbstractButton::clicked, this, [this] {
    guarded([&] {
      // Takes the description as it was loaded, not as it may since have been typed, so that it
      // belongs to the stored code in `potcd_`.
      const std::string opotde = runtime::fromQt(property("opotde").toString()).value_or(std::string());
      GA100S43 history(rt(), potcd_, opotde);
      // A history screen whose start fails is not run, but the child flags are still looked at
      // afterwards.
      if (history.start()) runChild(history);
      closeForChildFlags();
    });
  });
  connect(print_, &QAbstractButton::clicked, this, [this] { guarded([&] { onPrint(); }); });
  // Index -1 means no choice, which chosenCode turns into code 0 on saving.
  connect(clearMats, &QPushButton::clicked, this, [this] { matList_->setCurrentIndex(-1); });
  connect(clearOrigs, &QPushButton::clicked, this, [this] { origList_->setCurrentIndex(-1); });
  connect(clearDate, &QPushButton::clicked, this, [this] { buyDt_->clear(); });
  connect(getSupp, &QAbstractButton::clicked, this, [this] { guarded([&] { onGetSupplier(); }); });
  connect(showSupp, &QAbstractButton::clicked, this, [this] { guarded([&] { onSupplierAddress(); }); });
  connect(clearSupp, &QPushButton::clicked, this, [this] {
    // Both steps are needed: screenValues saves the variable and does not look at the name, while
    // the user sees just the name.
    rt().vars().set("supplierCD", xbase::Value(0));
    suppName_->clear();
  });
  // `clicked` comes from the user, not from setChecked, so the changes that frostClicked makes to
  // the other boxes do not call it again.
  for (QCheckBox* box : {chkYes_, chkNo_, chkDontKnow_})
    connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { frostClicked(box, checked); });
}

bool GA628S02::start() { return rt().traps().guard([&] { init(); }); }

// The order matters: the lists are filled before either mode is set up, because both look up codes
// in the arrays. Preview is the preset output in both modes, though the option is hidden when
// adding.
void GA628S02::init() {
  frameLoad();
  rt().vars().set("adding", xbase::Value(adding_));
  fillLists();
  if (adding_) initAdding();
  else initChanging();
  preview_->setChecked(true);
  frameEndInit();
  markEditsPending();
}

// Loads the three arrays and their combo boxes together. Column 1 is the text shown and column 2
// the code; array row r is combo index r - 1, a pairing that choose and chosenCode rely on.
// Sorting or filtering a combo box by itself would break it.
void GA628S02::fillLists() {
  origs_ = containers::editorOrigins(rt());
  mats_ = containers::editorMaterials(rt());
  potTypes_ = containers::editorTypes(rt());
  auto fill = [](QComboBox* list, const runtime::Array& rows) {
    // Filling must not look like a choice by the user, so the list's signals are held back until
    // the lambda ends.
    QSignalBlocker block(list);
    list->clear();
    for (int r = 1; r <= rows.rows(); ++r) list->addItem(runtime::toQt(rows.at(r, 1).asString()));
    // QComboBox selects the first item added to an empty list by itself; this takes that choice
    // back.
    list->setCurrentIndex(-1);
  };
  fill(origList_, origs_);
  fill(matList_, mats_);
  fill(typeList_, potTypes_);
}

// Selects the row whose column 2 equals `code`; the first match wins. With codes 4, 9, 7 a call
// for 7 stops at r = 3 and sets index 2. Code 0, or a code not in the list, leaves nothing
// selected.
void GA628S02::choose(QComboBox* list, const runtime::Array& rows, long long code) {
  int index = -1;
  for (int r = 1; code != 0 && r <= rows.rows() && index < 0; ++r)
    if (rows.at(r, 2).asInt() == code) index = r - 1;
  list->setCurrentIndex(index);
}

// The reverse of choose: index 2 becomes row 3 and gives that row's code. With nothing selected
// the index is -1, the row is 0, and the result is 0, the value used for "none".
long long GA628S02::chosenCode(const QComboBox* list, const runtime::Array& rows) const {
  const int row = list->currentIndex() + 1;
  return row >= 1 && row <= rows.rows() ? rows.at(row, 2).asInt() : 0;
}

// Hides what needs a stored record (events, use, picture, printing) and disables Change and
// Delete. `recnum_` and `potcd_` stay 0 in this mode, so nothing that depends on them may be
// enabled here.
void GA628S02::initAdding() {
  modemsg_->setText("Adding a Pot profile");
  for (QWidget* w :
       std::initializer_list<QWidget*>{nopFrame_, inUseLabel_, inUse_, print_, xPhoto_, outOptions_, image_})
    w->hide();
  xPhoto_->setChecked(false);
  add_->setEnabled(true);
  for (QAbstractButton* b : {change_, delete_, nopCalc_, nopShow_}) b->setEnabled(false);
  for (QCheckBox* box : {chkYes_, chkNo_, chkDontKnow_}) box->setChecked(false);
  origList_->setCurrentIndex(-1);
  matList_->setCurrentIndex(-1);
  // The variable belongs to the session and may still hold a source from earlier; without the
  // reset a new profile could be saved with it.
  rt().vars().set("supplierCD", xbase::Value(0));
  showSupplier();
  // A preset of 0 selects nothing, so the user has to pick the type.
  choose(typeList_, potTypes_, presetType_);
}

// Copies the current `pots` record into the widgets. The area must already stand on the wanted
// record, since there is no search here.
void GA628S02::initChanging() {
  modemsg_->setText("Changing a Pot Profile");
  xbase::WorkArea& pots = rt().data().area("pots");
  // Remembered at once, because saving, deleting and printing name the record by this number and
  // do not depend on where the area stands by then.
  recnum_ = pots.recno();
  const containers::PotValues v = containers::readPot(pots);
  potcd_ = pots.get("potcd").asInt();
  setProperty("recnum", static_cast<qlonglong>(recnum_));
  // The description goes into the property as stored, trailing blanks included, while the field
  // shows it trimmed. A comparison of the two must therefore trim both, as onDelete does.
  setProperty("opotde", runtime::toQt(v.potde));
  potde_->setText(runtime::toQt(xbase::trimRight(v.potde)));
  cost_->setValue(v.cost);
  potSize_->setPlainText(runtime::displayText(v.potsize));
  // An empty date is shown as a blank field instead of being formatted.
  buyDt_->setText(v.buydt.empty() ? QString()
                                  : runtime::toQt(xbase::formatDate(v.buydt, rt().data().dateFormat)));
  notes_->setPlainText(runtime::displayText(v.notes));
  qty_->setValue(static_cast<int>(v.qty));
  colour_->setText(runtime::toQt(xbase::trimRight(v.colour)));
  chkYes_->setChecked(v.frostproof == "Y");
  chkNo_->setChecked(v.frostproof == "N");
  // Anything stored other than "Y" or "N", a blank included, shows as "Dont know", so exactly one
  // box is ticked after loading.
  chkDontKnow_->setChecked(v.frostproof != "Y" && v.frostproof != "N");
  // These lookups need the arrays from fillLists. A stored code that is not in its list leaves the
  // box without a choice, which reads back as 0.
  choose(typeList_, potTypes_, v.potTypeNo);
  choose(origList_, origs_, v.origincd);
  choose(matList_, mats_, v.matlcd);
  // Set the variable first: showSupplier takes the code from it.
  rt().vars().set("supplierCD", xbase::Value(v.suppliercd));
  showSupplier();
  // An empty path or an unreadable file gives a null pixmap, and the frame then stays blank
  // without a message.
  QPixmap picture(runtime::toQt(potpicture_));
  if (!picture.isNull())
    image_->setPixmap(
        picture.scaled(image_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // Goes by the path alone, so with no picture the box is both unticked and locked, and onPrint
  // takes the layout without a photo.
  xPhoto_->setChecked(!potpicture_.empty());
  xPhoto_->setEnabled(!potpicture_.empty());
  add_->setEnabled(false);
  change_->setEnabled(true);
  // Needs `potcd_`, which was set above.
  calculate();
}

// Looks up the name for the code in `supplierCD`. Call it after changing the variable, or the
// screen shows the old source while the new one is saved.
void GA628S02::showSupplier() {
  suppName_->setText(runtime::toQt(containers::supplierName(rt(), rt().vars().integer("supplierCD", 0))));
  suppName_->setCursorPosition(0);   // a long name shows its beginning
}

// Restores the rule between the three boxes after a click. Ticking Yes clears No and "Dont know";
// unticking Yes leaves both answers off, so "Dont know" comes on by itself.
void GA628S02::frostClicked(QCheckBox* box, bool checked) {
  // Clears both answers whichever way this box was clicked. Unticking it leaves all three off,
  // which frostproof() also reads as unknown.
  if (box == chkDontKnow_) {
    chkYes_->setChecked(false);
    chkNo_->setChecked(false);
    return;
  }
  QCheckBox* other = box == chkYes_ ? chkNo_ : chkYes_;
  other->setChecked(false);
  chkDontKnow_->setChecked(!checked);
}

// Gives the stored form: "Y", "N", or an empty string when neither is ticked. "Dont know" has no
// letter of its own.
std::string GA628S02::frostproof() const {
  if (chkYes_->isChecked()) return "Y";
  if (chkNo_->isChecked()) return "N";
  return {};
}

// Gathers and converts all fields for onAdd and onChange. It stops at the first bad field, tells
// the user and puts the focus there, so a caller that gets nullopt just returns and the screen
// stays open.
std::optional<containers::PotValues> GA628S02::screenValues() {
  containers::PotValues v;
  // Ties each text to its widget and its target, so that one loop can check, report and store all
  // four.
  struct Text {
    QWidget* field;
    QString text;
    std::string* into;
  } texts[] = {
      {potde_, potde_->text(), &v.potde},
      {potSize_, potSize_->toPlainText(), &v.potsize},
      {colour_, colour_->text(), &v.colour},
      {notes_, notes_->toPlainText(), &v.notes},
  };
  for (Text& t : texts) {
    runtime::Cp1252Check check = runtime::checkCp1252(t.text);
    if (!check.ok) {
      rt().messages().show(check.describe(), "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
      t.field->setFocus();
      return std::nullopt;
    }
    *t.into = std::move(check.text);
  }
  // Memo texts keep the suite's line ends.
  for (std::string* memo : {&v.potsize, &v.notes}) *memo = runtime::memoLineEnds(*memo);
  // With a mask set, the text keeps its separators even when nothing is typed ("//" for British),
  // so testing for an empty string would not find a blank date.
  const QString date = buyDt_->text();
  bool anyDigit = false;
  for (QChar c : date) anyDigit = anyDigit || c.isDigit();
  // Without a digit the date is left out and `v.buydt` stays empty, which is allowed; a single
  // digit is enough to demand a whole date.
  if (anyDigit) {
    v.buydt = xbase::parseDate(date.toStdString(), rt().data().dateFormat);
    // parseDate gives an empty date for text it cannot read, so half-typed input ends here and is
    // not saved as "no date".
    if (v.buydt.empty() || !buyDt_->hasAcceptableInput()) {
      rt().messages().show("Invalid date", "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
      buyDt_->setFocus();
      return std::nullopt;
    }
  }
  v.potTypeNo = chosenCode(typeList_, potTypes_);
  v.origincd = chosenCode(origList_, origs_);
  v.matlcd = chosenCode(matList_, mats_);
  v.qty = qty_->value();
  v.cost = cost_->value();
  v.frostproof = frostproof();
  // Read from the session variable, since the screen holds the source's name but not its code.
  v.suppliercd = rt().vars().integer("supplierCD", 0);
  return v;
}

// Shows why a profile was rejected and then moves the focus to the field concerned. The focus
// comes second, so that it is in place once the message has been closed.
void GA628S02::refuse(const containers::Refusal& refusal) {
  rt().messages().show(refusal.text, refusal.title, MsgIcon::Exclamation, MsgButtons::Ok);
  switch (refusal.field) {
    case containers::CheckedField::Type: typeList_->setFocus(); break;
    case containers::CheckedField::Description: potde_->setFocus(); break;
    case containers::CheckedField::Quantity: qty_->setFocus(); break;
  }
}

// Reads, checks, appends, closes. Each failure returns before close(), so what the user typed is
// still there to be corrected.
void GA628S02::onAdd() {
  auto values = screenValues();
  if (!values) return;
  if (auto refusal = containers::checkProfile(rt(), containers::EditMode::Add, *values)) return refuse(*refusal);
  rt().traps().note("APPEND pots");
  if (containers::addPot(rt(), *values) == 0)   // the last code was taken since the checks
    return refuse(containers::registerFull(containers::highestPotcd(rt().data().area("pots"))));
  close();
}

// The same path as onAdd, but checkProfile also gets the stored description and the record number,
// and the write goes to `recnum_`, not to wherever `pots` stands now.
void GA628S02::onChange() {
  auto values = screenValues();
  if (!values) return;
  const std::string opotde = runtime::fromQt(property("opotde").toString()).value_or(std::string());
  if (auto refusal = containers::checkProfile(rt(), containers::EditMode::Change, *values, opotde, recnum_))
    return refuse(*refusal);
  rt().traps().note("REPLACE pots");
  containers::changePot(rt(), recnum_, *values);
  close();
}

// Deletes only after three steps: the description must be unchanged, the events are counted
// afresh, and the user must answer Yes.
void GA628S02::onDelete() {
  const std::string opotde = runtime::fromQt(property("opotde").toString()).value_or(std::string());
  const std::optional<std::string> typed = runtime::fromQt(potde_->text());
  // Text that cannot be converted counts as changed. Trailing blanks are ignored on both sides,
  // because the field was loaded trimmed: "Blue pot" matches a stored "Blue pot   ".
  if (!typed || xbase::trimRight(*typed) != xbase::trimRight(opotde)) {
    rt().messages().show(std::string("Do NOT change a profile before attempting to delete a record") + kCr + kCr +
                             "You cannot be sure what you are going to delete" + kCr + kCr +
                             "If you wish to delete this record, Press Escape button and try again",
                         "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  // Counted again here instead of reading the field, so the question gives the number as it is
  // now; the display is refreshed with it.
  const containers::EventCount events = calculate();
  std::string question;
  // With a count of 3 the question opens with "A total of 3 events" and warns of the lost
  // references; with 0 a plain question is asked.
  if (events.count > 0) {
    question = "A total of " + std::to_string(events.count) + " events have references to this Container" + kCr +
               "You should click the Show button to review these events" + kCr + kCr +
               "If you continue, these Container references will be lost" + kCr + kCr +
               "Do you wish to delete this Container ?";
  } else {
    question = std::string("Do you wish to delete this Container Record") + kCr + kCr;
  }
  // Any answer other than Yes keeps the record, and the screen stays open.
  if (rt().messages().show(question, "Warning", MsgIcon::Question, MsgButtons::YesNo, 2) != MsgAnswer::Yes) {
    rt().messages().show("Container Record was NOT deleted", "Warning", MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  rt().traps().note("DELETE pots");
  containers::deletePot(rt(), recnum_);
  close();
}

// Shared by the Calculate button, the loading of a record and onDelete. It counts for the stored
// code `potcd_`, so edits on the screen do not change the result.
containers::EventCount GA628S02::calculate() {
  const containers::EventCount events = containers::countEvents(rt(), potcd_);
  nop_->setText(runtime::toQt(containers::eventCountText(events.count)));
  inUse_->setText(events.inUse ? "Yes" : "No");
  return events;
}

// Prints the stored record found through `recnum_`. Changes on the screen that have not been saved
// do not appear on paper.
void GA628S02::onPrint() {
  const bool withPhoto = xPhoto_->isChecked();
  // Comes before anything is built, so a failed check leaves no output table or photo files
  // behind.
  if (withPhoto && !reports::checkJpgTemp(rt().messages())) return;
  xbase::WorkArea& out = containers::buildOutfile(rt(), recnum_, potpicture_, withPhoto);
  // The photo files written for the printout go whatever happens while printing.
  struct JpgCleanUp {
    // Stays false when no photo was asked for, so that the destructor then leaves the temporary
    // files alone. The object is declared before the output and the source, and so is destroyed
    // after them, when they have finished with the files.
    bool active;
    ~JpgCleanUp() {
      if (active) reports::removeJpgTempFiles();
    }
  } cleanUp{withPhoto};
  runtime::report::RenderOptions options;
  options.dateFormat = rt().data().dateFormat;
  runtime::report::ReportOutput output(rt().screens(), options);
  runtime::report::WorkAreaSource source(out);
  // The layout has to agree with the `withPhoto` that buildOutfile was given, so both follow the
  // same variable and the check box is not read a second time.
  const runtime::report::Layout& layout = withPhoto ? reports::ga628r02() : reports::ga628r01Profile();
  // The message about completion belongs to printing alone, and appears only when print() reports
  // success.
  if (preview_->isChecked()) {
    output.preview(layout, source);
  } else if (output.print(layout, source)) {
    rt().messages().show("Printing completed", "For your Information", MsgIcon::Question, MsgButtons::Ok, 1, 400);
  }
}

void GA628S02::keyPressEvent(QKeyEvent* e) {
  // Only a plain Escape closes; with Shift or Ctrl held, the key goes to the frame like any other.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  ScreenFrame::keyPressEvent(e);
}

// The close() calls in this form end up here, so the frame's own clean-up needs to stand in this
// one place.
void GA628S02::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
