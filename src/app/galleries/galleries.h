// Galleries: the owner of the gallery bar's pages. It fills the main window's bar lazily (a page's
// frame is made the first time the page is opened and kept until the window goes), keeps the hidden
// "Шаблоны" page, passes the window's refresh to the background and text pages, opens pages for the
// "Добавить" commands and holds the seam of the galleries' modal windows.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace velmino {

class GalleryWindows;
class QtGalleryWindows;
class TWGalleryPage;
class TWVelminoMain;

// Page numbers of the bar.
enum GalleryPageIndex { gpTemplates = 0, gpBackground = 1, gpFrameMask = 2, gpArtShape = 3, gpText = 4 };

class Galleries : public QObject {
  Q_OBJECT

 public:
  // Runs a drag of Data from Source to its end (QDrag::exec unless a test replaces it).
  using DragRunner = std::function<void(QMimeData* Data, QWidget* Source)>;

  explicit Galleries(TWVelminoMain& Main);
  ~Galleries() override;

  TWVelminoMain& main() const { return FMain; }
  GalleryWindows& windows() const { return *FWindows; }
  // The windows the galleries open; none restores the real ones. Windows must outlive the pages' use.
  void setWindows(GalleryWindows* Windows);
  // The real windows, for the parts of the program that install their editors into them.
  QtGalleryWindows& qtWindows() const { return *FQtWindows; }
  void setDragRunner(DragRunner Runner) { FDragRunner = std::move(Runner); }
  void runDrag(QMimeData* Data, QWidget* Source);

  // The page's frame, made (and initialised) when first asked for.
  TWGalleryPage& page(int Index);
  TWGalleryPage* existingPage(int Index) const { return FPages.at(std::size_t(Index)); }
  // Opens page Index of the bar (1 to 4) on tab Tab.
  void openPage(int Index, int Tab);
  // The window's refresh: the background page and the text page follow the project.
  void DoRefresh();
  // A new skin: the existing frames are initialised again.
  void DoInitSkin();
  // Page Index reads its folders again when it has been made.
  void refreshPage(int Index);

 private:
  void registerCommands();

  TWVelminoMain& FMain;
  std::unique_ptr<QtGalleryWindows> FQtWindows;
  GalleryWindows* FWindows;
  DragRunner FDragRunner;
  std::array<TWGalleryPage*, 5> FPages{};
};

// Makes the galleries of the main window (a child object of it) and binds the "Добавить" commands.
Galleries& installGalleries(TWVelminoMain& Main);
// The galleries installGalleries gave Main.
Galleries& galleries(TWVelminoMain& Main);

}  // namespace velmino
