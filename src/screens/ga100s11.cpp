// The gardener profile editor GA100S11; see ga100s11.h.
#include "screens/ga100s11.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "containers/code_names.h"
#include "containers/field_text.h"
#include "containers/gardener_delete.h"
#include "g6common/formreg.h"
#include "runtime/error_traps.h"
#include "runtime/text.h"
#include "runtime/wait_notes.h"
#include "claslibs/caldatepicker.h"
#include "screens/controls.h"
#include "screens/memo_links.h"
#include "xbase/text_case.h"

namespace screens {
namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;

// Runs the form that adds, changes or deletes one gardener record. The constructor builds the
// widgets without reading data; start() then fills them through init(), which clears them for a
// new record or loads the current one in initChanging(). On saving, screenValues() turns the
// widgets back into stored forms and stops at the first value that does not fit, so onAdd() and
// onChange() write a complete set or nothing. Deleting and changing rely on the number and names
// remembered at loading. The session variable `chgs` is shared by the text boxes, and the spring
// date passes through the date picker, whose changes refresh the season text.
std::string alltrim(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return xbase::trimRight(std::move(text));
}

// The labels of the boxes below the names, in the order of the screen.
struct Row {
  // Serves as the box's object name, as its key in boxes_ and, after "lbl", as the object name of
  // its label, so it has to match the field name that box() is asked for.
  const char* field;
  const char* label;
};
// The order sets the grid rows and, through the order of creation, the default Tab order. Values
// are looked up by name, so moving an entry does not affect what is stored.
constexpr Row kRows[] = {
    {"addr1", "Address"},   {"addr2", "Address line 2"},           {"addr3", "Town/City"},  {"addr4", "Country"},
    {"postcode", "ZIP Code/Post Code"}, {"phone", "Phone"}, {"email", "E-mail"}, {"faxno", "Fax Number"},
    {"webaddr", "Web Site"}};

}  // namespace

GA100S11::GA100S11(runtime::Runtime& rt, bool adding, std::string profilecd, QWidget* parent)
    : ScreenFrame(rt, "GA100S11", Parts{.windowShade = false, .tutorialButton = true}, parent), adding_(adding), profilecd_(std::move(profilecd)) {
  // CustomizeWindowHint switches off the default title-bar buttons, which leaves the title and the
  // close button named here.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA100S11::~GA100S11() = default;

void GA100S11::buildControls() {
  auto* top = new QVBoxLayout(this);
  modemsg_ = modeText(this);
  top->addWidget(modemsg_);

  auto* fields = new QGridLayout;
  top->addLayout(fields, 1);
  // A label takes the current row and its box takes row++, so the counter moves on once the pair
  // is placed.
  int row = 0;
  // Registers the box in boxes_, through which init() clears it and initChanging() and
  // screenValues() find it. Controls made without newBox(), such as the notes and the check box,
  // need their own lines in those methods.
  auto newBox = [&](const char* field) {
    auto* box = named(new QLineEdit(this), field);
    boxes_.emplace_back(field, box);
    // Typing marks the screen changed; leaving the box takes the leading blanks off.
    connect(box, &QLineEdit::textEdited, this, [this] { rt().vars().set("chgs", xbase::Value(true)); });
    // textEdited comes from typing and not from setText(), so filling the form leaves `chgs`
    // alone, and a box left without typing returns at the first test.
    connect(box, &QLineEdit::editingFinished, this, [this, box] {
      if (!rt().vars().flag("chgs", false)) return;
      const QString text = box->text();
      qsizetype blanks = 0;
      while (blanks < text.size() && text[blanks] == ' ') ++blanks;
      // With "  Ann" blanks is 2 and mid(2) gives "Ann"; a box holding nothing but blanks becomes
      // empty.
      if (blanks > 0) box->setText(text.mid(blanks));
      rt().vars().set("chgs", xbase::Value(false));
    });
    return box;
  };

  // The name labels, whose words follow the profile code.
  firstLabel_ = label(this, "txtFirstname", "");
  firstname_ = newBox("firstname");
  firstname_->setMinimumWidth(firstname_->fontMetrics().horizontalAdvance(QString(40, 'n')));
  fields->addWidget(firstLabel_, row, 0);
  fields->addWidget(firstname_, row++, 1);
  surnameLabel_ = label(this, "txtSurname", "");
  surname_ = newBox("surname");
  fields->addWidget(surnameLabel_, row, 0);
  fields->addWidget(surname_, row++, 1);
  for (const Row& r : kRows) {
    // The box is made before its label because the label call takes it as an argument.
    QLineEdit* box = newBox(r.field);
    fields->addWidget(label(this, (std::string("lbl") + r.field).c_str(), r.label, box), row, 0);
    fields->addWidget(box, row++, 1);
  }
  // The hidden box carries the stored code name from initChanging() to screenValues(), so saving a
  // change passes it on although the user cannot see it. It is in boxes_, so adding starts with it
  // empty.
  codeName_ = newBox("grcodename");
  codeName_->hide();

  website_ = named(new QPlainTextEdit(this), "website");
  website_->setMinimumHeight(website_->fontMetrics().lineSpacing() * 4 + 12);
  showWebLinks(*website_, [this](const QString& address) {
    guarded([&] { g6common::openHyperlink(rt(), runtime::fromQt(address).value_or(std::string())); });
  });
  fields->addWidget(label(this, "lblwebsite", "Notes", website_), row, 0, Qt::AlignTop);
  fields->addWidget(website_, row++, 1);
  maingr_ = named(new QCheckBox("&Main Garden ", this), "maingr");
  fields->addWidget(maingr_, row++, 1);

  // The spring date: the date picker (text box in the session's date format,
  // weekday, calendar button).
  picker_ = named(new claslibs::caldatepicker(rt(), this), "pickerdate");
  // The same number as the form property datepickerNo, which init() sets.
  picker_->pickerNo = 1;
  txtDate_ = picker_->txtDate();
  fields->addWidget(label(this, "lblSpring", "Spring Begins", txtDate_), row, 0);
  fields->addWidget(picker_, row++, 1);
  auto* hint = label(this, "lblSpringHint", "The program uses the Day and the Month. The Year you select is not important.");
  fields->addWidget(hint, row++, 1);
  seasonText_ = named(new QPlainTextEdit(this), "seasonText");
  seasonText_->setReadOnly(true);
  // Without focus the read-only box is passed over by Tab. It has no label of its own, hence the
  // accessible name set next.
  seasonText_->setFocusPolicy(Qt::NoFocus);
  seasonText_->setAccessibleName("Seasons");
  seasonText_->setFixedHeight(seasonText_->fontMetrics().lineSpacing() * 4 + 16);
  fields->addWidget(seasonText_, row++, 1);
  picker_->setChangeHandler([this] { guarded([&] { showSeason(); }); });

  const EditButtons edits =
      addEditButtons(*top, "Save C&hanges", [this] { onAdd(); }, [this] { onChange(); }, [this] { onDelete(); });
  add_ = edits.add;
  change_ = edits.change;
  delete_ = edits.remove;
  // The button is looked up by object name and used at once, so it must exist by this point; the
  // lookup therefore stays after addEditButtons().
  close_ = findChild<QAbstractButton*>("cmdClose");
  close_->installEventFilter(this);
}

bool GA100S11::start() { return rt().traps().guard([&] { init(); }); }

// frameLoad() comes first and frameEndInit() last; between them the profile code decides words and
// visibility before the mode decides contents and buttons.
void GA100S11::init() {
  frameLoad();
  setProperty("datepickerNo", 1);
  const containers::ProfileLook look = containers::profileLook(profilecd_);
  // A label without words names nothing: the box is then read as "Name" or "Surname".
  const std::pair<QLabel*, QLineEdit*> names[] = {{firstLabel_, firstname_}, {surnameLabel_, surname_}};
  const std::string words[] = {look.firstLabel, look.surnameLabel};
  for (int i = 0; i < 2; ++i) {
    const auto [l, box] = names[i];
    l->setText(runtime::toQt(words[i]));
    l->setBuddy(words[i].empty() ? nullptr : box);
    // fieldLabel() reads this name back for its messages, so a box whose label has no words can
    // still be named to the user.
    box->setAccessibleName(words[i].empty() ? QString(i == 0 ? "Name" : "Surname") : l->text());
  }
  surnameLabel_->setVisible(!look.hideSurnameLabel);
  // Hiding does not take the box out of boxes_: its text is still loaded, and screenValues() still
  // reads it.
  surname_->setVisible(!look.hideSurname);
  maingr_->setVisible(!look.hideMainGarden);
  if (adding_) {
    modemsg_->setText("Adding a NEW record");
    for (const auto& [field, box] : boxes_) box->clear();
    website_->clear();
    maingr_->setChecked(false);
    // An empty date is a valid state: screenValues() accepts it as long as the date box holds no
    // digit.
    setSpringDate({});
    add_->setEnabled(true);
    // ocode_ and the remembered names are not filled when adding, so the two actions that use them
    // are disabled.
    change_->setEnabled(false);
    delete_->setEnabled(false);
  } else {
    initChanging();
  }
  setWindowTitle(runtime::toQt(look.caption));
  codeName_->hide();
  frameEndInit();
}

// Needs `gardener` to stand on the record to edit, since the values and the number are read from
// the current position.
void GA100S11::initChanging() {
  modemsg_->setText("Changing an EXISTING record");
  const xbase::WorkArea& gardener = rt().data().area("gardener");
  const containers::GardenerValues v = containers::readGardener(gardener);
  // Each table entry pairs a field name with a pointer to the matching member of GardenerValues. A
  // field without a box is skipped; trimRight() takes off the padding blanks.
  for (const containers::GardenerTextField& f : containers::gardenerTextFields())
    if (QLineEdit* b = box(f.field)) b->setText(runtime::toQt(xbase::trimRight(v.*f.member)));
  codeName_->setText(runtime::toQt(xbase::trimRight(v.grcodename)));
  website_->setPlainText(runtime::displayText(v.website));
  maingr_->setChecked(v.maingr);
  setSpringDate(v.springdate);
  // onChange() and onDelete() pass this number on to name the record.
  ocode_ = gardener.get("grno").asInt();
  // The trimmed names are joined without a blank: "Ann " and "Lee" give "AnnLee". onDelete() must
  // join them in the same way for its comparison to hold.
  oname_ = alltrim(v.firstname) + alltrim(v.surname);
  // Kept untrimmed, unlike oname_, and handed to the change and delete functions as the first name
  // before editing.
  osuppname_ = v.firstname;
  setProperty("ocode", static_cast<qlonglong>(ocode_));
  setProperty("oname", runtime::toQt(oname_));
  setProperty("osuppname", runtime::toQt(osuppname_));
  add_->setEnabled(false);
  change_->setEnabled(true);
  delete_->setEnabled(true);
  showSeason();
}

xbase::Date GA100S11::springDate() { return picker_->value(); }

void GA100S11::setSpringDate(xbase::Date date) { picker_->setValue(date); }

// The property SeasonTxt keeps the text as computed, while the box gets the form converted for
// display.
void GA100S11::showSeason() {
  const std::string text = containers::seasonText(springDate(), rt().vars().array("mths"));
  setProperty("SeasonTxt", runtime::toQt(text));
  seasonText_->setPlainText(runtime::displayText(text));
}

// Called at each activation of the window; the season text is recomputed only when a picked date
// was really taken over.
void GA100S11::takePickedDate() {
  if (claslibs::takeSelectedDate(rt(), *this)) showSeason();
}

// Gives null for a field that has no box here, which the callers test before using the result.
QLineEdit* GA100S11::box(const std::string& field) const {
  for (const auto& [name, b] : boxes_)
    if (name == field) return b;
  return nullptr;
}

QString GA100S11::fieldLabel(const std::string& field) const {
  if (field == "firstname") return firstname_->accessibleName();
  if (field == "surname") return surname_->accessibleName();
  QLineEdit* b = box(field);
  return b ? b->accessibleName() : QString::fromStdString(field);
}

// The focus moves after the message has been answered, so the user lands in the box to correct. A
// null field leaves the focus where it is.
void GA100S11::refuse(const std::string& text, const char* title, QWidget* field) {
  rt().messages().show(text, title, MsgIcon::Exclamation, MsgButtons::Ok);
  if (field) field->setFocus();
}

// Conversion comes before the width check because the width applies to the stored text. The first
// failure shows one message and ends the method.
std::optional<containers::GardenerValues> GA100S11::screenValues() {
  containers::GardenerValues v;
  auto convert = [&](const std::string& field, const QString& text, QWidget* widget, std::string& into) {
    runtime::Cp1252Check check = runtime::checkCp1252(text);
    if (check.ok) {
      into = std::move(check.text);
      return true;
    }
    // The notes are not in boxes_, so fieldLabel() would give the bare field name "website".
    const QString name = field == "website" ? QString("Notes") : fieldLabel(field);
    refuse(runtime::fromQt(name).value_or(field) + ": " + check.describe(), "Warning", widget);
    return false;
  };
  for (const containers::GardenerTextField& f : containers::gardenerTextFields()) {
    QLineEdit* b = box(f.field);
    if (b && !convert(f.field, b->text(), b, v.*f.member)) return std::nullopt;
  }
  if (!convert("website", website_->toPlainText(), website_, v.website)) return std::nullopt;
  // Memo text keeps the suite's line ends.
  v.website = runtime::memoLineEnds(v.website);
  if (auto tooLong = containers::tooLongField(rt(), v)) {
    const size_t width = containers::fieldWidth(rt().data().area("gardener"), tooLong->field);
    // The size is that of the converted text, where Windows-1252 uses one byte per character, so
    // it can be compared with the field width directly.
    refuse(runtime::fromQt(fieldLabel(tooLong->field)).value_or(tooLong->field) + ": at most " +
               std::to_string(width) + " characters can be stored, and the text has " +
               std::to_string((v.*tooLong->member).size()) + ".",
           "Warning", box(tooLong->field));
    return std::nullopt;
  }
  v.grcodename = runtime::fromQt(codeName_->text()).value_or(std::string());
  v.maingr = maingr_->isChecked();
  // The box's mask keeps its separators: a date was typed when any digit stands in it.
  const bool typed = txtDate_->text().contains(QRegularExpression("[0-9]"));
  v.springdate = springDate();
  // A box without digits passes as "no date"; digits that the picker does not turn into a date
  // stop the save.
  if (typed && v.springdate.empty()) {
    refuse("Invalid date", "Warning", txtDate_);
    return std::nullopt;
  }
  return v;
}

void GA100S11::onAdd() {
  auto values = screenValues();
  if (!values) return;
  if (auto refusal = containers::checkNames(containers::EditMode::Add, profilecd_, *values))
    return refuse(refusal->text, "Warning", refusal->surname ? surname_ : firstname_);
  rt().traps().note("INSERT INTO gardener");
  const long long grno = containers::addGardener(rt(), profilecd_, *values);
  // Set before close() so that the opener finds the new number when the form has gone.
  rt().vars().set("newgr", xbase::Value(grno));
  close();
}

void GA100S11::onChange() {
  auto values = screenValues();
  if (!values) return;
  if (auto refusal = containers::checkNames(containers::EditMode::Change, profilecd_, *values))
    return refuse(refusal->text, "Warning", refusal->surname ? surname_ : firstname_);
  rt().traps().note("REPLACE gardener");
  // A false result means the record was not found; the user is told and the form closes all the
  // same.
  if (!containers::changeGardener(rt(), ocode_, profilecd_, osuppname_, *values))
    rt().waitNotes().show("Original record NOT FOUND in GARDENER", 2000);
  close();
}

void GA100S11::onDelete() {
  const std::optional<std::string> first = runtime::fromQt(firstname_->text());
  const std::optional<std::string> sur = runtime::fromQt(surname_->text());
  // Names that differ from the loaded ones, or cannot be converted, stop the deletion. With
  // "AnnLee" remembered, a first name edited to "Anne" gives "AnneLee" and is refused.
  if (!first || !sur || alltrim(*first) + alltrim(*sur) != oname_) {
    rt().messages().show("Do not tamper with a name before\rattempting to delete\rEscape and try again", "WARNING",
                         MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  // Any answer but Yes keeps the record and leaves the form open.
  if (rt().messages().show(containers::deleteQuestion(profilecd_), "Confirmation Required", MsgIcon::Question,
                           MsgButtons::YesNo, 2) != MsgAnswer::Yes) {
    rt().messages().show("Record was not deleted", "Information", MsgIcon::Question, MsgButtons::Ok, 1, 1000);
    return;
  }
  rt().traps().note("DELETE gardener");
  if (!containers::deleteGardener(rt(), ocode_, profilecd_, osuppname_))
    rt().messages().show("ERROR: Original record NOT FOUND in GARDENER", "WARNING", MsgIcon::Question,
                         MsgButtons::Ok);
  close();
}

// The base class handles the event first. Activation also happens on return from another window
// such as the calendar, which is when a picked date can be waiting.
bool GA100S11::event(QEvent* e) {
  const bool result = ScreenFrame::event(e);
  if (e->type() == QEvent::WindowActivate) {
    guarded([&] {
      rt().vars().setObject("objThisform", this);
      takePickedDate();
    });
  }
  return result;
}

bool GA100S11::eventFilter(QObject* watched, QEvent* e) {
  if (watched == close_) {
    // The type is tested before the cast, since only a mouse event may be read as QMouseEvent.
    const bool rightClick =
        e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    if (rightClick || e->type() == QEvent::Wheel) {
      // The flag is set before close() so that it is in place when the opener resumes. Returning
      // true keeps the event from the button.
      rt().vars().set(rightClick ? "getoutprog" : "goscreen1", xbase::Value(true));
      close();
      return true;
    }
  }
  return ScreenFrame::eventFilter(watched, e);
}

// Saving, deleting and the close button all end here, so frameDestroy() has one place to run; the
// close is not refused.
void GA100S11::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
