/*
 * Galleries, a child object of the main window, owns the gallery pages and makes each one lazily.
 * page(Index) makes a page on first use, places it in its tool-box slot (the templates page
 * instead stays hidden under the main window), runs its ExecuteInit and returns the same page on
 * later calls. Bar index i holds page i+1, since the templates page has no slot in the bar.
 * Dialogs go through FWindows, which is the Qt implementation unless setWindows replaces it, and
 * drags go through FDragRunner.
 */
#include "app/galleries/galleries.h"

#include <QDrag>
#include <QMimeData>
#include <QToolBox>
#include <QVBoxLayout>

#include "app/galleries/art_shape_view.h"
#include "app/galleries/background_view.h"
#include "app/galleries/frame_mask_view.h"
#include "app/galleries/gallery_windows.h"
#include "app/galleries/template_view.h"
#include "app/galleries/text_view.h"
#include "app/main_window/main_window.h"
#include "model/page.h"
#include "model/project.h"
#include "text_shapes/text_layer.h"

namespace velmino {

Galleries::Galleries(TWVelminoMain& Main)
    : QObject(&Main), FMain(Main), FQtWindows(std::make_unique<QtGalleryWindows>(Main.Folders(), Main.Dialogs())), FWindows(FQtWindows.get()) {
  setObjectName(QStringLiteral("Galleries"));
  // The default drag: a QDrag owned by Source takes the mime data and runs a blocking copy drag.
  FDragRunner = [](QMimeData* Data, QWidget* Source) {
    auto* Drag = new QDrag(Source);
    Drag->setMimeData(Data);
    Drag->exec(Qt::CopyAction);
  };
  // A page's frame is made the first time the bar opens it.
  connect(FMain.gallery(), &QToolBox::currentChanged, this, [this](int Index) { page(Index + 1); });
  connect(&FMain, &TWVelminoMain::refreshing, this, &Galleries::DoRefresh);
  registerCommands();
}

Galleries::~Galleries() = default;

// A null argument restores the Qt windows.
void Galleries::setWindows(GalleryWindows* Windows) { FWindows = Windows ? Windows : FQtWindows.get(); }

void Galleries::runDrag(QMimeData* Data, QWidget* Source) { FDragRunner(Data, Source); }

TWGalleryPage& Galleries::page(int Index) {
  // A reference into FPages, so a new page is stored there; at() throws for an index outside the
  // array.
  TWGalleryPage*& Page = FPages.at(std::size_t(Index));
  if (Page) return *Page;
  // The hidden template page lives beside the bar, never shown in it.
  QWidget* Holder = Index == gpTemplates ? &FMain : FMain.gallery()->widget(Index - 1);
  switch (Index) {
    case gpTemplates: Page = new TWTemplateView(*this, Holder); break;
    case gpBackground: Page = new TWBackgroundView(*this, Holder); break;
    case gpFrameMask: Page = new TWFrameMaskView(*this, Holder); break;
    case gpArtShape: Page = new TWArtShapeView(*this, Holder); break;
    // The default case makes the text page, and does so for any other index as well.
    default: Page = new TWTextView(*this, Holder); break;
  }
  if (Index == gpTemplates) {
    Page->hide();
  } else {
    auto* Layout = new QVBoxLayout(Holder);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Page);
  }
  // ExecuteInit runs here only when the page is made; DoInitSkin runs it again later.
  Page->ExecuteInit();
  return *Page;
}

void Galleries::openPage(int Index, int Tab) {
  // Setting the bar's index can already make the page through currentChanged; page then returns
  // that same page.
  FMain.gallery()->setCurrentIndex(Index - 1);
  TWGalleryPage& Opened = page(Index);
  Opened.showTab(Tab);
}

void Galleries::DoRefresh() {
  // The page open in the bar is made when the bar first shows.
  if (FMain.gallery()->isVisible()) page(FMain.gallery()->currentIndex() + 1);
  // Only the background and text pages refresh on each main refresh, and only once they exist.
  for (int Index : {gpBackground, gpText}) {
    if (TWGalleryPage* Page = existingPage(Index)) Page->ExecuteRefresh();
  }
}

void Galleries::refreshPage(int Index) {
  if (TWGalleryPage* Page = existingPage(Index)) Page->ExecuteRefresh();
}

void Galleries::DoInitSkin() {
  // ExecuteInit runs again on pages already made; pages not yet made are skipped.
  for (TWGalleryPage* Page : FPages) {
    if (Page) Page->ExecuteInit();
  }
}

void Galleries::registerCommands() {
  FMain.setCommandHandler(Command::AddFrame, [this] { openPage(gpFrameMask, 0); });
  FMain.setCommandHandler(Command::AddMask, [this] { openPage(gpFrameMask, 1); });
  FMain.setCommandHandler(Command::AddClipart, [this] { openPage(gpArtShape, 0); });
  FMain.setCommandHandler(Command::AddShape, [this] { openPage(gpArtShape, 1); });
  FMain.setCommandHandler(Command::AddGreetings, [this] {
    TGR32_CorePage* Active = FMain.Project().ActivePage();
    // When the active layer is a text layer, it is deselected and the main window refreshed before
    // the text page opens.
    if (Active && dynamic_cast<TGR32_TextLayer*>(Active->ActiveLayer())) {
      Active->SetActiveLayer(nullptr);
      FMain.DoRefresh();
    }
    openPage(gpText, 0);
  });
}

// Main becomes the QObject parent and owner; galleries() finds the object again among Main's
// direct children.
Galleries& installGalleries(TWVelminoMain& Main) { return *new Galleries(Main); }

Galleries& galleries(TWVelminoMain& Main) { return *Main.findChild<Galleries*>(QString(), Qt::FindDirectChildrenOnly); }

}  // namespace velmino
