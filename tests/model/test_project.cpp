/*
 * Checks the project view end to end: how a page is fitted and centred in the control, how layers
 * and the frame ring land in the rendered buffer, how nested updates collapse into one render, and
 * how settings, page lists and overlays follow the project. Each fixture test wires a CountingHost
 * to a TGR32_CoreProject at construction, so repaint requests, buffer flushes and event pumps are
 * counted rather than shown. Paint messages are played by calling PaintBuffer directly, and
 * RenderedFrame tells whether a paint really rendered or reused the buffer.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/page.h"
#include "model/project.h"
#include "model/project_host.h"
#include "model/registry.h"
#include "storage/son.h"
#include "test_page_layer.h"

namespace {

// A host that only counts repaint requests; the test plays the paint messages itself.
class CountingHost : public TGR32_ProjectHost {
 public:
  // Only counted, so a test can tell how many repaints the project asked for; nothing is drawn
  // until the test calls PaintBuffer itself.
  void Invalidate() override { ++Invalidations; }
  // Answers true unconditionally, so any work the project does only for a shown view is exercised.
  bool IsShowing() const override { return true; }
  // Flushes counts how often the rendered buffer was pushed out, and Pumps counts event pumps
  // while pages load.
  void FlushBuffer() override { ++Flushes; }
  void ProcessPendingEvents() override { ++Pumps; }
  int Invalidations = 0;
  int Pumps = 0;
  int Flushes = 0;
};

// Overlays that remember what the pages ask of them.
class RecordingOverlays : public TGR32_ProjectOverlays {
 public:
  // Keeps only the most recent layer; nullptr means nothing is attached, which the overlay checks
  // read back through Attached.
  void AttachLayer(TGR32_PageContent* Layer) override { Attached = Layer; }
  TGR32_PageContent* AttachedLayer() const override { return Attached; }
  // A test presets GroupSize to see whether selecting a single layer empties the group.
  bool GroupEmpty() const override { return GroupSize == 0; }
  void ClearGroup() override { GroupSize = 0; }
  // IsDragging lets a test pretend a drag is under way without any mouse input.
  bool Dragging() const override { return IsDragging; }
  TGR32_PageContent* Attached = nullptr;
  int GroupSize = 0;
  bool IsDragging = false;
};

struct ViewTest : ::testing::Test {
  // Host is declared before Project, so it is built first and destroyed last, and the project's
  // host pointer stays valid for the whole life of the project.
  ViewTest() { Project.SetHost(&Host); }
  // The page is handed the project's page collection at construction; the count checks elsewhere
  // show it joins that collection, so tests never add it by hand.
  TGR32_CorePage* addPage() { return new TGR32_CorePage(&Project.Pages()); }
  CountingHost Host;
  TGR32_CoreProject Project;
};

// Both colours have full alpha, so a pixel compares equal only if it was painted exactly with that
// colour.
constexpr TColor32 kRed = 0xFFFF0000;
constexpr TColor32 kWhite = 0xFFFFFFFF;

}  // namespace

TEST_F(ViewTest, PageIsFittedAndCentredWithAFrameRing) {
  Project.SetDesigned(false);  // the default format: 800 x 600 pixels
  Project.SetFrameColor(kRed);
  Project.SetControlSize({440, 340});
  TGR32_CorePage* Page = addPage();
  Project.SetActivePage(Page);
  // The control is 440 x 340; keeping 20 pixels on every side leaves 400 x 300, and min(400/800,
  // 300/600) = 0.5, so the page shows as 400 x 300 at offset (20, 20).
  EXPECT_EQ(Project.Scale(), (TFloatPoint{0.5f, 0.5f}));
  EXPECT_EQ(Project.Shift(), (TFloatPoint{20, 20}));
  // The corners are inclusive: 20 + 400 - 1 = 419 across and 20 + 300 - 1 = 319 down.
  EXPECT_EQ(Project.GetPageRect(-1), QRect(QPoint(20, 20), QPoint(419, 319)));
  EXPECT_EQ(Page->CachedRect(), Project.GetPageRect(-1));

  Project.PaintBuffer();
  const TBitmap32& Buffer = Project.Buffer();
  const TColor32 Background = Project.Color();
  // The frame ring lies one pixel outside each edge of the page rect, corners included.
  for (const QPoint Frame : {QPoint(19, 100), QPoint(420, 100), QPoint(100, 19), QPoint(100, 320), QPoint(19, 19),
                             QPoint(420, 320)}) {
    EXPECT_EQ(Buffer.Pixel(Frame.x(), Frame.y()), kRed) << Frame.x() << "," << Frame.y();
  }
  // Two pixels out is background again, which shows that the ring is exactly one pixel wide.
  for (const QPoint Outside : {QPoint(18, 100), QPoint(421, 100), QPoint(100, 18), QPoint(100, 321)}) {
    EXPECT_EQ(Buffer.Pixel(Outside.x(), Outside.y()), Background) << Outside.x() << "," << Outside.y();
  }
  // The centre of the 400 x 300 page area, (20 + 200, 20 + 150), shows the page's white fill.
  EXPECT_EQ(Buffer.Pixel(220, 170), kWhite);
}

TEST_F(ViewTest, LayersFollowTheViewTransformAndAreClippedToThePage) {
  TestLayer::registerClass();
  Project.SetDesigned(false);
  Project.SetControlSize({440, 340});
  TGR32_CorePage* Page = addPage();
  Project.SetActivePage(Page);
  auto* Layer = Page->Layers().Add<TestLayer>();
  Layer->PaintColor = kRed;
  // The rect runs from -100 to 200 across and from 400 to 900 down, so against the 800 x 600 page
  // it spills past the left edge and the bottom.
  Layer->SetLocation({-100, 400, 200, 900});  // page pixels, partly off the page
  Project.PaintBuffer();
  const TBitmap32& Buffer = Project.Buffer();
  // Page point (10, 460) maps to 20 + 0.5 * 10 = 25 and 20 + 0.5 * 460 = 250.
  EXPECT_EQ(Buffer.Pixel(25, 250), kRed);    // page (10, 460) in the view
  EXPECT_EQ(Buffer.Pixel(125, 250), kWhite); // page (210, 460) lies right of the layer
  // View row 318 is page row (318 - 20) / 0.5 = 596, still inside the page; the layer reaches row
  // 900 but is cut at the page bottom.
  EXPECT_EQ(Buffer.Pixel(21, 318), kRed);    // last page row
  // The layer's left edge, page x -100, would land at view x -30, yet x 10 shows background:
  // nothing is drawn left of the page rect.
  EXPECT_EQ(Buffer.Pixel(10, 250), Project.Color());
  EXPECT_EQ(Buffer.Pixel(50, 330), Project.Color());
  EXPECT_EQ(Buffer.Pixel(50, 320), Project.FrameColor());
}

// Every row fits shift = 20 + (control - 40 - page * scale) / 2 on each axis, e.g. 20 + (1000 -
// 400) / 2 = 320 for the 1040-wide control.
TEST_F(ViewTest, FittingTable) {
  struct Case {
    QSize Control;
    float Width, Height;
    float Scale;
    TFloatPoint Shift;
  };
  // The last row leaves no room at all (40 - 40 = 0), so the scale stays 1 and the shift is 20 +
  // (0 - 800) / 2 = -380 and 20 + (0 - 600) / 2 = -280.
  const Case Cases[] = {
      {{440, 340}, 800, 600, 0.5f, {20, 20}},
      {{1040, 340}, 800, 600, 0.5f, {320, 20}},        // height limits: centred across
      {{440, 1040}, 800, 600, 0.5f, {20, 370}},        // width limits: centred down
      {{40, 40}, 800, 600, 1.0f, {20 - 400, 20 - 300}},  // no room: unscaled, centred on the margin
  };
  Project.SetDesigned(false);
  TGR32_CorePage* Page = addPage();
  Project.SetActivePage(Page);
  for (const Case& C : Cases) {
    // The format is changed before the control size, so the checks read the fit worked out for the
    // new page size.
    Page->PageFormat().SetWidth(C.Width);
    Page->PageFormat().SetHeight(C.Height);
    Project.SetControlSize(C.Control);
    EXPECT_FLOAT_EQ(Project.Scale().X, C.Scale) << C.Control.width() << "x" << C.Control.height();
    EXPECT_EQ(Project.Shift(), C.Shift) << C.Control.width() << "x" << C.Control.height();
  }
}

TEST_F(ViewTest, MissingPagesGiveEmptySizesAndTheDefaultTransform) {
  Project.SetControlSize({300, 200});
  auto* Handles = Project.Layers().Add<TestLayer>();
  // There is no page at index 5, or at any index, so its size reads as (0, 0).
  Project.AdjustPageSize(5);
  EXPECT_EQ(Project.GetPageSize(5), QPoint(0, 0));
  EXPECT_EQ(Project.Scale(), (TFloatPoint{1, 1}));
  // Before any paint the transform keeps the 20-pixel margin; the paint below resets the shift to
  // (0, 0) because there is no page to place.
  EXPECT_EQ(Project.Shift(), (TFloatPoint{20, 20}));

  Project.PaintBuffer();  // no page: only the background
  EXPECT_EQ(Project.Scale(), (TFloatPoint{1, 1}));
  EXPECT_EQ(Project.Shift(), (TFloatPoint{0, 0}));
  EXPECT_EQ(Project.Buffer().Pixel(150, 100), Project.Color());
  // Project.Layers() belongs to the view rather than to a page, so it is drawn even with no page,
  // once for this one paint.
  EXPECT_EQ(Handles->Paints, 1);  // the view's own layers are drawn above
}

TEST_F(ViewTest, NestedUpdatesRenderOnce) {
  Project.SetControlSize({100, 100});
  Project.PaintBuffer();
  const int Frames = Project.RenderedFrame();
  const int Requests = Host.Invalidations;

  // Two levels of nesting: only the matching second EndUpdate may ask for a repaint.
  Project.BeginUpdate();
  Project.BeginUpdate();
  Project.SetFrameColor(kRed);
  Project.SetColor(kWhite);
  Project.EndUpdate(true);
  // Still one level deep, so this paint neither renders nor asks the host for anything.
  Project.PaintBuffer();
  EXPECT_EQ(Host.Invalidations, Requests);
  EXPECT_EQ(Project.RenderedFrame(), Frames);
  // The outermost EndUpdate asks the host for exactly one repaint.
  Project.EndUpdate(true);
  EXPECT_EQ(Host.Invalidations, Requests + 1);
  Project.PaintBuffer();
  // The first paint renders the pending changes and the second reuses them, so the frame count
  // rises by one only.
  Project.PaintBuffer();  // a second paint message re-uses the rendered buffer
  EXPECT_EQ(Project.RenderedFrame(), Frames + 1);
  EXPECT_EQ(Project.Buffer().Pixel(50, 50), kWhite);

  // The depth is already zero here, and the check below shows it does not go negative: the next
  // BeginUpdate gives 1.
  Project.EndUpdate(true);  // one too many: the nesting stays sound
  Project.BeginUpdate();
  EXPECT_EQ(Project.UpdateCount(), 1);
  // With false, the render happens at once and the buffer is flushed to the host, without waiting
  // for a paint message.
  Project.EndUpdate(false);  // renders at once and shows the buffer
  EXPECT_EQ(Project.RenderedFrame(), Frames + 2);
  EXPECT_EQ(Host.Flushes, 1);
}

TEST_F(ViewTest, RecordedChangesMarkTheProjectModified) {
  // The history must be enabled for the caption change below to be recorded at all.
  Project.History().SetEnable(true);
  TGR32_CorePage* Page = addPage();
  // Both flags are reset first, so any change seen afterwards comes from the caption alone.
  Project.SetSaved(true);
  Project.SetModifed(false);
  Page->SetCaption(QStringLiteral("изменено"));
  EXPECT_FALSE(Project.Saved());
  EXPECT_TRUE(Project.Modifed());
}

TEST_F(ViewTest, AFailingRenderIsDroppedAndTheViewStaysUsable) {
  Project.SetControlSize({50, 50});
  bool Fail = true;
  Project.SetOnRefresh([&](TObject*) {
    if (Fail) throw std::runtime_error("refresh failed");
  });
  Project.PaintBuffer();
  // Rebuild is called before each render attempt, so that render runs the refresh handler and
  // meets the exception.
  Project.RefreshEvent().Rebuild();
  Project.BeginUpdate();
  Project.EndUpdate(true);
  bool Rendered = true;
  // The exception is caught inside; failure shows only as a false result and the text in
  // ErrorString.
  EXPECT_NO_THROW(Rendered = Project.RenderBuffer());
  EXPECT_FALSE(Rendered);
  EXPECT_EQ(Project.ErrorString(), "the view could not be drawn: refresh failed");
  // A failed render does not count as a frame.
  EXPECT_EQ(Project.RenderedFrame(), 0);
  Fail = false;
  // The same sequence now succeeds and produces the first frame.
  Project.RefreshEvent().Rebuild();
  Project.BeginUpdate();
  Project.EndUpdate(true);
  Project.PaintBuffer();
  EXPECT_EQ(Project.RenderedFrame(), 1);
}

TEST_F(ViewTest, PendingRefreshIsDeliveredOnceBeforeTheRender) {
  int Refreshes = 0;
  // Adding two pages and painting twice runs the handler once in all.
  Project.SetOnRefresh([&](TObject*) { ++Refreshes; });
  addPage();
  addPage();
  Project.PaintBuffer();
  Project.PaintBuffer();
  EXPECT_EQ(Refreshes, 1);
}

TEST_F(ViewTest, LoadingPagesLetsPendingEventsRun) {
  vyx::SonTag Root;
  // The first page tag carries a Layers child and the second does not.
  Root.createTag(QStringLiteral("TGR32_CorePage"))->createTag(QStringLiteral("Layers"));
  Root.createTag(QStringLiteral("TGR32_CorePage"));
  Project.Pages().LoadSonTags(&Root, {});
  EXPECT_EQ(Project.Pages().Count(), 2);
  // Two pages plus the single Layers list give 2 + 1 = 3 pumps.
  EXPECT_EQ(Host.Pumps, 3);  // at each page and at each layer list
}

TEST(ProjectSettings, ModeSelectsTheResamplerSet) {
  TGR32_CoreProject Project;
  // A new project starts in designed mode, with the designed resampler and kernel.
  EXPECT_EQ(Project.Resampler(), QStringLiteral("TNearestResampler"));
  EXPECT_EQ(Project.Kernel(), QStringLiteral("TBoxKernel"));
  Project.SetDesigned(false);
  EXPECT_EQ(Project.Resampler(), QStringLiteral("TKernelResampler"));
  EXPECT_EQ(Project.Kernel(), QStringLiteral("TCubicKernel"));
  EXPECT_EQ(Project.PixelAccess(), pamTransparentEdge);
  // In release mode SetResampler writes only the release setting; the designed one keeps its
  // default.
  Project.SetResampler(QStringLiteral("TLinearResampler"));
  EXPECT_EQ(Project.ReleaseResampler(), QStringLiteral("TLinearResampler"));
  EXPECT_EQ(Project.DesignedResampler(), QStringLiteral("TNearestResampler"));
}

TEST(ProjectSettings, LayerSettingsReachEveryLayerOfEveryPage) {
  TestLayer::registerClass();
  TGR32_CoreProject Project;
  auto* Shown = new TGR32_CorePage(&Project.Pages());
  auto* Hidden = new TGR32_CorePage(&Project.Pages());
  Project.SetActivePage(Shown);
  // One layer sits on the shown page and two on a page that is never shown.
  TestLayer* Layers[] = {Shown->Layers().Add<TestLayer>(), Hidden->Layers().Add<TestLayer>(),
                         Hidden->Layers().Add<TestLayer>()};
  // Both settings reach all three layers, including the hidden page's, and not only the active
  // page.
  Project.SetLayerAlphaHitSize(25);
  Project.SetLayerAlphaHit(false);
  for (const TestLayer* Layer : Layers) {
    EXPECT_EQ(Layer->AlphaHitSize, 25);
    EXPECT_FALSE(Layer->AlphaHit);
  }
}

TEST(ProjectPages, ClearEmptiesHistoryPagesAndPath) {
  TGR32_CoreProject Project;
  Project.History().SetEnable(true);
  Project.SetActivePage(new TGR32_CorePage(&Project.Pages()));
  Project.SetPath(QStringLiteral("/tmp/card.vpf"));
  Project.SetSaveCount(3);
  Project.Clear(false);
  EXPECT_EQ(Project.Pages().Count(), 0);
  EXPECT_EQ(Project.ActivePage(), nullptr);
  EXPECT_EQ(Project.History().Count(), 0);
  // The recorded steps are removed, but the history stays switched on.
  EXPECT_TRUE(Project.History().Enable());
  EXPECT_TRUE(Project.Path().isEmpty());
  EXPECT_EQ(Project.SaveCount(), 0);
}

TEST(ProjectPages, FreeingTheActivePageLeavesNoActivePage) {
  TGR32_CoreProject Project;
  auto* Page = new TGR32_CorePage(&Project.Pages());
  Project.SetActivePage(Page);
  // Deleting the page takes it out of the collection and clears the project's active page, so
  // nothing keeps a dangling pointer.
  delete Page;
  EXPECT_EQ(Project.ActivePage(), nullptr);
  EXPECT_EQ(Project.Pages().Count(), 0);
}

TEST(ProjectPages, AssignCopiesPagesAndActivatesThePageOfTheSameCaption) {
  TGR32_CoreProject Source;
  auto* First = new TGR32_CorePage(&Source.Pages());
  auto* Second = new TGR32_CorePage(&Source.Pages());
  Second->SetFillSolidColor(kRed);
  Source.SetActivePage(Second);
  TGR32_CoreProject Copy;
  ASSERT_TRUE(Copy.Assign(Source));
  ASSERT_EQ(Copy.Pages().Count(), 2);
  EXPECT_EQ(Copy.Pages()[0]->Caption(), First->Caption());
  // The copy's active page is its second page, the counterpart of the source's active page, and it
  // carries the source's fill.
  EXPECT_EQ(Copy.ActivePage(), Copy.Pages()[1]);
  EXPECT_EQ(Copy.ActivePage()->FillSolidColor(), kRed);
}

TEST(ProjectOverlays, ActiveLayerAttachesOnlyOnTheShownPageAndNotDuringADrag) {
  TestLayer::registerClass();
  TGR32_CoreProject Project;
  auto Made = std::make_unique<RecordingOverlays>();
  RecordingOverlays* Overlays = Made.get();
  Project.SetOverlays(std::move(Made));
  auto* Shown = new TGR32_CorePage(&Project.Pages());
  auto* Other = new TGR32_CorePage(&Project.Pages());
  Project.SetActivePage(Shown);
  TestLayer* Layer = Shown->Layers().Add<TestLayer>();
  TestLayer* Elsewhere = Other->Layers().Add<TestLayer>();

  // A group of two is preset so the next check can see it emptied.
  Overlays->GroupSize = 2;
  Shown->SetActiveLayer(Layer);
  EXPECT_EQ(Overlays->Attached, Layer);
  EXPECT_TRUE(Overlays->GroupEmpty());  // a single selection replaces the group

  // Other is not the shown page, so its selection changes but the overlays still hold Layer.
  Other->SetActiveLayer(Elsewhere);
  EXPECT_EQ(Other->ActiveLayer(), Elsewhere);
  EXPECT_EQ(Overlays->Attached, Layer);

  Overlays->IsDragging = true;
  // While a drag is under way the request to clear is ignored and Layer stays selected.
  Shown->SetActiveLayer(nullptr);
  EXPECT_EQ(Shown->ActiveLayer(), Layer);
  Overlays->IsDragging = false;

  // Switching pages clears the left page's selection and detaches the overlays.
  Project.SetActivePage(Other);  // leaving a page drops its selection
  EXPECT_EQ(Shown->ActiveLayer(), nullptr);
  EXPECT_EQ(Overlays->Attached, nullptr);

  Project.SetActivePage(Shown);
  Shown->SetActiveLayer(Layer);
  // Clearing the list frees the layer, and the page and overlays drop it instead of pointing at
  // freed memory.
  Shown->Layers().Clear();  // a freed layer does not stay selected
  EXPECT_EQ(Shown->ActiveLayer(), nullptr);
  EXPECT_EQ(Overlays->Attached, nullptr);
}
