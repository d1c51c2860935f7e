// The local web server of the web browser's tests; see local_web_server.h.
#include "screens/local_web_server.h"

#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

LocalWebServer::LocalWebServer() {
  // No port is given, so the system picks a free one; base() reads it back.
  EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
  QObject::connect(&server_, &QTcpServer::newConnection, [this] {
    // One signal can stand for several waiting connections, hence the loop.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(&server_);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

QString LocalWebServer::base() const { return "http://127.0.0.1:" + QString::number(server_.serverPort()); }

void LocalWebServer::answer(QTcpSocket* socket) {
  // A request may arrive in pieces, so the bytes so far are kept on the socket until the blank
  // line ends the head.
  QByteArray request = socket->property("request").toByteArray() + socket->readAll();
  socket->setProperty("request", request);
  if (!request.contains("\r\n\r\n")) return;   // the head is not all here yet
  // "GET /next HTTP/1.1" splits into three parts, and the second is the target.
  const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
  const QByteArray target = line.size() > 1 ? line[1] : QByteArray();
  QByteArray status = "200 OK", body;
  // Browsers ask for the icon unprompted, so it is kept out of targets_.
  if (target == "/favicon.ico") {
    status = "404 Not Found";
  } else {
    targets_ << QString::fromLatin1(target);
    if (target == "/alert")
      body = "<html><head><title>Alert</title><script>alert('a'); confirm('c'); prompt('p');"
             "document.title = 'Scripts done';</script></head><body>scripts</body></html>";
    else
      body = "<html><head><title>Page</title></head><body><p>Page for " + QString::fromLatin1(target).toHtmlEscaped().toUtf8() +
             "</p><a id=\"next\" href=\"/next\">next</a></body></html>";
  }
  socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  // Pending bytes are still written before the socket closes.
  socket->disconnectFromHost();
}

// Events are processed while waiting, so a server in the same thread can answer meanwhile.
bool waitFor(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

}  // namespace testsupport
