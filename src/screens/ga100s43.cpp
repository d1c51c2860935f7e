// The container usage history GA100S43; see ga100s43.h.
#include "screens/ga100s43.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "containers/code_names.h"
#include "containers/usage_history.h"
#include "runtime/error_traps.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "screens/list_export.h"
#include "xbase/text_case.h"

namespace screens {
namespace {

// Lists the usage history of one container, filtered by open events, kind of line and item number.
// The controls do not filter the rows themselves: their handlers record the choice and call
// fillhst(), which collects the whole filter, fetches a new array into hst_ and resets the list
// model. The choices live partly in the form properties `nowshowing` and `itemnum` and partly in
// the radio buttons. init() sets these with signals blocked and lets the last setting build the
// first list. The export writes the same hst_ that the list shows.
constexpr const char* kCaption = "GA100S43 - Container usage history";

// An option group: a frame holding two choices, Option1 and Option2.
QGroupBox* optionGroup(QWidget* parent, const char* name, const char* what, QRadioButton*& first,
                       const char* firstText, QRadioButton*& second, const char* secondText) {
  auto* box = named(new QGroupBox(parent), name);
  // The group box has no title, so this name is what a screen reader can announce.
  box->setAccessibleName(what);
  auto* layout = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  // Both option groups use the names Option1 and Option2, so a search by object name has to start
  // from the group's own box.
  first = named(new QRadioButton(firstText, box), "Option1");
  second = named(new QRadioButton(secondText, box), "Option2");
  for (QRadioButton* b : {first, second}) {
    group->addButton(b);
    layout->addWidget(b);
  }
  return box;
}

// The look of "ALL" and "NOW": bold blue for the active one, plain black otherwise.
void highlight(QAbstractButton* button, bool active) {
  QFont f = button->font();
  f.setBold(active);
  button->setFont(f);
  QPalette p = button->palette();
  p.setColor(QPalette::ButtonText, active ? QColor(Qt::blue) : QColor(Qt::black));
  button->setPalette(p);
}

}  // namespace

// The list's rows: column 1 of HST, nothing measured or made per row until shown.
class GA100S43::HstModel : public QAbstractListModel {
 public:
  // Keeps a reference, not a copy: the model reads whatever the form's array holds at the time of
  // the call.
  explicit HstModel(const runtime::Array& rows) : rows_(rows) {}
  // A flat list: a valid parent is a row, and rows have no children.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_.rows(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // Model rows count from 0 and the array from 1, so model row 0 reads rows_.at(1, 1).
    return runtime::toQt(rows_.at(index.row() + 1, 1).asString());
  }
  // Must be called after the array has been replaced; otherwise the view keeps the old row count
  // and could ask for rows that are gone.
  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  // The form's hst_ is assigned in place, so this reference stays valid across refills; the array
  // has to outlive the use of the model.
  const runtime::Array& rows_;
};

GA100S43::GA100S43(runtime::Runtime& rt, long long potcd, std::string potde, QWidget* parent)
    : ScreenFrame(rt, "GA100S43", Parts{.windowShade = false, .tutorialButton = true}, parent), potcd_(potcd), potde_(std::move(potde)), hst_(1, 3) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  // The model must exist before buildControls(), which hands it to the list view.
  model_ = std::make_unique<HstModel>(hst_);
  buildControls();
}

// Defined here because the unique_ptr to HstModel needs the complete class to delete it, and that
// class is defined in this file.
GA100S43::~GA100S43() = default;

void GA100S43::buildControls() {
  auto* top = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  potDe_ = readOnly(this, "potDe");
  head->addWidget(label(this, "lblPotDe", "Container", potDe_));
  head->addWidget(potDe_, 1);
  top->addLayout(head);

  list_ = named(new QListView(this), "HSTx");
  // Lets the view measure one row and use its height for the rest, which keeps long histories
  // quick to lay out.
  list_->setUniformItemSizes(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setModel(model_.get());
  // A fixed-width font keeps text columns inside the lines aligned, and makes the width of 72
  // characters below exact.
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  list_->setFont(mono);
  list_->setMinimumSize(QFontMetrics(mono).horizontalAdvance(QString(72, 'M')), 360);
  top->addWidget(label(this, "lblHSTx", "Container History", list_));
  top->addWidget(list_, 1);

  auto* foot = new QHBoxLayout;
  auto* nopBox = named(new QGroupBox(this), "NOPframe");
  auto* nopLayout = new QHBoxLayout(nopBox);
  nop_ = readOnly(nopBox, "NOP");
  auto* nopLabel = label(nopBox, "lblNOP", "Number of History records for this Container", nop_);
  nopLabel->setWordWrap(true);   // two lines
  nopLabel->setMinimumWidth(nopLabel->fontMetrics().horizontalAdvance("Number of History records ") + 4);
  nopLayout->addWidget(nopLabel, 1);
  nop_->setAlignment(Qt::AlignRight);
  nop_->setFixedWidth(nop_->fontMetrics().horizontalAdvance("9999999") + 16);
  nopLayout->addWidget(nop_);
  foot->addWidget(nopBox, 1);

  auto* shown = new QVBoxLayout;
  all_ = button(this, "cmdALL", "&ALL", "Show ALL events");
  now_ = button(this, "cmdNOW", "&NOW", "Show only the events still open (NOW)");
  shown->addWidget(all_);
  shown->addWidget(now_);
  foot->addLayout(shown);

  auto* options = new QVBoxLayout;
  options->addWidget(optionGroup(this, "OGdates", "Lines shown", datesOnly_, "Dates &Only", datesAndSpecimens_,
                                 "&Dates && Specimens"));
  auto* itemsRow = new QHBoxLayout;
  itemsRow->addWidget(optionGroup(this, "OG1", "Items shown", allItems_, "All &Items", oneItem_, "ONE It&em"));
  itemno_ = named(new QSpinBox(this), "itemno");
  itemno_->setRange(0, 9999);
  itemLabel_ = label(this, "lblItemno", "Item No", itemno_);
  itemsRow->addWidget(itemLabel_);
  itemsRow->addWidget(itemno_);
  // The screen keeps its size when the item box comes and goes.
  for (QWidget* w : {static_cast<QWidget*>(itemLabel_), static_cast<QWidget*>(itemno_)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  options->addLayout(itemsRow);
  foot->addLayout(options);

  auto* exportHst = button(this, "cmdExport", "E&xport\u2026", "Export the usage history to a CSV or PDF file");
  foot->addWidget(exportHst, 0, Qt::AlignBottom);
  // Exports the rows as currently filtered, with the container's number and name from the head of
  // the screen in the title.
  connect(exportHst, &QPushButton::clicked, this, [this] {
    guarded([&] {
      exportLines(rt(), "Export the usage history", "usage_history", "Container Usage History", hst_, "GA100S43",
                  "Container Usage History: " + runtime::fromQt(potDe_->text()).value_or(""));
    });
  });
  auto* close = button(this, "cmdClose", "Clo&se");
  foot->addWidget(close, 0, Qt::AlignBottom);
  top->addLayout(foot);

  connect(all_, &QAbstractButton::clicked, this, [this] { guarded([&] { showing("ALL"); }); });
  connect(now_, &QAbstractButton::clicked, this, [this] { guarded([&] { showing("NOW"); }); });
  // A change of choice toggles two buttons, one off and one on; testing `on` makes it one rebuild
  // instead of two.
  for (QRadioButton* b : {datesOnly_, datesAndSpecimens_})
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) guarded([&] { fillhst(); });
    });
  connect(allItems_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) guarded([&] { itemsChosen(false); });
  });
  connect(oneItem_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) guarded([&] { itemsChosen(true); });
  });
  connect(itemno_, &QSpinBox::valueChanged, this, [this](int value) {
    guarded([&] {
      // The property is written before fillhst(), which reads the item number from there and not
      // from the box.
      setProperty("itemnum", value);
      fillhst();
    });
  });
  connect(close, &QAbstractButton::clicked, this, [this] { this->close(); });
}

bool GA100S43::start() { return rt().traps().guard([&] { init(); }); }

void GA100S43::init() {
  frameLoad();
  setProperty("oPotcd", static_cast<qlonglong>(potcd_));
  potDe_->setText(QString::number(potcd_) + " " + runtime::toQt(xbase::trimRight(potde_)));
  setProperty("nowshowing", "ALL");
  {
    // Blocked because toggled would run fillhst() now, before `itemnum` has its starting value.
    const QSignalBlocker block(datesAndSpecimens_);
    datesAndSpecimens_->setChecked(true);
  }
  setProperty("itemnum", 1);
  {
    // Blocked for the same reason: valueChanged would build a list that the next setting builds
    // again.
    const QSignalBlocker block(itemno_);
    itemno_->setValue(1);
  }
  allItems_->setChecked(true);   // hides the item box and builds the list
  frameEndInit();
}

// Shows or hides the item box and then rebuilds the list, so init() can use it for the first build
// as well.
void GA100S43::itemsChosen(bool oneItem) {
  itemLabel_->setVisible(oneItem);
  itemno_->setVisible(oneItem);
  if (oneItem) {
    // Puts the remembered number back without valueChanged, which would run fillhst() once more
    // before the call below.
    const QSignalBlocker block(itemno_);
    itemno_->setValue(property("itemnum").toInt());
  }
  fillhst();
}

void GA100S43::showing(const char* which) {
  // fillhst() takes the filter from this property, so it has to be set first.
  setProperty("nowshowing", which);
  fillhst();
  // The std::string makes this a comparison of characters; two char pointers would be compared by
  // address.
  highlight(all_, std::string(which) == "ALL");
  highlight(now_, std::string(which) == "NOW");
}

// The one place where the list is filled. It reads the state of all the filter controls afresh, so
// a handler has to store its choice before calling.
void GA100S43::fillhst() {
  containers::UsageFilter filter;
  filter.nowOnly = property("nowshowing").toString() == "NOW";
  filter.datesOnly = datesOnly_->isChecked();
  filter.oneItem = oneItem_->isChecked();
  // Passed on even when "All Items" is chosen; oneItem tells the query which of the two is meant.
  filter.itemnum = property("itemnum").toLongLong();
  containers::UsageHistory history = containers::fillhst(rt(), potcd_, filter);
  // The array is replaced first and the model reset straight after, with no return to the event
  // loop between, so the view does not paint new rows with an old count.
  hst_ = std::move(history.hst);
  model_->reset();
  // The number comes from the history's own count and not from the number of lines in the list.
  nop_->setText(QString::number(history.count));
}

void GA100S43::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
