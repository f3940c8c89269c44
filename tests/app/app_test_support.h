// A program folder with a small content archive, a private home for the work and temporary folders,
// dialogs answered by the test, and helpers that make card files.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>

#include "app/main_window/main_texts.h"
#include "app/main_window/main_window.h"
#include "app/main_window/recent_link.h"
#include "app/shell/app_paths.h"
#include "dialogs/common/user_dialogs.h"
#include "editing/editing_overlays.h"
#include "imaging/bitmap.h"
#include "model/print_layout.h"
#include "library/project_manager.h"
#include "model/layer.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "storage/archive.h"
#include "text_shapes/preflight_check.h"
#include "test_support.h"
#include "../library/qstring_printer.h"

namespace velmino::test {

// Answers every question from queues the test fills; records messages and opened pages.
class ScriptedDialogs : public UserDialogs {
 public:
  // Counts every prompt, even one with no queued answer, and Cancel is the answer then.
  SaveAnswer askSaveChanges(QWidget*) override {
    ++SavePrompts;
    return take(SaveAnswers, SaveAnswer::Cancel);
  }
  QString openProjectFile(QWidget*) override { return take(OpenFiles, QString()); }
  QString saveProjectFile(QWidget*) override { return take(SaveFiles, QString()); }
  QString openImageFile(QWidget*) override { return take(ImageFiles, QString()); }
  void message(QWidget*, const QString& Caption, const QString& Text) override { Messages.push_back(Caption + ": " + Text); }
  void openUrl(const QUrl& Url) override { OpenedUrls.push_back(Url); }

  // Export and printing
  QString saveImageFile(QWidget*) override { return take(ImageSaveFiles, QString()); }
  // The count goes up first. With nothing queued, Jpeg is left as passed in and false reports a
  // cancelled dialog. Otherwise the queued record replaces Jpeg whole.
  bool askJpegSettings(QWidget*, TGR32_ImageEnSaveProp& Jpeg) override {
    ++JpegSettingsAsked;
    if (JpegSettingsAnswers.empty()) return false;
    Jpeg = take(JpegSettingsAnswers, Jpeg);
    return true;
  }
  // Every sheet offered is kept. A missing queued file name means cancel, with Jpeg untouched.
  // With a name, only the compression is set, to JpegQuality.
  bool jpegQuality(QWidget*, const QImage& Sheet, TGR32_ImageEnSaveProp& Jpeg, QString& FileName) override {
    JpegQualitySheets.push_back(Sheet);
    FileName = take(JpegQualityFiles, QString());
    if (FileName.isEmpty()) return false;
    Jpeg.JPEG.Compress = JpegQuality;
    return true;
  }
  // With nothing queued the answer is OpenSavedAnswer::None.
  OpenSavedAnswer askOpenSaved(QWidget*) override {
    ++OpenSavedAsked;
    return take(OpenSavedAnswers, OpenSavedAnswer::None);
  }
  // The requested type is recorded even when no file name is queued and an empty name is returned.
  QString saveLayoutFile(QWidget*, TLayoutFileType Type) override {
    LayoutTypes.push_back(Type);
    return take(LayoutFiles, QString());
  }
  // When nothing is queued, turning over is accepted.
  bool askTurnOver(QWidget*) override {
    ++TurnOverAsked;
    return take(TurnOverAnswers, true);
  }
  // Records the file whatever WallpaperWorks says, so a test can check both the attempt and the
  // failure path.
  bool setWallpaper(const QString& File) override {
    Wallpapers.push_back(File);
    return WallpaperWorks;
  }
  void showInFolder(const QString& File) override { ShownInFolder.push_back(File); }
  bool confirmPreflight(QWidget*, const TGR32_CoreProject&, const std::vector<PreflightWarning>& Warnings,
                        const std::function<void(const PreflightWarning&)>&) override {
    // Records only the size of the warnings list; the callback argument is never called.
    PreflightAsked.push_back(int(Warnings.size()));
    return take(PreflightAnswers, true);
  }
  std::deque<bool> PreflightAnswers;  // empty: "Продолжить"
  std::vector<int> PreflightAsked;    // the number of warnings of each question

  std::deque<QString> ImageSaveFiles, JpegQualityFiles, LayoutFiles;
  std::deque<TGR32_ImageEnSaveProp> JpegSettingsAnswers;  // empty: the settings dialog is cancelled
  std::deque<OpenSavedAnswer> OpenSavedAnswers;
  std::deque<bool> TurnOverAnswers;
  std::vector<QImage> JpegQualitySheets;
  std::vector<TLayoutFileType> LayoutTypes;
  std::vector<QString> Wallpapers, ShownInFolder;
  // Read only by jpegQuality. A test sets it before the export to choose the compression the
  // dialog "picks".
  int JpegQuality = 80;
  int JpegSettingsAsked = 0, OpenSavedAsked = 0, TurnOverAsked = 0;
  bool WallpaperWorks = true;

  std::deque<SaveAnswer> SaveAnswers;
  std::deque<QString> OpenFiles, SaveFiles, ImageFiles;
  std::vector<QString> Messages;
  std::vector<QUrl> OpenedUrls;
  int SavePrompts = 0;

  // Layer commands
  QString openImageFileFrom(QWidget*, const QString& Current) override {
    ImageStarts.push_back(Current);
    return take(ImageFiles, QString());
  }
  std::vector<QString> ImageStarts;

  // Text, clip-art and shape dialogs
  std::optional<QColor> chooseColour(QWidget*, const QColor& Current) override {
    ColourStarts.push_back(Current);
    return take(Colours, std::optional<QColor>());
  }
  // Every question is logged as "Caption: Text", and an unqueued one is answered false.
  bool confirm(QWidget*, const QString& Caption, const QString& Text) override {
    Questions.push_back(Caption + ": " + Text);
    return take(Confirmations, false);
  }
  std::deque<std::optional<QColor>> Colours;
  std::vector<QColor> ColourStarts;
  std::deque<bool> Confirmations;
  std::vector<QString> Questions;

  // Crash recovery
  bool askRestoreRecovery(QWidget*, const QString& Project) override {
    RecoveryOffers.push_back(Project);
    return take(RecoveryAnswers, true);
  }
  std::deque<bool> RecoveryAnswers;
  std::vector<QString> RecoveryOffers;
  // Personalised cards
  QString openTableFile(QWidget*) override { return take(TableFiles, QString()); }
  QString chooseFolder(QWidget*, const QString&) override { return take(Folders, QString()); }
  std::deque<QString> TableFiles, Folders;

 private:
  // Answers are used front first, in the order a test queued them. An empty queue returns Default
  // and stays empty. The value is copied out before pop_front, which would invalidate a reference
  // to the front.
  template <class T>
  static T take(std::deque<T>& Queue, T Default) {
    if (Queue.empty()) return Default;
    T Value = Queue.front();
    Queue.pop_front();
    return Value;
  }
};

// Each test gets its own QTemporaryDir home holding the program folder, the work folder and tmp,
// so tests share no files.
class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    // Temporary folders of projects and local sockets stay inside this test.
    qputenv("TMPDIR", Home.filePath(QStringLiteral("tmp")).toUtf8());
    QDir().mkpath(Home.filePath(QStringLiteral("tmp")));
    // Both folders end in '/', because tests add file names straight on, as in Paths.WorkFolder +
    // "Folder.son".
    Paths.ProgramFolder = Home.filePath(QStringLiteral("program")) + '/';
    Paths.WorkFolder = Home.filePath(QStringLiteral("data/Tavrin Software/Velmino")) + '/';
    QDir().mkpath(Paths.ProgramFolder);
    // Written before any test calls start. A derived fixture can overwrite it with its own archive
    // before starting.
    writeContentArchive(Paths.contentArchive());
  }
  ~AppTest() override {
    // The window goes first, while TMPDIR still points into Home. Home, declared first, is
    // destroyed last, after Dialogs and Paths.
    Window.reset();
    qunsetenv("TMPDIR");
  }

  // A content archive: the folder tree, a tag list, the blank images.
  static void writeContentArchive(const QString& Path) {
    // The source tree lives only for this call. The archive is compressed from it before it is
    // deleted.
    QTemporaryDir Source;
    const QString Root = Source.path() + '/';
    writeText(Root + "Folder.son", R"(<?xml version="1.0" encoding="UTF-8"?>
<ManagerFolder><Item><Default v="0"/><Caption v="Содержимое"/><Folder v="Data"/><Items>
 <Item><Default v="0"/><Caption v="Язык"/><Folder v="Language"/><Items>
  <Item><Default v="1"/><Caption v="Русский"/><Folder v="Ru"/><Items/></Item></Items></Item>
 <Item><Default v="0"/><Caption v="Картинки"/><Folder v="Image"/><Items>
  <Item><Default v="1"/><Caption v="Основные"/><Folder v="Base"/><Items/></Item></Items></Item>
</Items></Item></ManagerFolder>)");
    writeText(Root + "Data/Language/Ru/Tag.son", R"(<ManagerTag><Greeting v="1"/></ManagerTag>)");
    QDir().mkpath(Root + "Data/Image/Base");
    QImage Blank(8, 8, QImage::Format_ARGB32);
    Blank.fill(Qt::white);
    Blank.save(Root + "Data/Image/Base/Blank.png");
    vyx::Archive Archive;
    // Each entry is stored under its relative name, so the archive has the same tree as Source.
    for (const QString& Name : {QStringLiteral("Folder.son"), QStringLiteral("Data/Language/Ru/Tag.son"), QStringLiteral("Data/Image/Base/Blank.png")}) {
      Archive.createFile(Root + Name, Name);
    }
    // A failing ASSERT returns only from this void helper, and the test goes on.
    ASSERT_TRUE(Archive.compress(Path));
  }

  static void writeText(const QString& Path, const char* Text) { ASSERT_TRUE(writeFile(Path, QByteArray(Text))); }

  // A started window (first run included) of the size of a small screen, shown offscreen.
  TWVelminoMain& start() {
    // The window keeps Dialogs and Paths. Both are fixture members declared before Window, so they
    // outlive it.
    Window = std::make_unique<TWVelminoMain>(Paths, Dialogs);
    // EXPECT rather than ASSERT, so start still returns the window when initialisation fails.
    EXPECT_TRUE(Window->DoInitialization());
    Window->resize(1024, 768);
    Window->show();
    // Lets the show and resize take effect before the test inspects widgets.
    QCoreApplication::processEvents();
    return *Window;
  }

  // A card of Pages pages of 600 × 400 pixels, each with one plain layer, saved to Name in the home.
  QString writeCard(const QString& Name, int Pages, int LayersPerPage = 1) {
    // Company and program names are set before ClearTemp, the only call that follows them before
    // the layers are built.
    TGR32_VyxProjectView Card;
    Card.SetCompanyName(QStringLiteral("Tavrin Software"));
    Card.SetProgramName(QStringLiteral("VelminoFixture"));
    Card.ClearTemp();
    for (int P = 0; P < Pages; ++P) {
      auto* Page = new TGR32_CorePage(&Card.Pages());
      Page->SetCaption(QStringLiteral("Страница %1").arg(P + 1));
      Page->PageFormat().SetWidth(600);
      Page->PageFormat().SetHeight(400);
      for (int L = 0; L < LayersPerPage; ++L) {
        auto* Layer = Page->Layers().Add<TGR32_CoreLayer>();
        // Layer L is shifted 50 pixels right per index. L = 1 gives {150, 100, 350, 250}, a 200 ×
        // 150 box like the others.
        Layer->SetLocation({float(100 + 50 * L), 100, float(300 + 50 * L), 250});
      }
    }
    // The first page is made active before saving.
    Card.SetActivePage(Card.Pages().Items(0));
    const QString Path = Home.filePath(Name);
    EXPECT_TRUE(Card.Save(Path, true));
    return Path;
  }

  TGR32_VyxProjectView& project() { return Window->Project(); }
  TGR32_CorePage* page() { return project().ActivePage(); }
  // Null when the content at Index is not a TGR32_CoreLayer.
  TGR32_CoreLayer* layer(int Index) { return dynamic_cast<TGR32_CoreLayer*>(page()->Layers().Content(Index)); }
  // Changes the document as a user would (one undo step).
  void editSomething() { page()->SetCaption(page()->Caption() + QStringLiteral("!")); }

  QTemporaryDir Home;
  AppPaths Paths;
  ScriptedDialogs Dialogs;
  std::unique_ptr<TWVelminoMain> Window;
};

}  // namespace velmino::test
