// The container browser GA628S01; see ga628s01.h.
#include "screens/ga628s01.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "containers/output28.h"
#include "g6common/drives.h"
#include "g6common/tutorials.h"
#include "ga004p01/pubvars.h"
#include "g6common/formreg.h"
#include "gaprocs/errtraps.h"
#include "gaprocs/versions.h"
#include "reports/ga628r01.h"
#include "runtime/error_traps.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/text.h"
#include "schema/tables.h"
#include "screens/controls.h"
#include "screens/ga628s01_finder.h"

namespace screens {
namespace {

using runtime::MsgButtons;
using runtime::MsgIcon;

constexpr const char* kCaption = "GA628S01 - Pots";

// The tables Load opens from the database folder after `parametr`.
constexpr const char* kDatabaseTables[] = {"specimen", "gendata", "specdata", "genstru", "ssptypes",
                                           "spevents", "pots",     "potTypes", "potorigs", "material",
                                           "paths",    "gardener", "gnareas"};

QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const char* tip) {
  auto* b = pictureButton(parent, name, tip);
  b->setArrowType(arrow);
  return b;
}

// A list over a picking list: one line per row, every row as high as the
// first, so that no row is measured or drawn before it is shown. It is named
// by `label`: its buddy, and its accessible name (a list view does not take
// the name from its buddy as other controls do).
QListView* pickListView(QWidget* parent, const char* name, PickListModel* model, QLabel* label) {
  auto* view = new QListView(parent);
  view->setObjectName(name);
  label->setBuddy(view);
  view->setAccessibleName(label->text());
  view->setModel(model);
  view->setUniformItemSizes(true);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return view;
}

// A drop-down list over a picking list, as the lists above: no row is
// measured to size the box (it is as wide as its minimum contents length),
// and its pop-up list has uniform row heights.
void usePickList(QComboBox* box, PickListModel* model) {
  box->setModel(model);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (auto* popup = qobject_cast<QListView*>(box->view())) popup->setUniformItemSizes(true);
}

}  // namespace

GA628S01::GA628S01(runtime::Runtime& rt, QWidget* parent)
    : ScreenFrame(rt, "GA628S01", Parts{.windowShade = true, .tutorialButton = true}, parent) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA628S01::~GA628S01() = default;

void GA628S01::buildControls() {
  auto* top = new QVBoxLayout(this);

  auto* filters = new QGridLayout;
  typeList_ = new QComboBox(this);
  typeList_->setObjectName("pottypesx");
  typeList_->setMinimumContentsLength(30);
  filters->addWidget(label(this, "lblPottypes", "Container Type", typeList_), 0, 0);
  filters->addWidget(typeList_, 0, 1);
  auto* typeUp = arrowButton(this, "cmdTypeUp", Qt::UpArrow, "Previous Container Type");
  auto* typeDown = arrowButton(this, "cmdTypeDown", Qt::DownArrow, "Next Container Type");
  auto* all = button(this, "cmdAll", "&All");
  filters->addWidget(typeUp, 0, 2);
  filters->addWidget(typeDown, 0, 3);
  filters->addWidget(all, 0, 4);
  auto* editType = pictureButton(this, "cmdEditType", "Edit the chosen Container Type");
  editType->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  auto* addType = pictureButton(this, "cmdAddType", "Add a Container Type");
  addType->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  filters->addWidget(editType, 0, 5);
  filters->addWidget(addType, 0, 6);

  matList_ = new QComboBox(this);
  matList_->setObjectName("MATSx");
  matList_->setMinimumContentsLength(30);
  filters->addWidget(label(this, "lblMATS", "Material", matList_), 1, 0);
  filters->addWidget(matList_, 1, 1);
  auto* matUp = arrowButton(this, "cmdMatUp", Qt::UpArrow, "Previous Material");
  auto* matDown = arrowButton(this, "cmdMatDown", Qt::DownArrow, "Next Material");
  filters->addWidget(matUp, 1, 2);
  filters->addWidget(matDown, 1, 3);

  auto* og1 = new QGroupBox("Display Order", this);
  og1->setObjectName("OG1");
  auto* ogLayout = new QVBoxLayout(og1);
  order_ = new QButtonGroup(og1);
  auto* opt1 = new QRadioButton("T&ype x Alpha", og1);
  opt1->setObjectName("Option1");
  auto* opt2 = new QRadioButton("Alp&ha xType", og1);
  opt2->setObjectName("Option2");
  order_->addButton(opt1, 1);
  order_->addButton(opt2, 2);
  ogLayout->addWidget(opt1);
  ogLayout->addWidget(opt2);

  // Both "Edit" buttons edit the selected container; their names say where each is.
  auto* edit2 = button(this, "cmdEdit2", "&Edit", "Edit the selected Container");
  edit2->setAccessibleName("Edit the selected Container (beside Display Order)");

  auto* head = new QHBoxLayout;
  head->addLayout(filters);
  head->addSpacing(24);
  head->addWidget(og1);
  head->addWidget(edit2, 0, Qt::AlignBottom);
  head->addStretch(1);
  top->addLayout(head);

  auto* lists = new QGridLayout;   // the container list with the history panel beside it
  auto* bmLabel = label(this, "lblBMindx", "Containers in this database");
  lists->addWidget(bmLabel, 0, 0);
  bmModel_ = new PickListModel(this);
  bmList_ = pickListView(this, "BMindx", bmModel_, bmLabel);
  bmList_->setToolTip("Click to select for EDIT");
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  bmList_->setFont(mono);
  bmList_->setMinimumSize(QFontMetrics(mono).horizontalAdvance(QString(128, 'M')), 360);
  lists->addWidget(bmList_, 1, 0, 2, 1);   // beside the history and the photo panel under it
  auto* hstLabel = label(this, "lblHSTx", "Container History");
  lists->addWidget(hstLabel, 0, 1);
  hstModel_ = new PickListModel(this);
  hstList_ = pickListView(this, "HSTx", hstModel_, hstLabel);   // a click in it does nothing
  hstList_->setMinimumWidth(hstList_->fontMetrics().horizontalAdvance(QString(60, '-')) + 40);
  lists->addWidget(hstList_, 1, 1);
  lists->addLayout(buildPhotoPanel(), 2, 1);
  lists->setColumnStretch(0, 3);
  lists->setColumnStretch(1, 1);
  lists->setRowStretch(1, 1);
  buildFinder(top);
  buildKeys();
  top->addLayout(lists, 1);

  auto* foot = new QHBoxLayout;   // made in reading order, which the tab order follows
  auto* prev = button(this, "PrevPot", "&<", "Previous container");
  auto* next = button(this, "NextPot", "&>", "Next container");
  auto* addNew = button(this, "ADDnew", "ADD a &new Container");
  auto* edit = button(this, "cmdEDIT", "E&dit", "Edit the selected Container");
  auto* print = button(this, "PrintList", "&Print");
  auto* close = button(this, "cmdClose", "Clo&se");
  foot->addWidget(prev);
  foot->addWidget(next);
  foot->addSpacing(24);
  foot->addWidget(addNew);
  foot->addWidget(edit);
  foot->addStretch(1);
  foot->addWidget(print);
  foot->addWidget(close);
  top->addLayout(foot);
  buildExport(foot, lists);
  // The labels over the two lists name them.
  for (const char* list : {"BMindx", "HSTx"})
    findChild<QLabel*>(QString("lbl") + list)->setBuddy(findChild<QWidget*>(list));

  // The type and material filters show POTTYPES and MATS through the same model.
  typesModel_ = new PickListModel(this);
  usePickList(typeList_, typesModel_);
  matsModel_ = new PickListModel(this);
  usePickList(matList_, matsModel_);

  // A row becomes the current one by a click or by the keyboard (arrows, Home,
  // End, Page keys): either way it is selected and shown. A click on the row
  // already shown shows it again only when a rebuild of the list came between.
  connect(bmList_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (quietSelection_ || !current.isValid()) return;
    guarded([&] { onRowSelected(current.row() + 1); });
  });
  // A click whose press was refused (the unsaved-photo question) is not taken again.
  connect(bmList_, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() + 1 != shownRow_ && index == bmList_->currentIndex())
      guarded([&] { onRowSelected(index.row() + 1); });
  });
  connect(typeList_, &QComboBox::activated, this, [this](int index) {
    guarded([&] {
      if (index >= 0) fillBm();
    });
  });
  connect(editType, &QToolButton::clicked, this, [this] { guarded([&] { onEditType(); }); });
  connect(addType, &QToolButton::clicked, this, [this] { guarded([&] { onAddType(); }); });
  connect(all, &QPushButton::clicked, this, [this] {
    guarded([&] {
      typeList_->setCurrentIndex(0);
      fillBm();
    });
  });
  auto step = [this](QToolButton* button, QComboBox* list, const char* what, int delta) {
    connect(button, &QToolButton::clicked, this, [=, this] { guarded([&] { stepList(list, what, delta); }); });
  };
  step(typeUp, typeList_, "Container Type", -1);
  step(typeDown, typeList_, "Container Type", +1);
  connect(matList_, &QComboBox::activated, this, [this](int) {
    guarded([&] {
      fillBm();
      selectQuietly(1);
    });
  });
  step(matUp, matList_, "Material Type", -1);
  step(matDown, matList_, "Material Type", +1);
  connect(order_, &QButtonGroup::idClicked, this, [this](int) { guarded([&] { fillBm(); }); });
  connect(next, &QPushButton::clicked, this, [this] { guarded([&] { stepPot(+1); }); });
  connect(prev, &QPushButton::clicked, this, [this] { guarded([&] { stepPot(-1); }); });
  connect(print, &QPushButton::clicked, this, [this] { guarded([&] { onPrint(); }); });
  connect(addNew, &QPushButton::clicked, this, [this] { guarded([&] { onAdd(); }); });
  for (QPushButton* b : {edit, edit2})
    connect(b, &QPushButton::clicked, this, [this] { guarded([&] { onEdit(); }); });
  connect(close, &QPushButton::clicked, this, [this] { guarded([&] { this->close(); }); });
}

bool GA628S01::start() {
  if (!rt().traps().guard([&] { load(); })) {
    unload();
    return false;
  }
  rt().traps().guard([&] { init(); });
  return true;
}

void GA628S01::load() {
  runtime::Runtime& r = rt();
  xbase::Session& data = r.data();
  runtime::Variables& v = r.vars();
  // A fresh environment: no table open, EXACT off, NEAR and DELETED on, the
  // date format of `datefmt` (BRITISH when it is missing or unknown).
  data.closeAll();
  data.exact = false;
  data.near = true;
  data.deleted = true;
  data.dateFormat = xbase::dateFormatFromName(v.str("datefmt", "BRITISH")).value_or(xbase::DateFormat::British);
  // The browser's session variables.
  for (const char* name : {"progname", "BM", "HST", "picpathcd", "lastpath", "supplierCD", "callcode"})
    v.declare(name);
  v.set("supplierCD", xbase::Value(0));
  v.set("progname", xbase::Value("GA628"));
  v.set("lastpath", xbase::Value(""));
  // The general error trap, before the first table is opened.
  gaprocs::installErrtrapa(r);
  // The tables and the program's session variables.
  const std::string fipath = v.str("fipath");
  auto open = [&](const std::string& dir, const char* table) {
    r.traps().note(std::string("USE ") + table + " SHARED");
    data.use(schema::tablePath(dir, table), table, xbase::OpenMode::Shared);
  };
  open(fipath, "plants");
  open(fipath, "grconfig");
  ga004p01::setpubvars(r);
  v.set("callcode", xbase::Value(std::string(10, ' ')));
  open(QDir::currentPath().toStdString(), "parametr");
  for (const char* table : kDatabaseTables) open(fipath, table);
  // The frame's part of Load.
  frameLoad();
}

void GA628S01::init() {
  runtime::Runtime& r = rt();
  runtime::Variables& v = r.vars();
  // The close flags.
  v.set("getoutprog", xbase::Value(false));
  v.set("goscreen1", xbase::Value(false));
  // The version check; it marks the caption and sets progname to "GA628/14".
  gaprocs::ProgramVersion program{"GA628", kFversion, kPversion};
  setWindowTitle(runtime::toQt(gaprocs::startupVersionCheck(r, kCaption, program)));
  // The lists, with the first container shown.
  setProperty("pathrecno", static_cast<qlonglong>(containers::kInitNo));
  setProperty("lastBMX", 1);
  fillTypes();
  typeList_->setCurrentIndex(0);
  fillMats();
  matList_->setCurrentIndex(0);
  order_->button(1)->setChecked(true);
  refreshLots();
  fillBm();
  showRow(1);
  // The database level: 3 when specdata has the HYBRIDSP field, else 2.
  v.set("dbversion", xbase::Value(r.data().area("specdata").hasField("HYBRIDSP") ? 3 : 2));
  // The drive table, once a run.
  g6common::fillDRVS(r);
  // A tutorial started by the menu is primed here; its table stays open.
  if (v.flag("tutison", false)) g6common::primeTutorial(r);
  // The frame's end of Init.
  setProperty("ProgVersion", QString::number(kPversion));
  frameEndInit();
}

void GA628S01::afterOtherLanguage() {
  setWindowTitle(windowTitle() + " " + runtime::toQt(rt().vars().str("puverstext")) + " " +
                 property("ProgVersion").toString());
}

void GA628S01::closeEvent(QCloseEvent* e) {
  bool allowed = true;
  rt().traps().guard([&] { allowed = photoGuardAllows(); });
  if (!allowed) {
    rt().vars().set("getoutprog", xbase::Value(false));
    rt().vars().set("goscreen1", xbase::Value(false));
    e->ignore();
    return;
  }
  e->accept();
  frameDestroy();
  unload();
}

void GA628S01::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  runtime::Runtime& r = rt();
  r.traps().guard([&] { ga004p01::relpubvars(r); });
  for (const char* flag : {"tutison", "getoutprog", "pumasteropen"}) r.vars().set(flag, xbase::Value(false));
  r.data().closeAll();
  bmModel_->setList(nullptr);   // the lists' arrays go with the program's variables
  hstModel_->setList(nullptr);
}

void GA628S01::fillTypes() {
  const int keep = typeList_->currentIndex();
  QSignalBlocker block(typeList_);
  typesModel_->setList(nullptr);
  potTypes_ = containers::fillTypes(rt());
  typesModel_->setList(&potTypes_);
  typeList_->setCurrentIndex(keep >= 0 && keep < typeList_->count() ? keep : 0);
}

void GA628S01::fillMats() {
  QSignalBlocker block(matList_);
  matsModel_->setList(nullptr);
  mats_ = containers::fillMats(rt());
  matsModel_->setList(&mats_);
}

long long GA628S01::chosenType() const {
  int row = typeList_->currentIndex() + 1;
  return row >= 1 && row <= potTypes_.rows() ? potTypes_.at(row, 2).asInt() : 0;
}

long long GA628S01::chosenMaterial() const {
  int row = matList_->currentIndex() + 1;
  return row >= 1 && row <= mats_.rows() ? mats_.at(row, 2).asInt() : 0;
}

void GA628S01::fillBm() {
  const containers::BmOrder order =
      order_->checkedId() == 2 ? containers::BmOrder::AlphaType : containers::BmOrder::TypeAlpha;
  runtime::Array bm = narrowed(containers::fillBm(rt(), {chosenType(), chosenMaterial()}, order));
  const int keep = selectedRow();
  const int rows = bm.rows();
  bmModel_->setList(nullptr);
  rt().vars().setArray("BM", std::move(bm));
  bmModel_->setList(&rt().vars().array("BM"));
  findPhoto_->setVisible(!containers::isNoneRow(rt().vars().array("BM"), 1));
  shownRow_ = 0;
  if (keep > 0) selectQuietly(keep <= rows ? keep : 1);
}

int GA628S01::selectedRow() const {
  const QModelIndex current = bmList_->currentIndex();
  return current.isValid() && bmList_->selectionModel()->isSelected(current) ? current.row() + 1 : 0;
}

void GA628S01::selectQuietly(int row) {
  const bool wasQuiet = std::exchange(quietSelection_, true);
  bmList_->setCurrentIndex(bmModel_->index(row - 1));
  quietSelection_ = wasQuiet;
}

void GA628S01::showRow(int row) {
  selectQuietly(row);
  onRowSelected(row);
}

void GA628S01::onRowSelected(int row) {
  if (!photoGuardAllows()) {
    selectQuietly(property("lastBMX").toInt());
    return;
  }
  dropPendingPhoto();
  clearPhoto_->hide();
  const runtime::Array& bm = rt().vars().array("BM");
  if (row < 1 || row > bm.rows()) return;
  shownRow_ = row;
  if (containers::isNoneRow(bm, row)) return showHistory(true);
  xbase::WorkArea& pots = rt().data().area("pots");
  pots.go(static_cast<uint32_t>(bm.at(row, 2).asInt()));
  showPhoto();
  showHistory(false);
  setProperty("lastBMX", row);
}

void GA628S01::stepList(QComboBox* list, const char* what, int delta) {
  const int count = list->count();
  int row = list->currentIndex() + 1;
  if (row < 1) {
    row = delta < 0 ? 1 : count;
  } else if ((delta < 0 && row == 1) || (delta > 0 && row == count)) {
    rt().messages().show(std::string(delta < 0 ? "First " : "Last ") + what + " is displayed", "Information",
                         MsgIcon::Question, MsgButtons::Ok, 1, 500);
    return;
  } else {
    row += delta;
  }
  list->setCurrentIndex(row - 1);
  fillBm();
}

void GA628S01::stepPot(int delta) {
  const runtime::Array& bm = rt().vars().array("BM");
  int row = selectedRow();
  if (row < 1) {
    row = 1;
    showRow(row);
  } else if (row > bm.rows()) {
    row = bm.rows();
  }
  auto notice = [&](const char* text) {
    rt().messages().show(text, "Warning", MsgIcon::Question, MsgButtons::Ok, 1, 1000);
  };
  if (containers::isNoneRow(bm, row)) return notice("Invalid selection");
  const int target = row + delta;
  if (target > bm.rows()) return notice("Last POT has been displayed");
  if (target < 1) return notice("First POT has been displayed");
  showRow(target);
}

void GA628S01::onPrint() {
  const int entry = g6common::showShortMenu(rt(), {"Print Preview", "Printed Report"});
  const int row = selectedRow();
  if (row < 1 || containers::isNoneRow(rt().vars().array("BM"), row)) return;
  xbase::WorkArea& out = containers::buildOutput28(rt());
  runtime::report::RenderOptions options;
  options.dateFormat = rt().data().dateFormat;
  runtime::report::ReportOutput output(rt().screens(), options);
  runtime::report::WorkAreaSource source(out);
  if (entry == 1) {
    output.preview(reports::ga628r01(), source);
  } else if (entry == 2) {
    output.print(reports::ga628r01(), source);
  }
}

}  // namespace screens
