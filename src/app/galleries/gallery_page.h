// The common parts of the gallery pages: TWGalleryPage (the frame of one page of the bar, with the
// change runner every double click and drop goes through) and ThumbnailTab (a group list of a content
// kind, its thumbnails, the page's create button, the context menu "Обновить"/"Удалить", and the
// dragging of thumbnails onto the project view with the drop target's corner handles).
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class TGR32_CoreLayer;
class TGR32_CorePage;
class TGR32_VyxProjectView;
class TManagerFolder;

namespace velmino {

class Galleries;
class GalleryWindows;
class ProjectView;
class ThumbnailView;
class TWVelminoMain;

// The MIME type of thumbnails dragged from a gallery: the files, one per line.
inline const QString kGalleryMimeType = QStringLiteral("application/x-velmino-gallery");

class TWGalleryPage : public QWidget {
  Q_OBJECT

 public:
  TWGalleryPage(Galleries& Owner, QWidget* Parent);

  // Builds the page's controls the first time; later runs (a new skin) refill the thumbnails.
  virtual void ExecuteInit() = 0;
  // Shows the state of the project (the background and text pages).
  virtual void ExecuteRefresh() {}
  // Lets go of the thumbnails.
  virtual void ExecuteFree() {}
  // Shows tab Index of a page with tabs.
  virtual void showTab(int Index) {}

  // Runs Work on the active page with the view's updates suspended, inside one history change that is
  // recorded only when Work returns true without throwing; an exception is reported in a message.
  // Ends with the view's refresh and focus. False when nothing was recorded.
  bool change(const std::function<bool(TGR32_CorePage& Page)>& Work);

 protected:
  TWVelminoMain& main() const;
  TGR32_VyxProjectView& project() const;
  TManagerFolder& folders() const;
  GalleryWindows& windows() const;
  TGR32_CorePage* activePage() const;
  TGR32_CoreLayer* activeLayer() const;
  void message(const QString& Text) const;
  // The refusal to delete files the project uses; true when refused.
  bool refuseInUse(const QStringList& Files) const;
  bool askDelete(const QString& Question) const;

  Galleries& FOwner;
};

// One thumbnail list of a page.
class ThumbnailTab : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString Kind;               // the content kind whose groups are listed; empty: no group list
    bool MultiSelection = false;
    QString CreateCaption;      // the create button; empty: none
    bool Deletable = false;     // "Удалить" in the context menu
  };
  // What a drop changes: CanChange says whether a layer under the cursor is a target; Drop gets the
  // target (none: empty page or another kind of layer) and the drop point in page pixels.
  struct DropRules {
    std::function<bool(TGR32_CoreLayer&)> CanChange;
    std::function<void(TGR32_CoreLayer* Target, QPoint PagePoint)> Drop;
  };

  ThumbnailTab(Galleries& Owner, Options Settings, QWidget* Parent);
  ~ThumbnailTab() override;

  // The folder whose pictures are shown; by default the active folder of the kind.
  void setFolder(std::function<QString()> Folder) { FFolder = std::move(Folder); }
  // The files shown; by default every picture of the folder.
  void setFiles(std::function<QStringList()> Files) { FFiles = std::move(Files); }
  void setDropRules(DropRules Rules) { FRules = std::move(Rules); }
  // Called after every fill (captions, usable marks).
  void setAfterFill(std::function<void(ThumbnailView&)> After) { FAfterFill = std::move(After); }

  QString folder() const;
  // Runs Check for a thumbnail's file; when it throws, the thumbnail is marked unusable with the
  // reason, the reason is shown, and the answer is false.
  bool usable(const QString& Thumbnail, const std::function<void()>& Check);
  void refillGroups();
  void refill();
  ThumbnailView& view() const { return *FView; }
  QComboBox* groupList() const { return FGroups; }
  QPushButton* createButton() const { return FCreate; }
  QMenu& contextMenu() const { return *FMenu; }

  // The drag over the project view at Point (widget pixels of the view): true when a drop is taken;
  // shows the target's corner handles.
  bool dragOver(QPoint Point);
  void dragLeave();
  // The drop at Point (widget pixels of the view).
  void dropAt(QPoint Point);
  TGR32_CoreLayer* dragTarget() const { return FDragDropTarget; }
  bool dragging() const { return FDragDrop; }
  bool routed() const { return FRoutedView != nullptr; }

 Q_SIGNALS:
  void doubleClicked(int Index);
  void createRequested();
  void deleteRequested();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void chooseGroup(int Position);
  void attachView();
  void detachView();
  void startDrag();
  void setTarget(TGR32_CoreLayer* Layer);

  Galleries& FOwner;
  Options FOptions;
  DropRules FRules;
  std::function<QString()> FFolder;
  std::function<QStringList()> FFiles;
  std::function<void(ThumbnailView&)> FAfterFill;
  QComboBox* FGroups = nullptr;
  ThumbnailView* FView = nullptr;
  QPushButton* FCreate = nullptr;
  QMenu* FMenu = nullptr;
  bool FDragDrop = false;
  QPointer<QWidget> FRoutedView;  // the project view while its drag events come here
  TGR32_CoreLayer* FDragDropTarget = nullptr;
};

}  // namespace velmino

namespace velmino {

// A page of tabs, most of them thumbnail tabs.
class TWTabbedGalleryPage : public TWGalleryPage {
  Q_OBJECT

 public:
  using TWGalleryPage::TWGalleryPage;

  void ExecuteFree() override;
  void showTab(int Index) override;

 protected:
  // Makes the tab widget that fills the page; false when it was made before.
  bool buildTabs();
  ThumbnailTab* addThumbnailTab(const ThumbnailTab::Options& Settings, const QString& Caption);
  // The groups and thumbnails of every thumbnail tab again.
  void refillTabs();

  QTabWidget* FTabs = nullptr;
  std::vector<ThumbnailTab*> FThumbnailTabs;
};

}  // namespace velmino
