// The tutorial screen GAT01S01; see gat01s01.h.
#include "screens/gat01s01.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "g6common/tutorials.h"
#include "runtime/error_traps.h"
#include "runtime/message_service.h"
#include "runtime/text.h"
#include "screens/controls.h"

namespace screens {
namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;
using xbase::Value;

// Shows a tutorial one step at a time and, when the session flag `zoppaguy` is set, lets the steps
// be edited, added, inserted and deleted. init() finds the opening step, showStep() loads a record
// into the controls and members, and the handlers work on the record number in orecno_, where 0
// means no stored step. The session variable `stepno` carries the step number beyond this window.
// Edited text raises echgs_, which is checked before a step is left. Closing runs closeSteps(),
// which may mark the step done and advance `stepno`.
constexpr const char* kCaption = "GAT01S01 - Zoppa VarnoTutorials";

// Pads with zeros to three digits: 7 gives "007", while 1234 stays "1234".
QString stepNumberText(long long n) { return QString("%1").arg(n, 3, 10, QChar('0')); }

void warn(runtime::Runtime& rt, const char* text, MsgIcon icon = MsgIcon::Exclamation) {
  rt.messages().show(text, "Warning", icon);
}

}  // namespace

// callformcd is kept for the life of the window: it helps find the opening step and the next
// screen, and it is the screen code given to a new step.
GAT01S01::GAT01S01(runtime::Runtime& rt, std::string callformcd, QWidget* parent)
    : QWidget(parent), rt_(rt), callformcd_(std::move(callformcd)) {
  setObjectName("GAT01S01");
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                 Qt::WindowStaysOnTopHint);
  setWindowModality(Qt::ApplicationModal);
  buildControls();
}

GAT01S01::~GAT01S01() = default;

bool GAT01S01::guarded(const std::function<void()>& body) { return rt_.traps().guard(body); }

void GAT01S01::buildControls() {
  auto* all = new QVBoxLayout(this);
  tutname_ = readOnly(this, "tutname");
  tutname_->setAccessibleName("Tutorial");
  all->addWidget(tutname_);

  auto* place = new QHBoxLayout;
  formcd_ = named(new QLineEdit(this), "formcd");
  formcd_->setMaxLength(8);
  stepno_ = named(new QLineEdit(this), "stepno");
  stepno_->setMaxLength(4);
  stepno_->setMaximumWidth(60);
  place->addWidget(label(this, "lblFormcd", "Screen", formcd_));
  place->addWidget(formcd_);
  place->addWidget(label(this, "lblStepno", "Step", stepno_));
  place->addWidget(stepno_);
  place->addStretch(1);
  all->addLayout(place);

  text_ = named(new QPlainTextEdit(this), "tutortext");
  text_->setAccessibleName("Tutorial step");
  text_->setMinimumSize(420, 140);
  all->addWidget(text_, 1);

  auto* boxes = new QGridLayout;
  next_ = readOnly(this, "NXTformcd");
  boxes->addWidget(label(this, "lblNXTformcd", "Next Screen after this step", next_), 0, 0);
  boxes->addWidget(next_, 0, 1);
  dun_ = named(new QListWidget(this), "DUNindx");
  dun_->setMaximumHeight(90);
  boxes->addWidget(label(this, "lblDUNindx", "Earlier steps", dun_), 1, 0, Qt::AlignTop);
  boxes->addWidget(dun_, 1, 1);
  all->addLayout(boxes);

  auto* marks = new QHBoxLayout;
  done_ = named(new QCheckBox("  I've &done this", this), "DONETHIS");
  clickdone_ = named(new QCheckBox("Au&to done", this), "clickdone");
  clickdone_->setToolTip("Closing the tutorial on this step counts as doing it");
  auto* languages = named(new QGroupBox(this), "Languages");
  auto* langRow = new QHBoxLayout(languages);
  english_ = named(new QRadioButton("&English", languages), "Option1");
  other_ = named(new QRadioButton("&Other", languages), "Option2");
  langRow->addWidget(english_);
  langRow->addWidget(other_);
  marks->addWidget(done_);
  marks->addWidget(clickdone_);
  marks->addStretch(1);
  marks->addWidget(languages);
  all->addLayout(marks);

  auto* row = new QHBoxLayout;
  prev_ = button(this, "Prev", "&Prev", "Previous step");
  nextButton_ = button(this, "Next", "&Next", "Next step");
  add_ = button(this, "Add", "&Add", "Add this step");
  up_ = button(this, "Up", "&Up", "Save this step");
  ins_ = button(this, "INSaSTEP", "&Ins", "Insert a step after this one");
  del_ = button(this, "DELaSTEP", "De&l", "Delete this step");
  auto* quit = button(this, "quit", "Clo&se");
  for (QAbstractButton* b : {prev_, nextButton_, add_, up_, ins_, del_}) row->addWidget(b);
  row->addStretch(1);
  row->addWidget(quit);
  all->addLayout(row);

  connect(prev_, &QAbstractButton::clicked, this, [this] { guarded([&] { move(-1); }); });
  connect(nextButton_, &QAbstractButton::clicked, this, [this] { guarded([&] { move(+1); }); });
  connect(done_, &QAbstractButton::clicked, this, [this] { guarded([&] { onDoneThis(); }); });
  connect(english_, &QAbstractButton::clicked, this, [this] { guarded([&] { onLanguage(false); }); });
  connect(other_, &QAbstractButton::clicked, this, [this] { guarded([&] { onLanguage(true); }); });
  connect(add_, &QAbstractButton::clicked, this, [this] { guarded([&] { onAdd(); }); });
  connect(up_, &QAbstractButton::clicked, this, [this] { guarded([&] { onUp(); }); });
  connect(ins_, &QAbstractButton::clicked, this, [this] { guarded([&] { onInsert(); }); });
  connect(del_, &QAbstractButton::clicked, this, [this] { guarded([&] { onDelete(); }); });
  connect(quit, &QAbstractButton::clicked, this, [this] { close(); });
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) echgs_ = true;
  });
}

bool GAT01S01::start() { return guarded([&] { init(); }); }

// Record number 0 from openingStep() means there is no step to open on. The window then prepares
// step 1, with Up and Next off because there is no record to save or to move from.
void GAT01S01::init() {
  runtime::Variables& v = rt_.vars();
  maintainer_ = v.flag("zoppaguy", false);
  tutname_->setText(runtime::toQt("Tutorial " + v.str("tutorde")));
  const g6common::OpeningStep opening = g6common::openingStep(rt_, callformcd_);
  if (opening.recno != 0) {
    showStep(opening.recno);
  } else {
    v.set("stepno", Value(0));
    prepareNewStep(1);
    up_->setEnabled(false);
    nextButton_->setEnabled(false);
  }
  showMaintenance();
  // Comes after the branch above: a stored step is saved with Up, so Add stays available only when
  // the window opened on a new step.
  if (opening.recno != 0) add_->setEnabled(false);
}

void GAT01S01::showMaintenance() {
  // Users only read the step: read-only rather than disabled, so the text
  // keeps its full contrast.
  text_->setReadOnly(!maintainer_);
  for (QWidget* w : std::initializer_list<QWidget*>{add_, up_, clickdone_, ins_, del_}) w->setVisible(maintainer_);
  formcd_->setReadOnly(!maintainer_);
  stepno_->setReadOnly(!maintainer_);
}

// Loads the record in full before anything is drawn. The language button must be set before
// showText(), which reads it to choose between the two texts.
void GAT01S01::showStep(uint32_t recno) {
  runtime::Variables& v = rt_.vars();
  const g6common::TutorialStep step = g6common::readStep(rt_, recno);
  orecno_ = recno;
  etut_ = step.english;
  otut_ = step.other;
  // The stored mark, kept apart from the check box: closeSteps() goes by this value, so ticking
  // the box has no effect on closing until the step is saved.
  clickivedone_ = step.clickdone;
  const std::string olangname = v.str("olangname");
  if (!olangname.empty() && olangname != v.str("initchar")) other_->setText("&" + runtime::toQt(olangname));   // the same access key as "&Other"
  (v.flag("pa_altlang", false) ? other_ : english_)->setChecked(true);
  showText();
  formcd_->setText(runtime::toQt(step.formcd));
  stepno_->setText(stepNumberText(step.stepno));
  done_->setChecked(step.donethis);
  clickdone_->setChecked(step.clickdone);
  v.set("stepno", Value(step.stepno));
  next_->setText(runtime::toQt(g6common::nextScreenText(rt_, recno, callformcd_)));
  dun_->clear();
  for (const std::string& line : g6common::earlierSteps(rt_, step.tutorno, step.stepno, v.flag("pa_altlang", false)))
    dun_->addItem(runtime::toQt(line));
  // Qualified because this class's own move(int), which changes steps, hides the widget's move.
  QWidget::move(step.leftposn, step.topposn);
}

// Empties the window for a step that has no record yet. Up goes off because orecno_ may still name
// the step shown before, and saving would write the new text over it.
void GAT01S01::prepareNewStep(long long stepno) {
  stepno_->setText(stepNumberText(stepno));
  etut_.clear();
  otut_.clear();
  showText();
  add_->setEnabled(true);
  up_->setEnabled(false);
  formcd_->setText(runtime::toQt(callformcd_));
  done_->setChecked(false);
  clickdone_->setChecked(false);
}

void GAT01S01::showText() {
  // setPlainText() emits textChanged() just as typing does. The flag tells the handler to ignore
  // it; otherwise merely showing a step would count as an unsaved edit.
  filling_ = true;
  text_->setPlainText(runtime::displayText(other_->isChecked() ? otut_ : etut_));
  filling_ = false;
}

// True means the caller may leave the step. Users who cannot edit, and steps without edits, pass
// without a question; otherwise only Yes lets the caller go on.
bool GAT01S01::continueWithoutSaving() {
  if (!maintainer_ || !echgs_) return true;
  return rt_.messages().show("Changes have not been saved\r\rDo you wish to continue", "Warning", MsgIcon::Question,
                             MsgButtons::YesNo, 2) == MsgAnswer::Yes;
}

// Takes -1 for the previous step and +1 for the next. Past the last step a user just gets a
// message, while a maintainer is given an empty step to fill in.
void GAT01S01::move(int direction) {
  if (rt_.vars().integer("tutorno", 0) == 0) return;
  if (!continueWithoutSaving()) return;
  // Cleared once the user has agreed to drop the edits, so the same edits are not asked about
  // again.
  echgs_ = false;
  const std::optional<uint32_t> to =
      orecno_ != 0 ? g6common::neighbour(rt_, orecno_, direction) : std::optional<uint32_t>();
  if (to) {
    showStep(*to);
    add_->setEnabled(false);
    up_->setEnabled(true);
    return;
  }
  if (direction < 0) {
    warn(rt_, "No more previous steps.");
  } else if (!maintainer_) {
    warn(rt_, "No more steps");
  } else {
    warn(rt_, "No more steps. You are now adding a new step");
    // The new number follows the one in the step box: "007" reads as 7 and the new step shows
    // "008".
    prepareNewStep(stepno_->text().toLongLong() + 1);
  }
}

void GAT01S01::onDoneThis() {
  // The click has already flipped the check box, so it is first put back to the stored state. Each
  // early return below then leaves it showing what the table holds.
  done_->setChecked(orecno_ != 0 && g6common::readStep(rt_, orecno_).donethis);
  if (rt_.vars().integer("tutorno", 0) == 0) {
    warn(rt_, "TUTORNO is 0", MsgIcon::Question);
    return;
  }
  if (orecno_ == 0) {
    warn(rt_, "TUTORIALS record no is 0", MsgIcon::Question);
    return;
  }
  if (!continueWithoutSaving()) return;
  echgs_ = false;
  g6common::markDone(rt_, orecno_);
  // Needed for a user on the last step: move(+1) finds no further step there and leaves this one
  // on screen, which should show as done.
  done_->setChecked(true);
  move(+1);
}

// The choice goes into the session and not just the button, since showStep() reads `pa_altlang`
// again for each step it loads.
void GAT01S01::onLanguage(bool other) {
  rt_.vars().set("pa_altlang", Value(other));
  showText();
}

void GAT01S01::onAdd() {
  if (rt_.vars().integer("tutorno", 0) == 0) return;
  // Text that cannot be stored yields nothing after the user has been told, and no record is
  // written.
  const std::optional<std::string> text = runtime::memoFromQtOrRefuse(text_->toPlainText(), rt_.messages());
  if (!text) return;
  const std::optional<std::string> formcd = runtime::fromQt(formcd_->text().trimmed());
  // The language button decides which of the two texts is meant. The window's present place goes
  // along too, and showStep() moves the window to the place stored with a step. A screen code that
  // cannot be converted falls back to the calling screen's.
  orecno_ = g6common::addStep(rt_, {rt_.vars().integer("tutorno", 0), stepno_->text().toLongLong(),
                                    formcd.value_or(callformcd_), *text, other_->isChecked(),
                                    clickdone_->isChecked(), x(), y()});
  echgs_ = false;
  // Reads the new record back, so the members and controls match the table and orecno_ names a
  // real step for the buttons enabled below.
  showStep(orecno_);
  add_->setEnabled(false);
  up_->setEnabled(true);
  nextButton_->setEnabled(true);
}

void GAT01S01::onUp() {
  if (rt_.vars().integer("tutorno", 0) == 0 || orecno_ == 0) return;
  const std::optional<std::string> text = runtime::memoFromQtOrRefuse(text_->toPlainText(), rt_.messages());
  if (!text) return;
  const std::optional<std::string> formcd = runtime::fromQt(formcd_->text().trimmed());
  g6common::saveStep(rt_, orecno_, {rt_.vars().integer("tutorno", 0), stepno_->text().toLongLong(),
                                    formcd.value_or(callformcd_), *text, other_->isChecked(),
                                    clickdone_->isChecked(), x(), y()});
  echgs_ = false;
  // Read back because switching language shows etut_ or otut_ without going to the table; without
  // this the old wording would reappear. closeSteps() likewise needs the newly saved auto-done
  // mark.
  const g6common::TutorialStep saved = g6common::readStep(rt_, orecno_);
  etut_ = saved.english;
  otut_ = saved.other;
  clickivedone_ = saved.clickdone;
}

void GAT01S01::onInsert() {
  if (rt_.vars().integer("tutorno", 0) == 0 || orecno_ == 0) return;
  // The window closes only when a step was inserted. close() still passes through closeSteps(), so
  // unsaved text is asked about first.
  if (g6common::insertAfter(rt_, orecno_)) close();
}

void GAT01S01::onDelete() {
  if (rt_.vars().integer("tutorno", 0) == 0 || orecno_ == 0) return;
  // No value means nothing is to change here and the window stays open; otherwise it is the step
  // number to go on with, which is left in `stepno`.
  const std::optional<long long> goOn = g6common::deleteStep(rt_, orecno_);
  if (!goOn) return;
  rt_.vars().set("stepno", Value(*goOn));
  // The deleted step is no longer shown: closing must not count it as done.
  orecno_ = 0;
  clickivedone_ = false;
  close();
}

// Returns false only when the user chooses to stay with unsaved text. A step whose stored
// auto-done mark is set is then marked done and `stepno` goes up by one, from 4 to 5 for example;
// other steps leave both alone.
bool GAT01S01::closeSteps() {
  if (!continueWithoutSaving()) return false;
  if (!clickivedone_ || orecno_ == 0) return true;
  runtime::Variables& v = rt_.vars();
  const g6common::TutorialStep step = g6common::readStep(rt_, orecno_);
  g6common::markDone(rt_, orecno_);
  const long long following = v.integer("stepno", 0) + 1;
  v.set("stepno", Value(following));
  // For a maintainer, closing on the last step also appends a record for the following number,
  // with the same tutorial, screen and language number but no text, ready to be filled in.
  if (maintainer_ && !g6common::findStep(rt_, step.tutorno, following)) {
    xbase::WorkArea& t = g6common::tutorialTable(rt_);
    t.append({{"tutorno", Value(step.tutorno)},
              {"stepno", Value(following)},
              {"formcd", Value(step.formcd)},
              {"altlangno", Value(step.altlangno)}});
    rt_.messages().show("Added record", "", MsgIcon::None, MsgButtons::Ok, 1, 1500);
  }
  return true;
}

void GAT01S01::closeEvent(QCloseEvent* e) {
  // A window can receive more than one close event. Once closing has succeeded the work is not
  // repeated, as a second run could advance `stepno` twice.
  if (closed_) {
    e->accept();
    return;
  }
  // Starts as true so that an error caught by the guard still lets the window close; only a plain
  // refusal from closeSteps() keeps it open.
  bool goOn = true;
  guarded([&] { goOn = closeSteps(); });
  if (!goOn) {
    e->ignore();
    return;
  }
  closed_ = true;
  e->accept();
}

}  // namespace screens
