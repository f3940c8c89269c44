// velmino-render --check: the warnings of a card printed one per line, and the exit statuses that a
// print shop's scripts act on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include "check_job.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "test_support.h"
#include "text_shapes/text_layer.h"

namespace {

// Each test gets fresh Dir and Temp folders from the QTemporaryDir members, which are removed with
// the fixture. makeCard writes cards into Dir, run starts the program as a child process, and
// leftovers looks inside Temp for what that process left behind.
class CheckProgram : public ::testing::Test {
 protected:
  // A card of two pages of 50 × 30 mm at 127 dpi (250 × 150 pixels); Front may add layers to page 1.
  QString makeCard(const QString& Name, const std::function<void(TGR32_CorePage&)>& Front = {}) {
    TGR32_VyxProjectView Project;
    Project.SetCompanyName("Tavrin Software");
    // The program name carries this process's id and begins with the "Velmino-check-" prefix that
    // leftovers filters on.
    Project.SetProgramName(QStringLiteral("Velmino-check-test-%1").arg(QCoreApplication::applicationPid()));
    Project.ClearTemp();
    // Layers are placed in the pages' own pixels.
    Project.SetDesigned(false);
    for (int I = 0; I < 2; ++I) {
      auto* Page = new TGR32_CorePage(&Project.Pages());
      Page->SetCaption(I == 0 ? QStringLiteral("Лицевая") : QStringLiteral("Оборот"));
      Page->PageFormat().SetUnits(pfuMm);
      Page->PageFormat().SetWidth(50);
      Page->PageFormat().SetHeight(30);
      Page->PageFormat().SetQuality(127);
      if (I == 0 && Front) Front(*Page);
    }
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Project.Save(Path, true));
    // From here on only the saved file at Path is needed, so the project's own temporary folder is
    // removed straight after saving.
    QDir(Project.TempFolder()).removeRecursively();
    return Path;
  }
  // A card whose greeting runs off the right edge of the front page, set in a face nobody has.
  QString cardWithWarnings() {
    return makeCard("warned.vpf", [](TGR32_CorePage& Page) {
      auto* Text = Page.Layers().Add<TGR32_TextLayer>();
      Text->Text().SetText(QStringLiteral("С праздником"));
      Text->Text().SetFontName(QStringLiteral("Velmino Missing Face 91"));
      // The rectangle reaches past x = 250, the front page's width in pixels (50 mm at 127 dpi).
      // That yields the off-page warning alongside the missing-font one.
      Text->SetLocation({150, 50, 300, 100});
    });
  }
  QString cleanCard() {
    return makeCard("clean.vpf", [](TGR32_CorePage& Page) {
      // This layer sets no text and no font name, and its rectangle stays inside the 250 × 150
      // page, so a check is expected to print nothing.
      Page.Layers().Add<TGR32_TextLayer>()->SetLocation({50, 50, 200, 100});
    });
  }

  struct Run {
    int Status = -1;
    QStringList Out;
    QString Errors;
  };
  // TMPDIR is pointed at Temp so that leftovers can see whatever the program unpacks. The call
  // waits up to 60 seconds for the process, then reads both output streams.
  Run run(const QStringList& Arguments) {
    QProcess Process;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("TMPDIR", Temp.path());
    Process.setProcessEnvironment(Environment);
    Process.start(QStringLiteral(VELMINO_RENDER_PROGRAM), Arguments);
    EXPECT_TRUE(Process.waitForFinished(60000));
    Run Result;
    Result.Status = Process.exitCode();
    // SkipEmptyParts drops the empty piece after the final newline, so Out.size() counts printed
    // lines exactly.
    Result.Out = QString::fromLocal8Bit(Process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    Result.Errors = QString::fromLocal8Bit(Process.readAllStandardError());
    return Result;
  }
  // What the program left in its temporary folder.
  QStringList leftovers() const {
    QStringList Found;
    QDirIterator It(Temp.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (It.hasNext()) Found << It.next();
    // Only paths containing the program's folder prefix count; other entries under Temp are
    // ignored.
    return Found.filter(QStringLiteral("Velmino-check-"));
  }

  QTemporaryDir Dir, Temp;
};

TEST_F(CheckProgram, PrintsOneLinePerWarningAndFailsOnlyWhenStrict) {
  const QString Card = cardWithWarnings();
  const Run Lenient = run({Card, "--check"});
  EXPECT_EQ(Lenient.Status, 0) << Lenient.Errors.toStdString();
  // Exactly two lines are expected: the missing font on the first, the text running off the page
  // on the second.
  ASSERT_EQ(Lenient.Out.size(), 2) << Lenient.Out.join('\n').toStdString();
  EXPECT_TRUE(Lenient.Out[0].startsWith(QStringLiteral("page 1 (Лицевая), layer 1 (С праздником): Шрифт «Velmino Missing Face 91»")))
      << Lenient.Out[0].toStdString();
  EXPECT_TRUE(Lenient.Out[1].contains(QStringLiteral("частично выходит за пределы страницы")));
  // --strict comes first and the card second, the reverse of the lenient run. The printed lines
  // must match that run regardless; only the status changes, from 0 to 3.
  const Run Strict = run({"--strict", Card, "--check"});
  EXPECT_EQ(Strict.Status, 3);
  EXPECT_EQ(Strict.Out, Lenient.Out);
  // The temporary folder is checked only after both runs, so neither may leave anything behind.
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// A card with no warnings exits 0 even under --strict, so status 3 means warnings were found, not
// merely that --strict was given.
TEST_F(CheckProgram, ACleanCardPrintsNothingAndPassesEvenWhenStrict) {
  const Run Result = run({cleanCard(), "--check", "--strict"});
  EXPECT_EQ(Result.Status, 0) << Result.Errors.toStdString();
  EXPECT_TRUE(Result.Out.isEmpty()) << Result.Out.join('\n').toStdString();
}

TEST_F(CheckProgram, AnUnreadableCardOrAWrongCommandLineFailsWithAReason) {
  const QString Broken = Dir.filePath("broken.vpf");
  ASSERT_TRUE(velmino::test::writeFile(Broken, QByteArray("not a card")));
  struct Case {
    QStringList Arguments;
    int Status;
    const char* Said;
  };
  // Status 1 is expected for a card that cannot be read or found, and 2 for a wrong command line.
  // Said is a fragment that standard error must contain. card.txt is never written, yet the
  // expected reason is "not a project file" rather than "no such file".
  const Case Cases[] = {
      {{Broken, "--check"}, 1, "broken.vpf"},
      {{Dir.filePath("none.vpf"), "--check", "--strict"}, 1, "no such file"},
      {{Dir.filePath("card.txt"), "--check"}, 1, "not a project file"},
      {{"--check"}, 2, "needs a project"},
      {{Broken, "--check", "-o", "out.png"}, 2, "-o does not go with --check"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Arguments.join(' ').toStdString());
    const Run Result = run(C.Arguments);
    EXPECT_EQ(Result.Status, C.Status);
    // A failed run prints nothing to standard output, so a script reading it sees no warnings.
    EXPECT_TRUE(Result.Out.isEmpty());
    EXPECT_TRUE(Result.Errors.contains(QLatin1String(C.Said))) << Result.Errors.toStdString();
  }
  // --help exits 0 and prints its usage to standard output, not to standard error.
  const Run Help = run({"--help"});
  EXPECT_EQ(Help.Status, 0);
  EXPECT_TRUE(Help.Out.join('\n').contains(QStringLiteral("PROJECT --check [--strict]")));
}

}  // namespace
