#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "render_job.h"

namespace {

constexpr QRgb kFront = 0xFFCC2200, kBack = 0xFF0044AA, kThird = 0xFF00AA00;

class RenderTool : public ::testing::Test {
 protected:
  // A card of Count pages of 50 x 30 mm at 127 dpi (250 x 150 pixels).
  QString makeCard(int Count, const QString& Name = "card.vpf") {
    TGR32_VyxProjectView Project;
    Project.SetCompanyName("Tavrin Software");
    // A folder of this test process's own: CTest runs the cases side by side.
    Project.SetProgramName(QStringLiteral("Velmino-render-test-%1").arg(QCoreApplication::applicationPid()));
    Project.ClearTemp();
    const QString Temp = Project.TempFolder();
    const QRgb Colors[] = {kFront, kBack, kThird};
    for (int I = 0; I < Count; ++I) {
      auto* Page = new TGR32_CorePage(&Project.Pages());
      Page->PageFormat().SetUnits(pfuMm);
      Page->PageFormat().SetWidth(50);
      Page->PageFormat().SetHeight(30);
      Page->PageFormat().SetQuality(127);
      Page->SetFillSolidColor(Colors[I % 3]);
    }
    const QString Path = Dir.filePath(Name);
    EXPECT_TRUE(Project.Save(Path, true));
    QDir(Temp).removeRecursively();
    return Path;
  }

  RenderResult render(const QStringList& Arguments) {
    RenderOptions Options;
    QString Error;
    bool Help = false;
    EXPECT_TRUE(parseRenderArguments(Arguments, Options, Error, Help)) << Error.toStdString();
    return renderProject(Options);
  }

  QStringList outputs() const { return QDir(Dir.filePath("out")).entryList(QDir::Files); }

  void SetUp() override { QDir().mkpath(Dir.filePath("out")); }

  QTemporaryDir Dir;
};

TEST(RenderArguments, Table) {
  const struct {
    QStringList Arguments;
    bool Ok, Help;
  } Cases[] = {
      {{"card.vpf", "-o", "out.png"}, true, false},
      {{"card.vpf", "-o", "out.jpg", "--dpi", "300", "--sheet", "1", "--bleed", "2", "--quality", "95"}, true, false},
      {{"--help"}, false, true},
      {{"card.vpf"}, false, false},
      {{"card.vpf", "-o"}, false, false},
      {{"card.vpf", "-o", "out.png", "--sheet", "2"}, false, false},
      {{"card.vpf", "-o", "out.png", "--quality", "abc"}, false, false},
      {{"card.vpf", "-o", "out.png", "--frobnicate"}, false, false},
      {{"a.vpf", "b.vpf", "-o", "out.png"}, false, false},
  };
  for (const auto& C : Cases) {
    RenderOptions Options;
    QString Error;
    bool Help = false;
    EXPECT_EQ(parseRenderArguments(C.Arguments, Options, Error, Help), C.Ok) << C.Arguments.join(' ').toStdString();
    EXPECT_EQ(Help, C.Help) << C.Arguments.join(' ').toStdString();
    EXPECT_EQ(Error.isEmpty(), C.Ok || C.Help) << C.Arguments.join(' ').toStdString();
  }
}

TEST_F(RenderTool, WritesEverySheetNamedAfterTheFirst) {
  const RenderResult Result = render({makeCard(2), "-o", Dir.filePath("out/card.png")});
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(Result.Written, QStringList({Dir.filePath("out/card.png"), Dir.filePath("out/card_0.png")}));
  const QImage Front(Dir.filePath("out/card.png")), Back(Dir.filePath("out/card_0.png"));
  EXPECT_EQ(Front.size(), QSize(250, 150));
  EXPECT_EQ(Front.pixel(125, 75), kFront);
  EXPECT_EQ(Back.pixel(125, 75), kBack);
}

TEST_F(RenderTool, ResolutionAndSingleSheet) {
  const RenderResult Result = render({makeCard(2), "-o", Dir.filePath("out/back.jpg"), "--sheet", "1", "--dpi", "254"});
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(outputs(), QStringList({"back.jpg"}));
  const QImage Back(Dir.filePath("out/back.jpg"));
  EXPECT_EQ(Back.size(), QSize(500, 300));
  EXPECT_NEAR(qBlue(Back.pixel(250, 150)), qBlue(kBack), 8);
}

TEST_F(RenderTool, FailuresLeaveNoOutput) {
  const QString Card = makeCard(2);
  const struct {
    QStringList Arguments;
    const char* Why;
  } Cases[] = {
      {{makeCard(3, "three.vpf"), "-o", Dir.filePath("out/x.png")}, "no sheets"},
      {{Dir.filePath("missing.vpf"), "-o", Dir.filePath("out/x.png")}, "no project"},
      {{Card, "-o", Dir.filePath("out/x.webm")}, "unknown format"},
      {{Card, "-o", Dir.filePath("no/such/folder/x.png")}, "unwritable output"},
      {{Dir.filePath("out"), "-o", Dir.filePath("out/x.png")}, "not a project file"},
  };
  for (const auto& C : Cases) {
    const RenderResult Result = render(C.Arguments);
    EXPECT_FALSE(Result.Ok) << C.Why;
    EXPECT_FALSE(Result.Error.isEmpty()) << C.Why;
    EXPECT_FALSE(Result.Error.contains('\n')) << C.Why;
    EXPECT_TRUE(outputs().isEmpty()) << C.Why;
  }
}

TEST_F(RenderTool, UnreadableProjectIsAnError) {
  QFile Junk(Dir.filePath("junk.vpf"));
  ASSERT_TRUE(Junk.open(QIODevice::WriteOnly));
  Junk.write("PK\x03\x04 truncated");
  Junk.close();
  const RenderResult Result = render({Dir.filePath("junk.vpf"), "-o", Dir.filePath("out/x.png")});
  EXPECT_FALSE(Result.Ok);
  EXPECT_TRUE(outputs().isEmpty());
}

}  // namespace
