/*
 * Holds the process-wide screen size; a size with a side of zero or less is ignored.
 */
#include "model/screen.h"

namespace {
QSize CurrentScreenSize = kHeadlessScreenSize;
}

QSize ScreenSize() { return CurrentScreenSize; }

void SetScreenSize(QSize Size) {
  if (Size.width() > 0 && Size.height() > 0) CurrentScreenSize = Size;
}
