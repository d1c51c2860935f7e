// The surfboard SURFBORD; see surfbord.h.
#include "screens/surfbord.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "containers/surfboard.h"
#include "g6common/formreg.h"
#include "reports/surfbord.h"
#include "runtime/error_traps.h"
#include "runtime/report_output.h"
#include "runtime/report_source.h"
#include "runtime/text.h"
#include "schema/tables.h"
#include "screens/controls.h"
#include "screens/memo_links.h"
#include "xbase/text_case.h"

namespace screens {
namespace {

// Shows one stored memo text for editing and carries it through loading, printing and saving.
// start() runs init(), which opens the table and keeps the stored text in opened_; closing the
// window runs save(), which merges that copy, the table's present text and the box's text.
// Printing and saving both read the box through boxText(), so a character it refuses stops either
// of them.
constexpr const char* kCaption = "SURFBOARD - Use this screen for Copy and Paste ";
constexpr const char* kTable = "surfbord";

}  // namespace

// Parts{false} turns off the window shade alone; the flag and tutorial settings keep their
// defaults.
SURFBORD::SURFBORD(runtime::Runtime& rt, QWidget* parent) : ScreenFrame(rt, "SURFBORD", Parts{false}, parent) {
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  buildControls();
}

SURFBORD::~SURFBORD() = default;

void SURFBORD::buildControls() {
  auto* top = new QVBoxLayout(this);
  surfdata_ = named(new QPlainTextEdit(this), "surfdata");
  top->addWidget(label(this, "lblSurfdata", "Surfboard text", surfdata_));
  surfdata_->setMinimumSize(surfdata_->fontMetrics().horizontalAdvance(QString(80, 'n')),
                            surfdata_->fontMetrics().lineSpacing() * 20);
  showWebLinks(*surfdata_, [this](const QString& address) {
    guarded([&] { g6common::openHyperlink(rt(), runtime::fromQt(address).value_or(std::string())); });
  });
  top->addWidget(surfdata_, 1);

  auto* row = new QHBoxLayout;
  links_ = named(new QCheckBox("&Links Enabled", this), "chkLinks");
  links_->setToolTip("TIP: Uncheck if you wish to edit links in this document");
  auto* bottom = label(this, "lblBottom", "Surfboard data is saved when you click the Close button");
  auto* print = button(this, "cmdPRINT", "&Print", "Print the Surf Board");
  auto* close = button(this, "cmdClose", "Clo&se");
  row->addWidget(links_);
  row->addWidget(bottom, 1);
  row->addWidget(print);
  row->addWidget(close);
  top->addLayout(row);

  connect(links_, &QCheckBox::toggled, this, [this](bool on) { enableWebLinks(*surfdata_, on); });
  connect(print, &QPushButton::clicked, this, [this] { guarded([&] { onPrint(); }); });
  connect(close, &QPushButton::clicked, this, [this] { this->close(); });
}

bool SURFBORD::start() { return rt().traps().guard([&] { init(); }); }

void SURFBORD::init() {
  frameLoad();
  // A table already open under this alias is used as it stands, otherwise it is opened from the
  // current folder; save() closes it in both cases.
  xbase::WorkArea& board = rt().data().used(kTable)
                               ? rt().data().area(kTable)
                               : rt().data().use(schema::tablePath(QDir::currentPath().toStdString(), kTable), kTable);
  containers::goFirstSurfboardRecord(board);
  // Kept as the table's own string, not as displayed, because save() passes it to the merge beside
  // a freshly read field.
  opened_ = board.getString("surfdata");
  surfdata_->setPlainText(runtime::displayText(opened_));
  // A new check box starts unchecked, so this emits toggled and the handler from buildControls()
  // switches the links on.
  links_->setChecked(true);
  frameEndInit();
}

std::optional<std::string> SURFBORD::boxText() {
  std::optional<std::string> text = runtime::fromQtOrRefuse(surfdata_->toPlainText(), rt().messages());
  // The box ends lines with \n and the table with \r; the exchange is byte for byte, so "a\nb"
  // becomes "a\rb".
  if (text)
    for (char& c : *text)
      if (c == '\n') c = '\r';
  return text;
}

void SURFBORD::onPrint() {
  const std::optional<std::string> text = boxText();
  if (!text) return;
  xbase::Session& data = rt().data();
  data.close("prtsurf");
  xbase::WorkArea& prtsurf = data.createCursor("prtsurf", {xbase::FieldSpec{"surfdata", 'M'}});
  // The destructor closes the cursor even when the append or the printing throws. It is declared
  // before `lines`, which reads the cursor and is therefore destroyed first.
  struct CloseCursor {
    xbase::Session& data;
    ~CloseCursor() { data.close("prtsurf"); }
  } closeCursor{data};
  // Only the printed copy is trimmed; the box and the stored text keep their outer blanks and
  // empty lines.
  prtsurf.append({{"surfdata", xbase::Value(xbase::trimBoth(*text, " \t\r\n"))}});
  runtime::report::RenderOptions options;
  options.dateFormat = data.dateFormat;
  runtime::report::ReportOutput output(rt().screens(), options);
  reports::SurfboardLines lines(prtsurf);
  output.print(reports::surfbord(), lines);
}

// Writes the text back, keeping the lines added since the screen opened.
bool SURFBORD::save() {
  // Once a save has closed the table there is nothing left to write, and true lets the window
  // close.
  if (!rt().data().used(kTable)) return true;
  std::optional<std::string> text = boxText();
  // Leaves before the lock is taken, with the table still open and opened_ unchanged, so a later
  // close can try again.
  if (!text) return false;
  xbase::WorkArea& board = rt().data().area(kTable);
  containers::goFirstSurfboardRecord(board);
  // The lock is held from the re-read to the replace; otherwise a line stored by another
  // workstation between the two would be overwritten.
  board.lockRecord();
  board.go(board.recno());   // the text as it is now, read under the lock
  board.replace("surfdata", xbase::Value(containers::mergeSurfboard(opened_, board.getString("surfdata"), *text)));
  board.unlockRecord();
  rt().data().close(kTable);
  return true;
}

void SURFBORD::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  ScreenFrame::keyPressEvent(e);
}

void SURFBORD::closeEvent(QCloseEvent* e) {
  // A text the table cannot hold keeps the screen open for the user to mend.
  bool written = false;
  const bool ran = rt().traps().guard([&] { written = save(); });
  // Only a save() that ran through and returned false keeps the window open; after an error caught
  // by the guard, `ran` is false and the window closes.
  if (ran && !written) {
    e->ignore();
    return;
  }
  frameDestroy();
  e->accept();
}

}  // namespace screens
