// Loads arbitrary bytes as a received project (see loadProject): the pages, layers, filters, texts and
// shapes of its "Project.son", nothing drawn. A project that loads and saves must load again with as many
// pages.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "model/page_collection.h"
#include "model/project.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  velmino::fuzz::initGui(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString Saved = velmino::fuzz::scratchPath(QStringLiteral("saved.vpf"));
  int Pages = 0;
  {
    TGR32_VyxProjectView Project;
    if (!velmino::fuzz::loadProject(Project, velmino::fuzz::inputBytes(data, size))) return 0;
    Pages = Project.Pages().Count();
    // A project whose pictures are missing cannot be saved: that must be said, not crash.
    if (!Project.Save(Saved, true)) {
      if (Project.ErrorString().isEmpty()) std::abort();
      return 0;
    }
  }
  TGR32_VyxProjectView Again;
  if (!velmino::fuzz::loadProjectFile(Again, Saved) || Again.Pages().Count() != Pages) std::abort();
  return 0;
}
