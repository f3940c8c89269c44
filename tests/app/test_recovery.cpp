// Crash recovery: the copy of unsaved work written in the background, offered back at the next start,
// and removed by a normal close.
#include <QCloseEvent>
#include <QTest>
#include <unistd.h>

#include "app/shell/recovery.h"
#include "app/shell/single_instance.h"
#include "app/shell/startup.h"
#include "app_test_support.h"
#include "model/image_layer_picture.h"

namespace velmino::test {
namespace {

class Recovery : public AppTest {
 protected:
  StartupOptions options() {
    return {.Arguments = {"velmino"}, .Paths = Paths, .InstanceName = QStringLiteral("velmino-recovery-%1").arg(::getpid()),
            .DataHome = {}, .ShowWindow = false, .RecoveryIntervalMs = 20};
  }

  // Starts the program with the card open and a photo added to its first page: unsaved work.
  void startEditing(RunningProgram& Program) {
    Card = writeCard("card.vpf", 2);
    CardBytes = readFile(Card);
    ASSERT_EQ(startVelmino(options(), Dialogs, Program), StartResult::Running);
    ASSERT_TRUE(Program.Window->DoOpenProject(Card));
    Photo = Home.filePath("photo.png");
    QImage Picture(40, 30, QImage::Format_RGB32);
    Picture.fill(Qt::yellow);
    ASSERT_TRUE(Picture.save(Photo));
    ASSERT_TRUE(Program.Window->DoAddPhoto(Photo));
    ASSERT_FALSE(Program.Window->Project().Saved());
  }

  // Lets the timer write a copy.
  bool waitForCopy(RunningProgram& Program) {
    for (int I = 0; I < 200 && !Program.Recovery->files().exists(); ++I) QTest::qWait(10);
    return Program.Recovery->wait() && Program.Recovery->files().exists();
  }

  // The program ends without closing its window, as a crash does.
  static void crash(RunningProgram& Program) {
    Program.Recovery->wait();
    Program.Recovery.reset();
    Program.Window.reset();
    Program.Instance.reset();
  }

  static int layersOnFirstPage(RunningProgram& Program) { return Program.Window->Project().Pages().Items(0)->Layers().Count(); }

  RecoveryFiles files() const { return recoveryFilesIn(Paths.WorkFolder); }

  QString Card, Photo;
  QByteArray CardBytes;
};

TEST_F(Recovery, AfterACrashTheNextStartRestoresTheUnsavedEdits) {
  {
    RunningProgram Crashed;
    startEditing(Crashed);
    ASSERT_TRUE(waitForCopy(Crashed));
    crash(Crashed);
  }
  EXPECT_EQ(readFile(Card), CardBytes);  // the user's file is never written
  ASSERT_TRUE(QFile::remove(Photo));     // the copy carries the photo itself

  Dialogs.RecoveryAnswers = {true};
  RunningProgram Next;
  ASSERT_EQ(startVelmino(options(), Dialogs, Next), StartResult::Running);
  EXPECT_EQ(Dialogs.RecoveryOffers, std::vector<QString>{"card.vpf"});
  const TGR32_VyxProjectView& Project = Next.Window->Project();
  EXPECT_EQ(Project.Path(), Card);  // a save goes to the card's own file...
  EXPECT_FALSE(Project.Saved());    // ...and is still to be made
  EXPECT_TRUE(Next.Window->editingState());
  ASSERT_EQ(layersOnFirstPage(Next), 2);
  auto* Restored = dynamic_cast<TGR32_PictureLayer*>(Project.Pages().Items(0)->Layers().Items(1));
  ASSERT_NE(Restored, nullptr);
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().toStdString();  // nothing missing

  // Closing without saving is a normal close: the copy goes.
  Dialogs.SaveAnswers = {SaveAnswer::No};
  EXPECT_TRUE(Next.Window->close());
  EXPECT_FALSE(files().exists());
  EXPECT_EQ(readFile(Card), CardBytes);
}

TEST_F(Recovery, DeleteRemovesTheCopyAndOpensNothing) {
  {
    RunningProgram Crashed;
    startEditing(Crashed);
    ASSERT_TRUE(waitForCopy(Crashed));
    crash(Crashed);
  }
  Dialogs.RecoveryAnswers = {false};
  RunningProgram Next;
  ASSERT_EQ(startVelmino(options(), Dialogs, Next), StartResult::Running);
  EXPECT_EQ(Dialogs.RecoveryOffers.size(), 1u);
  EXPECT_FALSE(files().exists());
  EXPECT_FALSE(QFileInfo::exists(files().Source));
  EXPECT_EQ(Next.Window->Project().Pages().Count(), 0);
}

TEST_F(Recovery, ANormalCloseLeavesNoCopyAndTheNextStartAsksNothing) {
  const struct {
    SaveAnswer Answer;
    bool Saved;
  } Cases[] = {{SaveAnswer::No, false}, {SaveAnswer::Yes, true}};
  for (const auto& C : Cases) {
    {
      RunningProgram Program;
      startEditing(Program);
      ASSERT_TRUE(waitForCopy(Program));
      Dialogs.SaveAnswers = {C.Answer};
      EXPECT_TRUE(Program.Window->close());
      EXPECT_FALSE(files().exists());
      EXPECT_EQ(readFile(Card) != CardBytes, C.Saved);
    }
    RunningProgram Next;
    ASSERT_EQ(startVelmino(options(), Dialogs, Next), StartResult::Running);
    EXPECT_TRUE(Dialogs.RecoveryOffers.empty());
  }
}

TEST_F(Recovery, ACopyIsKeptOnlyWhileThereAreUnsavedChanges) {
  RunningProgram Program;
  startEditing(Program);
  ASSERT_TRUE(waitForCopy(Program));
  const QString Copy = files().Project;
  const QDateTime Written = QFileInfo(Copy).lastModified();
  // Nothing changed since: the copy is not written again.
  QTest::qWait(60);
  Program.Recovery->wait();
  EXPECT_EQ(QFileInfo(Copy).lastModified(), Written);
  // Saved: the copy has no more use.
  ASSERT_TRUE(Program.Window->DoSaveProject(sdtProject));
  for (int I = 0; I < 100 && files().exists(); ++I) QTest::qWait(10);
  EXPECT_FALSE(files().exists());
}

// A load or an undo step in progress lets timers run while the project is half built: no copy then.
TEST_F(Recovery, NoCopyIsTakenHalfWayThroughAnUpdate) {
  RunningProgram Program;
  startEditing(Program);
  Program.Recovery->wait();
  files().remove();
  TGR32_VyxProjectView& Project = Program.Window->Project();
  Project.BeginUpdate();
  Program.Recovery->update();
  Program.Recovery->wait();
  EXPECT_FALSE(files().exists());
  Project.EndUpdate(false);
  Program.Recovery->update();
  EXPECT_TRUE(Program.Recovery->wait());
  EXPECT_TRUE(files().exists());
}

TEST_F(Recovery, AnUnreadableCopyIsReportedAndRemoved) {
  {
    RunningProgram First;  // unpacks the content library into the work folder
    ASSERT_EQ(startVelmino(options(), Dialogs, First), StartResult::Running);
  }
  ASSERT_TRUE(writeFile(files().Project, "not a project"));
  ASSERT_TRUE(writeFile(files().Source, Home.filePath("gone.vpf").toUtf8()));
  Dialogs.RecoveryAnswers = {true};
  RunningProgram Program;
  ASSERT_EQ(startVelmino(options(), Dialogs, Program), StartResult::Running);
  EXPECT_EQ(Dialogs.RecoveryOffers, std::vector<QString>{"gone.vpf"});
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_FALSE(files().exists());
  EXPECT_EQ(Program.Window->Project().Pages().Count(), 0);
}

}  // namespace
}  // namespace velmino::test
