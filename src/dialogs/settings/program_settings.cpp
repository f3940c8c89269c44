/*
 * Maps the settings dialog's values to and from a project's view: the transform overlays of single
 * layers and groups, the history, the save properties and the release resampler. The choice lists
 * are built once as function statics and shared by the dialog and by reading and writing, so list
 * positions are the link between combo box rows and stored values. Both readProgramSettings and
 * applyProgramSettings throw std::logic_error when the project has no editing overlays.
 */
#include "dialogs/settings/program_settings.h"

#include <algorithm>
#include <cmath>

#include "editing/editing_overlays.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

TGR32_EditingOverlays& overlaysOf(const TGR32_CoreProject& Project) {
  TGR32_EditingOverlays* Overlays = editingOverlays(&Project);
  if (!Overlays) throw std::logic_error("the program settings need a project with editing overlays");
  return *Overlays;
}

}  // namespace

const std::vector<InterpolationChoice>& interpolationChoices() {
  // Reading matches entries by resampler alone, so the kernel is never compared; the four
  // resampler names differ, so each entry can be found.
  static const std::vector<InterpolationChoice> Choices{
      {QStringLiteral("Обычная (низкое качество)"), QStringLiteral("TNearestResampler"), QStringLiteral("TBoxKernel")},
      {QStringLiteral("Линейная (хорошее качество)"), QStringLiteral("TLinearResampler"), QStringLiteral("TBoxKernel")},
      {QStringLiteral("Линейная (среднее качество)"), QStringLiteral("TDraftResampler"), QStringLiteral("TBoxKernel")},
      {QStringLiteral("Бикубическая (отличное качество)"), QStringLiteral("TKernelResampler"), QStringLiteral("TCubicKernel")},
  };
  return Choices;
}

const std::vector<DragModeChoice>& dragModeChoices() {
  static const std::vector<DragModeChoice> Choices{
      {QStringLiteral("Непропорциональный"), tldmFree},
      {QStringLiteral("Пропорциональный"), tldmFreeProportion},
      {QStringLiteral("Непропорциональный относительно центра"), tldmCenter},
      {QStringLiteral("Пропорциональный относительно центра"), tldmCenterProportion},
      {QStringLiteral("Смешанный"), tldmMixed},
  };
  return Choices;
}

int dragModePosition(TGR32_TransformLayerDragMode Mode) {
  const auto& Choices = dragModeChoices();
  const auto Found = std::find_if(Choices.begin(), Choices.end(), [Mode](const DragModeChoice& C) { return C.Mode == Mode; });
  // E.g. tldmCenter gives 2.
  return Found == Choices.end() ? 0 : int(Found - Choices.begin());
}

ProgramSettings readProgramSettings(TGR32_CoreProject& Project, const ProgramSettings& Shown) {
  const TGR32_TransformLayer& Transform = overlaysOf(Project).TransformLayer();
  ProgramSettings Settings;
  Settings.AngleNoise = Transform.AngleNoise();
  Settings.AngleStep = Transform.AngleStep();
  Settings.HistoryDepth = Project.History().Depth();
  Settings.ShowContentWhileDragging = Transform.RefreshDrag();
  Settings.GuideDraw = Transform.GuideDraw();
  Settings.Fliped = Transform.Fliped();
  Settings.IncludeData = Project.SaveProperty().IncludeData;
  const auto& Choices = interpolationChoices();
  // Compared by resampler name, e.g. "TKernelResampler" gives position 3 whatever kernel the
  // project has.
  const auto Found = std::find_if(Choices.begin(), Choices.end(), [&](const InterpolationChoice& C) {
    return C.Resampler == Project.ReleaseResampler();
  });
  Settings.Interpolation = Found == Choices.end() ? Shown.Interpolation : int(Found - Choices.begin());
  // Minimum sizes are floats in the transform and rounded for the integer fields, e.g. 5.4 reads
  // as 5.
  Settings.MinWidth = int(std::lrint(Transform.MinSize().X));
  Settings.MinHeight = int(std::lrint(Transform.MinSize().Y));
  Settings.PrimaryDragMode = Transform.PrimaryDragMode();
  Settings.SecondaryDragMode = Transform.SecondaryDragMode();
  return Settings;
}

void applyProgramSettings(TGR32_CoreProject& Project, const ProgramSettings& Settings) {
  TGR32_EditingOverlays& Overlays = overlaysOf(Project);
  // The pause is declared before the first write and held to the end, so every write below, the
  // history depth included, happens inside it.
  HistoryPause Pause(&Project.History());
  // The position is clamped into the list, e.g. -1 from a list with no current row becomes 0 and 7
  // becomes 3, so at() gets a valid index.
  const InterpolationChoice& Interpolation =
      interpolationChoices().at(std::size_t(std::clamp<int>(Settings.Interpolation, 0, int(interpolationChoices().size()) - 1)));
  Project.SetReleaseResampler(Interpolation.Resampler);
  Project.SetReleaseResamplerKernel(Interpolation.Kernel);
  Project.SaveProperty().IncludeData = Settings.IncludeData;

  Project.History().SetDepth(Settings.HistoryDepth);
  TGR32_TransformLayer& Transform = Overlays.TransformLayer();
  Transform.SetAngleStep(float(Settings.AngleStep));
  Transform.SetAngleNoise(float(Settings.AngleNoise));
  Transform.SetFliped(Settings.Fliped);
  Transform.SetMinSize({float(Settings.MinWidth), float(Settings.MinHeight)});
  Transform.SetPrimaryDragMode(Settings.PrimaryDragMode);
  Transform.SetSecondaryDragMode(Settings.SecondaryDragMode);
  Transform.SetGuideDraw(Settings.GuideDraw);
  Transform.SetRefreshDrag(Settings.ShowContentWhileDragging);
  Transform.SetRefreshRotate(Settings.ShowContentWhileDragging);
  TGR32_TransformGroupLayer& Group = Overlays.TransformGroupLayer();
  Group.SetCropped(Settings.ShowContentWhileDragging);
  Group.SetRefreshDrag(Settings.ShowContentWhileDragging);

  // With no active page the settings are stored but no layers are rebuilt.
  if (TGR32_CorePage* Page = Project.ActivePage()) Page->RebuildLayers();
}

}  // namespace velmino
