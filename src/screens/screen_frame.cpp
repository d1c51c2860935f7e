// The common base form; see screen_frame.h.
#include "screens/screen_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "g6common/captions.h"
#include "g6common/formposn.h"
#include "g6common/formreg.h"
#include "g6common/rescale.h"
#include "runtime/error_traps.h"
#include "runtime/screen_runner.h"
#include "screens/close_flags.h"
#include "screens/controls.h"
#include "screens/gat01s01.h"
#include "screens/data_pictures.h"

namespace screens {
namespace {

// Gives screens a common frame: shade, language flag, tutorial button, edit buttons, saved
// position and a place in the form register. A screen builds its controls first and then calls
// frameEndInit, which works on the children and layout it finds. Window activation leads to
// frameGotFocus, which registers a form not yet logged and otherwise cuts the register back to it.
// runChild covers the screen, runs the child modally and takes the focus back. State is shared
// through dynamic properties such as `altlang` and program variables such as `pa_altlang` and
// `getoutprog`.
constexpr QSize kFlagSize(36, 22);

// The flag picture, which switches the language when clicked.
class FlagLabel : public QLabel {
 public:
  FlagLabel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), onClick_(std::move(onClick)) {}

 protected:
  // QLabel has no clicked signal, so the press itself is the trigger.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

// A part not asked for leaves its pointer null, which is why later methods test `shade_`, `flag_`
// and `tutorial_`. The parts made here start hidden; frameEndInit decides whether the flag and the
// tutorial button appear.
ScreenFrame::ScreenFrame(runtime::Runtime& rt, const QString& formName, Parts parts, QWidget* parent)
    : QWidget(parent), rt_(rt), formName_(formName), parts_(parts) {
  setObjectName(formName);
  setProperty("formlogged", false);
  setProperty("offdoing", false);
  setProperty("altlang", false);
  if (parts_.windowShade) {
    shade_ = new QLabel(this);
    shade_->setObjectName("windowshade");
    QPixmap picture(dataPicture("window_shade.png"));
    if (!picture.isNull()) {
      shade_->setPixmap(picture);
      shade_->setScaledContents(true);
    } else {
      shade_->setAutoFillBackground(true);
      shade_->setStyleSheet("background-color: rgba(90, 90, 90, 170);");
    }
    shade_->setGeometry(0, 0, 4, 4);
    shade_->hide();
  }
  if (parts_.languageFlag) {
    flag_ = new FlagLabel(this, [this] { guarded([this] { switchLanguage(); }); });
    flag_->setObjectName("FLAG");
    flag_->setToolTip("Switch the language of this screen");
    flag_->setAccessibleName("Language flag");
    flag_->setFixedSize(kFlagSize);
    flag_->setAlignment(Qt::AlignCenter);
    flag_->hide();
  }
  if (parts_.tutorialButton) {
    tutorial_ = button(this, "cmdTutorial", "&Tutorial", "Open the tutorial");
    tutorial_->setFixedHeight(kFlagSize.height());
    tutorial_->hide();
    connect(tutorial_, &QAbstractButton::clicked, this, [this] { guarded([this] { openTutorial(); }); });
  }
}

bool ScreenFrame::guarded(const std::function<void()>& body, std::source_location where) {
  return rt_.traps().guard(body, where);
}

// Builds the row of Add, change, Delete and Close buttons. `where` is handed on to the guard, so
// that it gets the place passed in and not this shared loop.
ScreenFrame::EditButtons ScreenFrame::addEditButtons(QBoxLayout& into, const char* changeText,
                                                     std::function<void()> onAdd, std::function<void()> onChange,
                                                     std::function<void()> onDelete, std::source_location where) {
  auto* row = new QHBoxLayout;
  const EditButtons b{button(this, "ADD", "&Add"), button(this, "CHANGE", changeText),
                      button(this, "DELETE", "&Delete")};
  auto* close = button(this, "cmdClose", "Clo&se");
  const std::pair<QAbstractButton*, std::function<void()>> handlers[] = {
      {b.add, std::move(onAdd)}, {b.change, std::move(onChange)}, {b.remove, std::move(onDelete)}};
  for (const auto& [widget, handler] : handlers) {
    row->addWidget(widget);
    connect(widget, &QAbstractButton::clicked, this, [this, handler, where] { guarded(handler, where); });
  }
  row->addStretch(1);
  row->addWidget(close);
  // The local button `close` hides the method of that name, hence `this->`.
  connect(close, &QAbstractButton::clicked, this, [this] { this->close(); });
  into.addLayout(row);
  return b;
}

ScreenFrame::~ScreenFrame() = default;

// isVisibleTo asks whether the shade is shown within this form, so the answer holds even while the
// form itself is hidden.
bool ScreenFrame::shadeOn() const { return shade_ && shade_->isVisibleTo(this); }

void ScreenFrame::coverWithShade() {
  if (!shade_ || !rt_.vars().flag("windowshade", false)) return;
  shade_->setGeometry(rect());
  shade_->raise();
  shade_->show();
}

void ScreenFrame::removeShade() {
  if (!shade_ || !rt_.vars().flag("windowshade", false)) return;
  shade_->hide();
  shade_->setGeometry(0, 0, 4, 4);
}

// `offdoing` is true exactly while the child's modal loop runs. focusBack then cuts the register
// back to this form and takes the shade off.
int ScreenFrame::runChild(QWidget& child) {
  coverWithShade();
  setProperty("offdoing", true);
  int result = rt_.screens().runModal(child);
  setProperty("offdoing", false);
  focusBack();
  return result;
}

bool ScreenFrame::closeForChildFlags() {
  runtime::Variables& v = rt_.vars();
  // The first screen drops a `goscreen1` request before the close flags are tested, unless
  // `getoutprog` is set as well.
  if (firstScreen() && !v.flag("getoutprog", false) && v.flag("goscreen1", false))
    v.set("goscreen1", xbase::Value(false));
  if (!closeFlagSet(rt_)) return false;
  close();
  return true;
}

void ScreenFrame::frameLoad() { setProperty("formlogged", false); }

void ScreenFrame::frameEndInit() {
  if (shade_) {
    shade_->hide();
    shade_->setGeometry(0, 0, 4, 4);
  }
  nameFieldsByLabels();
  rescaleForm();
  restorePosition();
  runtime::Variables& v = rt_.vars();
  // `altlang` says what the screen shows: the other language only when the
  // host asks for it and both flag pictures exist.
  setProperty("altlang", false);
  if (tutorial_ && v.flag("tutison", false)) {
    reserveStrip();
    tutorial_->show();
    placeStrip();
  }
  const bool flagShown =
      flag_ && v.flag("pushowflag", false) && v.integer("oflag", 0) != 0 && v.integer("eflag", 0) != 0;
  if (!flagShown) return;
  placeFlag();
  // switchLanguage toggles, so from the false set above it lands on the other language. In the
  // other case the captions stay as built and just the flag picture is loaded.
  if (v.flag("pa_altlang", false))
    switchLanguage();
  else
    g6common::showflag(rt_, *this, v.integer("eflag", 0));
}

void ScreenFrame::placeFlag() {
  reserveStrip();
  flag_->show();
  placeStrip();
}

void ScreenFrame::reserveStrip() {
  // The tutorial button and the flag share one strip, and both ask for it. The margin may grow
  // once only: a top margin of 9 becomes 9 + 22 + 2 = 33, and a second pass would make it 57.
  if (stripReserved_) return;
  stripReserved_ = true;
  if (QLayout* own = layout()) {
    QMargins m = own->contentsMargins();
    m.setTop(m.top() + kFlagSize.height() + 2);
    own->setContentsMargins(m);
  }
}

// Lays the strip out from the right edge, flag first. In a form 400 wide the flag stands at x =
// 360; a tutorial button 80 wide then stands at 276, after a gap of 4. Without a flag the button
// moves up to the edge.
void ScreenFrame::placeStrip() {
  int right = width() - 4;
  for (QWidget* w : {static_cast<QWidget*>(flag_.data()), static_cast<QWidget*>(tutorial_.data())}) {
    // isHidden and not isVisible: during frameEndInit the form may not be on screen yet, and its
    // children would then count as not visible.
    if (!w || w->isHidden()) continue;
    const int wide = w == tutorial_ ? w->sizeHint().width() : kFlagSize.width();
    right -= wide;
    w->setGeometry(right, 2, wide, kFlagSize.height());
    w->raise();
    right -= 4;
  }
}

void ScreenFrame::openTutorial() {
  GAT01S01 tutorial(rt_, formName_.toStdString());
  if (tutorial.start()) runChild(tutorial);
  runtime::Variables& v = rt_.vars();
  // The tutorial can switch `pa_altlang` for the whole program, so the open top-level screens are
  // brought into line, this one included.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* screen = qobject_cast<ScreenFrame*>(w)) screen->followProgramLanguage();
  // Leaving the program closes this screen too; otherwise a `goscreen1` request is dropped and the
  // screen stays.
  if (v.flag("getoutprog", false))
    close();
  else
    v.set("goscreen1", xbase::Value(false));
}

void ScreenFrame::followProgramLanguage() {
  // A screen whose flag is hidden was not set up for switching, so it keeps the captions it has.
  if (!flag_ || flag_->isHidden()) return;
  if (altLang() != rt_.vars().flag("pa_altlang", false)) switchLanguage();
}

void ScreenFrame::loadCaptions(bool other) {
  const runtime::Variables& v = rt_.vars();
  g6common::showflag(rt_, *this, v.integer(other ? "oflag" : "eflag", 0));
  g6common::getcaptions(rt_, *this, other ? "o" : "e");
}

void ScreenFrame::frameGotFocus() {
  if (!formLogged()) {
    registerForm();
  } else {
    focusBack();
  }
}

void ScreenFrame::focusBack() {
  cutRegisterBackToThis();
  removeShade();
}

void ScreenFrame::registerForm() { g6common::addtoformlist(rt_, this, formName_.toStdString()); }

void ScreenFrame::cutRegisterBackToThis() {
  // The "Discard changes?" box activates this form again when it closes: one
  // cut at a time, for all forms.
  static bool cutting = false;
  if (cutting) return;
  cutting = true;
  // The guard takes an error from the cut, so the reset below is still reached; `cutting` left
  // true would stop every later cut in all forms.
  rt_.traps().guard([&] { g6common::undoformlist(rt_, formName_.toStdString()); });
  cutting = false;
}

void ScreenFrame::markChanged(bool changed) { g6common::chgpending(rt_, formName_.toStdString(), changed); }

void ScreenFrame::rescaleForm() { g6common::rescale(rt_, *this); }

void ScreenFrame::restorePosition() {
  g6common::resizform(rt_, *this, formName_.toStdString(), g6common::FormPosition::Init);
}

void ScreenFrame::savePosition() {
  g6common::resizform(rt_, *this, formName_.toStdString(), g6common::FormPosition::Close);
}

// Toggles between the two languages. `altlang` is set before the captions are loaded, and the
// accessible names are taken again afterwards because they are copies of the label texts.
void ScreenFrame::switchLanguage() {
  const bool other = !altLang();
  setProperty("altlang", other);
  loadCaptions(other);
  nameFieldsByLabels();
  if (other) afterOtherLanguage();
}

void ScreenFrame::nameFieldsByLabels() {
  for (QLabel* label : findChildren<QLabel*>()) {
    QWidget* field = label->buddy();
    // "&Name" gives the field the name "Name"; text() returns a copy, so the label keeps its
    // shortcut mark. Buttons are left out, as they have text of their own.
    if (field && !qobject_cast<QAbstractButton*>(field)) field->setAccessibleName(label->text().remove('&'));
  }
}

void ScreenFrame::frameDestroy() {
  // Set before the work starts, so a repeated or nested call does nothing.
  if (destroyed_) return;
  destroyed_ = true;
  // A closed form's edits are gone with it: nothing to ask about on return.
  if (formLogged()) markChanged(false);
  // Closing goes on whatever happens to the saved place (the trap hears of it).
  rt_.traps().guard([&] { savePosition(); });
}

// Reports edits by the user and not values set by the program: textEdited, activated and clicked
// stay silent when code fills a control. It connects the children that exist now, so call it after
// the controls are built.
void ScreenFrame::markEditsPending() {
  auto changed = [this] { markChanged(true); };
  for (QLineEdit* e : findChildren<QLineEdit*>()) connect(e, &QLineEdit::textEdited, this, changed);
  for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>())
    connect(e->document(), &QTextDocument::contentsChange, this, [e, changed](int, int, int) {
      // contentsChange also fires when code sets the text, so focus stands in for typing here.
      // Text filled in while the box has the focus counts as an edit.
      if (e->hasFocus()) changed();
    });
  for (QComboBox* c : findChildren<QComboBox*>()) connect(c, &QComboBox::activated, this, changed);
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->isCheckable()) connect(b, &QAbstractButton::clicked, this, changed);
}

bool ScreenFrame::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // The guard keeps an error in the register work from skipping the base class's handling of the
    // activation.
    rt_.traps().guard([&] { frameGotFocus(); });
  }
  return QWidget::event(e);
}

// The shade, the flag and the tutorial button are placed by hand and not by the layout, so they
// have to follow each resize here.
void ScreenFrame::resizeEvent(QResizeEvent* e) {
  if (shadeOn()) shade_->setGeometry(rect());
  placeStrip();
  QWidget::resizeEvent(e);
}

}  // namespace screens
