// The web browser's page and profile. The page never interrupts the user:
// script alerts, confirmations and prompts are swallowed, error pages are
// off, and only http and https addresses are navigated (a refused one is
// reported through `refused`). The profile keeps its cache and cookies under
// the user's data folder (QStandardPaths::AppDataLocation), never in the
// database folder.
#pragma once

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace screens {

// The program's web profile (one per application, owned by it).
QWebEngineProfile& webProfile();

class SilentPage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit SilentPage(QObject* parent);

 signals:
  // A main-frame navigation was allowed (`url` is about to load) or refused.
  void navigating(const QUrl& url);
  void refused(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

}  // namespace screens
