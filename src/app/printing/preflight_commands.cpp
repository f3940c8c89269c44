/*
 * Runs the pre-flight check on the main window's project. Depending on the caller, it reports that
 * there are no warnings, shows the review window, or asks for confirmation before output. A
 * warning the user clicks goes through selectPreflightLayer and then refreshes the main window.
 */
#include "app/printing/preflight_commands.h"

#include "app/main_window/main_window.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/preflight/preflight_window.h"
#include "editing/editing_overlays.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {

namespace {

// Selects the warning's layer in the window's project and shows it.
PreflightSelect selector(TWVelminoMain& Main) {
  // The lambda captures Main by reference, so the selector must not outlive the main window.
  return [&Main](const PreflightWarning& Warning) {
    selectPreflightLayer(Main.Project(), Warning);
    Main.DoRefresh();
  };
}

}  // namespace

void selectPreflightLayer(TGR32_CoreProject& Project, const PreflightWarning& Warning) {
  // The page and layer are checked again when the warning is used, so a stale warning whose page
  // or layer is gone, or whose layer is deleted, does nothing.
  if (Warning.PageIndex < 0 || Warning.PageIndex >= Project.Pages().Count()) return;
  TGR32_CorePage* Page = Project.Pages()[Warning.PageIndex];
  if (Page->Layers().IndexOf(Warning.Layer) < 0 || Warning.Layer->Deleted()) return;
  Project.SetActivePage(Page);
  // Any group selection is cleared first, so only the warning's layer ends up selected.
  if (TGR32_EditingOverlays* Overlays = editingOverlays(&Project)) Overlays->ClearGroup();
  Page->SetActiveLayer(Warning.Layer);
}

void showPreflightCheck(TWVelminoMain& Main, UserDialogs& Dialogs) {
  std::vector<PreflightWarning> Warnings = preflightCheck(Main.Project());
  if (Warnings.empty()) {
    Dialogs.message(&Main, kPreflightCaption, QStringLiteral("Замечаний нет: открытку можно печатать."));
    return;
  }
  TWPreflight Window(&Main, Main.Project(), std::move(Warnings), PreflightPurpose::Review, selector(Main));
  Window.exec();
}

bool preflightAllowsOutput(TWVelminoMain& Main, UserDialogs& Dialogs) {
  const std::vector<PreflightWarning> Warnings = preflightCheck(Main.Project());
  // The short-circuit means no dialog appears when the card has no warnings.
  return Warnings.empty() || Dialogs.confirmPreflight(&Main, Main.Project(), Warnings, selector(Main));
}

}  // namespace velmino
