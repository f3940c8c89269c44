/*
 * A modal texture chooser with two tabs: thumbnails of the texture folder, and a folder tree
 * rooted at the desktop (or the home folder when no desktop folder exists) beside thumbnails of
 * the folder picked in it. ExecuteShow runs prepare, exec and finish in that order: prepare fills
 * both views, and finish takes the first selected file of the tab on show, then empties both
 * views. The OK button follows the selection of the tab on show, and a double click on a thumbnail
 * accepts at once.
 */
#include "app/galleries/browser_texture.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "dialogs/thumbnails/thumbnail_view.h"

namespace velmino {

TWBrowserTexture::TWBrowserTexture(const QString& TextureFolder, QWidget* Parent) : QDialog(Parent), FTextureFolder(TextureFolder) {
  setObjectName(QStringLiteral("TWBrowserTexture"));
  setWindowTitle(QStringLiteral("Выбор текстуры"));
  setMinimumSize(600, 400);
  resize(720, 480);
  auto* Layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  FGallery = new ThumbnailView(FTabs);
  FTabs->addTab(FGallery, QStringLiteral("Галерея"));

  auto* Split = new QSplitter(FTabs);
  FModel = new QFileSystemModel(this);
  // The tree lists folders only, without "." and "..".
  FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  const QString Desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString Root = QDir(Desktop).exists() ? Desktop : QDir::homePath();
  FModel->setRootPath(Root);
  FTree = new QTreeView(Split);
  FTree->setModel(FModel);
  FTree->setRootIndex(FModel->index(Root));
  // Only the name column stays; the model's further columns are hidden.
  for (int Column = 1; Column < FModel->columnCount(); ++Column) FTree->hideColumn(Column);
  FTree->header()->hide();
  FOthers = new ThumbnailView(Split);
  Split->addWidget(FTree);
  Split->addWidget(FOthers);
  Split->setStretchFactor(1, 1);
  FTabs->addTab(Split, QStringLiteral("Другие"));
  Layout->addWidget(FTabs, 1);

  auto* Buttons = new QDialogButtonBox(this);
  FOk = Buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  Buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Picking a folder in the tree refills "Другие" at once.
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& Index) { showFolder(FModel->filePath(Index)); });
  for (ThumbnailView* View : {FGallery, FOthers}) {
    connect(View, &ThumbnailView::selectionChanged, this, &TWBrowserTexture::followSelection);
    connect(View, &ThumbnailView::itemDoubleClicked, this, &QDialog::accept);
  }
  // Switching tabs rechecks OK against the selection of the newly shown tab.
  connect(FTabs, &QTabWidget::currentChanged, this, &TWBrowserTexture::followSelection);
  FOk->setEnabled(false);
}

// Tab 0 is the gallery; any other index is the "Другие" view.
ThumbnailView& TWBrowserTexture::shown() const { return FTabs->currentIndex() == 0 ? *FGallery : *FOthers; }

void TWBrowserTexture::followSelection() { FOk->setEnabled(shown().selected() >= 0); }

void TWBrowserTexture::showFolder(const QString& Folder) {
  FOtherFolder = Folder;
  FOthers->fill(imageFilesOf(Folder));
  followSelection();
}

void TWBrowserTexture::prepare() {
  FGallery->fill(imageFilesOf(FTextureFolder));
  // FOtherFolder outlives each show, so the folder last picked is filled again even though finish
  // emptied the view.
  FOthers->fill(imageFilesOf(FOtherFolder));
  followSelection();
}

QString TWBrowserTexture::finish(bool Confirmed) {
  // value(0) is an empty string when nothing is selected, as with a cancel.
  const QString Name = Confirmed ? shown().selectedFiles().value(0) : QString();
  FGallery->clear();
  FOthers->clear();
  return Name;
}

bool TWBrowserTexture::ExecuteShow(QString& Name) {
  prepare();
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  Name = finish(exec() == QDialog::Accepted);
  // A cancel, or OK with no selected file, gives false.
  return !Name.isEmpty();
}

}  // namespace velmino
