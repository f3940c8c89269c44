#include "model/overlays.h"

namespace {

// The factory lives in a function-local static, so it exists before its first use.
TProjectOverlaysFactory& overlaysFactory() {
  static TProjectOverlaysFactory Factory;
  return Factory;
}

}  // namespace

void setProjectOverlaysFactory(TProjectOverlaysFactory Factory) { overlaysFactory() = std::move(Factory); }

// Null overlays are the fallback when no factory is set or the factory returns none.
std::unique_ptr<TGR32_ProjectOverlays> createProjectOverlays(TGR32_CoreProject& Project) {
  const TProjectOverlaysFactory& Factory = overlaysFactory();
  if (Factory) {
    if (auto Overlays = Factory(Project)) return Overlays;
  }
  return std::make_unique<TGR32_NullProjectOverlays>();
}
