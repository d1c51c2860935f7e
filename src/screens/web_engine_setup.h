// Set-up that Qt WebEngine needs before the application object is made.
#pragma once

#include <QCoreApplication>
#include <cstdlib>
#include <unistd.h>

namespace screens {

// Qt WebEngine refuses to start as root unless its sandbox is switched off,
// and shares OpenGL contexts with the widgets; call before the QApplication is made.
inline void prepareWebEngine() {
  if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace screens
