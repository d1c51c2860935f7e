// The shutdown screen GA000S00 and the fatal path.
#include "screens/ga000s00.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "g6common/formreg.h"
#include "runtime/screen_runner.h"
#include "runtime/session_end.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "screens/memo_links.h"

namespace screens {

// Ends the session after a fatal error: the open windows are hidden, the form register is reset,
// the dialog runs modally, and the session then ends with the fatal status. The dialog reads
// `mesage` once, while it is built, so the variable must be set before that. The windows are
// collected and hidden before the dialog exists, so it is not hidden along with them.
const char* const GA000S00::kNoMessage =
    "The program met an error it cannot pass over. The error is recorded in the error file.";

GA000S00::GA000S00(runtime::Runtime& rt, QWidget* parent) : QDialog(parent) {
  setObjectName("GA000S00");
  setWindowTitle("System shutdown screen  -  GA000S00");
  // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
  // button asked for here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  message_ = named(new QPlainTextEdit(this), "Mesage");
  message_->setReadOnly(true);
  message_->setAccessibleName("Shutdown message");
  const std::string text = rt.vars().str("mesage");
  // Text made up only of blanks and line ends counts as empty, so " \r\n" shows kNoMessage.
  message_->setPlainText(text.find_first_not_of(" \r\n") == std::string::npos ? QString(kNoMessage)
                                                                              : runtime::displayText(text));
  showWebLinks(*message_, [&rt](const QString& address) {
    // An address that fromQt cannot convert is ignored without a message.
    if (auto a = runtime::fromQt(address)) g6common::openHyperlink(rt, *a);
  });

  auto* exit = button(this, "cmdExit", "E&XIT");
  connect(exit, &QAbstractButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_, 1);
  layout->addWidget(label(this, "Label1", "Please click the EXIT button"), 0, Qt::AlignHCenter);
  layout->addWidget(label(this, "Label2", "(Data files are safe)"), 0, Qt::AlignHCenter);
  layout->addWidget(label(this, "Label3", "and start again"), 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(exit);
  row->addStretch(1);
  layout->addLayout(row);
  resize(460, 300);
}

// Centres the window, frame included, on the free area of the primary screen at each show. With no
// primary screen the position is left alone.
void GA000S00::showEvent(QShowEvent* e) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(e);
}

void fatalShutdown(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  v.set("pudoshutcode", xbase::Value(false));
  // The screens are taken off without their closing steps: a screen's close
  // handler may ask a question (unsaved changes), and its data are already
  // safe. A modal screen's loop ends when its screen is hidden.
  QObject* mainForm = v.object("objmainform");
  // Hiding one window may lead to the deletion of another, so the list is gathered first, and its
  // guarded pointers turn null for windows that have gone.
  std::vector<QPointer<QWidget>> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != mainForm && w->isVisible()) open.emplace_back(w);
  for (const QPointer<QWidget>& w : open)
    if (w) w->hide();
  g6common::registerMainForm(rt, mainForm, rt.hostServices());
  GA000S00 screen(rt);
  rt.screens().runModal(screen);
  v.set("pudoshutcode", xbase::Value(false));
  rt.sessionEnd().removeShutdownHandler();
  rt.sessionEnd().end(runtime::kFatalExitStatus);
}

}  // namespace screens
