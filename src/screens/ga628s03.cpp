// The supplier and gardener chooser GA628S03; see ga628s03.h.
#include "screens/ga628s03.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "containers/code_names.h"
#include "containers/pick_lists.h"
#include "containers/source_profiles.h"
#include "g6common/formreg.h"
#include "runtime/error_traps.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "screens/ga100s11.h"
#include "screens/memo_links.h"
#include "xbase/text_case.h"

namespace screens {
namespace {

using runtime::MsgButtons;
using runtime::MsgIcon;

// Lets the user pick a supplier or gardener and leaves the chosen code in the session variable
// `supplierCD`, where the calling screen finds it. A filter letter decides which rows are loaded
// into `srcs_`; the list widget mirrors that array, and `position_` is the 1-based row shared by
// both. Showing and editing go through selectionUsable and then findSelected, which needs the
// `gardener` table already opened by its caller. After an editor has run, the rows are loaded
// again and a position is chosen anew.
constexpr const char* kCaption = "GA628S03  -  Working with Suppliers";

// The filter buttons: caption, filter letter and which add buttons it enables.
struct Filter {
  const char* name;
  const char* caption;
  char showflag;
  bool gardener, supplier;
};
// The order is fixed: buildControls and fillsrcs pair these entries by index with `all_`,
// `gardeners_` and `suppliers_`. A new entry needs its button in both arrays.
constexpr Filter kFilters[] = {
    {"cmdALL", "&ALL", 'A', true, true},
    {"cmdGardeners", "&Gardeners", 'G', true, false},
    {"cmdSuppliers", "S&uppliers", 'P', false, true},
};

// The active filter button bold, size 10 and blue; the others plain, size 8 and black.
void markFilter(QAbstractButton& button, bool active) {
  QFont font = button.font();
  font.setBold(active);
  font.setPointSize(active ? 10 : 8);
  button.setFont(font);
  button.setStyleSheet(active ? "color: blue;" : "color: black;");
}

}  // namespace

GA628S03::GA628S03(runtime::Runtime& rt, QWidget* parent) : ScreenFrame(rt, "GA628S03", Parts{true}, parent) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA628S03::~GA628S03() = default;

void GA628S03::buildControls() {
  auto* top = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  // Holds the addresses of the members, so the loop can store each new button in its own member.
  QAbstractButton** filterButtons[] = {&all_, &gardeners_, &suppliers_};
  for (size_t i = 0; i < std::size(kFilters); ++i) {
    const Filter& f = kFilters[i];
    *filterButtons[i] = button(this, f.name, f.caption);
    filters->addWidget(*filterButtons[i]);
    // Capturing `f` by reference is sound because it refers to an element of the constant table,
    // which outlives the screen.
    connect(*filterButtons[i], &QAbstractButton::clicked, this, [this, &f] { guarded([&] { setFilter(f.showflag); }); });
  }
  filters->addStretch(1);
  top->addLayout(filters);

  auto* body = new QHBoxLayout;
  top->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left, 2);
  list_ = named(new QListWidget(this), "srcsx");
  // Rows are all one line high, so Qt can measure one of them instead of the whole list.
  list_->setUniformItemSizes(true);
  list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QString(40, 'n')));
  left->addWidget(label(this, "lblSrcs", "Suppliers and Gardeners", list_));
  left->addWidget(list_, 1);

  auto* right = new QVBoxLayout;
  body->addLayout(right, 3);
  profile_ = named(new QPlainTextEdit(this), "suppProfile");
  profile_->setReadOnly(true);
  profile_->setToolTip("Ctrl+click a web address to open it");
  // Room for a whole profile: name, four address lines and the captions.
  profile_->setMinimumSize(profile_->fontMetrics().horizontalAdvance(QString(44, 'n')),
                           profile_->fontMetrics().lineSpacing() * 22 + 12);
  title_ = label(this, "lblProfileTitle", "Profile Title", profile_);
  right->addWidget(title_);
  right->addWidget(profile_, 1);
  showWebLinks(*profile_, [this](const QString& address) {
    guarded([&] { g6common::openHyperlink(rt(), runtime::fromQt(address).value_or(std::string())); });
  });

  auto* actions = new QHBoxLayout;
  select_ = button(this, "applySO", "S&elect", "Select this profile as the Source");
  edit_ = button(this, "EditGR", "E&dit", "Edit the selected profile");
  addGardener_ = button(this, "wwGardener", "Add a Ga&rdener");
  addSupplier_ = button(this, "wwSupplier", "Add a Su&pplier");
  auto* close = button(this, "ESC", "Clo&se");
  for (QAbstractButton* b : {select_, edit_, addGardener_, addSupplier_}) actions->addWidget(b);
  actions->addStretch(1);
  actions->addWidget(close);
  top->addLayout(actions);

  // A click on a row shows its profile, and so does a move with the keys; the
  // row change that a mouse press makes waits for the click.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Qt counts rows from 0 and reports -1 for none, so `position_` is 1 for the first row and 0
    // for no selection.
    position_ = row + 1;
    if (!mouseDown_) guarded([&] { showProfile(); });
  });
  // Needed beside the row change: a click on the row that is already current, such as row 1 after
  // opening, changes no row but should still show the profile.
  connect(list_, &QListWidget::itemClicked, this, [this] {
    position_ = list_->currentRow() + 1;
    guarded([&] { showProfile(); });
  });
  // An item view gets its mouse events through its viewport, so a filter on the list itself would
  // miss the presses.
  list_->viewport()->installEventFilter(this);
  connect(select_, &QAbstractButton::clicked, this, [this] { guarded([&] { onSelect(); }); });
  connect(edit_, &QAbstractButton::clicked, this, [this] { guarded([&] { onEdit(); }); });
  connect(addGardener_, &QAbstractButton::clicked, this, [this] { guarded([&] { onAddProfile("G"); }); });
  connect(addSupplier_, &QAbstractButton::clicked, this, [this] { guarded([&] { onAddProfile("P"); }); });
  // `this->` is required, because the local variable `close` is the button and hides the method.
  connect(close, &QAbstractButton::clicked, this, [this] { this->close(); });
  for (QAbstractButton* b : {select_, edit_}) {
    b->setAcceptDrops(true);
    b->installEventFilter(this);
  }
}

bool GA628S03::start() { return rt().traps().guard([&] { init(); }); }

// The list starts on suppliers with row 1 selected. That selection sends no signal, so the profile
// pane stays empty until the user clicks or moves.
void GA628S03::init() {
  frameLoad();
  setFilter('P');
  selectPosition(1);
  profile_->clear();
  title_->setText("Profile Title");
  frameEndInit();
}

// `showflag_` must be set before fillsrcs, which reads it. The add buttons follow the filter: with
// 'G' only a gardener can be added, with 'P' only a supplier, with 'A' either.
void GA628S03::setFilter(char showflag) {
  showflag_ = showflag;
  setProperty("showflag", QString(QChar(showflag)));
  fillsrcs();
  for (const Filter& f : kFilters) {
    if (f.showflag != showflag) continue;
    addGardener_->setEnabled(f.gardener);
    addSupplier_->setEnabled(f.supplier);
  }
}

// Reloads the rows for the current filter and keeps the row number, not the profile: whatever now
// stands at `position_` is selected.
void GA628S03::fillsrcs() {
  QAbstractButton* buttons[] = {all_, gardeners_, suppliers_};
  for (size_t i = 0; i < std::size(kFilters); ++i) markFilter(*buttons[i], kFilters[i].showflag == showflag_);
  srcs_ = containers::fillsrcs(rt(), showflag_);
  {
    // Without the block, clearing the list would report row -1, set `position_` to 0 and so lose
    // the row that is selected again below.
    QSignalBlocker block(list_);
    list_->clear();
    for (int row = 1; row <= srcs_.rows(); ++row) list_->addItem(runtime::toQt(srcs_.at(row, 1).asString()));
  }
  selectPosition(position_);
}

// Moves the selection without showing a profile. A position outside the list is still remembered
// but highlights nothing: 8 in a list of 5 gives row -1 while `position_` stays 8.
void GA628S03::selectPosition(int position) {
  position_ = position;
  QSignalBlocker block(list_);
  list_->setCurrentRow(position >= 1 && position <= list_->count() ? position - 1 : -1);
}

// The gate before any use of the selected row: a refusal is shown here, so callers only return.
// `edit` tells the check that the profile is to be edited, not just read.
bool GA628S03::selectionUsable(bool edit) {
  if (auto refusal = containers::testSelection(srcs_, position_, edit)) {
    rt().messages().show(*refusal, "Warning", MsgIcon::Question, MsgButtons::Ok);
    return false;
  }
  return true;
}

// Puts the `gardener` area on the selected profile, by the code in column 2. Callers must hold a
// TableUse for the table first, and may read its fields only after a true result.
bool GA628S03::findSelected() {
  xbase::WorkArea& gardener = rt().data().area("gardener");
  // Lives until the method returns, so the setting covers the seek.
  containers::DeletedSetting hidden(rt().data(), true);
  gardener.setOrder("grno");
  if (gardener.seek(srcs_.at(position_, 2))) return true;
  rt().messages().show("Profile not found in GARDENER", "Warning", MsgIcon::Question, MsgButtons::Ok);
  return false;
}

// On a refused selection or a missing record it returns early, and the pane keeps its former text
// and title.
void GA628S03::showProfile() {
  if (!selectionUsable(false)) return;
  containers::TableUse gardener(rt(), "gardener");
  if (!findSelected()) return;
  profile_->setPlainText(runtime::displayText(containers::profileText(*gardener)));
  title_->setText(runtime::toQt(containers::profileTitle(gardener->getString("profilecd"))));
}

// Hands over the code and closes. Leaving through "Close" does not touch `supplierCD`, which is
// how the caller knows that nothing was chosen.
void GA628S03::onSelect() {
  if (!selectionUsable(false)) return;
  rt().vars().set("supplierCD", srcs_.at(position_, 2));
  close();
}

void GA628S03::onEdit() {
  if (!selectionUsable(true)) return;
  containers::TableUse gardener(rt(), "gardener");   // stays open, on the profile, while the editor runs
  if (!findSelected()) return;
  {
    // The code is trimmed because the table field may carry trailing blanks.
    GA100S11 editor(rt(), false, xbase::trimRight(gardener->getString("profilecd")));
    if (editor.start()) runChild(editor);
  }
  // When this screen is itself to close, reloading the list would be wasted work.
  if (closeForChildFlags()) return;
  fillsrcs();
  // The list may have become shorter: from row 6 of 6 with five rows left, the selection moves to
  // row 5. The profile is then read again to show the edits.
  if (position_ > srcs_.rows()) selectPosition(srcs_.rows());
  showProfile();
}

// Adds a profile of the given kind and then returns to the profile selected before. It remembers
// the code and not the row, since a new entry can push the others down.
void GA628S03::onAddProfile(const char* profilecd) {
  const int row = position_ >= 1 && position_ <= srcs_.rows() ? position_ : 1;
  const long long remembered = srcs_.at(row, 2).asInt();
  {
    GA100S11 editor(rt(), true, profilecd);
    if (editor.start()) runChild(editor);
  }
  if (closeForChildFlags()) return;
  fillsrcs();
  // Row 1 is the fallback when the remembered code is `kInitNo` or is no longer listed. If code 42
  // was on row 4 and is now on row 5, `again` becomes 5.
  int again = 1;
  for (int r = 1; r <= srcs_.rows() && remembered != containers::kInitNo; ++r)
    if (srcs_.at(r, 2).asInt() == remembered) again = r;
  selectPosition(again);
}

bool GA628S03::eventFilter(QObject* watched, QEvent* e) {
  // The filter sees the press before the list does, so `mouseDown_` is already set when the row
  // changes and the profile is not shown twice. Returning false lets the list handle the event as
  // usual.
  if (watched == list_->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) mouseDown_ = true;
    if (e->type() == QEvent::MouseButtonRelease) mouseDown_ = false;
    return false;
  }
  const bool onSelect = watched == select_, onEdit = watched == edit_;
  if (!onSelect && !onEdit) return ScreenFrame::eventFilter(watched, e);
  if (e->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(e);
    // A button does not accept a drag that began on itself.
    if (enter->source() != watched) enter->acceptProposedAction();
    return true;
  }
  // A drop leaves the matching code in `callcode` and does nothing else here; the button's click
  // action is not run.
  if (e->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(e);
    if (drop->source() == watched) return true;
    drop->acceptProposedAction();
    rt().vars().set("callcode", xbase::Value(onSelect ? "GA100S2313" : "GA100S2312"));
    return true;
  }
  return ScreenFrame::eventFilter(watched, e);
}

// Selecting and "Close" both end here, so the frame is taken down once for either way out.
void GA628S03::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
