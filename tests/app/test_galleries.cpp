// The gallery pages driven headless: the background controls, frames and masks by double click and by
// drop, clip-art and shapes, the drag threshold, deleting files in use, the text page and the
// greetings list. Modal windows are answered by ScriptedWindows.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <deque>

#include "app/galleries/art_shape_view.h"
#include "app/galleries/background_view.h"
#include "app/galleries/content_view.h"
#include "app/galleries/frame_mask_view.h"
#include "app/galleries/galleries.h"
#include "app/galleries/gallery_changes.h"
#include "app/galleries/gallery_windows.h"
#include "app/galleries/template_view.h"
#include "app/galleries/text_view.h"
#include "app/main_window/project_view.h"
#include "app_test_support.h"
#include "dialogs/text/text_char_set.h"
#include "dialogs/thumbnails/thumbnail_view.h"
#include "imaging/filter.h"
#include "imaging/gradient.h"
#include "library/folder_manager.h"
#include "model/page_format.h"
#include "model/registry.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace velmino::test {
namespace {

// Replaces every modal window of the galleries with a preset answer held in its public fields, and
// records the questions and folders it is shown so that tests can compare them.
class ScriptedWindows : public GalleryWindows {
 public:
  // Questions are kept as "Caption: Text", the form the tests compare against.
  bool ask(QWidget*, const QString& Caption, const QString& Text) override {
    Questions.push_back(Caption + ": " + Text);
    return Answer;
  }
  std::optional<QColor> chooseColor(QWidget*, QColor) override { return Color; }
  QString openImage(QWidget*, const QString& Folder) override {
    ImageFolders.push_back(Folder);
    return Image;
  }
  // An empty Texture reports a cancel and returns false.
  bool chooseTexture(QWidget*, QString& Name) override {
    Name = Texture;
    return !Name.isEmpty();
  }
  // A negative GradientStyle counts as a cancel. Otherwise the gradient is copied, only its style
  // is changed, and it is assigned back, so its other settings stay as they were.
  bool editGradient(QWidget*, TGR32_Gradient& Gradient) override {
    if (GradientStyle < 0) return false;
    TGR32_Gradient Edited;
    Edited.Assign(Gradient);
    Edited.SetStyle(TGR32_GradientStyle(GradientStyle));
    Gradient.Assign(Edited);
    return true;
  }
  // An empty Greeting counts as a cancel.
  bool chooseGreeting(QWidget*, QString& Text) override {
    Text = Greeting;
    return !Text.isEmpty();
  }
  // KeepFilter set to false acts as cancelling the filter's properties window.
  bool filterProperties(QWidget*, TGR32_CoreFilter&) override { return KeepFilter; }
  // No editor is reported, so no external editor is ever run.
  bool hasEditor(GalleryEditor) const override { return false; }
  bool runEditor(QWidget*, GalleryEditor) override { return false; }

  bool Answer = true;
  std::optional<QColor> Color;
  QString Image, Texture, Greeting;
  // -1 makes editGradient cancel until a test sets a style.
  int GradientStyle = -1;
  bool KeepFilter = true;
  std::vector<QString> Questions;
  std::vector<QString> ImageFolders;
};

// ARGB32 keeps an alpha channel; the same helper makes the thumbnails and the content files.
QImage picture(QSize Size, QColor Color) {
  QImage Image(Size, QImage::Format_ARGB32);
  Image.fill(Color);
  return Image;
}

class Gallery : public AppTest {
 protected:
  Gallery() {
    // The thumbnail cache is pointed into Home before start(), and the destructor points it back
    // at an empty path.
    setSharedThumbnailCacheFolder(Home.filePath("cache/thumbnails"));
    start();
    // The content has to be on disk before the project and the gallery pages list it.
    addContent();
    Window->DoCreateProject();
    FGalleries = Window->findChild<Galleries*>();
    FGalleries->setWindows(&Windows);
    // No real drag runs; each one started is counted in Drags, and its mime data is deleted here
    // because nothing else takes it.
    FGalleries->setDragRunner([this](QMimeData* Data, QWidget*) {
      ++Drags;
      delete Data;
    });
  }
  ~Gallery() override { setSharedThumbnailCacheFolder({}); }

  // A kind of content with one group (the default one) in the work folder's tree; its folder.
  QString addKind(const QString& Kind, const QString& Group) {
    // Adds a kind under the folder tree's root with one group marked default, so that
    // GetDefaultFolder(Kind) gives that group's folder.
    auto* Item = new TManagerFolderItem(Window->Folders().Root());
    Item->SetFolder(Kind);
    Item->SetCaption(Kind);
    auto* Child = new TManagerFolderItem(Item);
    Child->SetFolder(Group);
    Child->SetCaption(Group);
    Child->SetDefault(true);
    const QString Folder = Window->Folders().GetDefaultFolder(Kind);
    QDir().mkpath(Folder);
    return Folder;
  }

  void addContent() {
    Frames = addKind("Frame", "Basic");
    // JPEG is named outright because Qt cannot tell a format from the ".frame" and ".mask"
    // suffixes.
    picture({64, 64}, Qt::yellow).save(Frames + "Gold.frame", "JPEG");
    picture({64, 64}, Qt::white).save(Frames + "GoldWindow.mask", "JPEG");
    picture({64, 64}, Qt::black).save(Frames + "GoldOutline.mask", "JPEG");
    // Gold.son is a frame definition with a numeric size of 10, and Broken.son holds "1x0", which
    // is no number.
    writeFrame(Frames + "Gold.son", "10");
    // A definition's thumbnail is its file name plus ".png", and that is the file the thumbnail
    // tab lists.
    picture({40, 40}, Qt::yellow).save(Frames + "Gold.son.png");
    writeFrame(Frames + "Broken.son", "1x0");
    picture({40, 40}, Qt::red).save(Frames + "Broken.son.png");
    Masks = addKind("Mask", "Soft");
    picture({32, 32}, Qt::gray).save(Masks + "Circle.jpg");
    Cliparts = addKind("Clipart", "Flowers");
    for (const char* Name : {"A", "B", "C"}) picture({50, 30}, Qt::blue).save(Cliparts + Name + QString(".png"));
    Shapes = addKind("Shape", "Basic");
    // A shape definition whose builder is an oval.
    writeText(Shapes + "Circle.son", "<TGR32_Shape><Builder><TGR32_OvalShape/></Builder></TGR32_Shape>");
    picture({40, 40}, Qt::green).save(Shapes + "Circle.son.png");
  }

  void writeFrame(const QString& File, const QString& Size) {
    // The definition names its three image files with the $DataFolder$ prefix, and Size is put in
    // place of %1.
    ASSERT_TRUE(writeFile(File, QStringLiteral(R"(<TGR32_FrameBitmap><Types v="0"/><Enable v="1"/>
<Frame><Name v="$DataFolder$Gold.frame"/></Frame><MaskA><Name v="$DataFolder$GoldWindow.mask"/></MaskA>
<MaskB><Name v="$DataFolder$GoldOutline.mask"/></MaskB><Size v="%1"/></TGR32_FrameBitmap>)").arg(Size).toUtf8()));
  }

  template <class Page>
  Page& open(int Index) {
    // The reference dynamic_cast throws std::bad_cast if the page at Index is not a Page.
    auto& Opened = dynamic_cast<Page&>(FGalleries->page(Index));
    // The page is sized and shown, and events are processed, so that its thumbnail views lay out
    // before items are clicked by position.
    Opened.resize(260, 600);
    Opened.show();
    QCoreApplication::processEvents();
    return Opened;
  }

  // Waits for a tab's thumbnails and returns the index of File in it.
  int indexOf(ThumbnailTab& Tab, const QString& File) {
    // Thumbnails load asynchronously; a timeout is recorded as a failure, but the search still
    // runs.
    EXPECT_TRUE(Tab.view().waitForThumbnails(5000));
    for (int I = 0; I < Tab.view().count(); ++I) {
      if (Tab.view().item(I).File == File) return I;
    }
    // After a recorded failure -1 is returned, so the caller goes on with an invalid index.
    ADD_FAILURE() << "no thumbnail " << File.toStdString();
    return -1;
  }

  void doubleClick(ThumbnailTab& Tab, const QString& File, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    const int Index = indexOf(Tab, File);
    // The double click lands at the centre of the item's cell in the viewport.
    QTest::mouseDClick(Tab.view().viewport(), Qt::LeftButton, Modifiers, Tab.view().itemRect(Index).center());
  }

  // The view's widget point of a page point.
  QPoint viewPoint(QPointF PagePoint) {
    Window->View().repaint();  // layers know their place on screen once painted
    const QRect Rect = project().GetPageRect(-1);
    // The page rectangle is in device pixels, while mouse points are in widget pixels, hence the
    // division; e.g. with a ratio of 2 and a rect left of 100, page x = 0 maps to widget x = 50.
    const qreal Ratio = Window->View().devicePixelRatioF();
    // A page point is scaled by the rect's size over the page's size, e.g. x = 300 on a 600-wide
    // page shown 400 device pixels wide gives left + 200.
    return QPointF((Rect.left() + PagePoint.x() * Rect.width() / page()->Width()) / Ratio,
                   (Rect.top() + PagePoint.y() * Rect.height() / page()->Height()) / Ratio)
        .toPoint();
  }
  QPoint centreOf(TGR32_CoreLayer* Layer) {
    const TFloatRect& R = Layer->Location();
    return viewPoint({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
  }

  // Deleted layers stay in the list so that undo can bring them back, so only those not flagged
  // Deleted are counted.
  int liveLayers() {
    int Count = 0;
    for (int I = 0; I < page()->Layers().Count(); ++I) Count += page()->Layers().Content(I)->Deleted() ? 0 : 1;
    return Count;
  }
  // The history index counts the undo steps made so far, which the tests compare with 0, 1 or a
  // value taken before.
  int steps() { return project().History().Index(); }

  template <class Layer>
  Layer* addLayer(const QString& Picture) {
    // Layers made for setup add no undo step, so steps() counts only the action being tested.
    HistoryPause Pause(&project().History());
    auto* Made = page()->Layers().Add<Layer>();
    Made->Picture().SetName(Picture);
    Made->LocationDefault();
    return Made;
  }

  ScriptedWindows Windows;
  Galleries* FGalleries = nullptr;
  int Drags = 0;
  QString Frames, Masks, Cliparts, Shapes;
};

// ---- background

TEST_F(Gallery, EachBackgroundControlChangesTheActivePageAsOneUndoStep) {
  auto& View = open<TWBackgroundView>(gpBackground);
  Windows.Color = QColor(200, 10, 20);
  Windows.Texture = Cliparts + "A.png";
  Windows.Image = Cliparts + "B.png";
  Windows.GradientStyle = gsDiamond;
  struct Case {
    const char* Name;
    std::function<void()> Act;
    std::function<bool()> Changed;
  };
  TGR32_CorePage* Page = page();
  // The cases run in order on the same page, so each starts from the state the one before left.
  // Each one must add exactly one step, and undo and redo must flip its effect.
  const std::vector<Case> Cases{
      {"gradient option", [&] { View.option(pftGradient).click(); }, [&] { return Page->FillType() == pftGradient; }},
      {"gradient browser", [&] { View.browseButton(pftGradient).click(); }, [&] { return Page->FillGradient().Style() == gsDiamond; }},
      {"texture option", [&] { View.option(pftTexture).click(); }, [&] { return Page->FillType() == pftTexture; }},
      {"texture browser", [&] { View.browseButton(pftTexture).click(); }, [&] { return Page->FillTexture().Name() == Windows.Texture; }},
      {"texture scale", [&] { View.scaleList().activated(4); }, [&] { return Page->FillTextureScale() == 25; }},
      {"picture option", [&] { View.option(pftPicture).click(); }, [&] { return Page->FillType() == pftPicture; }},
      {"picture browser", [&] { View.browseButton(pftPicture).click(); }, [&] { return Page->FillPicture().Name() == Windows.Image; }},
      {"picture type", [&] { View.pictureTypeList().activated(2); }, [&] { return Page->FillPictureType() == pfptCenter; }},
      {"solid option", [&] { View.option(pftSolid).click(); }, [&] { return Page->FillType() == pftSolid; }},
      {"colour", [&] { View.colorButton().click(); }, [&] { return Page->FillSolidColor() == 0xFFC80A14u; }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int Before = steps();
    C.Act();
    EXPECT_TRUE(C.Changed());
    EXPECT_EQ(steps(), Before + 1);
    Window->DoUndo();
    EXPECT_FALSE(C.Changed());
    Window->DoRedo();
    EXPECT_TRUE(C.Changed());
  }
  // Only the picture browser asks for an image, and it opens on the Background kind's default
  // folder.
  EXPECT_EQ(Windows.ImageFolders, std::vector<QString>{Window->Folders().GetDefaultFolder("Background")});
  // Only the controls of the chosen fill are enabled.
  EXPECT_TRUE(View.colorButton().isEnabled());
  EXPECT_FALSE(View.browseButton(pftTexture).isEnabled());
  EXPECT_FALSE(View.scaleList().isEnabled());
}

TEST_F(Gallery, TheBackgroundPageIsDisabledWithoutAPageAndCancelledBrowsersChangeNothing) {
  auto& View = open<TWBackgroundView>(gpBackground);
  View.option(pftGradient).click();
  const int Before = steps();
  // GradientStyle is still -1, so the gradient window is cancelled.
  View.browseButton(pftGradient).click();  // the browser is cancelled
  EXPECT_EQ(steps(), Before);
  // With no active page, the refresh leaves the background controls disabled.
  project().SetActivePage(nullptr);
  Window->DoRefresh();
  EXPECT_FALSE(View.option(pftSolid).isEnabled());
  EXPECT_FALSE(View.browseButton(pftGradient).isEnabled());
}

// ---- frames and masks

TEST_F(Gallery, AFrameDoubleClickedFramesTheActivePictureOrAFreshBlankOne) {
  auto& View = open<TWFrameMaskView>(gpFrameMask);
  // No active layer: a new blank picture layer with the frame.
  doubleClick(View.frames(), Frames + "Gold.son.png");
  ASSERT_EQ(liveLayers(), 1);
  auto* Made = dynamic_cast<TGR32_PictureLayer*>(page()->ActiveLayer());
  ASSERT_NE(Made, nullptr);
  EXPECT_TRUE(Made->Frame().Enable());
  EXPECT_EQ(QFileInfo(Made->Frame().Frame().Name()), QFileInfo(Frames + "Gold.frame"));
  // The new layer's picture is the blank image named in the project's load properties.
  EXPECT_EQ(Made->Picture().Name(), project().LoadProperty().BlankImageName);
  EXPECT_EQ(steps(), 1);
  // A picture layer active: it takes the frame, no layer is added.
  auto* Photo = addLayer<TGR32_PictureLayer>(Cliparts + "A.png");
  page()->SetActiveLayer(Photo);
  doubleClick(View.frames(), Frames + "Gold.son.png");
  EXPECT_EQ(liveLayers(), 2);
  EXPECT_TRUE(Photo->Frame().Enable());
  // One undo takes the frame off the photo without removing the layer.
  Window->DoUndo();
  EXPECT_FALSE(Photo->Frame().Enable());
  // A text layer active: nothing happens.
  auto* Text = page()->Layers().Add<TGR32_TextLayer>();
  page()->SetActiveLayer(Text);
  const int Before = steps();
  doubleClick(View.frames(), Frames + "Gold.son.png");
  EXPECT_EQ(steps(), Before);
  EXPECT_EQ(liveLayers(), 3);
}

TEST_F(Gallery, AFrameOrMaskDroppedChangesThePictureUnderItUnlessItIsLocked) {
  auto& View = open<TWFrameMaskView>(gpFrameMask);
  // The same setting is made in the clip-art drop test before dropping onto layers.
  project().SetLayerAlphaHit(false);
  auto* Photo = addLayer<TGR32_PictureLayer>(Cliparts + "A.png");
  auto* Locked = addLayer<TGR32_PictureLayer>(Cliparts + "B.png");
  // The locked layer spans 20 to 60, so its centre is 40; that is where the fresh layer below has
  // to be centred.
  Locked->SetLocation({20, 20, 60, 60});
  Photo->SetLocation({200, 200, 300, 300});
  Locked->SetLock(true);
  ThumbnailTab& FramesTab = View.frames();
  // A thumbnail has to be selected: without one, dragOver refuses, as the end of this test shows.
  FramesTab.view().select(indexOf(FramesTab, Frames + "Gold.son.png"));

  // Over the picture layer its corner handles show; the drop frames it.
  ASSERT_TRUE(FramesTab.dragOver(centreOf(Photo)));
  EXPECT_EQ(FramesTab.dragTarget(), Photo);
  // During the drag the target's corner handles are shown, and the drop clears them.
  EXPECT_EQ(Photo->Handles(), kAllCornerHandles);
  FramesTab.dropAt(centreOf(Photo));
  EXPECT_TRUE(Photo->Frame().Enable());
  EXPECT_EQ(Photo->Handles(), 0u);
  EXPECT_EQ(liveLayers(), 2);

  // A locked picture layer is no target: a new blank layer with the frame is made at the drop point.
  ASSERT_TRUE(FramesTab.dragOver(centreOf(Locked)));
  EXPECT_EQ(FramesTab.dragTarget(), nullptr);
  FramesTab.dropAt(centreOf(Locked));
  EXPECT_FALSE(Locked->Frame().Enable());
  ASSERT_EQ(liveLayers(), 3);
  auto* Fresh = dynamic_cast<TGR32_PictureLayer*>(page()->ActiveLayer());
  ASSERT_NE(Fresh, nullptr);
  EXPECT_TRUE(Fresh->Frame().Enable());
  EXPECT_NEAR((Fresh->Location().Left + Fresh->Location().Right) / 2, 40, 3);

  // Empty page: a new blank layer centred on the drop, with the mask.
  ThumbnailTab& MasksTab = View.masks();
  MasksTab.view().select(indexOf(MasksTab, Masks + "Circle.jpg"));
  // Page point (500, 350) is empty, so the new masked layer is centred there; its vertical centre
  // is checked against 350.
  MasksTab.dropAt(viewPoint({500, 350}));
  ASSERT_EQ(liveLayers(), 4);
  auto* Masked = dynamic_cast<TGR32_PictureLayer*>(page()->ActiveLayer());
  ASSERT_NE(Masked, nullptr);
  EXPECT_TRUE(Masked->MaskEnable());
  EXPECT_EQ(Masked->Mask().Name(), Masks + "Circle.jpg");
  EXPECT_NEAR((Masked->Location().Top + Masked->Location().Bottom) / 2, 350, 3);
  // Without a selected thumbnail a drag is not taken.
  MasksTab.view().clearSelection();
  EXPECT_FALSE(MasksTab.dragOver(centreOf(Photo)));
}

TEST_F(Gallery, AMaskDoubleClickedMasksTheActiveClipartUnlessItIsLocked) {
  auto& View = open<TWFrameMaskView>(gpFrameMask);
  auto* Art = addLayer<TGR32_ClipartLayer>(Cliparts + "A.png");
  {
    HistoryPause Pause(&project().History());
    // The mask is switched off under a pause, so the double click is the only step.
    Art->SetMaskEnable(false);
  }
  page()->SetActiveLayer(Art);
  doubleClick(View.masks(), Masks + "Circle.jpg");
  EXPECT_TRUE(Art->MaskEnable());
  EXPECT_EQ(Art->Mask().Name(), Masks + "Circle.jpg");
  EXPECT_EQ(liveLayers(), 1);
  EXPECT_EQ(steps(), 1);
  // A locked layer is left alone: the mask goes onto a new blank picture layer, as with a drop.
  {
    HistoryPause Pause(&project().History());
    Art->SetMaskEnable(false);
    Art->SetLock(true);
  }
  doubleClick(View.masks(), Masks + "Circle.jpg");
  EXPECT_FALSE(Art->MaskEnable());
  ASSERT_EQ(liveLayers(), 2);
  auto* Fresh = dynamic_cast<TGR32_PictureLayer*>(page()->ActiveLayer());
  ASSERT_NE(Fresh, nullptr);
  EXPECT_TRUE(Fresh->MaskEnable());
}

TEST_F(Gallery, DefinitionsWithAMalformedNumberAreMarkedUnusableAndChangeNothing) {
  // "1,2,3" is no valid angle, so this shape definition is malformed.
  writeText(Shapes + "Bad.son", R"(<TGR32_Shape><CoreAngle v="1,2,3"/></TGR32_Shape>)");
  picture({40, 40}, Qt::red).save(Shapes + "Bad.son.png");
  auto& Effects = open<TWFrameMaskView>(gpFrameMask);
  auto& Art = open<TWArtShapeView>(gpArtShape);
  // refill reads the shapes folder again, so the Bad.son written above is listed.
  Art.shapes().refill();
  struct Case {
    ThumbnailTab& Tab;
    QString Thumbnail, Definition;
  };
  // A broken frame and a broken shape must both show one message naming the definition, add
  // nothing, and leave their cell marked unusable with that name in the hint.
  for (const Case& C : {Case{Effects.frames(), Frames + "Broken.son.png", Frames + "Broken.son"},
                        Case{Art.shapes(), Shapes + "Bad.son.png", Shapes + "Bad.son"}}) {
    SCOPED_TRACE(C.Definition.toStdString());
    Dialogs.Messages.clear();
    doubleClick(C.Tab, C.Thumbnail);
    EXPECT_EQ(liveLayers(), 0);
    EXPECT_EQ(steps(), 0);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_TRUE(Dialogs.Messages[0].contains(C.Definition)) << Dialogs.Messages[0].toStdString();
    const ThumbnailView::Item& Cell = C.Tab.view().item(indexOf(C.Tab, C.Thumbnail));
    EXPECT_FALSE(Cell.Usable);
    EXPECT_TRUE(Cell.Hint.contains(C.Definition));
  }
}

TEST_F(Gallery, AFilterDoubleClickedIsAddedUnlessItsPropertiesAreCancelled) {
  // This kind has no group and is itself the default, so the filters live in its own folder.
  auto* Kind = new TManagerFolderItem(Window->Folders().Root());
  Kind->SetFolder("Filter");
  Kind->SetDefault(true);
  const QString Folder = Window->Folders().GetDefaultFolder("Filter");
  QDir().mkpath(Folder);
  // A filter thumbnail is named after a filter class: a known name gets a caption, and an unknown
  // one gets an empty caption and adds nothing.
  picture({40, 40}, Qt::gray).save(Folder + "TGR32_GammaFilter.png");
  picture({40, 40}, Qt::gray).save(Folder + "NoSuchFilter.png");
  auto& View = open<TWFrameMaskView>(gpFrameMask);
  View.filters().refill();
  const int Gamma = indexOf(View.filters(), Folder + "TGR32_GammaFilter.png");
  EXPECT_EQ(View.filters().view().item(Gamma).Caption, "Гамма");
  EXPECT_EQ(View.filters().view().item(indexOf(View.filters(), Folder + "NoSuchFilter.png")).Caption, "");
  auto* Photo = addLayer<TGR32_PictureLayer>(Cliparts + "A.png");
  page()->SetActiveLayer(Photo);
  // The properties window is scripted to cancel, so no filter and no step are added.
  Windows.KeepFilter = false;
  doubleClick(View.filters(), Folder + "TGR32_GammaFilter.png");
  EXPECT_EQ(Photo->Filters().Count(), 0);
  EXPECT_EQ(steps(), 0);
  Windows.KeepFilter = true;
  doubleClick(View.filters(), Folder + "TGR32_GammaFilter.png");
  EXPECT_EQ(Photo->Filters().Count(), 1);
  EXPECT_EQ(steps(), 1);
  doubleClick(View.filters(), Folder + "NoSuchFilter.png");
  EXPECT_EQ(Photo->Filters().Count(), 1);
}

TEST_F(Gallery, DeletingFilesTheProjectUsesIsRefused) {
  auto& View = open<TWFrameMaskView>(gpFrameMask);
  const QString Refusal = "Внимание: Не возможно удалить файлы. Так как файлы используются в проекте";
  // A mask in use, also by a layer deleted but kept for undo.
  auto* Photo = addLayer<TGR32_PictureLayer>(Cliparts + "A.png");
  Photo->Mask().SetName(Masks + "Circle.jpg");
  Photo->Delete();
  View.masks().view().select(indexOf(View.masks(), Masks + "Circle.jpg"));
  View.deleteMask();
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{Refusal});
  EXPECT_TRUE(QFile::exists(Masks + "Circle.jpg"));
  // A frame whose window mask is in use.
  auto* Other = addLayer<TGR32_PictureLayer>(Frames + "GoldWindow.mask");
  View.frames().view().select(indexOf(View.frames(), Frames + "Gold.son.png"));
  View.deleteFrame();
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_TRUE(QFile::exists(Frames + "Gold.son"));
  // A refusal comes before any question, so nothing is asked.
  EXPECT_TRUE(Windows.Questions.empty());
  // Once unused, the question decides.
  Other->Delete();
  HistoryPause Pause(&project().History());
  project().History().Clear();
  page()->Layers().Clear();
  Windows.Answer = false;
  View.deleteFrame();
  EXPECT_TRUE(QFile::exists(Frames + "Gold.son"));
  Windows.Answer = true;
  View.deleteFrame();
  EXPECT_EQ(Windows.Questions, (std::vector<QString>{"Внимание: Удалить файлы?", "Внимание: Удалить файлы?"}));
  // Deleting a frame removes its definition, its thumbnail, and the three image files the
  // definition names.
  for (const char* Gone : {"Gold.son", "Gold.son.png", "Gold.frame", "GoldWindow.mask", "GoldOutline.mask"}) {
    EXPECT_FALSE(QFile::exists(Frames + Gone)) << Gone;
  }
  // Only Broken.son is left in the frame tab.
  EXPECT_EQ(View.frames().view().count(), 1);
}

// ---- clip-art and shapes

TEST_F(Gallery, ThreeClipartsDoubleClickedBecomeThreeLayersInOneUndoStep) {
  auto& View = open<TWArtShapeView>(gpArtShape);
  ThumbnailTab& Tab = View.cliparts();
  // Control-clicks add each clip-art to the selection.
  for (const char* Name : {"A", "B", "C"}) {
    QTest::mouseClick(Tab.view().viewport(), Qt::LeftButton, Qt::ControlModifier, Tab.view().itemRect(indexOf(Tab, Cliparts + Name + QString(".png"))).center());
  }
  ASSERT_EQ(Tab.view().selection().size(), 3);
  // Double-clicking one item adds every selected item in order, all in one step, leaving the last
  // one, C, active.
  doubleClick(Tab, Cliparts + "B.png");
  ASSERT_EQ(liveLayers(), 3);
  EXPECT_EQ(steps(), 1);
  auto* Last = dynamic_cast<TGR32_ClipartLayer*>(page()->ActiveLayer());
  ASSERT_NE(Last, nullptr);
  EXPECT_EQ(Last->Picture().Name(), Cliparts + "C.png");
  Window->DoUndo();
  EXPECT_EQ(liveLayers(), 0);
}

TEST_F(Gallery, ClipartDroppedOnClipartReplacesItsPictureAndShapesAreAddedPerThumbnail) {
  auto& View = open<TWArtShapeView>(gpArtShape);
  project().SetLayerAlphaHit(false);
  auto* Art = addLayer<TGR32_ClipartLayer>(Cliparts + "A.png");
  ThumbnailTab& Tab = View.cliparts();
  Tab.view().select(indexOf(Tab, Cliparts + "C.png"));
  // Dropped on an existing clip-art layer, the clip-art replaces its picture and adds no layer.
  Tab.dropAt(centreOf(Art));
  EXPECT_EQ(Art->Picture().Name(), Cliparts + "C.png");
  EXPECT_EQ(liveLayers(), 1);
  doubleClick(View.shapes(), Shapes + "Circle.son.png");
  ASSERT_EQ(liveLayers(), 2);
  EXPECT_NE(dynamic_cast<TGR32_ShapeLayer*>(page()->ActiveLayer()), nullptr);
}

TEST_F(Gallery, ADragStartsOnlyPastThreePixels) {
  const std::vector<std::pair<QPoint, bool>> Cases{
      {{3, 0}, false}, {{0, -3}, false}, {{3, 3}, false}, {{4, 0}, true}, {{0, 4}, true}, {{-4, 2}, true}};
  for (const auto& [Move, Passed] : Cases) EXPECT_EQ(dragDistancePassed({10, 10}, QPoint(10, 10) + Move), Passed);

  auto& View = open<TWArtShapeView>(gpArtShape);
  ThumbnailTab& Tab = View.cliparts();
  QWidget* Viewport = Tab.view().viewport();
  const QPoint Press = Tab.view().itemRect(indexOf(Tab, Cliparts + "A.png")).center();
  auto move = [&](QPoint To) {
    // The move carries the left button as held, as during a real drag.
    QMouseEvent Move(QEvent::MouseMove, To, Viewport->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport, &Move);
  };
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, Press);
  // A press on an item routes the project view's drag events to this page until the drag ends.
  EXPECT_TRUE(Tab.routed());  // the project view's drag events now come to the page
  move(Press + QPoint(3, 0));
  move(Press + QPoint(0, 3));
  EXPECT_EQ(Drags, 0);
  // Four pixels pass the threshold, so the scripted drag runner runs once.
  move(Press + QPoint(4, 0));
  EXPECT_EQ(Drags, 1);
  EXPECT_FALSE(Tab.routed());  // the end of the drag detaches them
  QTest::mouseRelease(Viewport, Qt::LeftButton, Qt::NoModifier, Press + QPoint(4, 0));
  // A press on empty space selects nothing, and nothing is dragged.
  QTest::mousePress(Viewport, Qt::LeftButton, Qt::NoModifier, QPoint(Viewport->width() - 2, Viewport->height() - 2));
  EXPECT_EQ(Tab.view().selected(), -1);
  move(QPoint(Viewport->width() - 20, Viewport->height() - 20));
  EXPECT_EQ(Drags, 1);
  QTest::mouseRelease(Viewport, Qt::LeftButton);
  EXPECT_FALSE(Tab.routed());
}

TEST_F(Gallery, NewMasksAreGreyCopiesAndNewClipartKeepsItsKind) {
  QImage Colour(40, 20, QImage::Format_RGB32);
  Colour.fill(QColor(200, 40, 40));
  const QString Photo = Home.filePath("photo.png");
  ASSERT_TRUE(Colour.save(Photo));
  Windows.Image = Photo;
  auto& Effects = open<TWFrameMaskView>(gpFrameMask);
  Effects.createMask();
  // A new mask gets a generated seventeen-character name with the ".jpg" extension.
  const QStringList Made = QDir(Masks).entryList({"?????????????????.jpg"}, QDir::Files);
  ASSERT_EQ(Made.size(), 1);
  // A red photo turned into a mask gives a grey pixel, with all three channels within 3 of each
  // other.
  const QColor Pixel = QImage(Masks + Made[0]).pixelColor(20, 10);
  EXPECT_NEAR(Pixel.red(), Pixel.green(), 3);
  EXPECT_NEAR(Pixel.green(), Pixel.blue(), 3);
  EXPECT_EQ(Effects.masks().view().count(), 2);

  auto& Art = open<TWArtShapeView>(gpArtShape);
  Art.createClipart();
  EXPECT_EQ(QDir(Cliparts).entryList({"?????????????????.png"}, QDir::Files).size(), 1);
  // A file that is no picture is refused by name and nothing is added.
  Windows.Image = Home.filePath("notes.png");
  // A file named ".png" that holds plain text is refused by both commands, each with one message.
  ASSERT_TRUE(writeFile(Windows.Image, "text"));
  Art.createClipart();
  Effects.createMask();
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(QDir(Cliparts).entryList(QDir::Files).size(), 4);  // A, B, C and the one made above
  EXPECT_EQ(QDir(Masks).entryList(QDir::Files).size(), 2);
}

TEST_F(Gallery, TheAddCommandsOpenTheirPageOnTheirTab) {
  const std::vector<std::tuple<Command, int, int>> Cases{{Command::AddFrame, gpFrameMask, 0},
                                                         {Command::AddMask, gpFrameMask, 1},
                                                         {Command::AddClipart, gpArtShape, 0},
                                                         {Command::AddShape, gpArtShape, 1},
                                                         {Command::AddGreetings, gpText, 0}};
  // Each add command opens its page and picks its tab; the gallery widget's index is the page
  // constant minus one.
  for (const auto& [Id, Page, Tab] : Cases) {
    Window->action(Id)->trigger();
    EXPECT_EQ(Window->gallery()->currentIndex(), Page - 1);
    auto* Tabs = FGalleries->page(Page).findChild<QTabWidget*>();
    ASSERT_NE(Tabs, nullptr);
    EXPECT_EQ(Tabs->currentIndex(), Tab);
  }
}

// ---- templates

TEST_F(Gallery, ATemplateKeepsThePageFormatAndAsksFirstWhenTheProjectHasChanges) {
  const QString Group = addKind("Template", "Birthday");
  QDir().mkpath(Group + "Single");
  const QString Template = Group + "Single/Stars.vtf";
  // The template is made as a card and renamed with a ".vtf" extension inside the group's Single
  // folder.
  ASSERT_TRUE(QFile::rename(writeCard("stars.vpf", 2, 3), Template));
  // The template's thumbnail is its file name plus ".jpg", and applyTemplate takes that
  // thumbnail's path.
  picture({60, 40}, Qt::magenta).save(Template + ".jpg");
  auto& View = dynamic_cast<TWTemplateView&>(FGalleries->page(gpTemplates));
  ASSERT_EQ(View.templates().view().count(), 1);
  EXPECT_EQ(View.templates().view().item(0).Caption, "Stars");
  const float Width = page()->PageFormat().Width();

  // With unsaved changes the template asks first, and a "no" leaves the project as it was.
  project().SetModifed(true);
  Windows.Answer = false;
  EXPECT_FALSE(View.applyTemplate(Template + ".jpg"));
  EXPECT_EQ(Windows.Questions, std::vector<QString>{"Внимание: Применить шаблон?"});
  EXPECT_EQ(liveLayers(), 0);

  Windows.Answer = true;
  ASSERT_TRUE(View.applyTemplate(Template + ".jpg"));
  ASSERT_EQ(project().Pages().Count(), 2);
  EXPECT_EQ(liveLayers(), 3);
  // Every template page takes the width the page had before the template was applied.
  for (int I = 0; I < 2; ++I) EXPECT_FLOAT_EQ(project().Pages().Items(I)->PageFormat().Width(), Width);
  EXPECT_FALSE(project().Modifed());
  // The applied template leaves an unmodified, untitled project.
  EXPECT_EQ(project().Path(), untitledProjectName());
}

// ---- text

TEST_F(Gallery, TheTextPageAddsATextAndTypingReachesItAfterASecond) {
  auto& View = open<TWTextView>(gpText);
  EXPECT_EQ(View.textBox().toPlainText(), "Новый текст");
  EXPECT_FALSE(View.boldButton().isEnabled());
  View.addButton().click();
  ASSERT_EQ(liveLayers(), 1);
  auto* Text = dynamic_cast<TGR32_TextLayer*>(page()->ActiveLayer());
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Text().Text(), "Новый текст");
  EXPECT_EQ(Text->Text().FillMode(), tfmSolid);
  EXPECT_FALSE(Text->Text().ContureEnable());
  EXPECT_EQ(steps(), 1);
  Window->DoRefresh();
  EXPECT_FALSE(View.addButton().isEnabled());
  EXPECT_TRUE(View.boldButton().isEnabled());
  View.textBox().setPlainText("С праздником!");
  // Typing restarts a one-second timer, and the layer's text changes only when it fires.
  EXPECT_TRUE(View.typingTimer().isActive());
  EXPECT_EQ(View.typingTimer().interval(), 1000);
  EXPECT_EQ(Text->Text().Text(), "Новый текст");
  // Waiting 1100 ms lets the 1000 ms timer fire, which makes a second undo step.
  QTest::qWait(1100);
  EXPECT_EQ(Text->Text().Text(), "С праздником!");
  EXPECT_EQ(steps(), 2);
  View.boldButton().click();
  EXPECT_TRUE(Text->Text().FontStyle() & fsBold);
  // "Поздравления" with a text layer active deselects it.
  Window->action(Command::AddGreetings)->trigger();
  EXPECT_EQ(page()->ActiveLayer(), nullptr);
  Windows.Greeting = "Строка 1\r\nСтрока 2";
  View.greetingsButton().click();
  // The greeting's CRLF line ends are shown as plain newlines in the text box.
  EXPECT_EQ(View.textBox().toPlainText(), "Строка 1\nСтрока 2");
}

TEST_F(Gallery, TheLanguageButtonOpensTheChooserAndItsChoiceRefillsTheFonts) {
  auto& View = open<TWTextView>(gpText);
  View.addButton().click();
  Window->DoRefresh();
  View.charsetButton().click();
  auto* Languages = View.findChild<TWTextCharSet*>();
  ASSERT_NE(Languages, nullptr);
  EXPECT_TRUE(Languages->isVisible());
  // Each choice in the chooser sets the button's label and refills the font list; a language's
  // list can be no longer than the list of all fonts.
  Languages->showAll();
  EXPECT_EQ(View.charsetButton().text(), "ВСЕ");
  const int AllFonts = View.findChild<QComboBox*>()->count();
  Languages->showRussian();
  EXPECT_EQ(View.charsetButton().text(), "РУС");
  EXPECT_LE(View.findChild<QComboBox*>()->count(), AllFonts);
}

// ---- greetings

TEST(Greetings, ABlankLineEndsAGreetingAndTheEndOfTheFileEndsTheLast) {
  // Every line of a greeting ends in CRLF; a blank or whitespace-only line ends a greeting, a
  // second blank line in a row gives an empty greeting, and empty text gives no greetings.
  const std::vector<std::pair<QString, QStringList>> Cases{
      {"A\nB\n\nC", {"A\r\nB\r\n", "C\r\n"}},
      {"A\r\nB\r\n\r\nC\r\n", {"A\r\nB\r\n", "C\r\n"}},
      {"A\n\n\nB", {"A\r\n", "", "B\r\n"}},
      {"", {}},
      {"A\n   \nB\n", {"A\r\n", "B\r\n"}},
  };
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(parseGreetings(Text), Expected) << Text.toStdString();
}

TEST_F(Gallery, TheGreetingsListShowsAGroupPerFileAndOffersTheTrimmedChoice) {
  const QString Language = Window->Folders().GetDefaultFolder("Language");
  QDir().mkpath(Language + "Content");
  ASSERT_TRUE(writeFile(Language + "Content/0.txt", "A\nB\n\nC\n"));
  TWContentView List(Language);
  // There are eleven groups whether or not their files exist; group 3 has no file and shows an
  // empty list.
  EXPECT_EQ(List.groups().count(), 11);
  EXPECT_EQ(List.groups().currentRow(), 0);
  ASSERT_EQ(List.greetings().rowCount(), 2);
  EXPECT_EQ(List.greetings().item(0, 0)->text(), "A\nB");
  EXPECT_FALSE(List.addButton().isEnabled());
  List.greetings().setCurrentCell(0, 0);
  // The value drops the last CRLF: "A\r\nB\r\n" gives "A\r\nB", while the table shows "A\nB".
  EXPECT_EQ(List.value(), "A\r\nB");
  EXPECT_TRUE(List.addButton().isEnabled());
  List.groups().setCurrentRow(3);  // no file: an empty list
  EXPECT_EQ(List.greetings().rowCount(), 0);
  EXPECT_FALSE(List.addButton().isEnabled());
}

}  // namespace
}  // namespace velmino::test
