// The layer commands driven headless through the main window: what is enabled and checked in each
// selection state, what every model-changing command does (as one undo step), the button row, the
// multi-purpose button and the view's keys.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include "app/main_window/command_table.h"
#include "app/main_window/layer_buttons.h"
#include "app/main_window/layer_menus.h"
#include "app/main_window/layer_properties.h"
#include "app/main_window/project_view.h"
#include "editing/transform_group_layer.h"
#include "editing/transform_layer.h"
#include "imaging/frame_bitmap.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "text_shapes/shape.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text.h"
#include "text_shapes/text_layer.h"
#include "app_test_support.h"

namespace velmino::test {
namespace {

using C = Command;

// Each test starts a headless main window, writes two small images and replaces the crop and
// layer-property dialogs with counters.
class LayerCommands : public AppTest {
 protected:
  void SetUp() override {
    start();
    Photo = writeImage("photo.png", Qt::red);
    MaskFile = writeImage("mask.png", Qt::black);
    // The dialogs of these two come with the property windows; here they only count.
    Window->setCommandHandler(C::CropImage, [this] { ++Crops; });
    Window->setCommandHandler(C::LayerProperties, [this] { ++PropertyDialogs; });
  }

  // Every image is 40 × 30 in one solid colour and is saved under the temporary Home, and a failed
  // save marks the test as failed.
  QString writeImage(const QString& Name, Qt::GlobalColor Colour) {
    QImage Image(40, 30, QImage::Format_ARGB32);
    Image.fill(Colour);
    const QString Path = Home.filePath(Name);
    EXPECT_TRUE(Image.save(Path));
    return Path;
  }

  // A new card whose first page holds a picture, a clip-art, a text and a shape layer, bottom to top.
  void makeCard() {
    Window->DoCreateProject();
    ASSERT_NE(page(), nullptr);
    // Building the card under a HistoryPause keeps setup out of the undo count the tests compare
    // against.
    HistoryPause Pause(&project().History());
    Picture = page()->Layers().Add<TGR32_PictureLayer>();
    Picture->Picture().SetName(Photo);
    // The shadow is switched on here, which is why ShowShadow shows as checked for the picture.
    Picture->Shadow().SetEnable(true);
    Clipart = page()->Layers().Add<TGR32_ClipartLayer>();
    Clipart->Picture().SetName(Photo);
    // Giving the clip-art a mask file is what makes UseMask enabled and checked for it.
    Clipart->Mask().SetName(MaskFile);
    Text = page()->Layers().Add<TGR32_TextLayer>();
    Text->Text().SetText(QStringLiteral("С праздником"));
    // This tag is why TagDate shows as checked for the text.
    Text->SetTag(kTextTagDate);
    Shape = page()->Layers().Add<TGR32_ShapeLayer>();
    float Left = 60;
    // The layers sit side by side at Left 60, 210, 360 and 510, each 120 wide and spanning y 80 to
    // 160, so none of them overlap.
    for (TGR32_CoreLayer* Layer : std::initializer_list<TGR32_CoreLayer*>{Picture, Clipart, Text, Shape}) {
      Layer->SetLocation({Left, 80, Left + 120, 160});
      Left += 150;
    }
  }

  void select(TGR32_CoreLayer* Layer) {
    // DoRefresh makes the actions catch up with the new active layer; without it, enabling and
    // check marks would show the previous state.
    page()->SetActiveLayer(Layer);
    Window->DoRefresh();
  }

  TGR32_TransformGroupLayer& group() { return editingOverlays(&project())->TransformGroupLayer(); }

  void selectGroup(std::initializer_list<TGR32_CoreLayer*> Members) {
    // Clearing the active layer first makes the selection a group rather than one layer.
    page()->SetActiveLayer(nullptr);
    for (TGR32_CoreLayer* Member : Members) group().AddLayer(Member);
    Window->DoRefresh();
  }

  // Triggering the QAction takes the same path as a menu entry or a shortcut.
  void run(Command Id) { Window->action(Id)->trigger(); }
  bool enabled(Command Id) { return Window->action(Id)->isEnabled(); }
  bool checked(Command Id) { return Window->action(Id)->isChecked(); }
  // The history index is used as the count of undo steps recorded so far.
  int undoSteps() { return project().History().Index(); }

  QWidget& panel() { return *Window->findChild<QWidget*>("WControlLayerPanel"); }
  // Buttons are found by caption and the result can be null, but callers dereference it, so a
  // renamed caption shows up as a crash.
  QToolButton* button(const QString& Caption) {
    for (QToolButton* Button : panel().findChildren<QToolButton*>()) {
      if (Button->text() == Caption) return Button;
    }
    return nullptr;
  }
  QToolButton& activeLayerButton() { return *panel().findChild<QToolButton*>("WActiveLayerPicture"); }
  // Only entries that own a menu count, so a plain action with the same caption is skipped.
  QAction* submenu(QMenu& Menu, const QString& Caption) {
    for (QAction* Entry : Menu.actions()) {
      if (Entry->menu() && Entry->text() == Caption) return Entry;
    }
    return nullptr;
  }

  QString Photo, MaskFile;
  TGR32_PictureLayer* Picture = nullptr;
  TGR32_ClipartLayer* Clipart = nullptr;
  TGR32_TextLayer* Text = nullptr;
  TGR32_ShapeLayer* Shape = nullptr;
  int Crops = 0, PropertyDialogs = 0;
};

// Columns: no page, nothing selected, picture, clip-art, text, shape, group of picture and shape.
// '.' disabled and unchecked, 'e' enabled and unchecked, 'c' enabled and checked.
constexpr int kStates = 7;
// Each string has one character per state column; for example ShowContour "..e.cc." is enabled but
// unchecked for the picture, disabled for the clip-art and checked for the text and the shape.
const struct {
  Command Id;
  const char* States;
} kExpected[] = {
    {C::CropImage, "..e...."},          {C::ReplacePhoto, "..e...."},       {C::MakePageBackground, "..e...."},
    {C::Rotate90Cw, "..eeee."},         {C::Rotate180Ccw, "..eeee."},       {C::ResetRotation, "......."},
    {C::FlipHorizontal, "..eeee."},     {C::FlipVertical, "..eeee."},       {C::CentreOnPage, "..eeeee"},
    {C::CentreHorizontal, "..eeeee"},   {C::LayerCentreVertical, "..eeee."}, {C::GroupCentreVertical, "......e"},
    {C::AlignLeft, "......e"},          {C::AlignBottom, "......e"},        {C::SizeMinWidth, "......e"},
    {C::SizeMaxHeight, "......e"},      {C::LayerUp, "..eee.."},            {C::LayerToFront, "..eee.."},
    {C::LayerDown, "...eee."},          {C::LayerToBack, "...eee."},        {C::ShowContour, "..e.cc."},
    {C::ShowShadow, "..ceee."},         {C::UseMask, "..ec..."},            {C::UseFrame, "..e...."},
    {C::KeepProportions, "..eeee."},    {C::TagTo, "....e.."},              {C::TagDate, "....c.."},
    {C::TagReset, "....e.."},           {C::DeleteSelection, "..eeeee"},    {C::RemoveGroupLayers, "......e"},
    {C::LayerProperties, "..eeee."},    {C::SelectAll, ".eeeeee"},          {C::Delete, "..eeee."},
};

TEST_F(LayerCommands, EnablingAndCheckMarksFollowTheSelection) {
  const char* StateNames[kStates] = {"no page", "nothing", "picture", "clip-art", "text", "shape", "group"};
  for (int State = 0; State < kStates; ++State) {
    SCOPED_TRACE(StateNames[State]);
    // The states build on each other: state 0 is checked before any card exists, and the card made
    // at state 1 is kept for the states after it.
    if (State == 1) makeCard();
    if (State >= 2 && State <= 5) {
      // States 2 to 5 pick picture, clip-art, text and shape in the order makeCard adds them.
      select(std::array<TGR32_CoreLayer*, 4>{Picture, Clipart, Text, Shape}[std::size_t(State - 2)]);
    }
    if (State == 6) selectGroup({Picture, Shape});
    for (const auto& Row : kExpected) {
      SCOPED_TRACE(Window->action(Row.Id)->text().toStdString());
      const char Code = Row.States[State];
      EXPECT_EQ(enabled(Row.Id), Code != '.');
      EXPECT_EQ(checked(Row.Id), Code == 'c');
    }
  }
}

TEST_F(LayerCommands, SubmenusAndButtonRowsFollowTheSelection) {
  QMenu& Context = *Window->contextMenu();
  QMenu& Menu = *layerMenu(*Window);
  EXPECT_EQ(Menu.title(), "Слой");
  // The layer panel is hidden until a project with a page exists.
  EXPECT_FALSE(panel().isVisibleTo(Window.get()));
  makeCard();
  EXPECT_TRUE(panel().isVisibleTo(Window.get()));
  EXPECT_TRUE(button("Свойства слоя")->isVisibleTo(Window.get()));
  EXPECT_FALSE(button("Свойства слоя")->isEnabled());
  EXPECT_FALSE(button("Убрать слои")->isVisibleTo(Window.get()));
  EXPECT_EQ(activeLayerButton().text(), "Добавить фото");

  select(Text);
  EXPECT_TRUE(submenu(Context, "Установить тэг")->isEnabled());
  EXPECT_FALSE(submenu(Context, "Выравнить")->isEnabled());
  EXPECT_FALSE(submenu(Menu, "Выровнить")->isEnabled());
  EXPECT_TRUE(submenu(Menu, "Центрировать")->isEnabled());
  EXPECT_TRUE(button("Удалить слой")->isEnabled());
  EXPECT_EQ(activeLayerButton().text(), "Заменить текст");
  EXPECT_EQ(activeLayerButton().toolTip(), "Заменить текст");
  select(Picture);
  EXPECT_FALSE(submenu(Context, "Установить тэг")->isEnabled());
  EXPECT_EQ(activeLayerButton().text(), "Заменить фото");
  EXPECT_TRUE(button("Кадрировать изображение")->isEnabled());

  selectGroup({Picture, Clipart});
  EXPECT_TRUE(submenu(Menu, "Выровнить")->isEnabled());
  EXPECT_TRUE(submenu(Menu, "Изменить размер")->isEnabled());
  // With a group selected, the row swaps the layer-properties button and the multi-purpose button
  // for the group ones.
  EXPECT_TRUE(button("Убрать слои")->isVisibleTo(Window.get()));
  EXPECT_TRUE(button("Размер")->isEnabled());
  EXPECT_FALSE(button("Свойства слоя")->isVisibleTo(Window.get()));
  EXPECT_FALSE(activeLayerButton().isVisibleTo(Window.get()));
  button("Кадрировать изображение");
  EXPECT_EQ(Crops, 0);
}

TEST_F(LayerCommands, TheContextMenuCatchesUpWithTheSelectionWhenItOpens) {
  makeCard();
  select(Clipart);
  // The active layer is changed without DoRefresh, so only the menu's aboutToShow can bring the
  // tag and mask states up to date.
  page()->SetActiveLayer(Text);
  Q_EMIT Window->contextMenu()->aboutToShow();
  EXPECT_TRUE(submenu(*Window->contextMenu(), "Установить тэг")->isEnabled());
  EXPECT_TRUE(checked(C::TagDate));
  EXPECT_FALSE(enabled(C::UseMask));
}

TEST_F(LayerCommands, RotationsAreStepsOfTheAngle) {
  makeCard();
  select(Clipart);
  const int Before = undoSteps();
  // A clockwise quarter turn from 0 gives 270; a half turn counter-clockwise then gives 450, which
  // wraps to 90.
  run(C::Rotate90Cw);
  EXPECT_FLOAT_EQ(Clipart->Angle(), 270);
  run(C::Rotate180Ccw);
  EXPECT_FLOAT_EQ(Clipart->Angle(), 90);
  // 90 + 90 = 180 and then 180 − 180 = 0, so the layer is upright again.
  run(C::Rotate90Ccw);
  run(C::Rotate180Cw);
  EXPECT_FLOAT_EQ(Clipart->Angle(), 0);
  EXPECT_FALSE(enabled(C::ResetRotation));
  Clipart->SetAngle(0.5f);
  Window->DoRefresh();
  EXPECT_TRUE(enabled(C::ResetRotation));
  run(C::ResetRotation);
  EXPECT_FLOAT_EQ(Clipart->Angle(), 0);
  EXPECT_FALSE(enabled(C::ResetRotation));
  // Six steps: the five commands plus the direct SetAngle, which is made outside a HistoryPause.
  EXPECT_EQ(undoSteps(), Before + 6);
  // Four quarter turns the same way: the layer is upright again, there is nothing to remove.
  for (int I = 0; I < 4; ++I) run(C::Rotate90Ccw);
  EXPECT_FALSE(enabled(C::ResetRotation));
}

TEST_F(LayerCommands, FlipsOrderAndCentringOfOneLayer) {
  makeCard();
  select(Text);
  run(C::FlipHorizontal);
  run(C::FlipVertical);
  EXPECT_TRUE(Text->FlipX());
  EXPECT_TRUE(Text->FlipY());
  run(C::FlipHorizontal);
  EXPECT_FALSE(Text->FlipX());

  select(Picture);
  run(C::LayerUp);
  // From the bottom of the stack, one step up puts the picture just above the clip-art.
  EXPECT_EQ(Picture->Index(), Clipart->Index() + 1);
  run(C::LayerToFront);
  // LayerToFront puts the picture above the shape, so both up commands turn off and the down
  // commands stay on.
  EXPECT_GT(Picture->Index(), Shape->Index());
  EXPECT_FALSE(enabled(C::LayerUp));
  EXPECT_TRUE(enabled(C::LayerDown));
  run(C::LayerToBack);
  EXPECT_LT(Picture->Index(), Clipart->Index());
  EXPECT_FALSE(enabled(C::LayerToBack));

  const float Half = float(page()->Width()) / 2;
  const TFloatRect Start = Picture->Location();
  run(C::CentreHorizontal);
  // Horizontal centring moves only along x; Top is left as it was.
  EXPECT_FLOAT_EQ((Picture->Location().Left + Picture->Location().Right) / 2, Half);
  EXPECT_FLOAT_EQ(Picture->Location().Top, Start.Top);
  run(C::LayerCentreOnPage);
  EXPECT_FLOAT_EQ((Picture->Location().Top + Picture->Location().Bottom) / 2, float(page()->Height()) / 2);
  // Each centring is its own step, so two undos bring back the starting rectangle.
  Window->DoUndo();
  Window->DoUndo();
  EXPECT_EQ(Picture->Location(), Start);
}

TEST_F(LayerCommands, GroupCentringAlignmentAndSizesAreOneStepEach) {
  makeCard();
  // The clip-art is moved so that the group differs in both position and height: the picture is 80
  // high and the clip-art 100.
  Clipart->SetLocation({300, 200, 380, 300});
  selectGroup({Picture, Clipart});
  const TFloatRect PictureStart = Picture->Location(), ClipartStart = Clipart->Location();
  const int Before = undoSteps();

  run(C::AlignLeft);
  EXPECT_FLOAT_EQ(Clipart->Location().Left, Picture->Location().Left);
  run(C::SizeMaxHeight);
  // SizeMaxHeight gives every member the tallest height, 100.
  EXPECT_FLOAT_EQ(Picture->Location().Height(), 100);
  EXPECT_FLOAT_EQ(Clipart->Location().Height(), 100);
  run(C::GroupCentreHorizontal);
  const float Left = std::min(Picture->Location().Left, Clipart->Location().Left);
  const float Right = std::max(Picture->Location().Right, Clipart->Location().Right);
  EXPECT_FLOAT_EQ((Left + Right) / 2, float(page()->Width()) / 2);
  run(C::CentreVertical);
  const float Top = std::min(Picture->Location().Top, Clipart->Location().Top);
  const float Bottom = std::max(Picture->Location().Bottom, Clipart->Location().Bottom);
  EXPECT_FLOAT_EQ((Top + Bottom) / 2, float(page()->Height()) / 2);
  // Each group command adds one undo step, however many layers it moves.
  EXPECT_EQ(undoSteps(), Before + 4);
  for (int I = 0; I < 4; ++I) Window->DoUndo();
  EXPECT_EQ(Picture->Location(), PictureStart);
  EXPECT_EQ(Clipart->Location(), ClipartStart);
}

TEST_F(LayerCommands, ShadowAndContourTogglesFollowTheKind) {
  makeCard();
  // Each kind stores its contour flag elsewhere (on the layer, its text or its shape), so every
  // case brings its own getter.
  const struct {
    TGR32_CoreLayer* Layer;
    std::function<bool()> Contour;
  } Cases[] = {{Picture, [this] { return Picture->ContureEnable(); }},
               {Text, [this] { return Text->Text().ContureEnable(); }},
               {Shape, [this] { return Shape->Shape().ContureEnable(); }}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Layer->ClassName().toStdString());
    select(Case.Layer);
    const bool Contour = Case.Contour(), Shadow = Case.Layer->Shadow().Enable();
    const int Before = undoSteps();
    run(C::ShowContour);
    run(C::ShowShadow);
    EXPECT_EQ(Case.Contour(), !Contour);
    EXPECT_EQ(Case.Layer->Shadow().Enable(), !Shadow);
    EXPECT_EQ(checked(C::ShowContour), !Contour);
    EXPECT_EQ(checked(C::ShowShadow), !Shadow);
    // Each toggle is one step, and undoing the two restores the contour and its check mark.
    EXPECT_EQ(undoSteps(), Before + 2);
    Window->DoUndo();
    Window->DoUndo();
    EXPECT_EQ(Case.Contour(), Contour);
    EXPECT_EQ(checked(C::ShowContour), Contour);
  }
}

TEST_F(LayerCommands, MaskAndFrameToggleTheirFileOrOfferTheGallery) {
  makeCard();
  select(Clipart);
  EXPECT_TRUE(checked(C::UseMask));
  run(C::UseMask);
  EXPECT_FALSE(Clipart->MaskEnable());
  EXPECT_FALSE(checked(C::UseMask));
  Window->DoUndo();
  EXPECT_TRUE(Clipart->MaskEnable());

  // Without a file nothing changes: the gallery page "Эффекты и рамки" opens instead.
  select(Picture);
  // Starting from page 0 means that landing on page 1 can only be the command's doing.
  Window->gallery()->setCurrentIndex(0);
  const int Before = undoSteps();
  run(C::UseFrame);
  EXPECT_EQ(Window->gallery()->currentIndex(), 1);
  EXPECT_FALSE(Picture->Frame().Enable());
  EXPECT_FALSE(checked(C::UseFrame));
  Window->gallery()->setCurrentIndex(0);
  run(C::UseMask);
  EXPECT_EQ(Window->gallery()->currentIndex(), 1);
  EXPECT_FALSE(Picture->MaskEnable());
  // Opening the gallery instead of toggling records nothing.
  EXPECT_EQ(undoSteps(), Before);

  {
    // The file names are set under a pause so that only the two toggles below count as steps.
    HistoryPause Pause(&project().History());
    Picture->Frame().Frame().SetName(MaskFile);
    Picture->Mask().SetName(MaskFile);
  }
  run(C::UseFrame);
  run(C::UseMask);
  EXPECT_TRUE(Picture->Frame().Enable());
  EXPECT_TRUE(Picture->MaskEnable());
  EXPECT_TRUE(checked(C::UseFrame));
  EXPECT_TRUE(checked(C::UseMask));
  EXPECT_EQ(undoSteps(), Before + 2);
}

TEST_F(LayerCommands, APhotoBecomesThePageBackgroundInOneStep) {
  makeCard();
  select(Picture);
  const int Before = undoSteps();
  run(C::MakePageBackground);
  // The page's fill switches to a picture of the same file, and one undo clears both the type and
  // the name.
  EXPECT_EQ(page()->FillType(), pftPicture);
  EXPECT_EQ(page()->FillPicture().Name(), Photo);
  EXPECT_EQ(undoSteps(), Before + 1);
  Window->DoUndo();
  EXPECT_NE(page()->FillType(), pftPicture);
  EXPECT_TRUE(page()->FillPicture().Name().isEmpty());
}

TEST_F(LayerCommands, DeletingAGroupDeletesEveryMemberInOneStep) {
  makeCard();
  selectGroup({Picture, Clipart, Text});
  const int Before = undoSteps();
  // Deleting the group marks every member as deleted, empties the group and leaves no active
  // layer, all as one undo step.
  run(C::DeleteSelection);
  const std::initializer_list<TGR32_CoreLayer*> Members{Picture, Clipart, Text};
  for (TGR32_CoreLayer* Layer : Members) EXPECT_TRUE(Layer->Deleted());
  EXPECT_FALSE(Shape->Deleted());
  EXPECT_EQ(page()->ActiveLayer(), nullptr);
  EXPECT_EQ(group().LayerCount(), 0);
  EXPECT_EQ(undoSteps(), Before + 1);
  Window->DoUndo();
  for (TGR32_CoreLayer* Layer : Members) EXPECT_FALSE(Layer->Deleted());

  // The group button does the same; with one layer selected "Удалить" deletes just that one.
  selectGroup({Clipart, Shape});
  // The group button deletes both members, and later "Удалить слой" deletes only the active layer.
  button("Убрать слои")->click();
  EXPECT_TRUE(Clipart->Deleted());
  EXPECT_TRUE(Shape->Deleted());
  select(Text);
  button("Удалить слой")->click();
  EXPECT_TRUE(Text->Deleted());
  EXPECT_FALSE(Picture->Deleted());
}

TEST_F(LayerCommands, TagsAreWrittenAndShownChecked) {
  makeCard();
  select(Text);
  run(C::TagTo);
  EXPECT_EQ(Text->Tag(), "TO");
  run(C::TagDate);
  EXPECT_EQ(Text->Tag(), "DATE");
  for (Command Id : {C::TagTo, C::TagHoliday, C::TagContent, C::TagFrom, C::TagDate}) {
    // The tag check marks act as a radio group: only the tag actually written is checked.
    EXPECT_EQ(checked(Id), Id == C::TagDate);
  }
  run(C::TagReset);
  EXPECT_TRUE(Text->Tag().isEmpty());
  for (Command Id : {C::TagTo, C::TagHoliday, C::TagContent, C::TagFrom, C::TagDate, C::TagReset}) EXPECT_FALSE(checked(Id));
  Window->DoUndo();
  EXPECT_EQ(Text->Tag(), "DATE");
}

TEST_F(LayerCommands, KeepProportionsSwapsTheDragModesBackAndForth) {
  makeCard();
  select(Shape);
  TGR32_TransformLayer& Transform = editingOverlays(&project())->TransformLayer();
  // The two drag modes are swapped each time; DragMode always follows the primary one, and the
  // check mark is on while the modes are swapped.
  const auto Primary = Transform.PrimaryDragMode(), Secondary = Transform.SecondaryDragMode();
  ASSERT_EQ(Primary, tldmFree);
  run(C::KeepProportions);
  EXPECT_EQ(Transform.PrimaryDragMode(), Secondary);
  EXPECT_EQ(Transform.SecondaryDragMode(), Primary);
  EXPECT_EQ(Transform.DragMode(), Secondary);
  EXPECT_TRUE(checked(C::KeepProportions));
  run(C::KeepProportions);
  EXPECT_EQ(Transform.PrimaryDragMode(), Primary);
  EXPECT_EQ(Transform.SecondaryDragMode(), Secondary);
  EXPECT_EQ(Transform.DragMode(), Primary);
  EXPECT_FALSE(checked(C::KeepProportions));
}

TEST_F(LayerCommands, ReplacingAPhotoStartsAtItsFileAndRefusesAnUnreadableOne) {
  makeCard();
  select(Picture);
  const QString Other = writeImage("other.png", Qt::blue);
  // The test expects the image dialog to answer with Other and to start at the picture's current
  // file, recorded in ImageStarts.
  Dialogs.ImageFiles = {Other};
  run(C::ReplacePhoto);
  EXPECT_EQ(Dialogs.ImageStarts, std::vector<QString>{Photo});
  EXPECT_EQ(Picture->Picture().Name(), Other);
  Window->DoUndo();
  EXPECT_EQ(Picture->Picture().Name(), Photo);

  const QString Broken = Home.filePath("broken.png");
  ASSERT_TRUE(writeFile(Broken, "no picture"));
  Dialogs.ImageFiles = {Broken};
  // A file that cannot be read leaves the photo unchanged and shows one warning that ends with its
  // path.
  activeLayerButton().click();  // "Заменить фото"
  EXPECT_EQ(Picture->Picture().Name(), Photo);
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Изображение не может быть открыто\n" + Broken});
}

TEST_F(LayerCommands, TheMultiPurposeButtonAddsAPhotoOrOpensTheGreetings) {
  makeCard();
  select(nullptr);
  Dialogs.ImageFiles = {Photo};
  activeLayerButton().click();
  // Four card layers plus the new photo make five, and the new layer becomes the active one.
  ASSERT_EQ(page()->Layers().Count(), 5);
  EXPECT_NE(dynamic_cast<TGR32_PictureLayer*>(page()->ActiveLayer()), nullptr);

  select(Text);
  Window->gallery()->setCurrentIndex(0);
  activeLayerButton().click();
  // For a text layer the button opens gallery page 3 and stays disabled, even through a refresh,
  // until it turns itself back on within three seconds; the text is not changed.
  EXPECT_EQ(Window->gallery()->currentIndex(), 3);
  EXPECT_FALSE(activeLayerButton().isEnabled());
  Window->DoRefresh();
  EXPECT_FALSE(activeLayerButton().isEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(activeLayerButton().isEnabled(), 3000);
  EXPECT_EQ(Text->Text().Text(), "С праздником");
}

TEST_F(LayerCommands, PropertiesOpenTheWindowOfTheActiveLayersKind) {
  makeCard();
  std::vector<LayerKind> Opened;
  for (LayerKind Kind : {LayerKind::Picture, LayerKind::Text}) {
    // Openers are registered only for picture and text; the plain layer added below has none, so
    // running the command on it opens nothing.
    setLayerPropertiesOpener(*Window, Kind, [&Opened, Kind] { Opened.push_back(Kind); });
  }
  // A plain layer is a kind without a window.
  TGR32_CoreLayer* Plain = page()->Layers().Add<TGR32_CoreLayer>();
  for (TGR32_CoreLayer* Layer : std::initializer_list<TGR32_CoreLayer*>{Text, Plain, Picture}) {
    select(Layer);
    run(C::LayerProperties);
  }
  EXPECT_EQ(Opened, (std::vector<LayerKind>{LayerKind::Text, LayerKind::Picture}));
  // The counter hooked up in SetUp stays at zero here: the command goes to the opener registered
  // for the layer's kind.
  EXPECT_EQ(PropertyDialogs, 0);
}

TEST_F(LayerCommands, ArrowsNudgeTheSelectionAndEscapeClearsIt) {
  makeCard();
  select(Shape);
  const TFloatRect Start = Shape->Location();
  ProjectView& View = Window->View();
  // A plain arrow moves one unit and a shifted arrow ten, and each key press is its own undo step.
  QTest::keyClick(&View, Qt::Key_Right);
  QTest::keyClick(&View, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(Shape->Location().Left, Start.Left + 1);
  EXPECT_FLOAT_EQ(Shape->Location().Top, Start.Top + 10);
  Window->DoUndo();
  EXPECT_FLOAT_EQ(Shape->Location().Top, Start.Top);

  selectGroup({Picture, Clipart});
  const TFloatRect PictureStart = Picture->Location(), ClipartStart = Clipart->Location();
  const int Before = undoSteps();
  // For a group, one shifted arrow moves every member by ten and records one step.
  QTest::keyClick(&View, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(Picture->Location().Top, PictureStart.Top - 10);
  EXPECT_FLOAT_EQ(Clipart->Location().Top, ClipartStart.Top - 10);
  EXPECT_EQ(undoSteps(), Before + 1);
  QTest::keyClick(&View, Qt::Key_Escape);
  EXPECT_EQ(group().LayerCount(), 0);
  EXPECT_EQ(page()->ActiveLayer(), nullptr);
  EXPECT_FALSE(enabled(C::DeleteSelection));
  // Nothing selected: the arrows move nothing and record nothing.
  QTest::keyClick(&View, Qt::Key_Left);
  EXPECT_EQ(undoSteps(), Before + 1);
}

TEST_F(LayerCommands, ADoubleClickAsksForTheLayersPropertiesOrForTheMissingPhoto) {
  makeCard();
  select(Text);
  // For an ordinary layer a double click goes to the properties handler, the same as the panel
  // button.
  Q_EMIT Window->View().propertiesRequested();
  EXPECT_EQ(PropertyDialogs, 1);
  button("Свойства слоя")->click();
  EXPECT_EQ(PropertyDialogs, 2);

  // A template's placeholder: the photo is what the user came for.
  const QString Blank = project().LoadProperty().BlankImageName;
  ASSERT_FALSE(Blank.isEmpty());
  {
    HistoryPause Pause(&project().History());
    Picture->Picture().SetName(Blank);
  }
  select(Picture);
  Dialogs.ImageFiles = {Photo};
  Q_EMIT Window->View().propertiesRequested();
  // The file dialog starts at the placeholder's own path.
  EXPECT_EQ(Dialogs.ImageStarts, std::vector<QString>{Blank});
  EXPECT_EQ(Picture->Picture().Name(), Photo);
  EXPECT_EQ(PropertyDialogs, 2);
  // Now it is a photo like any other.
  Q_EMIT Window->View().propertiesRequested();
  EXPECT_EQ(PropertyDialogs, 3);
}

}  // namespace
}  // namespace velmino::test
