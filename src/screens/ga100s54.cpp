// The memo field editor GA100S54; see ga100s54.h.
#include "screens/ga100s54.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "g6common/formreg.h"
#include "runtime/error_traps.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "screens/ga100s33.h"
#include "screens/memo_links.h"

namespace screens {
namespace {

// Carries one long text between the session variable `ftext` and an edit box. The constructor
// builds and connects the controls, and start() then runs init() to load the title and text. Each
// edit passes through textEdited(), which either writes the whole text back to `ftext` or restores
// the last accepted text. leave() records in `goon` which button ended the screen.
constexpr const char* kCaption = "GA100S54- Memo field edit Screen";

}  // namespace

GA100S54::GA100S54(runtime::Runtime& rt, std::string title, QWidget* parent)
    : ScreenFrame(rt, "GA100S54", Parts{true}, parent), title_(std::move(title)) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  buildControls();
}

GA100S54::~GA100S54() = default;

void GA100S54::buildControls() {
  auto* top = new QVBoxLayout(this);
  fName_ = readOnly(this, "fName");
  fName_->setAccessibleName("Title");
  top->addWidget(fName_);
  fText_ = named(new QPlainTextEdit(this), "fText");
  top->addWidget(label(this, "lblfText", "Text", fText_));
  fText_->setTabChangesFocus(true);
  fText_->setMinimumSize(fText_->fontMetrics().horizontalAdvance(QString(60, 'n')),
                         fText_->fontMetrics().lineSpacing() * 14);
  showWebLinks(*fText_, [this](const QString& address) {
    guarded([&] { g6common::openHyperlink(rt(), runtime::fromQt(address).value_or(std::string())); });
  });
  top->addWidget(fText_, 1);

  auto* row = new QHBoxLayout;
  auto* ok = button(this, "cmdOK", "&OK");
  auto* google = button(this, "cmdgoogle", "&Google", "Search Google for info on this plant");
  auto* close = button(this, "cmdClose", "Clo&se");
  row->addWidget(ok);
  row->addWidget(google);
  row->addStretch(1);
  row->addWidget(close);
  top->addLayout(row);

  connect(ok, &QPushButton::clicked, this, [this] { leave(true); });
  connect(close, &QPushButton::clicked, this, [this] { leave(false); });
  connect(google, &QPushButton::clicked, this, [this] { guarded([&] { onGoogle(); }); });
  connect(fText_, &QPlainTextEdit::textChanged, this, [this] { guarded([&] { textEdited(); }); });
}

bool GA100S54::start() { return rt().traps().guard([&] { init(); }); }

void GA100S54::init() {
  frameLoad();
  fName_->setText(runtime::toQt(title_));
  const std::string ftext = rt().vars().str("ftext");
  // One CR LF anywhere selects that line end for the whole text; otherwise the default CR stays.
  if (ftext.find("\r\n") != std::string::npos) lineEnd_ = "\r\n";
  {
    // textChanged is already connected, so without the blocker loading would run textEdited() and
    // rewrite `ftext` before the user typed anything.
    const QSignalBlocker quiet(fText_);
    fText_->setPlainText(runtime::displayText(ftext));
  }
  // Taken from the box, not from `ftext`, so that it has the line ends toPlainText() gives and a
  // refused edit can restore it as it is.
  lastStorable_ = fText_->toPlainText();
  if (rt().data().used("plants")) rt().data().select("plants");
  frameEndInit();
}

// The box is bound to `ftext`: every edit goes there at once. A character the
// tables cannot hold is refused and the box goes back to its last text.
void GA100S54::textEdited() {
  const QString now = fText_->toPlainText();
  const runtime::Cp1252Check check = runtime::checkCp1252(now);
  if (!check.ok) {
    const int at = fText_->textCursor().position();
    {
      // Putting the old text back must not count as another edit.
      const QSignalBlocker quiet(fText_);
      fText_->setPlainText(lastStorable_);
    }
    QTextCursor cursor = fText_->textCursor();
    // The restored text may be shorter than the refused one: a bad character typed after 5 good
    // ones leaves the cursor at 6, which is cut to 5.
    cursor.setPosition(std::min(at, static_cast<int>(lastStorable_.size())));
    fText_->setTextCursor(cursor);
    rt().messages().show(check.describe(), "Warning", runtime::MsgIcon::Exclamation, runtime::MsgButtons::Ok);
    return;
  }
  lastStorable_ = now;
  std::string text;
  // The box separates lines with LF; with lineEnd_ CR, "a", LF, "b" is stored as "a", CR, "b".
  for (char c : check.text) text += c == '\n' ? lineEnd_ : std::string(1, c);
  rt().vars().set("ftext", xbase::Value(text));
}

// Neither button undoes the edits already in `ftext`, so `goon` is all that tells the caller to
// drop them.
void GA100S54::leave(bool goon) {
  rt().vars().set("goon", xbase::Value(goon));
  close();
}

// The inner block destroys the browser before closeForChildFlags() runs.
void GA100S54::onGoogle() {
  {
    GA100S33 browser(rt(), "MY");
    if (browser.start()) runChild(browser);
  }
  closeForChildFlags();
}

// Both buttons arrive here too, through close(), so frameDestroy() runs whichever way the screen
// is left.
void GA100S54::closeEvent(QCloseEvent* e) {
  frameDestroy();
  e->accept();
}

void showSupplierDetails(ScreenFrame& from, runtime::Runtime& rt) {
  GA100S54 memo(rt, "Supplier Name and address (Read Only)");
  if (memo.start()) from.runChild(memo);
}

}  // namespace screens
