// The picture property window, the filter settings, the crop window and the frame editor driven
// headless through the main window: live changes as one undo step (or none on "Отмена"), the contour
// sides, presets taken, deleted and written whole, the crop's undo on failure, a stored frame.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "app/main_window/command_table.h"
#include "app/picture_dialogs/picture_dialogs.h"
#include "dialogs/common/number_field.h"
#include "dialogs/crop/crop_window.h"
#include "dialogs/filter/filter_preview.h"
#include "dialogs/filter/filter_property.h"
#include "dialogs/frame_editor/frame_editor.h"
#include "dialogs/layer_property/deferred_apply.h"
#include "dialogs/picture/picture_property.h"
#include "editing/transform_layer.h"
#include "imaging/colour_filters.h"
#include "imaging/distortion_filters.h"
#include "imaging/frame_bitmap.h"
#include "library/folder_manager.h"
#include "model/crop_layer.h"
#include "model/image_layer_picture.h"
#include "app_test_support.h"
#include "appearance_test_support.h"

namespace velmino::test {
namespace {

// Tests that drive the picture property, filter settings, crop and frame editor windows through
// the main window on one picture layer of an 80 x 60 photo. Each test registers a `whenModal`
// callback first and only then runs the command or `execute…` call. That call blocks in the modal
// window, so the callback runs inside it and must press "WOk" or "WCancel" to let the call return.
// Filter presets are `.son` files named after the filter class in the default "Filter" folder,
// which the helpers write and the window reads and rewrites. Undo steps are counted as the history
// index before and after.
class PictureDialogsTest : public AppTest {
 protected:
  void SetUp() override {
    start();
    Window->DoCreateProject();
    // The photo's 80 x 60 size is what the crop test later finds as the page width and the 20 x 60
    // quarter.
    QImage Image(80, 60, QImage::Format_ARGB32);
    Image.fill(QColor(200, 120, 40));
    Photo = Home.filePath("photo.png");
    ASSERT_TRUE(Image.save(Photo));
    // The layer is added and placed while the history is paused for this scope, so none of it is
    // an undo step the tests count.
    HistoryPause Pause(&project().History());
    Picture = page()->Layers().Add<TGR32_PictureLayer>();
    Picture->Picture().SetName(Photo);
    Picture->SetLocation({100, 100, 260, 220});
    page()->SetActiveLayer(Picture);
    Window->DoRefresh();
  }

  QString filterFolder() { return Window->Folders().GetDefaultFolder(QStringLiteral("Filter")); }
  // The history index serves as the step count: a test records it before a window and expects the
  // same value, or one more.
  int undoSteps() { return project().History().Index(); }

  // A preset file for Class holding one filter per value, made by Make.
  QString writePresets(const QString& Class, int Count, const std::function<void(TGR32_FilterCollection&, int)>& Make) {
    TGR32_FilterCollection Presets;
    for (int I = 0; I < Count; ++I) Make(Presets, I);
    // The window looks for presets by the filter's class name, so the file takes that name with
    // the ".son" extension.
    const QString Path = filterFolder() + Class + QStringLiteral(".son");
    // `EXPECT` rather than `ASSERT`, since an `ASSERT` cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(Presets.SaveSon(Path, {}));
    return Path;
  }
  // For example {2.5, 0.4} writes two gamma filters, 2.5 first, which is the preset a new gamma
  // filter takes.
  void writeGammaPresets(std::initializer_list<float> Values) {
    std::vector<float> List(Values);
    writePresets(QStringLiteral("TGR32_GammaFilter"), int(List.size()), [&](TGR32_FilterCollection& C, int I) {
      (new TGR32_GammaFilter(&C))->SetGamma(List[std::size_t(I)]);
    });
  }

  static QByteArray readAll(const QString& Path) {
    QFile File(Path);
    // An unreadable file gives an empty array, so a comparison with the earlier contents fails
    // instead of stopping the test.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }
  template <class W>
  static W* child(QWidget& Parent, const char* Name) {
    // Looks up by object name and gives null when no child has it; the callers dereference the
    // result without a check.
    return Parent.findChild<W*>(QString::fromLatin1(Name));
  }
  // Messages of the windows that name Text (the main window may also report missing skin pictures of
  // the small content library of the tests).
  int messagesWith(const QString& Text) const {
    // Only messages that begin with "Внимание: " are counted, so other reports do not change the
    // count.
    return int(std::count_if(Dialogs.Messages.begin(), Dialogs.Messages.end(), [&](const QString& M) {
      return M.startsWith(QStringLiteral(u"Внимание: ")) && M.contains(Text);
    }));
  }
  static void click(QWidget& Dialog, const char* Name) { child<QPushButton>(Dialog, Name)->click(); }
  // The gamma settings tab after "Создать" (or "Изменить") and the slider moved to Position.
  static QWidget& setGamma(TWFilterProperty& Dialog, const char* Button, int Position) {
    // The tab is looked up before the button is pressed, and the slider is looked up inside it,
    // not in the whole window.
    QWidget& Tab = *child<QWidget>(Dialog, "TGR32_GammaFilter");
    click(Dialog, Button);
    // The slider works in hundredths of the gamma: 320 gives 3.2 and 90 gives 0.9.
    child<QSlider>(Tab, "Gamma")->setValue(Position);
    // Firing the deferred apply at once puts the slider's value into the filter without waiting
    // for its timer.
    Dialog.deferred().fire();
    return Tab;
  }
  static void pressThumbnail(TWFilterProperty& Dialog, int Row) {
    auto* Gallery = child<QListWidget>(Dialog, "WGalerryImages");
    // Clicking the centre of the row's rectangle inside the viewport goes through the list's own
    // mouse handling, as a user's click would.
    QTest::mouseClick(Gallery->viewport(), Qt::LeftButton, {}, Gallery->visualItemRect(Gallery->item(Row)).center());
  }

  QString Photo;
  TGR32_PictureLayer* Picture = nullptr;
};

// ---- picture properties

TEST_F(PictureDialogsTest, ThreeLiveChangesAreOneUndoStepOnOkAndNoneOnCancel) {
  struct Case {
    const char* Button;
    int StepsAdded;
  };
  // The cancel pass runs first, so it leaves the sides as they were, and the OK pass then adds the
  // only step that the undo at the end removes.
  for (const Case& C : {Case{"WCancel", 0}, Case{"WOk", 1}}) {
    SCOPED_TRACE(C.Button);
    const int Steps = undoSteps();
    const QMargins Sides = Picture->ContureSize();
    bool Shown = false;
    whenModal<TWPictureProperty>([&](TWPictureProperty& Dialog) {
      Shown = true;
      auto* Width = child<QSlider>(Dialog, "WContureLengthValue");
      for (int Value : {5, 9, 12}) {
        Width->setValue(Value);
        // Runs the pending change at once, so the layer already has each width while the window is
        // still open.
        Dialog.ExecuteTimer();
        EXPECT_EQ(Picture->ContureSize(), QMargins(Value, Value, Value, Value)) << "the page follows at once";
      }
      click(Dialog, C.Button);
    });
    // Blocks until the callback has pressed its button.
    Window->action(Command::LayerProperties)->trigger();
    ASSERT_TRUE(Shown);
    EXPECT_EQ(undoSteps(), Steps + C.StepsAdded);
    EXPECT_EQ(Picture->ContureSize(), C.StepsAdded ? QMargins(12, 12, 12, 12) : Sides);
  }
  project().History().Undo();
  // Undoing the single step from OK takes all three live changes back, leaving 3 on each side.
  EXPECT_EQ(Picture->ContureSize(), QMargins(3, 3, 3, 3));
}

TEST_F(PictureDialogsTest, ContourSidesOpenAsOneWidthOrFourAndUncheckingTakesTheSingleWidth) {
  struct Case {
    QMargins Sides;
    bool Extended;
    int Single;
  };
  // Equal sides open as one width. The sides (1, 2, 3, 4) open the four-side panel with the single
  // slider at 2, the top, and the fourth slider at 4, the bottom.
  for (const Case& C : {Case{{3, 3, 3, 3}, false, 3}, Case{{1, 2, 3, 4}, true, 2}}) {
    Picture->SetContureEnable(true);
    Picture->SetContureSize(C.Sides);
    whenModal<TWPictureProperty>([&](TWPictureProperty& Dialog) {
      auto* Extended = child<QCheckBox>(Dialog, "WContureExtended");
      auto* Single = child<QSlider>(Dialog, "WContureLengthValue");
      EXPECT_EQ(Extended->isChecked(), C.Extended);
      EXPECT_EQ(Single->value(), C.Single);
      EXPECT_EQ(Single->isHidden(), C.Extended);
      EXPECT_EQ(child<QSlider>(Dialog, "WContureLengthValue4")->isHidden(), !C.Extended);
      EXPECT_EQ(child<QSlider>(Dialog, "WContureLengthValue4")->value(), C.Sides.bottom());
      if (C.Extended) {
        {
          // The blocker keeps setting 7 from applying by itself, so the 7 that follows can only
          // come from unchecking the box.
          const QSignalBlocker Quiet(Single);
          Single->setValue(7);
        }
        Extended->setChecked(false);
        Dialog.ExecuteTimer();
        EXPECT_EQ(Picture->ContureSize(), QMargins(7, 7, 7, 7));
        EXPECT_FALSE(Single->isHidden());
      }
      click(Dialog, "WOk");
    });
    Window->action(Command::LayerProperties)->trigger();
  }
}

TEST_F(PictureDialogsTest, ContourControlsAreEnabledExactlyWhenTheContourIsOn) {
  whenModal<TWPictureProperty>([&](TWPictureProperty& Dialog) {
    auto* Colour = child<QPushButton>(Dialog, "WContureColorValue");
    EXPECT_FALSE(Colour->isEnabled());
    child<QCheckBox>(Dialog, "WContureEnable")->setChecked(true);
    Dialog.ExecuteTimer();
    EXPECT_TRUE(Picture->ContureEnable());
    EXPECT_TRUE(Colour->isEnabled());
    Dialogs.Colours.push_back(QColor(10, 20, 30));
    Colour->click();
    // Opaque (10, 20, 30), written as ARGB: alpha FF, then 0A, 14, 1E.
    EXPECT_EQ(Picture->ContureColor(), 0xFF0A141Eu);
    click(Dialog, "WOk");
  });
  Window->action(Command::LayerProperties)->trigger();
  EXPECT_TRUE(Picture->ContureEnable());
}

// ---- filter settings

TEST_F(PictureDialogsTest, AddedGammaFilterTakesTheFirstPresetBeforeTheWindowShows) {
  // Two presets, 2.5 and 0.4; only the first should reach the filter, and both should appear as
  // thumbnails.
  writeGammaPresets({2.5f, 0.4f});
  auto* Gamma = new TGR32_GammaFilter(&Picture->Filters());
  float Shown = 0;
  int Thumbnails = 0;
  whenModal<TWFilterProperty>([&](TWFilterProperty& Dialog) {
    Shown = Gamma->Gamma();
    Thumbnails = child<QListWidget>(Dialog, "WGalerryImages")->count();
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral(u"Настройки фильтра - \"Гамма\""));
    // The slider shows 250, the first preset's 2.5 in hundredths.
    EXPECT_EQ(child<QSlider>(*child<QWidget>(Dialog, "TGR32_GammaFilter"), "Gamma")->value(), 250);
    click(Dialog, "WOk");
  });
  EXPECT_TRUE(executeFilterProperty(*Window, *Gamma));
  EXPECT_FLOAT_EQ(Shown, 2.5f);
  EXPECT_EQ(Thumbnails, 2);
  EXPECT_FLOAT_EQ(Gamma->Gamma(), 2.5f);
}

TEST_F(PictureDialogsTest, FilterWithoutSettingsOpensNoWindowAndIsKept) {
  auto* Negative = new TGR32_NegativeFilter(&Picture->Filters());
  bool Shown = false;
  // Every 20 ms, any modal dialog that has appeared is rejected, so the test cannot hang on a
  // window that should not open.
  QTimer Guard;  // closes a window that should not have opened; stops with the test
  QObject::connect(&Guard, &QTimer::timeout, [&Shown] {
    if (auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      Shown = true;
      Dialog->reject();
    }
  });
  Guard.start(20);
  EXPECT_TRUE(executeFilterProperty(*Window, *Negative));
  Guard.stop();
  EXPECT_FALSE(Shown);
  // The filter stays first in the layer's list and stays enabled.
  EXPECT_EQ(Picture->Filters().IndexOf(Negative), 0);
  EXPECT_TRUE(Negative->Enable());
}

TEST_F(PictureDialogsTest, ThreeSliderMovesOfAFilterAreOneStepOnOkAndNoneOnCancel) {
  auto* Blur = new TGR32_GausianBlurFilter(&Picture->Filters());
  // Cancel runs first. It must leave the radius at its starting 0.1, and OK then keeps the last
  // position, 60, as 0.6.
  for (const char* Button : {"WCancel", "WOk"}) {
    SCOPED_TRACE(Button);
    const int Steps = undoSteps();
    whenModal<TWFilterProperty>([&](TWFilterProperty& Dialog) {
      auto* Radius = child<QSlider>(*child<QWidget>(Dialog, "TGR32_GausianBlurFilter"), "Radius");
      for (int Position : {20, 35, 60}) {
        Radius->setValue(Position);
        Dialog.deferred().fire();
        // Each slider position reaches the filter at once, in hundredths: 35 gives 0.35.
        EXPECT_FLOAT_EQ(Blur->Radius(), Position / 100.0f);
      }
      EXPECT_TRUE(child<QPushButton>(*child<QWidget>(Dialog, "TGR32_GausianBlurFilter"), "WSave")->isEnabled());
      click(Dialog, Button);
    });
    const bool Confirmed = executeFilterProperty(*Window, *Blur);
    EXPECT_EQ(Confirmed, qstrcmp(Button, "WOk") == 0);
    EXPECT_EQ(undoSteps(), Steps + (Confirmed ? 1 : 0));
    EXPECT_FLOAT_EQ(Blur->Radius(), Confirmed ? 0.6f : 0.1f);
  }
}

// Deleting the last preset rewrites the file with no filters rather than removing it, which is why
// `LoadSon` below succeeds.
TEST_F(PictureDialogsTest, DeletingTheOnlyPresetWritesAnEmptyFileAndEmptiesTheGallery) {
  writeGammaPresets({1.7f});
  auto* Gamma = new TGR32_GammaFilter(&Picture->Filters());
  whenModal<TWFilterProperty>([&](TWFilterProperty& Dialog) {
    auto* Gallery = child<QListWidget>(Dialog, "WGalerryImages");
    ASSERT_EQ(Gallery->count(), 1);
    pressThumbnail(Dialog, 0);
    EXPECT_TRUE(child<QPushButton>(Dialog, "WDelete")->isEnabled());
    click(Dialog, "WDelete");
    EXPECT_EQ(Gallery->count(), 0);
    EXPECT_FALSE(child<QPushButton>(Dialog, "WDelete")->isEnabled());
    // With nothing left to select, the preset index is -1.
    EXPECT_EQ(Dialog.presetIndex(), -1);
    click(Dialog, "WOk");
  });
  executeFilterProperty(*Window, *Gamma);
  TGR32_FilterCollection Stored;
  ASSERT_TRUE(Stored.LoadSon(filterFolder() + "TGR32_GammaFilter.son", {}));
  EXPECT_EQ(Stored.Count(), 0);
}

TEST_F(PictureDialogsTest, SavedSettingsBecomeANewPresetAndEditingOneRewritesIt) {
  writeGammaPresets({1.7f});
  auto* Gamma = new TGR32_GammaFilter(&Picture->Filters());
  whenModal<TWFilterProperty>([&](TWFilterProperty& Dialog) {
    // "WCreate" with 320 makes a new 3.2 preset. "WSave" appends it after the existing 1.7 and
    // returns to the gallery tab.
    QWidget& Tab = setGamma(Dialog, "WCreate", 320);
    click(Tab, "WSave");
    EXPECT_EQ(child<QTabWidget>(Dialog, "WTabs")->currentIndex(), 0);
    EXPECT_EQ(child<QListWidget>(Dialog, "WGalerryImages")->count(), 2);
    EXPECT_TRUE(Dialog.saved());
    EXPECT_FALSE(child<QPushButton>(Tab, "WSave")->isEnabled());

    // Pressing the first thumbnail sets the filter to 1.7. "WEdit" with 90 then rewrites that
    // preset, so the file ends as [0.9, 3.2].
    pressThumbnail(Dialog, 0);
    EXPECT_FLOAT_EQ(Gamma->Gamma(), 1.7f) << "a pressed preset is taken at once";
    setGamma(Dialog, "WEdit", 90);
    EXPECT_EQ(Dialog.presetIndex(), 0);
    click(Tab, "WSave");
    click(Dialog, "WOk");
  });
  executeFilterProperty(*Window, *Gamma);
  TGR32_FilterCollection Stored;
  ASSERT_TRUE(Stored.LoadSon(filterFolder() + "TGR32_GammaFilter.son", {}));
  ASSERT_EQ(Stored.Count(), 2);
  EXPECT_FLOAT_EQ(static_cast<TGR32_GammaFilter*>(Stored.Filters(0))->Gamma(), 0.9f);
  EXPECT_FLOAT_EQ(static_cast<TGR32_GammaFilter*>(Stored.Filters(1))->Gamma(), 3.2f);
}

TEST_F(PictureDialogsTest, APresetWriteThatFailsKeepsThePreviousFileAndSaysSo) {
  writeGammaPresets({1.7f, 2.2f, 0.6f});
  const QString File = filterFolder() + "TGR32_GammaFilter.son";
  const QByteArray Before = readAll(File);
  auto* Gamma = new TGR32_GammaFilter(&Picture->Filters());
  whenModal<TWFilterProperty>([&](TWFilterProperty& Dialog) {
    QWidget& Tab = setGamma(Dialog, "WCreate", 320);
    {
      // Inside this scope, file writes are limited to half the old file's size, so the rewrite
      // fails partway.
      const FileSizeLimit Full(Before.size() / 2);
      click(Tab, "WSave");
    }
    EXPECT_FALSE(Dialog.saved());
    EXPECT_TRUE(child<QPushButton>(Tab, "WSave")->isEnabled()) << "the settings can still be saved";
    EXPECT_EQ(child<QListWidget>(Dialog, "WGalerryImages")->count(), 3);
    click(Dialog, "WOk");
  });
  executeFilterProperty(*Window, *Gamma);
  // The old file must be left byte for byte, and one warning must name its path.
  EXPECT_EQ(readAll(File), Before);
  EXPECT_EQ(messagesWith(File), 1);
}

TEST_F(PictureDialogsTest, AMissingOrForeignPresetFileLeavesTheGalleryEmpty) {
  auto* Gamma = new TGR32_GammaFilter(&Picture->Filters());
  // The empty string writes nothing, so the first pass uses whatever file is already there. The
  // second pass uses a file holding only a foreign tag.
  for (const char* Content : {"", "<ManagerTag/>"}) {
    if (*Content) {
      ASSERT_TRUE(writeFile(filterFolder() + "TGR32_GammaFilter.son", QByteArray(Content)));
    }
    whenModal<TWFilterProperty>([&](TWFilterProperty& Dialog) {
      EXPECT_EQ(child<QListWidget>(Dialog, "WGalerryImages")->count(), 0);
      click(Dialog, "WOk");
    });
    EXPECT_TRUE(executeFilterProperty(*Window, *Gamma));
    // With no preset taken, the gamma keeps 1.0.
    EXPECT_FLOAT_EQ(Gamma->Gamma(), 1.0f);
  }
}

// While a render runs, newer requests replace the waiting one: the worker renders the first and the
// last, and the picture delivered is the last one's.
TEST(FilterPreviewTest, LatestRequestWins) {
  // A pattern that changes across the picture, so blurs of different radii give different images.
  QImage Source(900, 700, QImage::Format_ARGB32);
  for (int Y = 0; Y < Source.height(); ++Y)
    for (int X = 0; X < Source.width(); ++X) Source.setPixel(X, Y, qRgb(X % 256, Y % 256, (X * Y) % 256));
  FilterPreview Preview;
  QImage Shown;
  int Deliveries = 0;
  QObject::connect(&Preview, &FilterPreview::ready, [&](const QImage& Image) {
    Shown = Image;
    ++Deliveries;
  });
  TGR32_GausianBlurFilter Last;
  // Twenty requests with radii 0.51 to 0.70; `Last` copies the twentieth, 0.70.
  for (int I = 1; I <= 20; ++I) {
    TGR32_GausianBlurFilter Blur;
    Blur.SetRadius(0.5f + I * 0.01f);
    if (I == 20) Last.SetRadius(Blur.Radius());
    Preview.request(Source, copyFilter(Blur));
  }
  // Waits up to 2000 × 10 ms for the first delivery, then 50 ms more so that a late second
  // delivery would still be counted.
  for (int Wait = 0; Wait < 2000 && Deliveries == 0; ++Wait) QTest::qWait(10);
  QTest::qWait(50);
  EXPECT_EQ(Preview.requested(), 20);
  EXPECT_LE(Preview.rendered(), 2);
  EXPECT_EQ(Deliveries, 1) << "an older render is not shown after a newer request";
  EXPECT_EQ(Shown, renderFilterPreview(Source, Last));
}

// ---- crop

class FailingPictureLayer : public TGR32_PictureLayer {
 public:
  using TGR32_PictureLayer::TGR32_PictureLayer;
  // Every crop update throws, so each crop on this layer fails after it has begun.
  void UpdateCrop(TGR32_PictureLayerUpdateCrop) override { throw std::runtime_error("out of memory"); }
};

TEST_F(PictureDialogsTest, ACropThatFailsTakesBackWhatItApplied) {
  TGR32_PictureLayer* Layer = nullptr;
  {
    // Paused, so adding this layer is not an undo step.
    HistoryPause Pause(&project().History());
    Layer = page()->Layers().Add<FailingPictureLayer>();
    Layer->Picture().SetName(Photo);
  }
  const TFloatRect Crop = Layer->CropRect();
  const int Steps = undoSteps();
  QString Error;
  // On failure, the call returns false with the exception's text, and the layer must keep its
  // automatic crop, its rectangle and the step count.
  EXPECT_FALSE(applyCrop(*Layer, {0.1f, 0.1f, 0.5f, 0.6f}, false, Error));
  EXPECT_EQ(Error, QStringLiteral("out of memory"));
  EXPECT_TRUE(Layer->AutoCrop());
  EXPECT_EQ(Layer->CropRect(), Crop);
  EXPECT_EQ(undoSteps(), Steps);

  // The same through the window: the user is told, the layer stays as it was.
  page()->SetActiveLayer(Layer);
  Window->DoRefresh();
  // Pressing OK runs the same failing crop. The main window must report it once and change
  // nothing.
  whenModal<TWCropLayer>([](TWCropLayer& Dialog) { click(Dialog, "WOk"); });
  Window->action(Command::CropImage)->trigger();
  EXPECT_EQ(Layer->CropRect(), Crop);
  EXPECT_EQ(messagesWith(QStringLiteral("out of memory")), 1);
}

TEST_F(PictureDialogsTest, CropKeepsTheLayersSizeOnlyWhenAskedTo) {
  for (bool KeepSize : {true, false}) {
    SCOPED_TRACE(KeepSize);
    // Reset on each pass, because the pass that does not keep the size changes the location.
    Picture->SetLocation({100, 100, 260, 220});
    const TFloatRect Before = Picture->Location();
    const int Steps = undoSteps();
    TFloatRect Chosen;
    whenModal<TWCropLayer>([&](TWCropLayer& Dialog) {
      EXPECT_EQ(Dialog.project().ActivePage()->PageFormat().Width(), 80.0f) << "the page is the photo";
      child<QCheckBox>(Dialog, "WSaveSize")->setChecked(KeepSize);
      const int W = Dialog.project().ActivePage()->Width();
      const int H = Dialog.project().ActivePage()->Height();
      // The crop frame covers the left quarter of the page, which is the photo, so 20 of 80 across
      // and the full 60 down.
      Dialog.cropLayer()->SetLocation({0, 0, W * 0.25f, float(H)});
      Chosen = Dialog.chosenCrop();
      click(Dialog, "WOk");
    });
    Window->action(Command::CropImage)->trigger();
    EXPECT_EQ(undoSteps(), Steps + 1);
    EXPECT_FALSE(Picture->AutoCrop());
    EXPECT_NEAR(Picture->CropRect().Right, 0.25f, 0.01f);
    // The crop stored is the one the window reported as chosen, with its right edge near 0.25.
    EXPECT_EQ(Picture->CropRect(), Chosen);
    const TFloatRect After = Picture->Location();
    if (KeepSize) {
      EXPECT_EQ(After, Before);
    } else {
      // A quarter of an 80 x 60 photo: 20 x 60, a third as wide as it is high.
      EXPECT_NEAR((After.Right - After.Left) / (After.Bottom - After.Top), 20.0f / 60.0f, 0.02f);
    }
  }
}

TEST_F(PictureDialogsTest, ProportionalBoxSwapsTheFramesDragModes) {
  whenModal<TWCropLayer>([&](TWCropLayer& Dialog) {
    auto* Proportional = child<QCheckBox>(Dialog, "WProportional");
    EXPECT_FALSE(Proportional->isChecked());
    Proportional->click();
    EXPECT_TRUE(Proportional->isChecked());
    // The crop frame is the transform layer of the project's editing overlays. Checking the box
    // makes proportional dragging the main mode and free dragging the secondary one.
    const auto& Frame = editingOverlays(&Dialog.project())->TransformLayer();
    EXPECT_EQ(Frame.DragMode(), tldmFreeProportion);
    EXPECT_EQ(Frame.SecondaryDragMode(), tldmFree);
    Proportional->click();
    EXPECT_EQ(Frame.DragMode(), tldmFree);
    click(Dialog, "WCancel");
  });
  const TFloatRect Crop = Picture->CropRect();
  Window->action(Command::CropImage)->trigger();
  EXPECT_EQ(Picture->CropRect(), Crop) << "Отмена changes nothing";
}

// ---- frame editor

TEST_F(PictureDialogsTest, AFullFrameWithTheRegionLeftWholeStoresTheWholeRect) {
  bool Stored = false;
  whenModal<TWEditorFrame>([&](TWEditorFrame& Dialog) {
    EXPECT_FALSE(child<QWidget>(Dialog, "WFullPanel")->isHidden());
    EXPECT_TRUE(child<QWidget>(Dialog, "WExtPanel")->isHidden());
    click(Dialog, "WOk");
  });
  // A frame left at its defaults stores the full type over the whole unit rectangle, plus a JPEG
  // thumbnail for the gallery.
  Stored = executeFrameEditor(*Window);
  ASSERT_TRUE(Stored);
  // The editor is looked up as a child of the main window after it has closed, to read the name it
  // stored under.
  auto* Editor = Window->findChild<TWEditorFrame*>();
  TGR32_FrameBitmap Frame;
  ASSERT_TRUE(Frame.LoadSon(Editor->storedName() + ".son"));
  EXPECT_EQ(Frame.Types(), fbtFull);
  EXPECT_EQ(Frame.Rect(), (TFloatRect{0, 0, 1, 1}));
  EXPECT_TRUE(QImage(Editor->storedName() + ".jpg").width() > 0) << "the gallery's thumbnail";
}

TEST_F(PictureDialogsTest, FrameRegionEditsMoveTheWindowMarkerAndTheTypeSwitchesPanels) {
  whenModal<TWEditorFrame>([&](TWEditorFrame& Dialog) {
    child<DecimalSpinBox>(Dialog, "WRectFullLeftValue")->setValue(0.25);
    EXPECT_FLOAT_EQ(Dialog.frame().Rect().Left, 0.25f);
    // The region is a fraction of the page, so the marker's left edge sits at 0.25 times the page
    // width.
    EXPECT_NEAR(Dialog.frameRect()->Location().Left, 0.25f * Dialog.project().ActivePage()->Width(), 0.01f);
    auto* Types = child<QComboBox>(Dialog, "WTypesValue");
    Types->setCurrentIndex(1);
    // `setCurrentIndex` does not emit `activated`, so the signal is sent by hand, as a user's
    // choice would send it.
    Q_EMIT Types->activated(1);
    EXPECT_EQ(Dialog.frame().Types(), fbtExt);
    // Switching to the extended type hides the region marker and shows the extended panel, whose
    // size slider maps one to one: 9 gives 9.0.
    EXPECT_FALSE(Dialog.frameRect()->Visible());
    EXPECT_FALSE(child<QWidget>(Dialog, "WExtPanel")->isHidden());
    child<QSlider>(Dialog, "WFrameExtSizeValue")->setValue(9);
    EXPECT_FLOAT_EQ(Dialog.frame().Size(), 9.0f);
    click(Dialog, "WCancel");
  });
  // Pressing "WCancel" makes the editor call return false.
  EXPECT_FALSE(executeFrameEditor(*Window));
}

}  // namespace
}  // namespace velmino::test
