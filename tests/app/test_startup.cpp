// Start-up: first run, second run, a failed unpack, the command line, one instance per user and the
// hand-over of a document, the desktop registration and the error report.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/shell/command_line.h"
#include "app/shell/error_report.h"
#include "app/shell/first_paint.h"
#include "app/shell/progress_window.h"
#include "app/shell/single_instance.h"
#include "app/shell/startup.h"
#include "app/shell/xdg_registration.h"
#include "app_test_support.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "library/tag_manager.h"

namespace velmino::test {
namespace {

using Startup = AppTest;

TEST_F(Startup, FirstRunUnpacksTheContentLibraryAndLoadsItsState) {
  // The work folder is absent before start, which is what makes this a first run that unpacks the
  // archive.
  ASSERT_FALSE(QFileInfo::exists(Paths.WorkFolder));
  TWVelminoMain& Main = start();
  EXPECT_TRUE(QFileInfo(Paths.WorkFolder + "Folder.son").isFile());
  EXPECT_TRUE(QFileInfo(Paths.WorkFolder + "Data/Image/Base/Blank.png").isFile());
  // The state files were read: the load and save records point into the unpacked library.
  EXPECT_EQ(Main.Project().LoadProperty().DataFolder, Paths.WorkFolder + "Data/");
  EXPECT_EQ(Main.Project().SaveProperty().BlankImageName, Paths.WorkFolder + "Data/Image/Base/Blank.png");
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_FALSE(Main.Progress().isVisible());
  // No project: the start panel with four empty links.
  EXPECT_FALSE(Main.editingState());
  for (RecentLink* Link : Main.recentLinks()) {
    EXPECT_EQ(Link->text(), "Пусто");
    EXPECT_FALSE(Link->isEnabled());
  }
  EXPECT_EQ(Main.windowTitle(), "Велмино");
}

// The content library the build makes: the first start unpacks it and reads its real state files,
// and the sample card opens with every file it names found.
TEST_F(Startup, TheBuiltContentLibraryStartsTheWindowAndOpensTheSampleCard) {
  // Pointing ProgramFolder at the folder that holds VELMINO_DATA_FILE makes start unpack the
  // content library the build produced.
  Paths.ProgramFolder = QFileInfo(QStringLiteral(VELMINO_DATA_FILE)).path() + '/';
  TWVelminoMain& Main = start();
  // gtest builds the streamed text only when the assertion fails, so front() is read only when
  // Messages has an entry.
  ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().toStdString();
  EXPECT_EQ(Main.Folders().GetDefaultFolder("Language"), Paths.WorkFolder + "Language/Russian/");
  QStringList PageCaptions;
  for (const TManagerPagePreset* Preset : Main.Presets().Page()) PageCaptions << Preset->Caption();
  EXPECT_TRUE(PageCaptions.contains("A5, книжная")) << PageCaptions.join(", ").toStdString();
  EXPECT_FALSE(Main.Presets().Quality().empty());
  QStringList TagValues;
  for (const auto& Tag : Main.Tags().List()) TagValues << Tag->Value();
  // The tags must come back in this order and with nothing extra.
  EXPECT_EQ(TagValues, (QStringList{"Кому", "Праздник", "Поздравление", "Подпись", "Дата"}));
  EXPECT_TRUE(QFileInfo(Main.Project().LoadProperty().BlankImageName).isFile());

  ASSERT_TRUE(Main.DoOpenProject(QStringLiteral(VELMINO_SAMPLE_CARD)));
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().toStdString();
  EXPECT_GE(Main.Project().Pages().Count(), 2);
  EXPECT_TRUE(Main.editingState());
}

TEST_F(Startup, SecondRunKeepsTheWorkFolderAndItsRecentList) {
  const QString Card = writeCard("card.vpf", 2);
  // Opening the card puts it on the recent list. Resetting Window then ends the first run, so the
  // next start reads the saved state.
  start().DoOpenProject(Card);
  Window.reset();
  // Only the folder's existence is tested: a broken archive no longer matters.
  ASSERT_TRUE(writeFile(Paths.contentArchive(), QByteArray("not a zip")));
  TWVelminoMain& Again = start();
  EXPECT_TRUE(Dialogs.Messages.empty());
  ASSERT_EQ(Again.RecentProjects().List(), QStringList{Card});
  // The first link shows the card's path through shortenPath and is enabled.
  EXPECT_EQ(Again.recentLinks()[0]->text(), shortenPath(Card));
  EXPECT_TRUE(Again.recentLinks()[0]->isEnabled());
}

TEST_F(Startup, FailedUnpackReportsBothMessagesAndLeavesNoHalfInstalledFolder) {
  // Two failures are tried: an archive that is not a zip, and no archive at all, which the empty
  // array selects.
  for (const QByteArray& Archive : {QByteArray("not a zip"), QByteArray()}) {
    SCOPED_TRACE(Archive.constData());
    // Messages are cleared on each pass, so each case's two messages are compared on their own.
    Dialogs.Messages.clear();
    if (Archive.isEmpty()) {
      QFile::remove(Paths.contentArchive());
    } else {
      ASSERT_TRUE(writeFile(Paths.contentArchive(), Archive));
    }
    // The window is built directly, so DoInitialization's false result can be checked without
    // going through startVelmino.
    TWVelminoMain Main(Paths, Dialogs);
    EXPECT_FALSE(Main.DoInitialization());
    EXPECT_EQ(Dialogs.Messages, (std::vector<QString>{
                                    "Ошибка: Не возможно сделать подготовку к первому запуску. Обратитесь в тех. поддержку",
                                    "Внимание: Внимание ресурсы программы не найденны. Программа будет закрыта."}));
    // A later start tries again instead of taking a half-filled folder for an installed library.
    EXPECT_FALSE(QFileInfo::exists(Paths.WorkFolder));
    // cleanPath drops the trailing '/', so path() gives the parent folder. That parent must be
    // empty too, with no leftover temporary folder beside the work folder.
    EXPECT_EQ(QDir(QFileInfo(QDir::cleanPath(Paths.WorkFolder)).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
  }
}

TEST_F(Startup, AnExistingEmptyWorkFolderIsNotUnpackedAgain) {
  // An existing folder counts as installed even when empty: nothing is unpacked, no Folder.son
  // appears and no message is shown.
  ASSERT_TRUE(QDir().mkpath(Paths.WorkFolder));
  start();
  EXPECT_FALSE(QFileInfo::exists(Paths.WorkFolder + "Folder.son"));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST(CommandLine, NamesTheDocument) {
  QTemporaryDir Dir;
  const QString Project = Dir.filePath("a.vpf"), Template = Dir.filePath("b.vtf"), Missing = Dir.filePath("none.vpf");
  ASSERT_TRUE(writeFile(Project, "x"));
  ASSERT_TRUE(writeFile(Template, "x"));
  // A missing file names nothing, and a later argument replaces an earlier one: "-p Missing
  // Project" gives Project. Of two existing documents the last wins, and "-p" with no path gives
  // nothing.
  const struct {
    QStringList Arguments;
    QString Expected;
  } Cases[] = {
      {{"velmino"}, ""},
      {{"velmino", "-p", Project}, Project},
      {{"velmino", "-t", Template}, Template},
      {{"velmino", "-p", Missing}, ""},
      {{"velmino", "-P", Project}, ""},  // options are case-sensitive
      {{"velmino", "-p", Missing, Project}, Project},
      {{"velmino", "-p", Project, "-t", Template}, Template},
      {{"velmino", "-t", Template, "-p", Project}, Project},
      {{"velmino", Project}, Project},
      {{"velmino", "-p"}, ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Arguments.join(' ').toStdString());
    EXPECT_EQ(documentFromArguments(Case.Arguments), Case.Expected);
  }
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  // On Unix, QDir::tempPath reads TMPDIR and QLocalServer places relative socket names there, so
  // each test's socket files land in its own folder.
  SingleInstanceTest() { qputenv("TMPDIR", Dir.path().toUtf8()); }
  ~SingleInstanceTest() override { qunsetenv("TMPDIR"); }
  QTemporaryDir Dir;
  // The process id in the name keeps test runs running at the same time apart.
  const QString Name = QStringLiteral("velmino-test-%1").arg(::getpid());
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsDocumentOverAndEnds) {
  SingleInstance First(Name);
  // With nobody listening yet, handOver returns false: there is no running instance to hand the
  // document to.
  ASSERT_FALSE(First.handOver(QString()));
  ASSERT_TRUE(First.listen());
  QSignalSpy Received(&First, &SingleInstance::documentReceived);

  SingleInstance Second(Name);
  EXPECT_TRUE(Second.handOver(QStringLiteral("/home/user/Открытка.vpf")));
  // The document arrives through the event loop, which wait runs for up to 2 s.
  ASSERT_TRUE(Received.wait(2000));
  EXPECT_EQ(Received.takeFirst().at(0).toString(), "/home/user/Открытка.vpf");

  // Without a document the second start still ends, and nothing is opened.
  EXPECT_TRUE(Second.handOver(QString()));
  // An empty document is still handed over (true above), but nothing is emitted, so the 300 ms
  // wait ends empty.
  EXPECT_FALSE(Received.wait(300));
}

TEST_F(SingleInstanceTest, AStaleSocketLeftByACrashIsTakenOver) {
  // A socket file nobody listens on, as a crashed instance leaves it.
  const QString Path = QDir::tempPath() + '/' + Name;
  // A socket bound and then closed leaves its file behind with no listener, just as a crash does.
  const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  // The copy stops one byte short, so the last byte of the zero-initialised address stays a
  // terminator.
  std::strncpy(Address.sun_path, QFile::encodeName(Path).constData(), sizeof(Address.sun_path) - 1);
  ASSERT_EQ(::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
  ::close(Socket);
  ASSERT_TRUE(QFileInfo::exists(Path));

  SingleInstance Next(Name);
  // handOver fails against the dead socket, so Next counts as the first instance, and listen
  // succeeds over the stale file.
  EXPECT_FALSE(Next.handOver(QStringLiteral("/tmp/x.vpf")));
  EXPECT_TRUE(Next.listen());
}

TEST_F(Startup, ARunningProgramOpensTheDocumentOfASecondStart) {
  const QString Card = writeCard("card.vpf", 2);
  StartupOptions Options{.Arguments = {"velmino"}, .Paths = Paths, .InstanceName = QStringLiteral("velmino-run-%1").arg(::getpid()),
                         .DataHome = {}, .ShowWindow = false};
  RunningProgram First;
  ASSERT_EQ(startVelmino(Options, Dialogs, First), StartResult::Running);
  EXPECT_EQ(First.Window->Project().Pages().Count(), 0);

  Options.Arguments = {"velmino", "-p", Card};
  RunningProgram Second;
  // A handed-over start builds no window and reports HandedOver.
  EXPECT_EQ(startVelmino(Options, Dialogs, Second), StartResult::HandedOver);
  EXPECT_EQ(Second.Window, nullptr);
  // The document reaches First through its event loop, so the test polls for up to 50 × 20 ms = 1
  // s.
  for (int I = 0; I < 50 && First.Window->Project().Path() != Card; ++I) QTest::qWait(20);
  EXPECT_EQ(First.Window->Project().Path(), Card);
  EXPECT_EQ(First.Window->Project().Pages().Count(), 2);
}

TEST_F(Startup, TheCommandLineDocumentOpensAfterStartUp) {
  const QString Card = writeCard("card.vpf", 2);
  // A bare path with no option also names the document.
  StartupOptions Options{.Arguments = {"velmino", Card}, .Paths = Paths,
                         .InstanceName = QStringLiteral("velmino-doc-%1").arg(::getpid()), .DataHome = {}, .ShowWindow = false};
  RunningProgram Program;
  ASSERT_EQ(startVelmino(Options, Dialogs, Program), StartResult::Running);
  // The document is already open when startVelmino returns, so no waiting is needed.
  EXPECT_EQ(Program.Window->Project().Path(), Card);
  EXPECT_TRUE(Program.Window->editingState());
}

TEST_F(Startup, WithoutItsContentLibraryTheProgramDoesNotStart) {
  // With the archive gone and no work folder, start fails. A window still exists but is never
  // shown.
  QFile::remove(Paths.contentArchive());
  StartupOptions Options{.Arguments = {"velmino"}, .Paths = Paths, .InstanceName = QStringLiteral("velmino-fail-%1").arg(::getpid()),
                         .DataHome = {}, .ShowWindow = false};
  RunningProgram Program;
  EXPECT_EQ(startVelmino(Options, Dialogs, Program), StartResult::Failed);
  EXPECT_FALSE(Program.Window->isVisible());
}

// "--quit-when-shown": the event loop ends after the watched widget's paint, not after another window's.
TEST(FirstPaint, EndsTheEventLoopOnceTheWatchedWidgetIsPainted) {
  QWidget Other;
  QWidget Window;
  auto* Inside = new QWidget(&Window);
  Inside->setAutoFillBackground(true);
  // Only Inside, a child of Window, is watched. Other is shown first to check that its paint does
  // not end the loop.
  quitAfterFirstPaint(*Inside);
  // Both timers die with the test: a pending one must not end a later test's event loop.
  bool TimedOut = false;
  // The 5 s deadline ends exec if the watched paint never does, and TimedOut records that this
  // happened.
  QTimer Deadline;
  Deadline.setSingleShot(true);
  QObject::connect(&Deadline, &QTimer::timeout, [&TimedOut] {
    TimedOut = true;
    QCoreApplication::quit();
  });
  Deadline.start(5000);
  Other.show();
  // Window is shown only after 200 ms, so a loop ended early by Other's paint would show an
  // elapsed time under 200.
  QTimer::singleShot(200, &Window, [&] {
    EXPECT_TRUE(Other.isVisible());
    Window.show();
  });
  QElapsedTimer Clock;
  Clock.start();
  QCoreApplication::exec();
  EXPECT_FALSE(TimedOut);
  EXPECT_GE(Clock.elapsed(), 200);  // the other window's paint did not end it
}

TEST(XdgRegistration, WritesTheTypesOnceAndRewritesOnlyWhatDiffers) {
  QTemporaryDir Home, Icons;
  ASSERT_TRUE(writeFile(Icons.filePath("Document.svg"), "<svg/>"));
  ASSERT_TRUE(writeFile(Icons.filePath("Template.svg"), "<svg/>"));
  const QString Exe = QStringLiteral("/opt/velmino/velmino");
  // Icons are taken from the Icons folder, and the files are placed under Home as the data home.
  const QList<XdgFile> Files = xdgRegistrationFiles(Exe, Icons.path() + '/', Home.path());
  EXPECT_EQ(writeChangedFiles(Files).size(), 5);  // the program icon and the thumbnailer are missing: left out
  const QString Desktop = QString::fromUtf8(readFile(Home.filePath("applications/velmino.desktop")));
  EXPECT_TRUE(Desktop.contains("Exec=/opt/velmino/velmino %f\n"));
  EXPECT_TRUE(Desktop.contains(
      "MimeType=application/x-velmino-project;application/x-velmino-template;application/x-velmino-collage-template;"));
  const QString Mime = QString::fromUtf8(readFile(Home.filePath("mime/packages/velmino.xml")));
  EXPECT_TRUE(Mime.contains("<glob pattern=\"*.vpf\"/>"));
  EXPECT_TRUE(Mime.contains("<glob pattern=\"*.vtf\"/>"));
  EXPECT_TRUE(Mime.contains("<glob pattern=\"*.ctf\"/>"));
  EXPECT_FALSE(QFileInfo::exists(Home.filePath("thumbnailers/velmino.thumbnailer")));
  EXPECT_TRUE(QFileInfo::exists(Home.filePath("icons/hicolor/scalable/mimetypes/application-x-velmino-project.svg")));

  // Writing the same list a second time finds every file unchanged and reports none.
  EXPECT_TRUE(writeChangedFiles(Files).isEmpty());
  // Changing only the executable path changes only the desktop entry's Exec line, so that one file
  // is rewritten.
  const QStringList Moved = writeChangedFiles(xdgRegistrationFiles("/usr/bin/velmino", Icons.path() + '/', Home.path()));
  EXPECT_EQ(Moved, QStringList{Home.filePath("applications/velmino.desktop")});
}

TEST(XdgRegistration, QuotesExecutablePathsAsDesktopEntriesRequire) {
  // A plain path stays unquoted. A path with a space is wrapped in double quotes, and inside the
  // quotes $ and " are escaped with a backslash.
  EXPECT_EQ(desktopExec("/usr/bin/velmino"), "/usr/bin/velmino %f");
  EXPECT_EQ(desktopExec("/home/a b/velmino"), "\"/home/a b/velmino\" %f");
  EXPECT_EQ(desktopExec("/home/$x\"y/velmino"), "\"/home/\\$x\\\"y/velmino\" %f");
}

TEST(XdgRegistration, AnUnwritableDataHomeIsSilent) {
  // /proc cannot be written to, and the result is just an empty list, with no error raised.
  EXPECT_TRUE(writeChangedFiles(xdgRegistrationFiles("/usr/bin/velmino", "/nonexistent/", "/proc/velmino")).isEmpty());
}

TEST_F(Startup, TheErrorReportListsPagesAndLayers) {
  // The card has two pages of three layers each, matching the counts in the expected report.
  const QString Card = writeCard("card.vpf", 2, 3);
  start().DoOpenProject(Card);
  // Lines end in CR LF, each page's lines are tab-indented, and CallStack is left empty.
  EXPECT_EQ(exceptionReportText("boom", &project()),
            "Message: boom\r\nCallStack: \r\nPagesCount: 2\r\n\tPage: 0\r\n\tLayersCount: 3\r\n\tPage: 1\r\n\tLayersCount: 3\r\n");
  // A null project still gives a report, with a page count of 0 and no page lines.
  EXPECT_EQ(exceptionReportText("x", nullptr), "Message: x\r\nCallStack: \r\nPagesCount: 0\r\n");
}

}  // namespace
}  // namespace velmino::test
