/*
 * Implements the gallery pages' shared behaviour. TWGalleryPage reaches the main window, project,
 * folders and windows through its owning Galleries and runs every edit through change.
 * TWTabbedGalleryPage holds a tab widget and its thumbnail tabs, refilling or clearing them
 * together. ThumbnailTab fills its view from two replaceable callbacks and runs drags. A press
 * routes the project view's drag events into eventFilter, and startDrag hands the selected files
 * to Galleries::runDrag. dragOver and dropAt then mark and use the target layer, and a release
 * without a drag, or the end of the drag, undoes the routing.
 */
#include "app/galleries/gallery_page.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/galleries/galleries.h"
#include "app/galleries/gallery_changes.h"
#include "app/galleries/gallery_windows.h"
#include "app/main_window/main_window.h"
#include "app/main_window/project_view.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "library/folder_manager.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/project.h"

namespace velmino {

namespace {

const QString kAttention = QStringLiteral("Внимание");

}  // namespace

// ---- TWGalleryPage

TWGalleryPage::TWGalleryPage(Galleries& Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner) {}

TWVelminoMain& TWGalleryPage::main() const { return FOwner.main(); }
TGR32_VyxProjectView& TWGalleryPage::project() const { return main().Project(); }
TManagerFolder& TWGalleryPage::folders() const { return main().Folders(); }
GalleryWindows& TWGalleryPage::windows() const { return FOwner.windows(); }
TGR32_CorePage* TWGalleryPage::activePage() const { return project().ActivePage(); }

TGR32_CoreLayer* TWGalleryPage::activeLayer() const {
  TGR32_CorePage* Page = activePage();
  return Page ? dynamic_cast<TGR32_CoreLayer*>(Page->ActiveLayer()) : nullptr;
}

void TWGalleryPage::message(const QString& Text) const { main().Dialogs().message(main().window(), kAttention, Text); }

bool TWGalleryPage::refuseInUse(const QStringList& Files) const {
  if (!projectUsesAnyFile(project(), Files)) return false;
  message(QStringLiteral("Не возможно удалить файлы. Так как файлы используются в проекте"));
  return true;
}

bool TWGalleryPage::askDelete(const QString& Question) const { return windows().ask(main().window(), kAttention, Question); }

// BeginUpdate is matched by EndUpdate(true) on both the normal and the exception path. Change
// lives only inside the try block, so it ends before EndUpdate. It is committed only after Work
// returned true and the refresh event was rebuilt. After a caught exception, the window's refresh
// and the focus are skipped.
bool TWGalleryPage::change(const std::function<bool(TGR32_CorePage& Page)>& Work) {
  TGR32_CorePage* Page = activePage();
  if (!Page) return false;
  bool Recorded = false;
  project().BeginUpdate();
  try {
    HistoryChange Change(&project().History(), nullptr);
    if (Work(*Page)) {
      project().RefreshEvent().Rebuild();
      Change.commit();
      Recorded = true;
    }
  } catch (const std::exception& Error) {
    project().EndUpdate(true);
    message(QString::fromUtf8(Error.what()));
    return false;
  }
  project().EndUpdate(true);
  main().DoRefresh();
  main().View().setFocus();
  return Recorded;
}

// ---- TWTabbedGalleryPage

bool TWTabbedGalleryPage::buildTabs() {
  // The guard makes a second call harmless, and its answer lets ExecuteInit tell the first build
  // from a later run.
  if (FTabs) return false;
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  FTabs = new QTabWidget(this);
  Layout->addWidget(FTabs);
  return true;
}

// Needs buildTabs first, since FTabs is null before it. The tab is remembered for refillTabs and
// ExecuteFree.
ThumbnailTab* TWTabbedGalleryPage::addThumbnailTab(const ThumbnailTab::Options& Settings, const QString& Caption) {
  auto* Tab = new ThumbnailTab(FOwner, Settings, FTabs);
  FTabs->addTab(Tab, Caption);
  FThumbnailTabs.push_back(Tab);
  return Tab;
}

void TWTabbedGalleryPage::refillTabs() {
  for (ThumbnailTab* Tab : FThumbnailTabs) {
    Tab->refillGroups();
    Tab->refill();
  }
}

void TWTabbedGalleryPage::ExecuteFree() {
  // Only the thumbnails are dropped. The tabs and their settings stay, so a later refill can fill
  // them again.
  for (ThumbnailTab* Tab : FThumbnailTabs) Tab->view().clear();
}

void TWTabbedGalleryPage::showTab(int Index) {
  if (FTabs) FTabs->setCurrentIndex(Index);
}

// ---- ThumbnailTab

ThumbnailTab::ThumbnailTab(Galleries& Owner, Options Settings, QWidget* Parent)
    : QWidget(Parent), FOwner(Owner), FOptions(std::move(Settings)) {
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(2, 2, 2, 2);
  // The group list exists only for a kind, and the create button only for a caption. Otherwise
  // their pointers stay null.
  if (!FOptions.Kind.isEmpty()) {
    FGroups = new QComboBox(this);
    FGroups->setObjectName(QStringLiteral("GroupList"));
    Layout->addWidget(FGroups);
    connect(FGroups, &QComboBox::activated, this, &ThumbnailTab::chooseGroup);
  }
  FView = new ThumbnailView(this);
  FView->setMultiSelection(FOptions.MultiSelection);
  FView->setDragEnabled(true);
  FView->setContextMenuPolicy(Qt::DefaultContextMenu);
  Layout->addWidget(FView, 1);
  if (!FOptions.CreateCaption.isEmpty()) {
    FCreate = new QPushButton(FOptions.CreateCaption, this);
    Layout->addWidget(FCreate);
    connect(FCreate, &QPushButton::clicked, this, &ThumbnailTab::createRequested);
  }
  FMenu = new QMenu(this);
  FMenu->addAction(QStringLiteral("Обновить"), this, &ThumbnailTab::refill);
  if (FOptions.Deletable) {
    QAction* Delete = FMenu->addAction(QStringLiteral("Удалить"), this, &ThumbnailTab::deleteRequested);
    // Each time the menu opens, Delete is enabled only when a thumbnail is selected.
    connect(FMenu, &QMenu::aboutToShow, this, [this, Delete] { Delete->setEnabled(FView->selected() >= 0); });
  }
  FView->viewport()->installEventFilter(this);
  connect(FView, &ThumbnailView::itemDoubleClicked, this, &ThumbnailTab::doubleClicked);
  // The project view is routed as soon as a thumbnail is pressed, before any drag begins. A
  // release that started no drag undoes it, while during a drag FDragDrop keeps the routing until
  // startDrag ends.
  connect(FView, &ThumbnailView::pressed, this, [this] { attachView(); });
  connect(FView, &ThumbnailView::dragStartRequested, this, &ThumbnailTab::startDrag);
  connect(FView, &ThumbnailView::released, this, [this] {
    if (!FDragDrop) detachView();
  });
  FFolder = [this] { return FOwner.main().Folders().GetDefaultFolder(FOptions.Kind); };
  FFiles = [this] {
    const QString Folder = folder();
    // Without the kind the folder manager answers with the work folder: that is no gallery.
    const bool Present = !Folder.isEmpty() && Folder != FOwner.main().Folders().WorkFolder();
    return Present ? imageFilesOf(Folder) : QStringList();
  };
}

// The window may be half gone by now: only the routed view, if it is still there, is touched.
ThumbnailTab::~ThumbnailTab() {
  // FRoutedView is a QPointer, so it is null when the project view has already been destroyed.
  if (FRoutedView) FRoutedView->removeEventFilter(this);
}

QString ThumbnailTab::folder() const { return FFolder(); }

bool ThumbnailTab::usable(const QString& Thumbnail, const std::function<void()>& Check) {
  try {
    Check();
    return true;
  } catch (const std::exception& Error) {
    const QString Reason = QString::fromUtf8(Error.what());
    // Every item with the same file is marked, so all duplicates of a thumbnail turn unusable.
    for (int I = 0; I < FView->count(); ++I) {
      if (FView->item(I).File == Thumbnail) FView->setItemUsable(I, false, Reason);
    }
    FOwner.main().Dialogs().message(FOwner.main().window(), kAttention, Reason);
    return false;
  }
}

void ThumbnailTab::refillGroups() {
  if (!FGroups) return;
  FGroups->clear();
  const TManagerFolderItem* Kind = FOwner.main().Folders().GetItem(FOptions.Kind);
  // An item whose folder is not exactly the kind means no groups, and the list stays empty.
  if (!Kind || Kind->Folder() != FOptions.Kind) return;
  for (const TManagerFolderItem* Group : Kind->List()) {
    FGroups->addItem(Group->Caption());
    // A later default group overrides an earlier one, so the last one marked default becomes
    // current.
    if (Group->Default()) FGroups->setCurrentIndex(FGroups->count() - 1);
  }
}

void ThumbnailTab::chooseGroup(int Position) {
  // In memory only: "Folder.son" takes the choice when the folder description is next saved.
  FOwner.main().Folders().chooseDefault(FOptions.Kind, Position);
  refill();
}

void ThumbnailTab::refill() {
  const QString Skin = FOwner.main().Folders().GetDefaultFolder(QStringLiteral("Skin")) + QStringLiteral("Background.jpg");
  // A skin without Background.jpg gives a null image, which clears any wallpaper.
  FView->setWallpaper(QFileInfo::exists(Skin) ? QImage(Skin) : QImage());
  FView->fill(FFiles());
  if (FAfterFill) FAfterFill(*FView);
}

// ---- dragging

void ThumbnailTab::attachView() {
  // A second call does nothing, so the filter is never installed twice. The project view accepts
  // drops only while it is routed.
  if (FRoutedView) return;
  FRoutedView = &FOwner.main().View();
  FRoutedView->installEventFilter(this);
  FRoutedView->setAcceptDrops(true);
}

void ThumbnailTab::detachView() {
  // Handles come off first, even when nothing is routed, so no layer keeps them after the drag.
  setTarget(nullptr);
  if (!FRoutedView) return;
  FRoutedView->removeEventFilter(this);
  FRoutedView->setAcceptDrops(false);
  FRoutedView.clear();
}

void ThumbnailTab::startDrag() {
  if (FView->selected() < 0) return;
  // FDragDrop stays true for the whole of runDrag, so the view's released signal does not unroute
  // the project view in the middle of the drag. The files are joined one per line.
  FDragDrop = true;
  auto* Data = new QMimeData;
  Data->setData(kGalleryMimeType, FView->selectedFiles().join('\n').toUtf8());
  FOwner.runDrag(Data, FView);
  FDragDrop = false;
  detachView();
}

bool ThumbnailTab::dragOver(QPoint Point) {
  TGR32_CorePage* Page = FOwner.main().Project().ActivePage();
  if (!Page || FView->selected() < 0) {
    setTarget(nullptr);
    return false;
  }
  // Point is in the view's widget pixels, and toControl maps it for the hit test. Without
  // CanChange no layer is searched, but a drop is still taken; only a missing page or selection
  // refuses it.
  TGR32_CoreLayer* Layer = FRules.CanChange ? contentLayerAt(*Page, FOwner.main().View().toControl(Point)) : nullptr;
  setTarget(Layer && FRules.CanChange(*Layer) ? Layer : nullptr);
  return true;
}

void ThumbnailTab::dragLeave() { setTarget(nullptr); }

void ThumbnailTab::dropAt(QPoint Point) {
  if (!dragOver(Point)) return;
  // dragOver runs again so the target matches the drop point. Its handles are taken off before
  // Drop makes its change, and Drop may get null.
  TGR32_CoreLayer* Target = FDragDropTarget;
  setTarget(nullptr);
  const QPoint PagePoint = controlToPagePoint(FOwner.main().Project(), FOwner.main().View().toControl(Point));
  if (FRules.Drop) FRules.Drop(Target, PagePoint);
}

void ThumbnailTab::setTarget(TGR32_CoreLayer* Layer) {
  // Repeated drag moves over the same layer do no work.
  if (Layer == FDragDropTarget) return;
  TGR32_CoreProject& Project = FOwner.main().Project();
  // Showing handles is no edit: nothing of it goes into the history.
  HistoryPause Pause(&Project.History());
  if (FDragDropTarget && !FDragDropTarget->Deleted()) FDragDropTarget->SetHandles(0);
  FDragDropTarget = Layer;
  if (FDragDropTarget) FDragDropTarget->SetHandles(kAllCornerHandles);
}

bool ThumbnailTab::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FView->viewport() && Event->type() == QEvent::ContextMenu) {
    FMenu->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
    return true;
  }
  // Events of other objects, and all events when nothing is routed, go on unchanged.
  if (!FRoutedView || Watched != FRoutedView) return QWidget::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* Drag = static_cast<QDragMoveEvent*>(Event);
      // Only drags from this tab's own view carrying the gallery MIME type are accepted. Returning
      // true keeps the project view from handling them itself.
      if (Drag->source() == FView && Drag->mimeData()->hasFormat(kGalleryMimeType) && dragOver(Drag->position().toPoint())) {
        Drag->acceptProposedAction();
      } else {
        Drag->ignore();
      }
      return true;
    }
    case QEvent::DragLeave: dragLeave(); return true;
    case QEvent::Drop: {
      auto* Drop = static_cast<QDropEvent*>(Event);
      // Returning false leaves a drop from elsewhere to the project view.
      if (Drop->source() != FView) return false;
      dropAt(Drop->position().toPoint());
      Drop->acceptProposedAction();
      return true;
    }
    default: return QWidget::eventFilter(Watched, Event);
  }
}

}  // namespace velmino
