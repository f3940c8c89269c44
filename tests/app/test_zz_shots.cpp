// Local screenshot harness (not committed).
#include <QApplication>
#include <QTabWidget>
#include <QToolBox>
#include <QTemporaryDir>
#include <QFile>
#include "app/galleries/galleries.h"
#include "app/galleries/gallery_page.h"
#include "app/galleries/frame_mask_view.h"
#include "app/galleries/art_shape_view.h"
#include "app/galleries/text_view.h"
#include "app/galleries/template_view.h"
#include "app/galleries/browser_texture.h"
#include "app/galleries/content_view.h"
#include "app/galleries/message_box.h"
#include "dialogs/gradient/browser_gradient.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "library/folder_manager.h"
#include "imaging/gradient.h"
#include "app_test_support.h"

namespace velmino::test {
// The test runs only when VELMINO_SHOTS names an output folder. It builds the main window in a
// temporary home with the content archive and saves PNG captures of the galleries, their tabs and
// several browsers.
TEST(Shots, Galleries) {
  if (qEnvironmentVariableIsEmpty("VELMINO_SHOTS")) GTEST_SKIP();
  QTemporaryDir Home;
  // TMPDIR points inside Home, so temporary files are removed together with the QTemporaryDir.
  qputenv("TMPDIR", Home.filePath("tmp").toUtf8());
  QDir().mkpath(Home.filePath("tmp"));
  AppPaths Paths;
  Paths.ProgramFolder = Home.filePath("program") + '/';
  Paths.WorkFolder = Home.filePath("work") + '/';
  QDir().mkpath(Paths.ProgramFolder);
  QFile::copy(QStringLiteral(VELMINO_DATA_FILE), Paths.contentArchive());
  // The thumbnail cache is placed inside Home and is cleared again at the end of the test.
  setSharedThumbnailCacheFolder(Home.filePath("cache"));
  ScriptedDialogs Dialogs;
  TWVelminoMain Window(Paths, Dialogs);
  ASSERT_TRUE(Window.DoInitialization());
  Window.resize(1200, 800);
  Window.show();
  Window.DoCreateProject();
  auto* G = Window.findChild<Galleries*>();
  const QString Out = qEnvironmentVariable("VELMINO_SHOTS");
  auto shot = [&](QWidget& W, const QString& Name) {
    // Fifty rounds of event processing with 20 ms pauses, about a second in all, let background
    // loading and layout settle before each grab.
    for (int I = 0; I < 50; ++I) { QCoreApplication::processEvents(); QThread::msleep(20); }
    W.grab().save(Out + "/" + Name + ".png");
  };
  for (int P = 1; P <= 4; ++P) {
    G->openPage(P, 0);
    shot(Window, QStringLiteral("page%1").arg(P));
    // Only tabs 1 and 2 are captured, and only when the page has a tab widget with that many tabs.
    for (int T = 1; T < 3; ++T) {
      if (auto* Tabs = G->page(P).findChild<QTabWidget*>(); Tabs && T < Tabs->count()) {
        G->page(P).showTab(T);
        shot(*Window.gallery(), QStringLiteral("page%1_tab%2").arg(P).arg(T));
      }
    }
  }
  // Page 0 is captured on its own at 260 × 700.
  auto& Tpl = G->page(0);
  Tpl.resize(260, 700);
  Tpl.show();
  shot(Tpl, "templates");
  TWBrowserTexture Texture(Window.Folders().GetDefaultFolder("Texture"), &Window);
  Texture.prepare(); Texture.show(); shot(Texture, "texture");
  Texture.tabs().setCurrentIndex(1); Texture.showFolder(Window.Folders().GetDefaultFolder("Background")); shot(Texture, "texture_other");
  TWBrowserGradient Gradient(Window.Folders().GetDefaultFolder("Gradient"), chooseColorKeepingCustom, &Window);
  TGR32_Gradient Gr; Gradient.prepare(Gr); Gradient.show(); shot(Gradient, "gradient");
  // The third gradient is selected and its editor opened.
  Gradient.gallery().select(2); Gradient.editSelected(); shot(Gradient, "gradient_editor");
  TWContentView Content(Window.Folders().GetDefaultFolder("Language"), &Window);
  Content.show(); shot(Content, "greetings");
  TWMessageBox Box(&Window); Box.prepare("Внимание", "Удалить файлы?"); Box.show(); shot(Box, "question");
  setSharedThumbnailCacheFolder({});
}
}
