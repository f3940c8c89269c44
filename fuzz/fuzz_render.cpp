// Loads arbitrary bytes as a received project (see loadProject) and draws it small: the editing view
// at design quality, then the first sheet at print quality.
#include <cstdint>

#include "fuzz_support.h"
#include "model/project.h"
#include "model/sheets.h"
#include "raster/bitmap32.h"

namespace {

const QSize kTinyView(48, 36);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velmino::fuzz::initGui(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TGR32_VyxProjectView Project;
  if (!velmino::fuzz::loadProject(Project, velmino::fuzz::inputBytes(data, size))) return 0;
  Project.SetControlSize(kTinyView);
  Project.RenderBuffer();
  if (SheetCount(Project) == 0) return 0;
  TBitmap32 Sheet(kTinyView.width(), kTinyView.height());
  DrawSheet(Project, pmPrint, QRect(QPoint(0, 0), kTinyView), Sheet, 1, 0);
  return 0;
}
