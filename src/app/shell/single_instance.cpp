#include "app/shell/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

#include "dialogs/common/app_constants.h"

namespace velmino {

QString singleInstanceName() { return kMainWindowClass + '-' + QString::number(::getuid()); }

SingleInstance::SingleInstance(const QString& Name, QObject* Parent)
    : QObject(Parent), FName(Name), FServer(new QLocalServer(this)) {
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(const QString& Document, int TimeoutMs) const {
  QLocalSocket Socket;
  Socket.connectToServer(FName);
  if (!Socket.waitForConnected(TimeoutMs)) return false;
  if (!Document.isEmpty()) {
    Socket.write(Document.toUtf8() + '\n');
    Socket.waitForBytesWritten(TimeoutMs);
  }
  Socket.disconnectFromServer();
  if (Socket.state() != QLocalSocket::UnconnectedState) Socket.waitForDisconnected(TimeoutMs);
  return true;
}

bool SingleInstance::listen() {
  if (FServer->listen(FName)) return true;
  // Nobody answered on the name (handOver failed before): the socket file is left over from a crash.
  QLocalServer::removeServer(FName);
  return FServer->listen(FName);
}

bool SingleInstance::listening() const { return FServer->isListening(); }

void SingleInstance::acceptConnection() {
  while (QLocalSocket* Socket = FServer->nextPendingConnection()) {
    // The document arrives as one line; the sender disconnects after writing it. The document is
    // opened from the event loop, never inside the socket's own handler (opening pumps events, which
    // may delete the socket).
    auto ReadLine = [this, Socket] {
      while (Socket->canReadLine()) {
        const QString Path = QString::fromUtf8(Socket->readLine()).trimmed();
        if (!Path.isEmpty()) QMetaObject::invokeMethod(this, [this, Path] { Q_EMIT documentReceived(Path); }, Qt::QueuedConnection);
      }
    };
    connect(Socket, &QLocalSocket::readyRead, Socket, ReadLine);
    connect(Socket, &QLocalSocket::disconnected, Socket, [Socket, ReadLine] {
      ReadLine();
      Socket->deleteLater();
    });
    ReadLine();
  }
}

}  // namespace velmino
