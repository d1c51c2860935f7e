// The web browser's page and profile; see web_page.h.
#include "screens/web_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineSettings>

#include "containers/web_search.h"

namespace screens {

// Keeps one persistent web profile and decides which addresses its pages may load. The profile is
// built on the first webProfile() call, which SilentPage's constructor also makes, and is owned by
// the application object, so that object must exist by then.
QWebEngineProfile& webProfile() {
  static QWebEngineProfile* profile = [] {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/webengine";
    QDir().mkpath(folder);
    auto* p = new QWebEngineProfile("GA100S33", QCoreApplication::instance());
    p->setPersistentStoragePath(folder + "/storage");
    p->setCachePath(folder + "/cache");
    p->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    p->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    return p;
  }();
  return *profile;
}

SilentPage::SilentPage(QObject* parent) : QWebEnginePage(&webProfile(), parent) {}

bool SilentPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  const bool allowed = containers::navigable(url);
  // Frames inside the page obey the same address rule, but only the main frame's outcome is
  // signalled.
  if (isMainFrame) {
    if (allowed) emit navigating(url);
    else emit refused(url);
  }
  return allowed;
}

}  // namespace screens
