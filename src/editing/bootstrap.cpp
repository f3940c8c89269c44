/*
 * Sets up process-wide state from the given settings: it registers the content and text-shape
 * layer classes, installs the filter-folder provider, gives shapes the content data folder and
 * records the screen size, while attachEditingOverlays builds overlays for a project and hands
 * them over.
 */
#include "editing/bootstrap.h"

#include "editing/editing_overlays.h"
#include "imaging/colour_filters.h"
#include "model/layer_registration.h"
#include "model/project.h"
#include "text_shapes/shape.h"
#include "text_shapes/text_shapes_registration.h"

namespace {

// Filters read their pictures (the old-photo masks) from the content kind "Filter".
std::function<QString()> filterFolderOf(const VelminoSettings& Settings) {
  // A caller-supplied folder function wins; otherwise the folder is fixed now as "Filter/" below
  // DataFolder, or empty when DataFolder is empty.
  if (Settings.FilterFolder) return Settings.FilterFolder;
  const QString Folder = Settings.DataFolder.isEmpty() ? QString() : Settings.DataFolder + QStringLiteral("Filter/");
  return [Folder] { return Folder; };
}

}  // namespace

void bootstrapVelmino(const VelminoSettings& Settings) {
  registerContentLayerClasses();
  registerTextShapeLayerClasses();
  setFilterFolderProvider(filterFolderOf(Settings));
  TGR32_Shape::SetContentDataFolder(Settings.DataFolder);
  SetScreenSize(Settings.ScreenSize);
}

TGR32_EditingOverlays& attachEditingOverlays(TGR32_CoreProject& Project) {
  auto Overlays = std::make_unique<TGR32_EditingOverlays>(Project);
  // The reference is taken before the move, because moving empties Overlays.
  TGR32_EditingOverlays& Result = *Overlays;
  Project.SetOverlays(std::move(Overlays));
  return Result;
}
