// Process-wide set-up, done once before any project exists by the program, the command-line tools,
// the benchmarks and the tests: the layer kinds that project files may name, the content folders
// filters and shapes read from, and the screen whose size sets the pages' design size. Nothing else
// in the code base sets these. Calling it again replaces the folders and the screen size and
// registers nothing twice.
#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "model/screen.h"

class TGR32_CoreProject;
class TGR32_EditingOverlays;

struct VelminoSettings {
  // The content library's root folder, ending in a slash; empty when there is none.
  QString DataFolder;
  // The chosen folder of the content kind "Filter" (the program asks its folder manager, whose
  // choice may change while it runs); without one, "Filter/" below DataFolder.
  std::function<QString()> FilterFolder;
  // The primary screen of the program; command-line tools and tests keep the headless size.
  QSize ScreenSize = kHeadlessScreenSize;
};

void bootstrapVelmino(const VelminoSettings& Settings = {});

// Gives Project the editing overlays (the transform layers, the shape-point editor and the input
// routing); until then the project ignores input. Returns them; the project owns them.
TGR32_EditingOverlays& attachEditingOverlays(TGR32_CoreProject& Project);
