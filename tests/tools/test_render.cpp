#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "../model/test_page_layer.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "library/print_paper.h"
#include "raster/parallel.h"
#include "render_job.h"
#include "test_support.h"

namespace {

constexpr QRgb kFront = 0xFFCC2200, kBack = 0xFF0044AA, kThird = 0xFF00AA00;

// A layer whose drawing runs out of memory, as a huge picture does.
class StarvingLayer : public TestLayer {
 public:
  using TestLayer::TestLayer;
  static inline const QString kClassName = QStringLiteral("TStarvingLayer");
  QString ClassName() const override { return kClassName; }
  void Paint(TBitmap32&) override { throw std::bad_alloc(); }
};

class RenderTool : public ::testing::Test {
 protected:
  // A card of Count pages of 50 x 30 mm at 127 dpi (250 x 150 pixels); Change adjusts the pages.
  QString makeCard(int Count, const QString& Name = "card.vpf",
                   const std::function<void(TGR32_CorePage&)>& Change = {}) {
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
      if (Change) Change(*Page);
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
      // Not finite numbers pass no range check; fractions of whole numbers were cut off.
      {{"card.vpf", "-o", "out.png", "--bleed", "nan"}, false, false},
      {{"card.vpf", "-o", "out.png", "--dpi", "inf"}, false, false},
      {{"card.vpf", "-o", "out.png", "--dpi", "-nan"}, false, false},
      {{"card.vpf", "-o", "out.png", "--sheet", "0.5"}, false, false},
      {{"card.vpf", "-o", "out.png", "--quality", "80.7"}, false, false},
      {{"card.vpf", "-o", "out.png", "--dpi", "150.5", "--bleed", "2.5", "--quality", "1e2"}, true, false},
      {{"card.vpf", "-o", "out.png", "--threads", "4"}, true, false},
      {{"card.vpf", "-o", "out.png", "--threads", "0"}, false, false},
      {{"card.vpf", "-o", "out.png", "--threads", "1.5"}, false, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "A4", "--copies", "8", "--marks", "lines", "--gap", "3",
        "--margins", "5,6,7,8"}, true, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "210x297", "--margins", "4"}, true, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "A4", "--copies", "0"}, false, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "A4", "--copies", "101"}, false, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "A4", "--marks", "dots"}, false, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "A4", "--margins", "1,2,3"}, false, false},
      {{"card.vpf", "-o", "l.pdf", "--layout", "A4", "--margins", "-1"}, false, false},
      {{"card.vpf", "-o", "l.pdf", "--layout"}, false, false},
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

// A sheet that could not be drawn is never written: the run fails in one line that names the card,
// the sheet and the page.
TEST_F(RenderTool, ASheetThatCouldNotBeDrawnFailsTheRun) {
  registerLayerClass<StarvingLayer>(StarvingLayer::kClassName);
  const QString Card = makeCard(2, "starving.vpf", [](TGR32_CorePage& Page) {
    if (Page.Index() == 1) Page.Layers().Add<StarvingLayer>();
  });
  const RenderResult Result = render({Card, "-o", Dir.filePath("out/x.png")});
  EXPECT_FALSE(Result.Ok);
  EXPECT_TRUE(Result.Error.startsWith(Card + ": sheet 1: page 2")) << Result.Error.toStdString();
  EXPECT_TRUE(Result.Error.endsWith(": not enough memory")) << Result.Error.toStdString();
  EXPECT_TRUE(outputs().isEmpty());
}

// Sizes are weighed before anything is allocated: a sheet above the budget is refused in words.
TEST_F(RenderTool, SheetsAboveThePixelBudgetAreRefusedBeforeAllocating) {
  const QString Card = makeCard(2, "poster.vpf", [](TGR32_CorePage& Page) {
    Page.PageFormat().SetUnits(pfuPx);
    Page.PageFormat().SetWidth(15000);  // 225 megapixels: below the largest bitmap, above the budget
    Page.PageFormat().SetHeight(15000);
  });
  const RenderResult Result = render({Card, "-o", Dir.filePath("out/x.png")});
  EXPECT_FALSE(Result.Ok);
  EXPECT_EQ(Result.Error,
            Card + ": sheet 0 would be 15000 x 15000 pixels, more than the 200 megapixels a sheet may have");
  const RenderResult AtHighDpi =
      render({makeCard(2), "-o", Dir.filePath("out/x.png"), "--dpi", "2400", "--sheet", "1"});
  EXPECT_TRUE(AtHighDpi.Ok) << AtHighDpi.Error.toStdString();  // 4724 x 2835 fits
  QFile::remove(Dir.filePath("out/x.png"));
  EXPECT_TRUE(outputs().isEmpty());
}

// A damaged image is left out with a warning that names it as inside the project and says why.
TEST_F(RenderTool, DamagedImagesAreNamedInTheWarnings) {
  QImage Photo(64, 64, QImage::Format_RGB32);
  for (int Y = 0; Y < 64; ++Y) {
    for (int X = 0; X < 64; ++X) Photo.setPixel(X, Y, qRgb(X * 4, (X * Y * 37) % 256, Y * 4));
  }
  const QString Jpeg = Dir.filePath("photo.jpg");
  ASSERT_TRUE(Photo.save(Jpeg));
  QFile File(Jpeg);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  ASSERT_TRUE(File.resize(File.size() * 2 / 3));
  File.close();
  const QString Card = makeCard(2, "damaged.vpf", [&Jpeg](TGR32_CorePage& Page) {
    Page.SetFillType(pftPicture);
    Page.FillPicture().SetName(Jpeg);
  });
  const RenderResult Result = render({Card, "-o", Dir.filePath("out/x.png")});
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  // Each page packed the picture under a name of its own: one line for each, however many copies of
  // the card drew the sheets.
  ASSERT_EQ(2, Result.Missing.size()) << Result.Missing.join('\n').toStdString();
  EXPECT_TRUE(Result.Missing.front().endsWith(".jpg (damaged: the file is cut short)"))
      << Result.Missing.front().toStdString();
  EXPECT_FALSE(Result.Missing.front().contains('/')) << Result.Missing.front().toStdString();
}

// The two pages of a folded card's sheet are drawn at once when there are threads for them (the left
// page from a copy of the card): the same files as on one thread, for the whole card, one sheet and
// with bleed, and an image that cannot be read is named once, as inside the card.
TEST_F(RenderTool, FoldedCardsAreTheSameFilesOnOneAndOnFourThreads) {
  QImage Photo(97, 61, QImage::Format_RGB32);
  for (int Y = 0; Y < Photo.height(); ++Y) {
    for (int X = 0; X < Photo.width(); ++X) Photo.setPixel(X, Y, qRgb(X * 2, (X * Y * 37) % 256, Y * 4));
  }
  const QString Png = Dir.filePath("photo.png"), Cut = Dir.filePath("cut.jpg");
  ASSERT_TRUE(Photo.save(Png) && Photo.save(Cut));
  QFile File(Cut);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite) && File.resize(File.size() / 2));
  File.close();
  int Index = 0;
  // Photos at fractions of a pixel, turned and shadowed; page 3, the left of the outside, has the cut one.
  const QString Card = makeCard(4, "folded.vpf", [&](TGR32_CorePage& Page) {
    auto* Layer = Page.Layers().Add<TGR32_PictureLayer>();
    Layer->Picture().SetName(Index == 3 ? Cut : Png);
    Layer->SetLocation({17.3f + float(Index), 11.6f, 190.7f, 131.2f});
    Layer->SetAngle(7.5f * float(Index + 1));
    Layer->Shadow().SetEnable(true);
    ++Index;
  });
  struct Run {
    QList<QByteArray> Files;
    QStringList Missing;
  };
  const auto renderOn = [&](int Threads, const QStringList& Extra) {
    setParallelThreadCount(Threads);
    const QString Output = Dir.filePath(QStringLiteral("out/t%1.png").arg(Threads));
    const RenderResult Result = render(QStringList{Card, "-o", Output} + Extra);
    setParallelThreadCount(0);
    EXPECT_TRUE(Result.Ok) << Result.Error.toStdString();
    Run Done{{}, Result.Missing};
    for (const QString& Name : Result.Written) {
      QFile Written(Name);
      EXPECT_TRUE(Written.open(QIODevice::ReadOnly)) << Name.toStdString();
      Done.Files << Written.readAll();
    }
    return Done;
  };
  for (const QStringList& Extra : {QStringList(), QStringList{"--sheet", "0"}, QStringList{"--bleed", "2"}}) {
    SCOPED_TRACE(Extra.join(' ').toStdString());
    const Run One = renderOn(1, Extra), Four = renderOn(4, Extra);
    ASSERT_EQ(One.Files.size(), Extra.contains("--sheet") ? 1 : 2);
    EXPECT_TRUE(One.Files == Four.Files);
    // The process lists a failed file once: only the first runs report it.
    if (!Extra.isEmpty()) continue;
    ASSERT_EQ(Four.Missing.size(), 1) << Four.Missing.join('\n').toStdString();
    EXPECT_FALSE(Four.Missing.front().contains('/')) << Four.Missing.front().toStdString();
  }
}

TEST_F(RenderTool, UnreadableProjectIsAnError) {
  QFile Junk(Dir.filePath("junk.vpf"));
  ASSERT_TRUE(Junk.open(QIODevice::WriteOnly));
  Junk.write("PK\x03\x04 truncated");
  Junk.close();
  const RenderResult Result = render({Dir.filePath("junk.vpf"), "-o", Dir.filePath("out/x.png")});
  EXPECT_FALSE(Result.Ok);
  EXPECT_TRUE(Result.Error.startsWith(Dir.filePath("junk.vpf") + ": unreadable archive")) << Result.Error.toStdString();
  EXPECT_TRUE(outputs().isEmpty());
}

// The program itself, as a print shop runs it.
class RenderProgram : public RenderTool {
 protected:
  QProcess& start(const QStringList& Arguments) {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("TMPDIR", Temp.path());
    Process.setProcessEnvironment(Environment);
    Process.start(QStringLiteral(VELMINO_RENDER_PROGRAM), Arguments);
    EXPECT_TRUE(Process.waitForStarted());
    return Process;
  }
  // Every file and folder below the program's temporary folder.
  QStringList leftovers() const {
    QStringList Found;
    QDirIterator It(Temp.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (It.hasNext()) Found << It.next();
    return Found.filter(QStringLiteral("Velmino-render-"));
  }
  QTemporaryDir Temp;
  QProcess Process;
};

// Stopped by a signal, the program removes the sheets it had begun and the project it unpacked.
TEST_F(RenderProgram, ASignalLeavesNoSheetAndNoTemporaryFiles) {
  const QString Card = makeCard(2);
  for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(Signal);
    QProcess& Running = start({Card, "-o", Dir.filePath("out/big.png"), "--dpi", "2400"});
    // As soon as it has unpacked the card: it is then loading or drawing.
    while (leftovers().isEmpty() && Running.state() == QProcess::Running) QThread::msleep(1);
    ::kill(pid_t(Running.processId()), Signal);
    ASSERT_TRUE(Running.waitForFinished(60000));
    EXPECT_EQ(Running.exitCode(), 128 + Signal);
    EXPECT_TRUE(outputs().isEmpty()) << outputs().join(' ').toStdString();
    EXPECT_TRUE(QDir(Dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
  }
}

// A signal during start-up, before or while the temporary folder is made, leaves no folder either:
// once the clean-up has run, the program registers and writes nothing more.
TEST_F(RenderProgram, ASignalDuringStartUpLeavesNoTemporaryFolder) {
  const QString Card = makeCard(2);
  for (const int Delay : {0, 2, 5, 10, 20, 40, 80}) {
    SCOPED_TRACE(Delay);
    QProcess& Running = start({Card, "-o", Dir.filePath("out/early.png")});
    QThread::msleep(ulong(Delay));
    ::kill(pid_t(Running.processId()), SIGTERM);
    ASSERT_TRUE(Running.waitForFinished(60000));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    // A run that finished before the signal rightly keeps its sheets.
    const bool Finished = Running.exitStatus() == QProcess::NormalExit && Running.exitCode() == 0;
    if (!Finished) {
      EXPECT_TRUE(QDir(Dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    QDir(Dir.filePath("out")).removeRecursively();
  }
}

// Library chatter (libpng here) never reaches standard error: each line there is the program's own.
TEST_F(RenderProgram, StandardErrorHoldsOnlyTheProgramsOwnLines) {
  QImage Picture(32, 32, QImage::Format_RGB32);
  Picture.fill(qRgb(200, 10, 10));
  const QString Png = Dir.filePath("picture.png");
  ASSERT_TRUE(Picture.save(Png));
  QFile File(Png);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  ASSERT_TRUE(File.resize(File.size() - 20));
  File.close();
  const QString Card = makeCard(2, "chatty.vpf", [&Png](TGR32_CorePage& Page) {
    Page.SetFillType(pftPicture);
    Page.FillPicture().SetName(Png);
  });
  QProcess& Running = start({Card, "-o", Dir.filePath("out/x.png")});
  ASSERT_TRUE(Running.waitForFinished(60000));
  EXPECT_EQ(Running.exitCode(), 0);
  const QStringList Lines = QString::fromLocal8Bit(Running.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  for (const QString& Line : Lines)
    EXPECT_TRUE(Line.startsWith("velmino-render: warning: " + Card)) << Line.toStdString();
}

}  // namespace

namespace {

// A content library holding only the paper formats, as Velmino installs it.
QString writePaperLibrary(const QString& Root) {
  const QString Work = Root + QStringLiteral("/Velmino/");
  QDir().mkpath(Work + QStringLiteral("Data/Language/Ru"));
  QFile Folders(Work + QStringLiteral("Folder.son"));
  EXPECT_TRUE(Folders.open(QIODevice::WriteOnly));
  Folders.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ManagerFolder><Item><Default v="0"/><Caption v="Data"/><Folder v="Data"/><Items>
 <Item><Default v="0"/><Caption v="Language"/><Folder v="Language"/><Items>
  <Item><Default v="1"/><Caption v="Ru"/><Folder v="Ru"/><Items/></Item></Items></Item>
</Items></Item></ManagerFolder>)");
  Folders.close();
  TManagerFolder Manager;
  Manager.SetWorkFolder(Work);
  EXPECT_TRUE(Manager.LoadSon(QStringLiteral("Folder.son")));
  TManagerPreset Presets(&Manager);
  auto* Mm = new TManagerUnitsPreset(&Presets);
  Mm->SetCaption(QStringLiteral("мм"));
  Mm->SetValue(pfuMm);
  auto* Portrait = new TManagerOrientationPreset(&Presets);
  Portrait->SetCaption(QStringLiteral("Книжная"));
  Portrait->SetValue(pfoPortrait);
  auto* A5 = new TManagerPagePreset(&Presets);
  A5->SetCaption(QStringLiteral("A5, книжная"));
  A5->SetWidth(QStringLiteral("210"));
  A5->SetHeight(QStringLiteral("148"));
  A5->SetUnits(QStringLiteral("мм"));
  A5->SetOrientation(QStringLiteral("Книжная"));
  EXPECT_TRUE(Presets.SaveSon(kPrintPresetFile));
  return Work + QStringLiteral("Data");
}

}  // namespace

TEST_F(RenderTool, LayoutWritesTheCopiesOfBothSheetsOnPaperPages) {
  const QString Card = makeCard(2);
  // 50 x 30 mm cards with a 5 mm gap on 120 x 80 mm paper: 2 x 2 per page, 5 copies take 2 pages a sheet.
  const RenderResult Pdf = render({Card, "-o", Dir.filePath("out/layout.pdf"), "--layout", "120x80", "--copies", "5"});
  ASSERT_TRUE(Pdf.Ok) << Pdf.Error.toStdString();
  EXPECT_EQ(Pdf.Written, QStringList{Dir.filePath("out/layout.pdf")});
  EXPECT_EQ(velmino::test::readPdfFacts(Dir.filePath("out/layout.pdf")), (velmino::test::PdfFacts{4, "0 0 340 227"}));
  const RenderResult Png =
      render({Card, "-o", Dir.filePath("out/layout.png"), "--layout", "120x80", "--copies", "5", "--dpi", "127", "--marks", "none"});
  ASSERT_TRUE(Png.Ok) << Png.Error.toStdString();
  EXPECT_EQ(Png.Written.size(), 4);
  EXPECT_EQ(Png.Written.last(), Dir.filePath("out/layout_4.png"));
  const QImage Back(Dir.filePath("out/layout_3.png"));
  EXPECT_EQ(Back.size(), QSize(600, 400));
  // Backs run from the right edge: two copies of 250 pixels 25 apart leave 75 pixels on the left.
  EXPECT_EQ(Back.pixel(599, 10), kBack);
  EXPECT_EQ(Back.pixel(74, 10), qRgb(255, 255, 255));
  EXPECT_EQ(QImage(Dir.filePath("out/layout.png")).pixel(0, 0), kFront);
}

TEST_F(RenderTool, LayoutPaperFromTheContentLibraryByCaption) {
  const QString Data = writePaperLibrary(Dir.path());
  const QString Card = makeCard(2);
  const RenderResult Result = render({Card, "-o", Dir.filePath("out/a5.pdf"), "--layout", "A5, книжная", "--data", Data});
  ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
  EXPECT_EQ(velmino::test::readPdfFacts(Dir.filePath("out/a5.pdf")), (velmino::test::PdfFacts{2, "0 0 420 595"}));
  const RenderResult Unknown = render({Card, "-o", Dir.filePath("out/b.pdf"), "--layout", "B7", "--data", Data});
  EXPECT_FALSE(Unknown.Ok);
  EXPECT_EQ(Unknown.Error, "--layout B7: no such paper (WxH in millimetres, or one of \"A5, книжная\")");
  const RenderResult Crowded = render({Card, "-o", Dir.filePath("out/c.pdf"), "--layout", "120x80", "--margins", "60"});
  EXPECT_FALSE(Crowded.Ok);
  EXPECT_EQ(render({Card, "-o", Dir.filePath("out/d.gif"), "--layout", "120x80"}).Ok, false);
  EXPECT_EQ(outputs(), QStringList{"a5.pdf"});
}
