#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmino::test {

QString dataPath(const QString& name) {
#ifdef VELMINO_TEST_DATA
  return QStringLiteral(VELMINO_TEST_DATA) + '/' + name;
#else
  return name;
#endif
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace velmino::test
