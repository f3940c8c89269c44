// One running Velmino per user. The first instance listens on a local socket named after the user; a
// later start connects, hands over its document (if any) and ends. A socket file left behind by a
// crashed instance (nobody answers on it) is removed and taken over.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace velmino {

// "TWVelminoMain-<user id>".
QString singleInstanceName();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(const QString& Name = singleInstanceName(), QObject* Parent = nullptr);
  ~SingleInstance() override;

  // Hands Document (may be empty: then nothing is sent) to a running instance. True when one
  // answered, so this process should end; false when this process is the first.
  bool handOver(const QString& Document, int TimeoutMs = 2000) const;
  // Starts listening, clearing a stale socket first; false when the socket cannot be made.
  bool listen();
  bool listening() const;

 Q_SIGNALS:
  // A later start handed over this document path.
  void documentReceived(const QString& Path);

 private:
  void acceptConnection();

  QString FName;
  QLocalServer* FServer;
};

}  // namespace velmino
