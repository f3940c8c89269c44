// Reads arbitrary bytes as a ".cur" cursor file, as the appearance's cursor files are read.
#include <QCursor>
#include <cstdint>

#include "fuzz_support.h"
#include "imaging/bitmap_handle.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velmino::fuzz::initGui(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString Path = velmino::fuzz::writeScratchFile(QStringLiteral("pointer.cur"), velmino::fuzz::inputBytes(data, size));
  QCursor Cursor;
  loadCursorFile(Path, Cursor);
  return 0;
}
