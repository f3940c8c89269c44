/*
 * Implements the Qt side of the gallery windows. Each method builds its dialog on the stack, runs
 * it modally and turns the outcome into a bool, an optional or a string. The texture, gradient and
 * greeting browsers open in the folder that the folder manager gives for their kind. Editors and
 * the filter dialog are not built here; they are looked up among callbacks that other code
 * installed.
 */
#include "app/galleries/gallery_windows.h"

#include <QFileDialog>

#include "app/galleries/browser_texture.h"
#include "app/galleries/content_view.h"
#include "app/galleries/message_box.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/gradient/browser_gradient.h"
#include "library/folder_manager.h"

namespace velmino {

bool QtGalleryWindows::ask(QWidget* Parent, const QString& Caption, const QString& Text) {
  TWMessageBox Box(Parent);
  return Box.ExecuteShow(Caption, Text);
}

std::optional<QColor> QtGalleryWindows::chooseColor(QWidget* Parent, QColor Initial) {
  return FDialogs.chooseColour(Parent, Initial);
}

QString QtGalleryWindows::openImage(QWidget* Parent, const QString& Folder) {
  return QFileDialog::getOpenFileName(Parent, QStringLiteral("Открыть изображение"), Folder, imageOpenFilter());
}

bool QtGalleryWindows::chooseTexture(QWidget* Parent, QString& Name) {
  TWBrowserTexture Browser(FFolders.GetDefaultFolder(QStringLiteral("Texture")), Parent);
  return Browser.ExecuteShow(Name);
}

bool QtGalleryWindows::editGradient(QWidget* Parent, TGR32_Gradient& Gradient) {
  // The gradient browser gets colour picking as a callback that goes through chooseColor, so it
  // uses the same colour dialog as the rest of the galleries.
  const auto ChooseColour = [this](QWidget* Owner, QColor Initial) { return chooseColor(Owner, Initial); };
  TWBrowserGradient Browser(FFolders.GetDefaultFolder(QStringLiteral("Gradient")), ChooseColour, Parent);
  return Browser.ExecuteShow(Gradient);
}

bool QtGalleryWindows::chooseGreeting(QWidget* Parent, QString& Text) {
  TWContentView List(FFolders.GetDefaultFolder(QStringLiteral("Language")), Parent);
  if (!List.ExecuteShow()) return false;
  Text = List.value();
  return true;
}

bool QtGalleryWindows::filterProperties(QWidget* Parent, TGR32_CoreFilter& Filter) {
  return !FFilterDialog || FFilterDialog(Parent, Filter);
}

bool QtGalleryWindows::runEditor(QWidget* Parent, GalleryEditor Editor) {
  const auto Found = FEditors.find(Editor);
  // An editor that was never installed gives false, the same as an editor that changed nothing, so
  // the gallery does not refill.
  return Found != FEditors.end() && Found->second(Parent);
}

}  // namespace velmino
