// Unpacks arbitrary bytes as an archive into a scratch folder and checks that nothing lands beside it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "storage/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scratch folder is static, so one folder serves every input; the out folder is removed at
  // the end of each run, so each run starts without it.
  static QTemporaryDir scratch;
  const QString zipPath = scratch.filePath(QStringLiteral("in.zip"));
  const QString target = scratch.filePath(QStringLiteral("out/target"));
  {
    QFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  vyx::Archive archive;
  // The unpacked-size limit is 1 << 20, which is 1,048,576.
  archive.maxUnpackedSize = 1 << 20;
  // The result is ignored: a refused archive is acceptable, and only where files land is checked.
  archive.decompress(zipPath, target);
  const QStringList beside =
      QDir(scratch.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // The out folder may be missing if nothing was unpacked, or may hold only target; any other name
  // means something was written beside the target folder.
  if (!beside.isEmpty() && beside != QStringList{QStringLiteral("target")}) std::abort();
  QDir(scratch.filePath(QStringLiteral("out"))).removeRecursively();
  return 0;
}
