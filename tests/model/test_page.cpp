/*
 * Tests the page model: undo and redo of page settings and of creation, deletion and reordering;
 * saving through the page collection; background rendering; thumbnails; two-pass export painting;
 * error reporting; and page size and caption rules. RecordingProject supplies a project with
 * history enabled for the history tests. The other tests build standalone pages. Texture and
 * picture fills are read from PNG files written by writeQuadrants into a temporary folder. The
 * painted colours are then probed at points chosen by the tile and placement arithmetic shown in
 * each test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <limits>

#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "storage/son.h"
#include "storage/text_values.h"
#include "test_page_layer.h"

namespace {

// A project with an enabled history, so that page changes are recorded.
struct RecordingProject : ::testing::Test {
  // Enabled in SetUp, so every later page change becomes a history note.
  void SetUp() override { Project.History().SetEnable(true); }
  TGR32_CorePage* addPage() { return new TGR32_CorePage(&Project.Pages()); }
  TGR32_CoreProject Project;
};

// A PNG of (W, H) painted in four quadrants: top-left red, top-right blue, bottom-left green,
// bottom-right yellow.
QString writeQuadrants(const QTemporaryDir& Dir, int W, int H) {
  // Integer halves: for odd sizes the right and bottom quadrants get the extra pixel. A 200 × 100
  // image has 100 × 50 quadrants.
  QImage Image(W, H, QImage::Format_ARGB32);
  QPainter Painter(&Image);
  Painter.fillRect(0, 0, W / 2, H / 2, Qt::red);
  Painter.fillRect(W / 2, 0, W - W / 2, H / 2, Qt::blue);
  Painter.fillRect(0, H / 2, W / 2, H - H / 2, Qt::green);
  Painter.fillRect(W / 2, H / 2, W - W / 2, H - H / 2, Qt::yellow);
  Painter.end();
  const QString Path = Dir.filePath(QStringLiteral("fill.png"));
  Image.save(Path);
  return Path;
}

constexpr TColor32 kRed = 0xFFFF0000;
constexpr TColor32 kBlue = 0xFF0000FF;
constexpr TColor32 kGreen = 0xFF00FF00;
constexpr TColor32 kYellow = 0xFFFFFF00;
constexpr TColor32 kWhite = 0xFFFFFFFF;

void setPixelSize(TGR32_CorePage& Page, int W, int H) {
  Page.PageFormat().SetWidth(float(W));
  Page.PageFormat().SetHeight(float(H));
}

}  // namespace

TEST_F(RecordingProject, UndoAndRedoRestoreEveryPageSetting) {
  TGR32_CorePage* Page = addPage();
  const QString Caption = Page->Caption();
  // All five changes inside one BeginChange/EndChange form a single note, so one Undo restores
  // every default: solid fill, opaque white, texture scale 15 and stretched picture.
  Project.History().BeginChange(nullptr);
  Page->SetCaption(QStringLiteral("Обложка"));
  Page->SetFillType(pftTexture);
  Page->SetFillSolidColor(0x80123456);
  Page->SetFillTextureScale(40);
  Page->SetFillPictureType(pfptCenter);
  Project.History().EndChange(true);
  const int Rebuilds = Page->RebuildCount();

  Project.History().Undo();
  EXPECT_EQ(Page->Caption(), Caption);
  EXPECT_EQ(Page->FillType(), pftSolid);
  EXPECT_EQ(Page->FillSolidColor(), 0xFFFFFFFFu);
  EXPECT_EQ(Page->FillTextureScale(), 15);
  EXPECT_EQ(Page->FillPictureType(), pfptStretch);
  // Undoing the step also raises the rebuild counter, so the page renders again.
  EXPECT_GT(Page->RebuildCount(), Rebuilds);

  Project.History().Redo();
  EXPECT_EQ(Page->Caption(), QStringLiteral("Обложка"));
  EXPECT_EQ(Page->FillType(), pftTexture);
  EXPECT_EQ(Page->FillSolidColor(), 0x80123456u);
  EXPECT_EQ(Page->FillTextureScale(), 40);
  EXPECT_EQ(Page->FillPictureType(), pfptCenter);
}

TEST_F(RecordingProject, SettingTheCurrentValueRecordsNothing) {
  TGR32_CorePage* Page = addPage();
  const int Notes = Project.History().Count();
  // Each value equals the current one, so no note may be added.
  Page->SetCaption(Page->Caption());
  Page->SetFillType(Page->FillType());
  Page->SetFillSolidColor(Page->FillSolidColor());
  EXPECT_EQ(Project.History().Count(), Notes);
}

TEST_F(RecordingProject, DeleteAndCreationAreUndoable) {
  TGR32_CorePage* Page = addPage();
  // The page's creation is itself the first note.
  ASSERT_EQ(Project.History().Count(), 1);  // the creation

  // Delete only marks the page; it stays in the collection so Undo can bring it back.
  Page->Delete();
  EXPECT_TRUE(Page->Deleted());
  EXPECT_EQ(Project.Pages().Count(), 1);  // kept for undo
  Project.History().Undo();
  EXPECT_FALSE(Page->Deleted());
  Project.History().Redo();
  EXPECT_TRUE(Page->Deleted());

  // Undoing the deletion and then the creation leaves the page deleted again; Redo then recreates
  // it.
  Project.History().Undo();
  Project.History().Undo();  // the creation
  EXPECT_TRUE(Page->Deleted());
  Project.History().Redo();
  EXPECT_FALSE(Page->Deleted());
}

TEST_F(RecordingProject, UndoingAPageCreatedAndDeletedInOneStepLeavesItDeleted) {
  Project.History().BeginChange(nullptr);
  TGR32_CorePage* Page = addPage();
  Page->Delete();
  Project.History().EndChange(true);
  ASSERT_EQ(Project.History().Count(), 1);

  // Created and deleted inside one step, the page stays deleted after both Undo and Redo.
  Project.History().Undo();
  EXPECT_TRUE(Page->Deleted());
  Project.History().Redo();
  EXPECT_TRUE(Page->Deleted());
}

TEST_F(RecordingProject, IndexMovesThePageClampedAndUndoable) {
  TGR32_CorePage* First = addPage();
  TGR32_CorePage* Second = addPage();
  TGR32_CorePage* Third = addPage();
  // Worked: with three pages, index 7 is clamped to 2, and the other two shift down to 0 and 1.
  First->SetIndex(7);  // clamped to the last place
  EXPECT_EQ(Project.Pages().IndexOf(First), 2);
  EXPECT_EQ(Project.Pages()[0], Second);
  EXPECT_EQ(Project.Pages()[1], Third);

  Project.History().Undo();
  EXPECT_EQ(First->Index(), 0);
  EXPECT_EQ(Third->Index(), 2);
  Project.History().Redo();
  EXPECT_EQ(First->Index(), 2);
}

TEST_F(RecordingProject, DeletedPageIsNotSavedUntilItsDeletionIsUndone) {
  TGR32_CorePage* Kept = addPage();
  TGR32_CorePage* Dropped = addPage();
  Kept->SetCaption(QStringLiteral("kept"));
  Dropped->SetCaption(QStringLiteral("dropped"));
  Dropped->Delete();
  // Saves the collection afresh on each call and collects the Caption of each top-level page tag.
  auto savedCaptions = [&] {
    vyx::SonTag Root;
    Project.Pages().SaveSonTags(&Root, {});
    QStringList Captions;
    for (vyx::SonTag* Tag = Root.firstTag(); Tag; Tag = Tag->next()) {
      EXPECT_EQ(Tag->name(), QStringLiteral("TGR32_CorePage"));
      Captions << Tag->findTag(QStringLiteral("Caption"))->value();
    }
    return Captions;
  };
  EXPECT_EQ(savedCaptions(), QStringList{QStringLiteral("kept")});
  Project.History().Undo();
  EXPECT_EQ(savedCaptions(), (QStringList{QStringLiteral("kept"), QStringLiteral("dropped")}));
}

TEST(PageTags, RoundTripThroughTheCollection) {
  TestLayer::registerClass();
  TGR32_CoreProject Source;
  auto* Page = new TGR32_CorePage(&Source.Pages());
  Page->SetCaption(QStringLiteral("Страница с фоном"));
  Page->PageFormat().SetWidth(210.5f);
  Page->SetFillType(pftGradient);
  Page->SetFillSolidColor(0x00AB0000);
  Page->SetFillTextureScale(0);
  Page->SetFillPictureType(pfptFit);
  Page->Layers().Add<TestLayer>()->Note = QStringLiteral("bottom");
  Page->Layers().Add<TestLayer>()->MarkDeleted();
  Page->Layers().Add<TestLayer>()->Note = QStringLiteral("top");

  vyx::SonTag Root;
  Source.Pages().SaveSonTags(&Root, {});
  vyx::SonTag* Saved = Root.findTag(QStringLiteral("TGR32_CorePage"));
  ASSERT_NE(Saved, nullptr);
  QStringList Names;
  for (vyx::SonTag* Tag = Saved->firstTag(); Tag; Tag = Tag->next()) Names << Tag->name();
  // The saved tags appear in this order. FillSolidColor 0x00AB0000 is written as $AB0000 and loads
  // back as the same value.
  EXPECT_EQ(Names, (QStringList{"Caption", "PageFormat", "FillType", "FillSolidColor", "FillGradient", "FillTexture",
                                "FillTextureScale", "FillPicture", "FillPictureType", "Layers"}));
  EXPECT_EQ(Saved->findTag(QStringLiteral("FillSolidColor"))->value(), QStringLiteral("$AB0000"));
  // The deleted middle layer is not saved, so bottom and top come back as the only layers, in
  // their order.
  EXPECT_EQ(Saved->findTag(QStringLiteral("Layers"))->children().size(), 2u);  // the deleted layer is left out

  // Unknown page and layer classes are skipped; the rest loads.
  Root.createTag(QStringLiteral("TSomeOtherPage"));
  Saved->findTag(QStringLiteral("Layers"))->createTag(QStringLiteral("TUnknownLayer"));
  TGR32_CoreProject Target;
  Target.Pages().LoadSonTags(&Root, {});
  ASSERT_EQ(Target.Pages().Count(), 1);
  const TGR32_CorePage* Loaded = Target.Pages()[0];
  EXPECT_EQ(Loaded->Caption(), Page->Caption());
  EXPECT_EQ(Loaded->PageFormat().Width(), 210.5f);
  EXPECT_EQ(Loaded->FillType(), pftGradient);
  EXPECT_EQ(Loaded->FillSolidColor(), 0x00AB0000u);
  EXPECT_EQ(Loaded->FillTextureScale(), 0);
  EXPECT_EQ(Loaded->FillPictureType(), pfptFit);
  ASSERT_EQ(Loaded->Layers().Count(), 2);
  const auto* Bottom = dynamic_cast<TestLayer*>(Loaded->Layers().Items(0));
  const auto* Top = dynamic_cast<TestLayer*>(Loaded->Layers().Items(1));
  ASSERT_TRUE(Bottom && Top);
  EXPECT_EQ(Bottom->Note, QStringLiteral("bottom"));
  EXPECT_EQ(Top->Note, QStringLiteral("top"));
  EXPECT_GT(Top->Rebuilds, 0);  // every layer rebuilds after loading
}

TEST(PageTags, MalformedNumberRaisesTheConversionError) {
  vyx::SonTag Root;
  Root.createTag(QStringLiteral("FillTextureScale"), QStringLiteral("много"));
  TGR32_CorePage Page(nullptr);
  // A non-numeric texture scale makes the load throw EConvertError.
  EXPECT_THROW(Page.LoadSonTags(&Root, {}), EConvertError);
}

namespace {

// Page: 1000 x 500 pixels with a 200 x 100 texture of quadrants tiled at Scale percent.
void fillWithTexture(TGR32_CorePage& Page, const QTemporaryDir& Dir, int Scale) {
  // The page size is set before the texture, so the scale applies to the 1000-wide page.
  setPixelSize(Page, 1000, 500);
  Page.FillTexture().SetName(writeQuadrants(Dir, 200, 100));
  Page.SetFillType(pftTexture);
  Page.SetFillTextureScale(Scale);
}

}  // namespace

TEST(PageBackground, TextureTilesFromTheTopLeftCornerAndClipsTheLastRowAndColumn) {
  QTemporaryDir Dir;
  TGR32_CorePage Page(nullptr);
  fillWithTexture(Page, Dir, 15);
  // Worked: 15 % of the 1000 page width gives a tile 150 wide, and keeping the texture's 2:1
  // aspect makes it 75 high. Each quadrant inside a tile is 75 × 37.5.
  EXPECT_EQ(textureTileSize(1000, 15, 200, 100), QPoint(150, 75));

  TBitmap32 Dest(1000, 500);
  Page.PaintPage(Dest, Dest.BoundsRect());
  const TGR32_Bitmap& Bitmap = Page.Bitmap();
  ASSERT_EQ(Bitmap.Width(), 1000);
  struct Probe {
    int X, Y;
    TColor32 Color;
  };
  // x 910 is 10 into the seventh column, which starts at 900; y 460 is 10 into the seventh row,
  // which starts at 450. x 999 is 99 into its tile, in the blue half, and y 499 is 49, in the
  // yellow bottom half.
  const Probe Probes[] = {
      {10, 10, kRed},    {140, 10, kBlue},   {160, 10, kRed},  // tiles are 150 wide
      {10, 70, kGreen},  {10, 80, kRed},                       // and 75 high
      {910, 460, kRed},                                        // a seventh column and row
      {999, 460, kBlue},  {999, 499, kYellow},                 // clipped tile: x 99, y 10 and 49
  };
  for (const Probe& P : Probes) EXPECT_EQ(Bitmap.Pixel(P.X, P.Y), P.Color) << P.X << "," << P.Y;
  // The texture's pixels are released once the page bitmap is built.
  EXPECT_TRUE(Page.FillTexture().Empty());  // texture pixels are released after the rebuild
}

// A scale from a file (100000 %) makes a tile a thousand pages wide: only the part of it that the
// page shows is made, so the page shows the texture's top-left quadrant and nothing vanishes.
TEST(PageBackground, AHugeTextureScaleMakesOnlyTheVisiblePartOfTheTile) {
  QTemporaryDir Dir;
  TGR32_CorePage Page(nullptr);
  fillWithTexture(Page, Dir, 100000);
  TBitmap32 Dest(1000, 500);
  // PaintTo returns false on failure, and the page's error text is then shown.
  ASSERT_TRUE(Page.PaintTo(Dest, Dest.BoundsRect(), {})) << Page.ErrorString().toStdString();
  for (const QPoint P : {QPoint(0, 0), QPoint(999, 0), QPoint(500, 250), QPoint(999, 499)}) {
    EXPECT_EQ(Dest.Pixel(P.x(), P.y()), kRed) << P.x() << "," << P.y();
  }
  // Even an int-max scale is capped at kMaxTileSide wide, with the height halved for the 2:1
  // texture.
  EXPECT_EQ(textureTileSize(1000, std::numeric_limits<int>::max(), 200, 100), QPoint(kMaxTileSide, kMaxTileSide / 2));
}

TEST(PageBackground, TextureScaleZeroUsesTheTexturesOwnSize) {
  // Scale 0 uses the texture's own size, and an empty texture gives a 0 × 0 tile.
  EXPECT_EQ(textureTileSize(1000, 0, 37, 21), QPoint(37, 21));
  EXPECT_EQ(textureTileSize(1000, 15, 0, 0), QPoint(0, 0));
}

TEST(PageBackground, PicturePlacement) {
  struct Case {
    TGR32_PageFillPictureType Type;
    int SourceW, SourceH;
    QRect Expected;
  };
  // Worked fit: 400 × 300 scaled to the page height 500 is 666.67 wide, placed at (1000 −
  // 666.67)/2 ≈ 166. Centre on 300 × 400 is scaled to the width 1000, making it 1333 high and
  // starting at (500 − 1333.3)/2 ≈ −416, overflowing above and below.
  const Case Cases[] = {
      {pfptStretch, 400, 300, QRect(0, 0, 1000, 500)},
      {pfptFit, 400, 300, QRect(166, 0, 667, 500)},
      {pfptCenter, 400, 300, QRect(166, 0, 667, 500)},
      {pfptCenter, 300, 400, QRect(0, -416, 1000, 1333)},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(pictureFillRect(C.Type, 1000, 500, C.SourceW, C.SourceH), C.Expected) << int(C.Type);
  }
}

TEST(PageBackground, PictureIsDrawnOverTheSolidColourAndAMissingFileShowsOnlyTheColour) {
  QTemporaryDir Dir;
  TGR32_CorePage Page(nullptr);
  setPixelSize(Page, 1000, 500);
  Page.FillPicture().SetName(writeQuadrants(Dir, 400, 300));
  Page.SetFillType(pftPicture);
  Page.SetFillPictureType(pfptFit);
  TBitmap32 Dest(1000, 500);
  Page.PaintPage(Dest, Dest.BoundsRect());
  // The fitted picture spans x 166–833, so x 100 shows the default white fill.
  EXPECT_EQ(Page.Bitmap().Pixel(100, 250), kWhite);  // left of the fitted picture
  EXPECT_EQ(Page.Bitmap().Pixel(200, 20), kRed);
  EXPECT_TRUE(Page.FillPicture().Empty());

  // With the file missing, only the solid colour shows where the picture was.
  Page.FillPicture().SetName(Dir.filePath(QStringLiteral("missing.png")));
  Page.SetFillSolidColor(kGreen);
  Page.PaintPage(Dest, Dest.BoundsRect());
  EXPECT_EQ(Page.Bitmap().Pixel(200, 20), kGreen);
}

// The counter is 0 after the first paint and reaches 2 after two colour changes. One paint brings
// it back to 0 and shows the latest colour.
TEST(PageBackground, RenderedOncePerChange) {
  TGR32_CorePage Page(nullptr);
  TBitmap32 Dest(800, 600);
  Page.PaintPage(Dest, Dest.BoundsRect());
  EXPECT_EQ(Page.RebuildCount(), 0);
  Page.SetFillSolidColor(kRed);
  Page.SetFillSolidColor(kGreen);
  EXPECT_EQ(Page.RebuildCount(), 2);
  Page.PaintPage(Dest, Dest.BoundsRect());
  EXPECT_EQ(Page.RebuildCount(), 0);
  EXPECT_EQ(Dest.Pixel(400, 300), kGreen);
}

TEST(PageThumbnail, SizeIsThePageFittedIntoTheRequest) {
  struct Case {
    QPoint Requested;
    QPoint Expected;
  };
  // Worked: 300 × 100 on the 800 × 600 page is limited by the height, giving 800 · 100/600 ≈ 133 ×
  // 100.
  const Case Cases[] = {
      {{0, 0}, {800, 600}},       // full page size
      {{200, 0}, {200, 150}},     // a missing side is the page's
      {{5000, 5000}, {800, 600}}, // never larger than the page
      {{300, 100}, {133, 100}},
  };
  TGR32_CorePage Page(nullptr);
  Page.SetFillSolidColor(kBlue);
  for (const Case& C : Cases) {
    TBitmap32 Image;
    Page.GetThumbnail(Image, C.Requested);
    EXPECT_EQ(QPoint(Image.Width(), Image.Height()), C.Expected) << C.Requested.x() << "x" << C.Requested.y();
    EXPECT_EQ(Image.Pixel(Image.Width() / 2, Image.Height() / 2), kBlue);
  }
}

TEST(PagePaintTo, FlagsLeaveOutTheBackgroundOrTheLayers) {
  TestLayer::registerClass();
  TGR32_CorePage Page(nullptr);
  Page.SetFillSolidColor(kBlue);
  auto* Layer = Page.Layers().Add<TestLayer>();
  struct Case {
    TGR32_PagePaintToFlag Flag;
    bool Background;
    bool Layers;
  };
  // Empty flags paint both the background and the layers. Each case checks the centre pixel and
  // how many times the layer painted.
  const Case Cases[] = {{{}, true, true}, {pptfNoPage, false, true}, {pptfNoLayers, true, false}};
  for (const Case& C : Cases) {
    TBitmap32 Image(80, 60);
    Image.Clear(kRed);
    const int Paints = Layer->Paints;
    Page.PaintTo(Image, Image.BoundsRect(), C.Flag);
    EXPECT_EQ(Image.Pixel(40, 30), C.Background ? kBlue : kRed) << int(C.Flag);
    EXPECT_EQ(Layer->Paints - Paints, C.Layers ? 1 : 0) << int(C.Flag);
  }
  // An export does not keep the full-size background; the next paint renders it again.
  EXPECT_TRUE(Page.Bitmap().Empty());
  EXPECT_GT(Page.RebuildCount(), 0);
}

// Exports paint the background and the layers in two passes: the layers' pass must not render the
// background (reading its picture at full size) only to drop it; the background's pass still does.
TEST(PagePaintTo, ALayersOnlyPaintLeavesTheBackgroundUnread) {
  // The picture file is never written, so any attempt to read it adds its path to missingFileList.
  // The layers-only pass leaves the path out, and the background-only pass adds it.
  QTemporaryDir Dir;
  const QString Picture = Dir.filePath(QStringLiteral("unread-background.png"));
  TGR32_CorePage Page(nullptr);
  Page.SetFillType(pftPicture);
  Page.FillPicture().SetName(Picture);
  TBitmap32 Image(80, 60);
  Page.PaintTo(Image, Image.BoundsRect(), pptfNoPage);
  EXPECT_FALSE(missingFileList().contains(Picture));
  Page.PaintTo(Image, Image.BoundsRect(), pptfNoLayers);
  EXPECT_TRUE(missingFileList().contains(Picture));
}

TEST(PagePaintTo, AFailingLayerLeavesThePageAndTheProjectUsableAndTellsTheCaller) {
  TestLayer::registerClass();
  TGR32_CoreProject Project;
  auto* Page = new TGR32_CorePage(&Project.Pages());
  TestLayer* Layer = Page->Layers().Add<TestLayer>();
  // The layer throws in Paint. PaintTo must catch this, return false with the message, and leave
  // the mode, scale, shift, progress and update count as they were.
  Layer->ThrowOnPaint = true;
  TBitmap32 Image(100, 50);
  bool Painted = true;
  EXPECT_NO_THROW(Painted = Page->PaintTo(Image, QRect(10, 5, 80, 40), {}));
  EXPECT_FALSE(Painted);
  EXPECT_EQ(Page->ErrorString(), "paint failed");
  EXPECT_FALSE(Page->PaintToMode());
  EXPECT_EQ(Page->Scale(), (TFloatPoint{1, 1}));
  EXPECT_EQ(Page->Shift(), (TFloatPoint{0, 0}));
  EXPECT_FALSE(Project.RenderedProgress());
  EXPECT_LE(Project.UpdateCount(), 0);
  // The thumbnail fails as well while the layer still throws.
  EXPECT_FALSE(Page->GetThumbnail(Image));

  Layer->ThrowOnPaint = false;
  // Once the layer paints, a successful PaintTo clears the error text.
  EXPECT_TRUE(Page->PaintTo(Image, Image.BoundsRect(), {}));
  EXPECT_TRUE(Page->ErrorString().isEmpty());
}

TEST(PageLayers, PageSizeChangesKeepLayersInTheirRelativePlace) {
  TGR32_CorePage Page(nullptr);  // 800 x 600
  auto* Layer = Page.Layers().Add<TestLayer>();
  Layer->SetLocation({80, 60, 400, 300});
  // Worked: 800 → 400 halves x (80 → 40, 400 → 200), then 600 → 1200 doubles y (60 → 120, 300 →
  // 600).
  setPixelSize(Page, 400, 600);
  setPixelSize(Page, 400, 1200);
  EXPECT_EQ(Layer->Location(), (TFloatRect{40, 120, 200, 600}));
  EXPECT_EQ(Page.Width(), 400);
  EXPECT_EQ(Page.Height(), 1200);
}

TEST(PageLayers, UsedFilesComeFromFillsAndLiveLayersAndBackgroundsAreNeverBlanked) {
  TGR32_CorePage Page(nullptr);
  Page.FillTexture().SetName(QStringLiteral("/photos/linen.png"));
  Page.FillTexture().SetFlags(bfReplacedToBlank);
  Page.Layers().Add<TestLayer>()->Note = QStringLiteral("live");
  auto* Gone = Page.Layers().Add<TestLayer>();
  Gone->Note = QStringLiteral("gone");
  Gone->MarkDeleted();
  TGR32_SaveProperty Template;
  Template.ReplaceToBlank = true;
  Template.BlankImageName = QStringLiteral("/data/blank.png");
  Template.GenerationName = false;

  QStringList List;
  // The texture contributes its full path and then its bare name, and the live layer contributes
  // its note. The deleted layer adds nothing.
  Page.GetUsesFile(List, Template);
  EXPECT_EQ(List, (QStringList{QStringLiteral("/photos/linen.png"), QStringLiteral("linen.png"), QStringLiteral("live")}));
  vyx::SonTag Root;
  // The background is saved under its file name and is not replaced by the blank image, even with
  // ReplaceToBlank set.
  Page.SaveSonTags(&Root, Template);
  EXPECT_EQ(Root.findTag(QStringLiteral("FillTexture"))->findTag(QStringLiteral("Name"))->value(),
            QStringLiteral("linen.png"));
}

TEST(PageSize, DependsOnTheProjectMode) {
  TGR32_CoreProject Project;
  auto* Page = new TGR32_CorePage(&Project.Pages());
  Page->PageFormat().SetUnits(pfuMm);
  Page->PageFormat().SetWidth(100);
  Page->PageFormat().SetHeight(50);
  Page->PageFormat().SetQuality(254);
  Project.SetDesigned(false);
  // Worked: 100 mm at quality 254 gives 1000 and 50 mm gives 500, so 10 per millimetre outside
  // design mode.
  EXPECT_EQ(Page->GetSize(), QPoint(1000, 500));
  Project.SetDesigned(true);
  int W = 0, H = 0;
  // In design mode the size comes from DisignSize at the project's design quality.
  Page->PageFormat().DisignSize(W, H, Project.DesignQuality());
  EXPECT_EQ(Page->GetSize(), QPoint(W, H));

  TGR32_PageCollection Orphans(nullptr);
  auto* Orphan = new TGR32_CorePage(&Orphans);
  // A page in a collection without a project has size 0 × 0.
  EXPECT_EQ(Orphan->GetSize(), QPoint(0, 0));
}

TEST(PageCaption, NewPagesCountUp) {
  TGR32_CorePage First(nullptr);
  TGR32_CorePage Second(nullptr);
  ASSERT_TRUE(First.Caption().startsWith(QStringLiteral("Страница №")));
  // The default caption has a 10-character prefix, so mid(10) reads the number; the next page gets
  // that number plus one.
  const int N = First.Caption().mid(10).toInt();
  EXPECT_EQ(Second.Caption(), QStringLiteral("Страница №%1").arg(N + 1));
}
