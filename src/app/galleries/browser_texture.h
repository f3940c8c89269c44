// TWBrowserTexture ("Выбор текстуры"): the textures of the active "Texture" folder, or the pictures of
// any folder chosen in a folder tree rooted at the desktop.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace velmino {

class ThumbnailView;

class TWBrowserTexture : public QDialog {
  Q_OBJECT

 public:
  // TextureFolder: the active "Texture" folder.
  TWBrowserTexture(const QString& TextureFolder, QWidget* Parent = nullptr);

  // True with the selected file of the tab on show in Name; false with an empty Name.
  bool ExecuteShow(QString& Name);

  // The steps of ExecuteShow: fill both views; take the choice and clear them.
  void prepare();
  QString finish(bool Confirmed);
  // Shows the pictures of Folder on the tab "Другие".
  void showFolder(const QString& Folder);

  QTabWidget& tabs() const { return *FTabs; }
  ThumbnailView& gallery() const { return *FGallery; }
  ThumbnailView& others() const { return *FOthers; }
  QPushButton& okButton() const { return *FOk; }

 private:
  ThumbnailView& shown() const;
  void followSelection();

  QString FTextureFolder;
  QString FOtherFolder;
  QTabWidget* FTabs = nullptr;
  ThumbnailView* FGallery = nullptr;
  QTreeView* FTree = nullptr;
  QFileSystemModel* FModel = nullptr;
  ThumbnailView* FOthers = nullptr;
  QPushButton* FOk = nullptr;
};

}  // namespace velmino
