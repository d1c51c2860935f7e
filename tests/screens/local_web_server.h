// A web server on 127.0.0.1 for the web browser's tests (there is no internet
// here): it answers every GET with a small HTML page naming the path it was
// asked for, and notes each request's target ("/search?q=...") as it arrived.
// Paths: "/alert" holds a script that calls alert, confirm and prompt;
// "/favicon.ico" is not found; anything else is a page with a link to "/next".
//
//   LocalWebServer server;
//   QString base = server.base();            // "http://127.0.0.1:PORT"
//   waitFor([&] { return server.targets().size() == 1; });
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>

namespace testsupport {

class LocalWebServer {
 public:
  LocalWebServer();
  QString base() const;
  // Request targets in arrival order, favicon requests left out.
  const QStringList& targets() const { return targets_; }
  // Stops listening: later requests to base() fail to connect.
  void stop() { server_.close(); }

 private:
  void answer(class QTcpSocket* socket);
  QTcpServer server_;
  QStringList targets_;
};

// Runs the event loop until `done` holds or `ms` pass; the last `done`.
bool waitFor(const std::function<bool()>& done, int ms = 20000);

}  // namespace testsupport
