// The web browser GA100S33; see ga100s33.h.
#include "screens/ga100s33.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "containers/surfboard.h"
#include "containers/web_search.h"
#include "ga004p01/plnames.h"
#include "runtime/error_traps.h"
#include "runtime/text.h"
#include "screens/close_flags.h"
#include "screens/controls.h"
#include "screens/surfbord.h"
#include "screens/web_page.h"
#include "xbase/text_case.h"

namespace screens {
namespace {

using runtime::MsgButtons;
using runtime::MsgIcon;

// Searches the web for one plant and shows the result in an embedded page. init() reads the
// plant's name and the engine list, then startAgain() builds the address from the chosen engine
// row, or from the fallback base when the engine table is absent, and go() loads it. The page
// answers later through its signals, which write to the status line by way of notice(); pending_
// carries the target address between these steps. The status box is also an input: its text is
// what goes to the surfboard.
constexpr const char* kCaption = "GA100S33 - Searching the Internet for photos of ";

}  // namespace

// goog_ starts as the "no engines" array, so goog() and the row tests have a well-formed array
// before init() has read the table.
GA100S33::GA100S33(runtime::Runtime& rt, std::string which, QWidget* parent)
    : ScreenFrame(rt, "GA100S33", Parts{true}, parent), which_(std::move(which)), goog_(containers::noEngines()) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA100S33::~GA100S33() {
  // The page goes before the view that shows it.
  view_->setPage(nullptr);
  // The page is a child of the form. Deleting it here takes it off the form's child list, so the
  // base destructor does not delete it a second time.
  delete page_;
}

void GA100S33::buildControls() {
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  googx_ = named(new QComboBox(this), "googx");
  googx_->setMaxVisibleItems(20);
  googx_->setMinimumContentsLength(24);
  auto* set = button(this, "cmdSetGoogle", "Se&t", "Make this my default Search Engine setting");
  set_ = set;
  auto* again = button(this, "startagain", "Start &Again");
  auto* back = button(this, "BAKbutton", "&Back");
  back_ = back;
  engineLabel_ = label(this, "lblgoogx", "Search Engine", googx_);
  head->addWidget(engineLabel_);
  head->addWidget(googx_);
  head->addWidget(set);
  head->addWidget(again);
  head->addWidget(back);
  head->addStretch(1);
  top->addLayout(head);

  view_ = named(new QWebEngineView(this), "WebBrowser");
  view_->setAccessibleName("Web page");
  page_ = new SilentPage(this);
  view_->setPage(page_);
  view_->setMinimumSize(900, 560);
  view_->installEventFilter(this);
  top->addWidget(view_, 1);

  auto* foot = new QHBoxLayout;
  statmsg_ = named(new QLineEdit(this), "statmsg");
  lblStatmsg_ = label(this, "lblStatmsg", "URL", statmsg_);
  // Room for a long status word, so that changing the label does not shift the address box.
  lblStatmsg_->setMinimumWidth(lblStatmsg_->fontMetrics().horizontalAdvance("Not searched") + 8);
  auto* add = button(this, "AddURLtoSB", "&+", "Add URL to Surf Board");
  auto* surf = button(this, "cmdSurfBord", "S&urf Board", "View Surf Board");
  auto* close = button(this, "cmdClose", "Clo&se");
  foot->addWidget(lblStatmsg_);
  foot->addWidget(statmsg_, 1);
  foot->addWidget(add);
  foot->addWidget(surf);
  foot->addWidget(close);
  top->addLayout(foot);

  // activated comes from a choice by the user and not from setCurrentIndex(), so init() can preset
  // the list without starting a search.
  connect(googx_, &QComboBox::activated, this, [this] { guarded([&] { startAgain(); }); });
  connect(set, &QPushButton::clicked, this, [this] { guarded([&] { onSet(); }); });
  connect(again, &QPushButton::clicked, this, [this] { guarded([&] { startAgain(); }); });
  connect(back, &QPushButton::clicked, this, [this] { view_->back(); });
  connect(add, &QPushButton::clicked, this, [this] { guarded([&] { onAddToSurfboard(); }); });
  connect(surf, &QPushButton::clicked, this, [this] { guarded([&] { onSurfboard(); }); });
  connect(close, &QPushButton::clicked, this, [this] { this->close(); });
  watchCloseFlags(*close, *this, rt());

  // loadStarted carries no address, so the target is noted here for the two load handlers below.
  connect(page_, &SilentPage::navigating, this, [this](const QUrl& url) { pending_ = url; });
  connect(page_, &SilentPage::refused, this, [this](const QUrl& url) {
    notice("Refused", "Not a web address: " + url.toString(QUrl::FullyEncoded));
  });
  connect(page_, &QWebEnginePage::loadStarted, this, [this] {
    notice("Loading", (pending_.isEmpty() ? page_->requestedUrl() : pending_).toString(QUrl::FullyEncoded));
  });
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    // A failed load can leave the page without an address; the one asked for is then shown.
    const QUrl shown = page_->url().isEmpty() ? pending_ : page_->url();
    notice(ok ? "Completed" : "Failed", shown.toString(QUrl::FullyEncoded));
  });
}

// Appends the name to the title the language switch left, which needs the blank that kCaption
// already has at its end.
void GA100S33::afterOtherLanguage() { setWindowTitle(windowTitle() + " " + plantName_); }

bool GA100S33::start() { return rt().traps().guard([&] { init(); }); }

void GA100S33::init() {
  frameLoad();
  // The plant, named with all seven arguments false.
  const bool mine = xbase::upperText(which_) == "MY";
  // The comparison uses upper case, so "my" counts as "MY". The table is selected before the name
  // is read from it.
  rt().data().select(mine ? "plants" : "mplants");
  const std::string name = mine ? ga004p01::getPlname(rt()) : ga004p01::getMPlname(rt());
  plantName_ = runtime::toQt(name).trimmed();

  const containers::EngineList engines = containers::readEngines(rt());
  enginesShown_ = engines.tableFound;
  goog_ = engines.goog;
  // The array counts from 1. Column 1 is the engine's name, columns 2 and 3 go into the search
  // address, and column 4 identifies the engine to setDefaultEngine().
  for (int r = 1; r <= goog_.rows(); ++r) googx_->addItem(runtime::toQt(xbase::trimRight(goog_.at(r, 1).asString())));
  // Turns the 1-based row into the combo box's 0-based index: row 3 becomes 2, and 0 would become
  // -1, which selects nothing.
  googx_->setCurrentIndex(engines.defaultRow - 1);
  googx_->setVisible(enginesShown_);
  engineLabel_->setVisible(enginesShown_);
  set_->setVisible(enginesShown_);
  startAgain();

  setWindowTitle(kCaption + plantName_);
  frameEndInit();
}

void GA100S33::notice(const QString& label, const QString& text) {
  lblStatmsg_->setText(label);
  statmsg_->setText(text);
  // A long address would otherwise show its end.
  statmsg_->setCursorPosition(0);   // the address's start: scheme and host
}

// Three cases: no table gives the fallback address, a table without engines gives a notice and no
// load, and otherwise the selected row gives the address.
void GA100S33::startAgain() {
  containers::SearchAddress address;
  if (!enginesShown_) {
    address = containers::fallbackSearch(
        rt().vars().str(containers::kSearchBaseVariable, containers::kSearchBaseDefault), plantName_);
  } else if (containers::noEngineRows(goog_)) {
    return notice("Not searched", "There is no search engine in the table sebits");
  } else {
    const int row = googx_->currentIndex() + 1;
    address = containers::searchAddress(goog_.at(row, 2).asString(), plantName_, goog_.at(row, 3).asString());
    // The engine's name goes in front of the problem so the user sees which row of the table to
    // look at.
    if (!address.url.isValid())
      address.problem = runtime::toQt(xbase::trimRight(goog_.at(row, 1).asString())) + ": " + address.problem;
  }
  // Checks the fallback address as well as an engine's, so go() receives valid addresses from
  // here.
  if (!address.url.isValid()) return notice("Not searched", address.problem);
  go(address.url);
}

void GA100S33::go(const QUrl& url) {
  // Set before load() so that a loadStarted signal finds the new address, not the previous one.
  pending_ = url;
  notice("Loading", url.toString(QUrl::FullyEncoded));
  view_->load(url);
}

void GA100S33::onSet() {
  // Without engine rows there is no current row whose column 4 could be read.
  if (containers::noEngineRows(goog_))
    return notice("Not set", "There is no search engine to make the default");
  const int row = googx_->currentIndex() + 1;
  if (!containers::setDefaultEngine(rt(), static_cast<uint32_t>(goog_.at(row, 4).asInt())))
    rt().messages().show("Cannot set as default. This file is READ ONLY", "Warning", MsgIcon::Question,
                         MsgButtons::Ok);
}

void GA100S33::onAddToSurfboard() {
  // Takes the text as it stands, including edits by the user. Text that cannot be converted ends
  // the method with nothing added.
  const std::optional<std::string> address = runtime::fromQtOrRefuse(statmsg_->text(), rt().messages());
  if (!address) return;
  containers::addToSurfboard(rt(), *address);
  rt().messages().show("URL has been added to top of SURFBORD", "Information", MsgIcon::Question, MsgButtons::Ok, 1,
                       750);
}

void GA100S33::onSurfboard() {
  // The board lives on the stack and is shown only when its start() succeeded.
  SURFBORD board(rt());
  if (board.start()) runChild(board);
}

bool GA100S33::eventFilter(QObject* watched, QEvent* e) {
  // The page's focus proxy comes after the screen is built: Tab goes from
  // the buttons above the page into it and on to the status line.
  if (watched == view_ && (e->type() == QEvent::ChildPolished || e->type() == QEvent::Show)) {
    // Until the focus proxy exists the view stands in for it; a later ChildPolished or Show event
    // sets the order again with the proxy.
    QWidget* page = view_->focusProxy() ? view_->focusProxy() : view_;
    setTabOrder(back_, page);
    setTabOrder(page, statmsg_);
  }
  // The event is passed on in every case, since setting the Tab order does not consume it.
  return ScreenFrame::eventFilter(watched, e);
}

void GA100S33::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

}  // namespace screens
