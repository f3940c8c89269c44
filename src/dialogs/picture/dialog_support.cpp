/*
 * Resets a project for the small editors: it clears it, sets up the selection frame, loads the
 * background and adds one 256 x 256 pixel page, all between BeginUpdate and EndUpdate(true).
 */
#include "dialogs/picture/dialog_support.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "dialogs/common/named_widget.h"
#include "editing/editing_overlays.h"
#include "editing/transform_layer.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"

namespace velmino {

TGR32_CorePage* prepareEditorProject(TGR32_CoreProject& Project, const QString& BackgroundFile) {
  Project.Clear(false);
  Project.BeginUpdate();
  Project.SetSelectedLayer(false);
  // The frame is set up only when the project has editing overlays; without them the background
  // and page are still prepared.
  if (TGR32_EditingOverlays* Overlays = editingOverlays(&Project)) {
    TGR32_TransformLayer& Frame = Overlays->TransformLayer();
    Frame.SetGuideDraw(false);
    Frame.SetOutOfPage(false);
    Frame.SetHandles(kAllTransformLayerHandles & ~TGR32_TransformLayerHandles(tlhRotate));
    Frame.SetPrimaryDragMode(tldmFree);
    Frame.SetSecondaryDragMode(tldmFreeProportion);
    Frame.SetDragMode(tldmFree);
  }
  Project.Background().LoadImageEn(BackgroundFile);
  // The page is made with the project's page collection as its argument, made active before
  // EndUpdate, and handed to the caller.
  auto* Page = new TGR32_CorePage(&Project.Pages());
  Page->PageFormat().SetUnits(pfuPx);
  Page->PageFormat().SetWidth(256);
  Page->PageFormat().SetHeight(256);
  Project.SetActivePage(Page);
  Project.EndUpdate(true);
  return Page;
}

}  // namespace velmino
