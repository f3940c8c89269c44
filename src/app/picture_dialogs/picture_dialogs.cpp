/*
 * Creates the picture, filter, frame and crop windows once per main window, inside a hidden helper
 * object parented to that window. The helper is found again by its object name. Initialisation has
 * two stages: the picture and filter windows get ExecuteInit on first use or when the main window
 * emits initialized. The frame and crop editors get theirs only when one of them is first opened.
 * Each opener checks for a picture layer where needed, runs the pending initialisation, lends the
 * selection markers to the editor's project and shows the window.
 */
#include "app/picture_dialogs/picture_dialogs.h"

#include "app/appearance/appearance.h"
#include "app/appearance/marker_set.h"
#include "app/galleries/galleries.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/layer_commands.h"
#include "app/main_window/layer_properties.h"
#include "app/main_window/main_window.h"
#include "app/main_window/project_view.h"
#include "dialogs/crop/crop_window.h"
#include "dialogs/filter/filter_property.h"
#include "dialogs/frame_editor/frame_editor.h"
#include "dialogs/picture/picture_property.h"
#include "library/folder_manager.h"
#include "model/image_layer_picture.h"
#include "model/project.h"

namespace velmino {

namespace {

// Owns nothing but the once-only initialisation; the windows are children of the main window.
class PictureDialogs : public QObject {
 public:
  // The Folders lambda captures the window by reference; MakeView gives each editor a ProjectView
  // attached to that editor's own project.
  PictureDialogs(TWVelminoMain& Window, UserDialogs& Dialogs) : QObject(&Window), FWindow(Window) {
    setObjectName(QStringLiteral("PictureDialogs"));
    const ContentFolderOf Folders = [&Window](const QString& Kind) { return Window.Folders().GetDefaultFolder(Kind); };
    const ProjectViewMaker MakeView = [](TGR32_CoreProject& Project, QWidget* Parent) -> QWidget* {
      auto* View = new ProjectView(Parent);
      View->setProject(&Project);
      return View;
    };
    // These windows are held as raw pointers but owned by the main window as their Qt parent.
    FPicture = new TWPictureProperty(Dialogs, &Window);
    FFilter = new TWFilterProperty(Dialogs, Folders, &Window);
    FFrame = new TWEditorFrame(Dialogs, Folders, MakeView, &Window);
    FCrop = new TWCropLayer(Dialogs, MakeView, &Window);
  }

  static PictureDialogs* of(TWVelminoMain& Window) {
    // Returns null when installPictureDialogs never ran for this window; executeFrameEditor checks
    // for that.
    return Window.findChild<PictureDialogs*>(QStringLiteral("PictureDialogs"), Qt::FindDirectChildrenOnly);
  }

  void openPictureProperties() {
    // Nothing happens when the active layer is not a picture.
    if (TGR32_PictureLayer* Layer = activePicture()) {
      initialise();
      FPicture->ExecuteShow(*Layer);
    }
  }

  void openCrop() {
    if (TGR32_PictureLayer* Layer = activePicture()) {
      initialise();
      initialiseEditors();
      // Markers are lent on every open, not only the first.
      lendMarkers(FCrop->project());
      FCrop->ExecuteShow(*Layer);
    }
  }

  // Unlike crop, the frame editor needs no active picture layer.
  bool openFrameEditor() {
    initialise();
    initialiseEditors();
    lendMarkers(FFrame->project());
    return FFrame->ExecuteShow();
  }

  // Before the filter window's first use (the galleries find it as the main window's child).
  void initialise() {
    if (FInitialised) return;
    // The flag is set before the init calls, so a repeated call from the initialized signal or an
    // opener does no work.
    FInitialised = true;
    FPicture->ExecuteInit();
    FFilter->ExecuteInit();
  }

  // The editors' own projects are made when first opened: their pictures are read only then.
  void initialiseEditors() {
    if (FEditorsInitialised) return;
    FEditorsInitialised = true;
    FFrame->ExecuteInit();
    // The crop background path is the Skin default folder with Background.jpg appended directly.
    FCrop->ExecuteInit(FWindow.Folders().GetDefaultFolder(QStringLiteral("Skin")) + QStringLiteral("Background.jpg"));
  }

 private:
  // The selection frame of the editors draws with the main window's stipples and handle pictures.
  void lendMarkers(TGR32_CoreProject& Project) const {
    // Without an appearance child, no markers are lent and the editor still opens.
    if (const auto* Appearance = FWindow.findChild<TWAppearance*>()) Appearance->markers().lendTo(Project);
  }

  TGR32_PictureLayer* activePicture() const { return dynamic_cast<TGR32_PictureLayer*>(activeLayer(FWindow.Project())); }

  TWVelminoMain& FWindow;
  TWPictureProperty* FPicture;
  TWFilterProperty* FFilter;
  TWEditorFrame* FFrame;
  TWCropLayer* FCrop;
  bool FInitialised = false;
  bool FEditorsInitialised = false;
};

}  // namespace

void installPictureDialogs(TWVelminoMain& Window, UserDialogs& Dialogs) {
  auto* Installed = new PictureDialogs(Window, Dialogs);
  setLayerPropertiesOpener(Window, LayerKind::Picture, [Installed] { Installed->openPictureProperties(); });
  Window.setCommandHandler(Command::CropImage, [Installed] { Installed->openCrop(); });
  // Using Installed as the context object means the connection is dropped if the helper is
  // destroyed first.
  QObject::connect(&Window, &TWVelminoMain::initialized, Installed, [Installed] { Installed->initialise(); });
  // The effects gallery sets up a filter it adds and makes new frames with these windows.
  QtGalleryWindows& GalleryWindows = galleries(Window).qtWindows();
  // The callback ignores its parent widget argument and runs the filter window against the main
  // window.
  GalleryWindows.setFilterDialog([&Window](QWidget*, TGR32_CoreFilter& Filter) { return executeFilterProperty(Window, Filter); });
  GalleryWindows.setEditor(GalleryEditor::Frame, [&Window](QWidget*) { return executeFrameEditor(Window); });
}

bool executeFrameEditor(TWVelminoMain& Window) {
  PictureDialogs* Installed = PictureDialogs::of(Window);
  // Returns false when the dialogs were not installed on Window.
  return Installed && Installed->openFrameEditor();
}

}  // namespace velmino
