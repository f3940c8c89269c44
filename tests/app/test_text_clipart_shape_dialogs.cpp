// The property windows of texts, clip-art and shapes driven headless through "Свойства": live changes
// as one undo step (or none on "Отмена"), the deferred apply, the location fields in the page's units,
// the shape's geometry, the saved text styles and the style gallery.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "app/main_window/property_windows.h"
#include "app_test_support.h"
#include "appearance_test_support.h"
#include "dialogs/common/hint_window.h"
#include "dialogs/layer_property/clipart_property.h"
#include "dialogs/layer_property/geometry_panels.h"
#include "dialogs/layer_property/shape_property.h"
#include "dialogs/layer_property/text_property.h"
#include "dialogs/text/text_char_set.h"
#include "dialogs/text/text_style_gallery.h"
#include "dialogs/text/text_styles.h"
#include "library/folder_manager.h"
#include "model/image_layer_clipart.h"
#include "text_shapes/builders.h"
#include "text_shapes/font_list.h"
#include "text_shapes/glyphs.h"
#include "text_shapes/shape.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_collection.h"
#include "text_shapes/text_layer.h"

namespace velmino::test {
namespace {

// Opens the property windows of a clip-art, a text and a shape layer through the window's
// "Свойства" action and drives their controls headless; child finds a widget by object name and
// records a failure when it is missing. SetUp builds a new page in pixels at quality 96, holding
// the three layers at one location. open makes a layer active and runs the test's answer inside
// the modal window, registered with whenModal before the action fires. The dialog defers control
// changes on a timer, so tests either wait, call ExecuteTimer, or rely on "ОК", another control or
// a unit change to apply what is waiting. Results are read from the layers, from the history's
// count or index, and through undo. The TextStyles fixture saves, reloads and deletes text styles
// through the window and through the style gallery.
template <class T>
T* child(QWidget& Dialog, const QString& Name) {
  T* Found = Dialog.findChild<T*>(Name);
  EXPECT_NE(Found, nullptr) << Name.toStdString();
  return Found;
}

// Types into an edit as a person would, one character after another.
void type(QLineEdit* Edit, const QString& Text) {
  // Selecting all and deleting empties the edit, so the typed text replaces it. Inserting one
  // character at a time makes each one count as a keystroke for the deferred apply.
  Edit->selectAll();
  Edit->del();
  for (const QChar Character : Text) Edit->insert(Character);
}

QLineEdit* field(QWidget& Dialog, const char* Name) { return child<QLineEdit>(Dialog, QString::fromLatin1(Name)); }
QSlider* slider(QWidget& Dialog, const char* Name) { return child<QSlider>(Dialog, QString::fromLatin1(Name)); }

// What the three kinds share that a test compares before and after a run.
struct CommonState {
  float Angle;
  int Alpha;
  float ShadowLength;
  float ShadowAngle;
  TFloatRect Location;
  friend bool operator==(const CommonState&, const CommonState&) = default;
};

CommonState stateOf(const TGR32_CoreLayer& Layer) {
  return {Layer.Angle(), Layer.MasterAlpha(), Layer.Shadow().Length(), Layer.Shadow().Angle(), Layer.Location()};
}

class LayerPropertyWindows : public AppTest {
 protected:
  void SetUp() override {
    start();
    Window->DoCreateProject();
    ASSERT_NE(page(), nullptr);
    // The set-up edits are made under a HistoryPause. Pixels at quality 96 let typed pixel values
    // and inch values be checked directly: 96 pixels is one inch.
    HistoryPause Pause(&project().History());
    page()->PageFormat().SetUnits(pfuPx);
    page()->PageFormat().SetQuality(96);
    Clipart = page()->Layers().Add<TGR32_ClipartLayer>();
    Text = page()->Layers().Add<TGR32_TextLayer>();
    Text->Text().SetText(QStringLiteral("С праздником"));
    Shape = page()->Layers().Add<TGR32_ShapeLayer>();
    // A star builder, so that the shape window has a geometry tab.
    Shape->Shape().SetBuilder(createShapeBuilder(QStringLiteral("TGR32_StarShape"), &Shape->Shape()));
    for (TGR32_CoreLayer* Layer : std::initializer_list<TGR32_CoreLayer*>{Clipart, Text, Shape}) {
      Layer->SetLocation({40, 50, 140, 120});
    }
  }

  // "Свойства" on Layer; Answer runs while its window shows. Returns what the window returned.
  bool open(TGR32_CoreLayer* Layer, std::function<void(TWLayerProperty&)> Answer) {
    page()->SetActiveLayer(Layer);
    Window->DoRefresh();
    bool Shown = false;
    // Registered before the action fires, because the window runs modally inside trigger().
    whenModal<TWLayerProperty>([&](TWLayerProperty& Dialog) {
      Shown = true;
      Answer(Dialog);
    });
    Window->action(Command::LayerProperties)->trigger();
    EXPECT_TRUE(Shown);
    // Shown is set only once the answer ran, so the result tells whether the window appeared.
    return Shown;
  }

  // The release size of the page format, so that locations can be given in release pixels.
  TFloatRect releaseLocation(const TGR32_CoreLayer& Layer) { return toRelease(Layer.Location(), locationScale(Layer)); }

  TGR32_ClipartLayer* Clipart = nullptr;
  TGR32_TextLayer* Text = nullptr;
  TGR32_ShapeLayer* Shape = nullptr;
};

// Three sliders of the common part: rotation, transparency, shadow length.
void moveThreeSliders(TWLayerProperty& Dialog) {
  // Slider positions are raw values: 30 on rotation reads back as an angle of 30, 100 on
  // transparency as an alpha of 100, and 70 on shadow length as a length of 7.
  slider(Dialog, "WAngleValue")->setValue(30);
  slider(Dialog, "WCoreAlphaValue")->setValue(100);
  slider(Dialog, "WShadowLengthValue")->setValue(70);
}

TEST_F(LayerPropertyWindows, CancelAfterThreeSlidersLeavesEveryKindAsItWasWithoutAStep) {
  for (TGR32_CoreLayer* Layer : std::initializer_list<TGR32_CoreLayer*>{Clipart, Text, Shape}) {
    const CommonState Before = stateOf(*Layer);
    const int Steps = project().History().Count();
    open(Layer, [&](TWLayerProperty& Dialog) {
      moveThreeSliders(Dialog);
      // Applies what the timer holds now, so the live checks below need not wait.
      Dialog.ExecuteTimer();
      // Live: the layer shows every change while the window is open.
      EXPECT_EQ(Layer->Angle(), 30);
      EXPECT_EQ(Layer->MasterAlpha(), 100);
      EXPECT_FLOAT_EQ(Layer->Shadow().Length(), 7);
      child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
    });
    EXPECT_EQ(stateOf(*Layer), Before) << Layer->ClassName().toStdString();
    // The count, not the index: cancel must add no step at all.
    EXPECT_EQ(project().History().Count(), Steps) << Layer->ClassName().toStdString();
  }
}

TEST_F(LayerPropertyWindows, OkAfterThreeSlidersLeavesOneStepThatUndoesAllThree) {
  for (TGR32_CoreLayer* Layer : std::initializer_list<TGR32_CoreLayer*>{Clipart, Text, Shape}) {
    const CommonState Before = stateOf(*Layer);
    // The undo of the kind before cut nothing yet: count the steps up to the current one.
    const int Steps = project().History().Index();
    // "ОК" right after the last movement: the change still waiting is applied, not lost.
    open(Layer, [](TWLayerProperty& Dialog) {
      moveThreeSliders(Dialog);
      child<QPushButton>(Dialog, QStringLiteral("WOk"))->click();
    });
    EXPECT_EQ(Layer->Angle(), 30);
    EXPECT_EQ(Layer->MasterAlpha(), 100);
    EXPECT_FLOAT_EQ(Layer->Shadow().Length(), 7);
    // Three sliders give one step.
    ASSERT_EQ(project().History().Index(), Steps + 1) << Layer->ClassName().toStdString();
    Window->DoUndo();
    EXPECT_EQ(stateOf(*Layer), Before) << Layer->ClassName().toStdString();
  }
}

TEST_F(LayerPropertyWindows, ChangesWaitForTheControlToBeStill) {
  const float Left = Clipart->Location().Left;
  open(Clipart, [&](TWLayerProperty& Dialog) {
    QTimer& Timer = Dialog.deferred().timer();
    slider(Dialog, "WAngleValue")->setValue(10);
    slider(Dialog, "WAngleValue")->setValue(20);
    EXPECT_TRUE(Timer.isActive());
    // Slider changes wait 200 ms after the last move. Nothing is applied before then, and it is 20
    // that arrives in the end.
    EXPECT_EQ(Timer.interval(), 200);
    EXPECT_EQ(Clipart->Angle(), 0) << "a slider applies only once it is still";
    // Polls while events run, for up to two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(Clipart->Angle(), 20.0f, 2000);
    // The spin box beside the slider follows the applied angle.
    EXPECT_EQ(child<QDoubleSpinBox>(Dialog, QStringLiteral("WAngleEditValue"))->value(), 20);

    type(field(Dialog, "WLocationLeftValue"), QStringLiteral("7"));
    EXPECT_EQ(Timer.interval(), 1000);
    EXPECT_EQ(Clipart->Location().Left, Left) << "a location field waits a second after the last keystroke";
    QTRY_VERIFY_WITH_TIMEOUT(Clipart->Location().Left != Left, 3000);
    // At quality 96, 7 typed in pixels reads back as a left of 7 release pixels.
    EXPECT_NEAR(releaseLocation(*Clipart).Left, 7, 0.01);
    child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
  });
}

TEST_F(LayerPropertyWindows, AnotherControlsChangeAppliesTheWaitingOneFirst) {
  open(Clipart, [&](TWLayerProperty& Dialog) {
    slider(Dialog, "WAngleValue")->setValue(45);
    slider(Dialog, "WCoreAlphaValue")->setValue(90);
    // Moving a second control applies the waiting rotation at once. The transparency then waits
    // for ExecuteTimer.
    EXPECT_EQ(Clipart->Angle(), 45) << "the rotation is not dropped for the transparency";
    Dialog.ExecuteTimer();
    EXPECT_EQ(Clipart->MasterAlpha(), 90);
    child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
  });
}

TEST_F(LayerPropertyWindows, LocationFieldsShowAndTakeThePagesUnits) {
  TGR32_PageFormat& Format = page()->PageFormat();
  {
    HistoryPause Pause(&project().History());
    Format.SetUnits(pfuMm);
    Format.SetQuality(300);
    const LocationScale Scale = locationScale(*Clipart);
    // 300 by 600 release pixels at 300 per inch is 1 by 2 inches.
    Clipart->SetLocation(toDesign({0, 0, 300, 600}, Scale));
  }
  open(Clipart, [&](TWLayerProperty& Dialog) {
    EXPECT_EQ(child<QComboBox>(Dialog, QStringLiteral("WLocationUnits"))->currentText(), "Мм");
    EXPECT_EQ(child<QComboBox>(Dialog, QStringLiteral("WLocationUnits"))->currentText(),
              child<QLabel>(Dialog, QStringLiteral("WLocationUnits_2"))->text());
    // One inch is 25,40 mm and two inches are 50,80 mm. The fields show two decimals with a comma.
    EXPECT_EQ(field(Dialog, "WLocationWidthValue")->text(), "25,40");
    EXPECT_EQ(field(Dialog, "WLocationHeightValue")->text(), "50,80");
    // Either decimal mark, whatever the locale says; a typed point shows as a comma.
    for (const QString& Typed : {QStringLiteral("12,7"), QStringLiteral("12.7")}) {
      type(field(Dialog, "WLocationWidthValue"), Typed);
      // Just after typing, the field shows a comma but is not yet padded. After the apply it is
      // rewritten as "12,70".
      EXPECT_EQ(field(Dialog, "WLocationWidthValue")->text(), "12,7");
      Dialog.ExecuteTimer();
      // 12,7 mm is half an inch, so 150 pixels at 300 per inch; the tolerance covers rounding.
      EXPECT_NEAR(releaseLocation(*Clipart).Width(), 150, 0.6) << Typed.toStdString();
      EXPECT_EQ(field(Dialog, "WLocationWidthValue")->text(), "12,70");
      // Puts the width back to 25,4, so that the next pass starts from the same width.
      type(field(Dialog, "WLocationWidthValue"), QStringLiteral("25,4"));
      Dialog.ExecuteTimer();
    }
    child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
  });
}

TEST_F(LayerPropertyWindows, ChangingTheUnitsAppliesAWaitingEditFirst) {
  open(Shape, [&](TWLayerProperty& Dialog) {
    type(field(Dialog, "WLocationWidthValue"), QStringLiteral("96"));
    // The combo's indexes follow the unit values, so pfuInch selects inches.
    child<QComboBox>(Dialog, QStringLiteral("WLocationUnits"))->setCurrentIndex(pfuInch);
    // The width waiting from typing is applied before the units change, not lost in the
    // conversion.
    EXPECT_FALSE(Dialog.deferred().pending());
    EXPECT_NEAR(releaseLocation(*Shape).Width(), 96, 0.6);
    // 96 pixels at quality 96 is one inch.
    EXPECT_EQ(field(Dialog, "WLocationWidthValue")->text(), "1,00");
    EXPECT_EQ(child<QLabel>(Dialog, QStringLiteral("WLocationUnits_1"))->text(), "дюймы");
    child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
  });
}

TEST_F(LayerPropertyWindows, SidesBeyondTenThousandPixelsAndNonNumbersAreRefusedWithAHint) {
  open(Clipart, [&](TWLayerProperty& Dialog) {
    const TFloatRect Before = Clipart->Location();
    struct Case {
      const char* Field;
      QString Typed;
    };
    // 10001 and -10001 lie beyond the limit of 10000 either way, "12a" is not a number, and an
    // empty field is refused too. Each case leaves the location as it was.
    for (const Case& Refused : {Case{"WLocationWidthValue", QStringLiteral("10001")},
                                Case{"WLocationHeightValue", QStringLiteral("-10001")},
                                Case{"WLocationLeftValue", QStringLiteral("12a")},
                                Case{"WLocationTopValue", QString()}}) {
      type(field(Dialog, Refused.Field), Refused.Typed);
      Dialog.ExecuteTimer();
      EXPECT_EQ(Clipart->Location(), Before) << Refused.Field;
      // The hint points at the field whose value was refused.
      EXPECT_EQ(Dialog.hint().field(), field(Dialog, Refused.Field)) << Refused.Field;
      EXPECT_EQ(Dialog.hint().text(), "Не допустимое значение");
    }
    // "ОК" does not close over a value it cannot use.
    child<QPushButton>(Dialog, QStringLiteral("WOk"))->click();
    EXPECT_TRUE(Dialog.isVisible());

    type(field(Dialog, "WLocationWidthValue"), QStringLiteral("10000"));
    Dialog.ExecuteTimer();
    // A valid value clears the hint. 10000 itself is accepted.
    EXPECT_EQ(Dialog.hint().field(), nullptr);
    EXPECT_NEAR(releaseLocation(*Clipart).Width(), 10000, 1);
    child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
  });
}

TEST_F(LayerPropertyWindows, ShadowControlsFollowTheShadowAndItsColourIsChosenOpaque) {
  // The colour answered for the chooser has alpha 0x40. It must reach the shadow with alpha 0xFF
  // and the rest of the colour unchanged.
  Dialogs.Colours.push_back(QColor(0x80, 0x20, 0x10, 0x40));
  open(Clipart, [&](TWLayerProperty& Dialog) {
    EXPECT_FALSE(Clipart->Shadow().Enable());
    // The shadow's controls stay disabled while the shadow is off.
    EXPECT_FALSE(slider(Dialog, "WShadowAngleValue")->isEnabled());
    child<QCheckBox>(Dialog, QStringLiteral("WShadowEnable"))->click();
    EXPECT_TRUE(slider(Dialog, "WShadowAngleValue")->isEnabled());
    child<QPushButton>(Dialog, QStringLiteral("WShadowColorValue"))->click();
    child<QPushButton>(Dialog, QStringLiteral("WOk"))->click();
  });
  EXPECT_TRUE(Clipart->Shadow().Enable());
  EXPECT_EQ(Clipart->Shadow().Color(), 0xFF802010u);
}

TEST_F(LayerPropertyWindows, ClipartWindowSwitchesTheMask) {
  const bool Mask = Clipart->MaskEnable();
  open(Clipart, [](TWLayerProperty& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), "Свойства клипарта");
    EXPECT_EQ(child<QComboBox>(Dialog, QStringLiteral("WLocationUnits"))->itemText(0), "Пиксели");
    child<QCheckBox>(Dialog, QStringLiteral("WMaskEnable"))->click();
    child<QPushButton>(Dialog, QStringLiteral("WOk"))->click();
  });
  EXPECT_EQ(Clipart->MaskEnable(), !Mask);
}

TEST_F(LayerPropertyWindows, TextWindowEditsTextStyleFillAndContourAsOneStep) {
  const int Steps = project().History().Count();
  const TGR32_TextFillMode Fill = Text->Text().FillMode();
  open(Text, [&](TWLayerProperty& Dialog) {
    EXPECT_EQ(child<QPlainTextEdit>(Dialog, QStringLiteral("WText"))->toPlainText(), "С праздником");
    child<QPlainTextEdit>(Dialog, QStringLiteral("WText"))->setPlainText(QStringLiteral("С днём рождения"));
    child<QToolButton>(Dialog, QStringLiteral("WStyleBoth"))->click();
    child<QToolButton>(Dialog, QStringLiteral("WStyleAlignHRight"))->click();
    // The alignment buttons exclude each other: choosing right unchecks centre.
    EXPECT_FALSE(child<QToolButton>(Dialog, QStringLiteral("WStyleAlignHCenter"))->isChecked());
    // A line-offset slider position of 20 becomes an offset of 0.2.
    slider(Dialog, "WCoreLineOffsetValue")->setValue(20);
    child<QRadioButton>(Dialog, QStringLiteral("WSolidEnable"))->click();
    // A solid fill enables its colour button and disables the texture button.
    EXPECT_TRUE(child<QPushButton>(Dialog, QStringLiteral("WSolidColorValue"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(Dialog, QStringLiteral("WTextureValue"))->isEnabled());
    // The contour starts enabled, as the check after undo shows, so this click turns it off and
    // greys out its colour.
    child<QCheckBox>(Dialog, QStringLiteral("WContureEnable"))->click();
    EXPECT_FALSE(child<QPushButton>(Dialog, QStringLiteral("WContureColorValue"))->isEnabled());
    child<QPushButton>(Dialog, QStringLiteral("WOk"))->click();
  });
  const TGR32_Text& T = Text->Text();
  EXPECT_EQ(T.Text(), "С днём рождения");
  EXPECT_EQ(T.FontStyle() & fsBold, fsBold);
  EXPECT_EQ(T.CoreHAlign(), tahRight);
  EXPECT_FLOAT_EQ(T.CoreLineOffset(), 0.2f);
  EXPECT_EQ(T.FillMode(), tfmSolid);
  EXPECT_FALSE(T.ContureEnable());
  // Text, style, fill and contour together make one step, which a single undo reverts.
  EXPECT_EQ(project().History().Count(), Steps + 1);
  Window->DoUndo();
  EXPECT_EQ(Text->Text().Text(), "С праздником");
  EXPECT_EQ(Text->Text().FillMode(), Fill);
  EXPECT_TRUE(Text->Text().ContureEnable());
}

TEST_F(LayerPropertyWindows, ShapeGeometryTabFollowsTheBuilderAndTheStarRaysRunBackwards) {
  open(Shape, [&](TWLayerProperty& Dialog) {
    QTabWidget* Tabs = child<QTabWidget>(Dialog, QStringLiteral("WTabs"));
    EXPECT_TRUE(Tabs->isTabVisible(1));
    EXPECT_EQ(Tabs->tabText(1), "Геометрия");
    // The centre slider runs backwards: the centre size is 100 minus the position, so 80 gives 20,
    // 0 gives 100 and 35 gives 65.
    for (const auto& [Position, CenterSize] : {std::pair{80, 20.0f}, {0, 100.0f}, {35, 65.0f}}) {
      slider(Dialog, "WStarCenterSizeValue")->setValue(Position);
      Dialog.ExecuteTimer();
      EXPECT_FLOAT_EQ(dynamic_cast<TGR32_StarShape*>(Shape->Shape().Builder())->CenterSize(), CenterSize) << Position;
    }
    // The contour-type combo's indexes follow the type values.
    child<QComboBox>(Dialog, QStringLiteral("WContureTypeValue"))->setCurrentIndex(sctDashed);
    child<QPushButton>(Dialog, QStringLiteral("WOk"))->click();
  });
  EXPECT_EQ(Shape->Shape().ContureType(), sctDashed);

  // Neither the oval nor the plain builder shows a geometry tab.
  for (const char* Outline : {"TGR32_OvalShape", "TGR32_ShapeBuilder"}) {
    {
      HistoryPause Pause(&project().History());
      Shape->Shape().SetBuilder(createShapeBuilder(QString::fromLatin1(Outline), &Shape->Shape()));
    }
    open(Shape, [&](TWLayerProperty& Dialog) {
      EXPECT_FALSE(child<QTabWidget>(Dialog, QStringLiteral("WTabs"))->isTabVisible(1)) << Outline;
      child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
    });
  }
}

class TextStyles : public LayerPropertyWindows {
 protected:
  QString styleFile() { return Window->Folders().GetDefaultFolder(QStringLiteral("Text")) + kTextStyleFile; }
  // Saves the text's style, then cancels. The saved style is kept although the window is
  // cancelled.
  void saveStyleInWindow() {
    open(Text, [](TWLayerProperty& Dialog) {
      child<QPushButton>(Dialog, QStringLiteral("WSaveStyle"))->click();
      child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
    });
  }
  int savedStyles() {
    // A fresh collection loaded from disk, so the count reflects what was written rather than what
    // is held in memory.
    TGR32_TextCollection Styles(&Window->Folders());
    EXPECT_TRUE(loadTextStyles(Styles));
    return Styles.Count();
  }
};

TEST_F(TextStyles, SavingAddsTheStyleAndSaysSo) {
  saveStyleInWindow();
  saveStyleInWindow();
  // Each save adds a style, and each one shows its own message.
  EXPECT_EQ(savedStyles(), 2);
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_EQ(Dialogs.Messages.back(), "Внимание: Новый стиль успешно сохранен.");
}

TEST_F(TextStyles, AStyleThatCannotBeWrittenIsReportedAndTheSavedOnesStay) {
  saveStyleInWindow();
  const QByteArray Saved = readFile(styleFile());
  {
    // The limit lasts until the closing brace. Under it the second save fails and the file keeps
    // the first save's bytes.
    FileSizeLimit Limit(16);
    saveStyleInWindow();
  }
  EXPECT_EQ(Dialogs.Messages.back(), "Внимание: Стиль не может быть сохранен");
  EXPECT_EQ(readFile(styleFile()), Saved);
}

TEST_F(TextStyles, AnUnreadableStyleFileIsNeverWrittenOver) {
  // A collection that cannot be read. Saving reports failure rather than replacing the file.
  ASSERT_TRUE(writeFile(styleFile(), QByteArray("<TGR32_TextCollection><Item><FontHeight v=\"x\"/></Item>")));
  saveStyleInWindow();
  EXPECT_EQ(Dialogs.Messages.back(), "Внимание: Стиль не может быть сохранен");
  EXPECT_EQ(readFile(styleFile()), QByteArray("<TGR32_TextCollection><Item><FontHeight v=\"x\"/></Item>"));
}

TEST_F(TextStyles, GalleryLaysFiveStylesOutTwoARowAndGivesTheChosenOneToTheText) {
  const std::array<TColor32, 5> Colours = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF101010u, 0xFF123456u};
  for (TColor32 Colour : Colours) {
    TGR32_Text Style;
    Style.SetFillMode(tfmSolid);
    Style.SetFillSolid(Colour);
    ASSERT_TRUE(saveTextStyle(Window->Folders(), Style));
  }
  TWTextStyle& Gallery = propertyWindows(*Window).textStyles();
  TGR32_Text Target;
  Gallery.SetText(&Target);
  Gallery.ExecuteShow(Window.get());
  QTableWidget& Grid = Gallery.grid();
  // Five styles at two per row need at least three rows.
  EXPECT_GE(Grid.rowCount(), 3);
  for (int Index = 0; Index < 6; ++Index) {
    // Cell Index sits at row Index/2 and column Index%2, so five cells show a picture and the
    // sixth, at row 2 and column 1, stays empty.
    const bool Filled = !Grid.item(Index / 2, Index % 2)->data(Qt::DecorationRole).value<QPixmap>().isNull();
    EXPECT_EQ(Filled, Index < 5) << Index;
  }
  // Row 1, column 1 is index 3, so the target takes the fourth colour.
  Gallery.selectCell(1, 1);
  EXPECT_EQ(Target.FillSolid(), Colours[3]);

  // Answers yes to the question that deleting asks; the deletion also reaches the saved file.
  Dialogs.Confirmations.push_back(true);
  Gallery.deleteSelected();
  EXPECT_EQ(Dialogs.Questions.back(), "Внимание: Удалить стиль?");
  EXPECT_EQ(Gallery.styleCount(), 4);
  EXPECT_EQ(savedStyles(), 4);
  Gallery.hide();
}

TEST_F(LayerPropertyWindows, LanguageChooserRefillsTheFontsAndTheButtonSaysWhich) {
  TWTextCharSet& Chooser = propertyWindows(*Window).text().charSet();
  open(Text, [&](TWLayerProperty& Dialog) {
    QToolButton* Button = child<QToolButton>(Dialog, QStringLiteral("WFontCharSet"));
    // The button starts on the Russian set.
    EXPECT_EQ(Button->text(), "РУС");
    Chooser.showAll();
    EXPECT_EQ(FontList().charset(), kFontCharsetAll);
    EXPECT_EQ(Button->text(), "ВСЕ");
    Chooser.showRussian();
    EXPECT_EQ(Button->text(), "РУС");
    child<QPushButton>(Dialog, QStringLiteral("WCancel"))->click();
  });
  // Showing the Russian set again before cancelling leaves the font list on Cyrillic.
  EXPECT_EQ(FontList().charset(), kFontCharsetCyrillic);
}

}  // namespace
}  // namespace velmino::test
