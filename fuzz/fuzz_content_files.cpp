// Reads arbitrary bytes as one of the content library's files, which arrive with downloaded content:
// the first byte picks the kind (gradient, frame, shape, saved text styles, page presets, the folder
// tree, greetings), the rest is the file. Gradient, frame, shape and text-style files raise EConvertError
// for a malformed value, which their callers turn into a message.
#include <QFileInfo>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/galleries/gallery_changes.h"
#include "fuzz_support.h"
#include "imaging/frame_bitmap.h"
#include "imaging/gradient.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "storage/text_values.h"
#include "text_shapes/shape.h"
#include "text_shapes/text_collection.h"

namespace {

// What a file of the content folder's own kind loads with: the file's folder as the data folder.
TGR32_LoadProperty besideFile(const QString& Path) {
  TGR32_LoadProperty Props;
  Props.DataFolder = QFileInfo(Path).absolutePath() + '/';
  return Props;
}

// A folder manager whose work folder is the scratch folder (no "Language" item: presets lie there).
struct ScratchFolders {
  ScratchFolders() { Folders.SetWorkFolder(velmino::fuzz::scratchPath({})); }
  TManagerFolder Folders;
};

struct ContentKind {
  const char* FileName;
  std::function<void(const QString& Path)> Load;
};

const std::vector<ContentKind>& contentKinds() {
  static const std::vector<ContentKind> Kinds{
      {"sky.gradient", [](const QString& Path) { TGR32_Gradient().LoadSon(Path, besideFile(Path)); }},
      {"oval.frame", [](const QString& Path) { TGR32_FrameBitmap().LoadSon(Path); }},
      {"star.shape", [](const QString& Path) { TGR32_Shape().LoadSon(Path, besideFile(Path)); }},
      {"styles.son", [](const QString& Path) { TGR32_TextCollection().LoadSon(Path, besideFile(Path)); }},
      {"Preset.son",
       [](const QString& Path) {
         ScratchFolders Scratch;
         TManagerPreset(&Scratch.Folders).LoadSon(QFileInfo(Path).fileName());
       }},
      {"Folder.son",
       [](const QString& Path) { ScratchFolders().Folders.LoadSon(QFileInfo(Path).fileName()); }},
      {"Content/1.txt", [](const QString&) { velmino::readGreetings(velmino::fuzz::scratchPath({}) + '/', 1); }},
  };
  return Kinds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velmino::fuzz::initGui(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const ContentKind& Kind = contentKinds()[data[0] % contentKinds().size()];
  const QString Path = velmino::fuzz::writeScratchFile(QString::fromLatin1(Kind.FileName),
                                                       velmino::fuzz::inputBytes(data + 1, size - 1));
  try {
    Kind.Load(Path);
  } catch (const EConvertError&) {
    // A malformed value: the galleries refuse the file with this message.
  }
  return 0;
}
