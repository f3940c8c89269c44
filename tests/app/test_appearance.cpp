// Skins, icon lists and marker sets: what start-up applies from the content library, switching from
// the "Скины" and "Маркеры" menus, and the markers lent to the selected layer.
#include <QAbstractButton>
#include <QBuffer>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <map>

#include "app/appearance/appearance.h"
#include "app/appearance/icon_lists.h"
#include "app/appearance/skin.h"
#include "app/main_window/project_view.h"
#include "app_test_support.h"
#include "editing/editing_overlays.h"
#include "editing/transform_layer.h"
#include "library/folder_manager.h"
#include "library/tag_manager.h"
#include "storage/archive.h"

namespace velmino::test {
namespace {

// The encoded file bytes. They are empty if Qt cannot write Format.
QByteArray encoded(const QImage& Image, const char* Format) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, Format);
  return Bytes;
}

// A square of one colour, Size pixels on a side, encoded as a file, so the size and centre colour
// a test reads back come from here.
QByteArray picture(QColor Colour, int Size = 9, const char* Format = "PNG") {
  QImage Image(Size, Size, QImage::Format_ARGB32);
  Image.fill(Colour);
  return encoded(Image, Format);
}

// Two equal Pattern entries, so the loaded stipple is a two-element vector of one colour, as the
// marker tests expect.
QByteArray stipple(const char* Colour) {
  return QStringLiteral(R"(<Stripple><Pattern v="%1"/><Pattern v="%1"/><Step v="1"/><Counter v="0"/></Stripple>)")
      .arg(QLatin1String(Colour))
      .toUtf8();
}

// The variants with Default v="1" are the chosen ones at start: Light skin, Test icons, Red
// markers, Standard cursors. "Empty" has no files in the library.
const char* const kFolderTree = R"(<?xml version="1.0" encoding="UTF-8"?>
<ManagerFolder><Item><Default v="0"/><Caption v="Содержимое"/><Folder v="Data"/><Items>
 <Item><Default v="0"/><Caption v="Язык"/><Folder v="Language"/><Items>
  <Item><Default v="1"/><Caption v="Русский"/><Folder v="Ru"/><Items/></Item></Items></Item>
 <Item><Default v="0"/><Caption v="Картинки"/><Folder v="Image"/><Items>
  <Item><Default v="1"/><Caption v="Основные"/><Folder v="Base"/><Items/></Item></Items></Item>
 <Item><Default v="0"/><Caption v="Скины"/><Folder v="Skin"/><Items>
  <Item><Default v="1"/><Caption v="Светлый"/><Folder v="Light"/><Items/></Item>
  <Item><Default v="0"/><Caption v="Тёмный"/><Folder v="Dark"/><Items/></Item>
  <Item><Default v="0"/><Caption v="Без файлов"/><Folder v="Empty"/><Items/></Item></Items></Item>
 <Item><Default v="0"/><Caption v="Значки"/><Folder v="Icon"/><Items>
  <Item><Default v="1"/><Caption v="Проба"/><Folder v="Test"/><Items/></Item></Items></Item>
 <Item><Default v="0"/><Caption v="Маркеры"/><Folder v="Marker"/><Items>
  <Item><Default v="1"/><Caption v="Красные"/><Folder v="Red"/><Items/></Item>
  <Item><Default v="0"/><Caption v="Синие"/><Folder v="Blue"/><Items/></Item></Items></Item>
 <Item><Default v="0"/><Caption v="Курсоры"/><Folder v="Cursor"/><Items>
  <Item><Default v="1"/><Caption v="Стандартные"/><Folder v="Standard"/><Items/></Item></Items></Item>
</Items></Item></ManagerFolder>)";

// The content library of these tests: two skins and one without files, an icon set holding only the
// first three common icons (with crisp 24 pixel copies) and the page icon, two marker sets.
std::map<QString, QByteArray> lookLibrary() {
  // Common holds Create, Open and Save; only Create has a 24 pixel copy, in magenta to tell it
  // from the green 32 pixel files. Page holds one icon and Gallery none.
  std::map<QString, QByteArray> Files{
      {"Folder.son", kFolderTree},
      {"Data/Language/Ru/Tag.son", R"(<ManagerTag><Greeting v="1"/></ManagerTag>)"},
      {"Data/Image/Base/Blank.png", picture(Qt::white, 8)},
      {"Data/Skin/Light/Skin.qss", "/* light */ QWidget { color: #202020; }"},
      {"Data/Skin/Light/Palette.ini", "[Palette]\nWindow=#f4f4f6\nBase=#ffffff\nMid=#c8c8d0\n"},
      {"Data/Skin/Light/Background.jpg", picture(QColor(230, 230, 230), 64, "JPG")},
      {"Data/Skin/Dark/Skin.qss", "/* dark */ QWidget { color: #e8e8ec; }"},
      {"Data/Skin/Dark/Palette.ini", "[Palette]\nWindow=#282a30\nBase=#1e1f24\nMid=#464852\nNoSuchRole=#ff0000\n"},
      {"Data/Skin/Dark/Background.jpg", picture(QColor(30, 30, 30), 64, "JPG")},
      {"Data/Icon/Test/Common/Create.png", picture(Qt::green, 32)},
      {"Data/Icon/Test/24/Common/Create.png", picture(Qt::magenta, 24)},
      {"Data/Icon/Test/Common/Open.png", picture(Qt::green, 32)},
      {"Data/Icon/Test/Common/Save.png", picture(Qt::green, 32)},
      {"Data/Icon/Test/Page/Settings.png", picture(Qt::cyan, 24)},
      {"Data/Cursor/Standard/TransformMove.cur", picture(Qt::black, 16)},
  };
  // Each set gets enabled pictures in its own colour and gray disabled ones, so a red or blue
  // centre pixel shows which set was applied.
  for (const auto& [Set, Colour, Pattern] : {std::tuple{"Red", QColor(Qt::red), "$FFFF0000"},
                                             std::tuple{"Blue", QColor(Qt::blue), "$FF0000FF"}}) {
    const QString Folder = QStringLiteral("Data/Marker/%1/").arg(QLatin1String(Set));
    for (const char* Name : {"TransformLayerCornerTL.png", "CoreLayerCornerTL.png", "TransformShapePoint.png"}) {
      Files[Folder + "Enabled/" + Name] = picture(Colour);
      Files[Folder + "Disabled/" + Name] = picture(Qt::gray);
    }
    // The stipple colour string of each set is the one compared as a TColor32 in the marker tests.
    for (const char* Name : {"TransformLayerStipple.son", "CoreLayerStipple.son"}) Files[Folder + Name] = stipple(Pattern);
  }
  return Files;
}

// Files are written into a temporary tree and added under their map keys, so the keys are the
// archive paths.
void writeArchive(const QString& Path, const std::map<QString, QByteArray>& Files) {
  QTemporaryDir Source;
  vyx::Archive Archive;
  for (const auto& [Name, Bytes] : Files) {
    const QString File = Source.filePath(Name);
    ASSERT_TRUE(writeFile(File, Bytes));
    Archive.createFile(File, Name);
  }
  ASSERT_TRUE(Archive.compress(Path));
}

QColor pixelOf(const TGR32_Bitmap* Bitmap) {
  // A null or empty bitmap gives an invalid QColor, so a missing marker fails the comparison
  // instead of crashing.
  return Bitmap && !Bitmap->Empty() ? QColor(Bitmap->ToImage().pixel(Bitmap->Width() / 2, Bitmap->Height() / 2)) : QColor();
}

class Appearance : public AppTest {
 protected:
  Appearance() {
    // Overwrites the base fixture's archive before start, so the window reads this library.
    writeArchive(Paths.contentArchive(), lookLibrary());
    start();
  }
  ~Appearance() override {
    // The window goes before the application style is reset, so it cannot apply its skin again
    // during teardown.
    Window.reset();
    // The skin is the application's: the next test starts from the plain look.
    qApp->setStyleSheet(QString());
    // Without this, the next test would start with the style sheet and palette left by this one.
    qApp->setPalette(qApp->style()->standardPalette());
  }

  TWAppearance& look() { return *Window->findChild<TWAppearance*>(); }
  QList<QAction*> skinEntries() { return look().skinMenu()->actions(); }
  QList<QAction*> markerEntries() { return look().markerMenu()->actions(); }
  // Reads Folder.son fresh from disk, so it reports what the window stored, not what it holds in
  // memory.
  QString chosen(const QString& Kind) {
    TManagerFolder Stored;
    Stored.SetWorkFolder(Paths.WorkFolder);
    EXPECT_TRUE(Stored.LoadSon("Folder.son"));
    return Stored.GetDefaultFolder(Kind);
  }
  TGR32_TransformLayer& transform() { return editingOverlays(&project())->TransformLayer(); }
  // The colour the view shows at a point of the project's control.
  // (The grab is in device pixels, as the control is.)
  QColor shown(const TFloatPoint& Point) {
    const QImage Shot = Window->View().grab().toImage();
    // Point is in the control's coordinates. It is used as a pixel index of the grab without
    // scaling.
    return QColor(Shot.pixel(int(Point.X), int(Point.Y)));
  }
};

TEST_F(Appearance, StartUpAppliesTheChosenSkinIconsAndMarkers) {
  EXPECT_TRUE(Dialogs.Messages.empty());
  // One entry per variant, the chosen one checked; the menus hang from the "Настройки" entries.
  ASSERT_EQ(skinEntries().size(), 3);
  EXPECT_EQ(skinEntries()[1]->text(), "Тёмный");
  EXPECT_TRUE(skinEntries()[0]->isChecked());
  EXPECT_FALSE(skinEntries()[1]->isChecked());
  EXPECT_EQ(Window->action(Command::Skins)->menu(), look().skinMenu());
  EXPECT_TRUE(Window->action(Command::Skins)->isEnabled());
  EXPECT_EQ(markerEntries().size(), 2);
  EXPECT_TRUE(markerEntries()[0]->isChecked());

  // The skin: its sheet with the program's own rules, its palette, its background behind the pages.
  EXPECT_TRUE(qApp->styleSheet().startsWith("/* light */"));
  EXPECT_TRUE(qApp->styleSheet().contains("QStatusBar QLabel"));
  EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#f4f4f6"));
  // 64 is the size of Light's Background.jpg, which shows the skin's background was loaded.
  EXPECT_EQ(project().Background().Width(), 64);

  // Icons: each list stops at its first missing file; the 24 pixel list reads the crisp copies.
  EXPECT_EQ(look().icons().list(IconList::Common24).size(), 3u);
  EXPECT_EQ(look().icons().list(IconList::Common32).size(), 3u);
  EXPECT_EQ(look().icons().list(IconList::Page24).size(), 1u);
  EXPECT_TRUE(look().icons().list(IconList::Gallery24).empty());
  // Magenta only exists in the 24 pixel copy, while the 32 pixel action icon shows the green file.
  EXPECT_EQ(QColor(look().icons().picture(IconList::Common24, ciCreate).toImage().pixel(12, 12)), QColor(Qt::magenta));
  EXPECT_EQ(QColor(Window->action(Command::NewProject)->icon().pixmap(32, 32).toImage().pixel(16, 16)), QColor(Qt::green));
  EXPECT_FALSE(Window->action(Command::PageProperties)->icon().isNull());

  // Markers: the transform layer borrows the set's pictures and cursor.
  EXPECT_EQ(pixelOf(transform().TLCornerHandle().BitmapEnabled()), QColor(Qt::red));
  EXPECT_EQ(pixelOf(transform().TLCornerHandle().BitmapDisabled()), QColor(Qt::gray));
  // Both entries of Red's stipple file.
  EXPECT_EQ(transform().Stipple().Pattern(), (std::vector<TColor32>{0xFFFF0000, 0xFFFF0000}));
  EXPECT_EQ(transform().MoveHandle().CursorName(), Paths.WorkFolder + "Data/Cursor/Standard/TransformMove.cur");
  EXPECT_EQ(transform().MoveHandle().Cursor(), look().markers().handle(MarkerHandle::TransformLayerMove).Cursor());
}

TEST_F(Appearance, TheCheckedSkinAgainChangesNothingAnotherIsStoredAndApplied) {
  const auto BackgroundLightness = [this] { return QColor(project().Background().ToImage().pixel(32, 32)).lightness(); };
  ASSERT_EQ(project().Background().Width(), 64);
  EXPECT_GT(BackgroundLightness(), 200);
  // The checked entry: no file written, nothing applied again.
  ASSERT_TRUE(QFile::remove(Paths.WorkFolder + "Folder.son"));
  // A marker sheet: if the skin were applied again, it would be replaced.
  qApp->setStyleSheet("/* untouched */");
  skinEntries()[0]->trigger();
  EXPECT_FALSE(QFileInfo::exists(Paths.WorkFolder + "Folder.son"));
  EXPECT_EQ(qApp->styleSheet(), "/* untouched */");
  EXPECT_TRUE(skinEntries()[0]->isChecked());

  skinEntries()[1]->trigger();
  EXPECT_EQ(chosen("Skin"), Paths.WorkFolder + "Data/Skin/Dark/");
  EXPECT_TRUE(qApp->styleSheet().startsWith("/* dark */"));
  EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#282a30"));
  EXPECT_FALSE(skinEntries()[0]->isChecked());
  EXPECT_TRUE(skinEntries()[1]->isChecked());
  // Light's background is 230 grey (above 200) and Dark's is 30 (below 60). The JPEG loss stays
  // within those margins.
  EXPECT_LT(BackgroundLightness(), 60);
  // The other choices were stored as they were.
  EXPECT_EQ(chosen("Marker"), Paths.WorkFolder + "Data/Marker/Red/");

  // A skin without files is still the choice; the look stays as it was, without a message.
  skinEntries()[2]->trigger();
  // Choosing Empty is stored, but its missing files leave Dark's sheet in force.
  EXPECT_EQ(chosen("Skin"), Paths.WorkFolder + "Data/Skin/Empty/");
  EXPECT_TRUE(qApp->styleSheet().startsWith("/* dark */"));
  EXPECT_TRUE(skinEntries()[2]->isChecked());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Appearance, AChoiceThatCannotBeStoredIsReportedAndStillApplied) {
  const QString Tree = Paths.WorkFolder + "Folder.son";
  ASSERT_TRUE(QFile::remove(Tree));
  // A directory at the file's path makes the save fail, and the message names that path.
  ASSERT_TRUE(QDir().mkpath(Tree));  // a folder where the file goes: the save fails
  skinEntries()[1]->trigger();
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"Внимание: Выбор не может быть сохранен\n" + Tree});
  EXPECT_TRUE(qApp->styleSheet().startsWith("/* dark */"));
}

TEST_F(Appearance, ANewMarkerSetShowsOnTheSelectedLayerWithoutReselecting) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  page()->SetActiveLayer(layer(0));
  Window->DoRefresh();
  // Taken while the red markers are shown and reused after the switch, so both checks look at the
  // same point.
  const TFloatPoint Corner = transform().TLCornerHandle().Point();
  EXPECT_EQ(shown(Corner), QColor(Qt::red));
  // The content layers of the page borrow the content-layer markers.
  EXPECT_EQ(pixelOf(layer(0)->TLCornerHandle().Current()), QColor(Qt::red));

  // The checked set again: nothing stored.
  ASSERT_TRUE(QFile::remove(Paths.WorkFolder + "Folder.son"));
  markerEntries()[0]->trigger();
  EXPECT_FALSE(QFileInfo::exists(Paths.WorkFolder + "Folder.son"));

  markerEntries()[1]->trigger();
  // Switching sets must not drop the selection. The corner changes colour on the layer that is
  // still selected.
  EXPECT_EQ(page()->ActiveLayer(), layer(0));
  EXPECT_EQ(shown(Corner), QColor(Qt::blue));
  EXPECT_EQ(pixelOf(layer(0)->TLCornerHandle().Current()), QColor(Qt::blue));
  EXPECT_EQ(layer(0)->Stipple().Pattern(), (std::vector<TColor32>{0xFF0000FF, 0xFF0000FF}));
  EXPECT_EQ(chosen("Marker"), Paths.WorkFolder + "Data/Marker/Blue/");
  EXPECT_TRUE(markerEntries()[1]->isChecked());
  EXPECT_FALSE(markerEntries()[0]->isChecked());
}

TEST_F(Appearance, LayersOfAnotherPageAndNewLayersGetTheMarkers) {
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  // Clicking the second page button makes it active. Its layers were never selected, yet they
  // already carry the red markers.
  QTest::mouseClick(Window->pageButtons()[1], Qt::LeftButton);
  ASSERT_EQ(page()->Index(), 1);
  EXPECT_EQ(pixelOf(layer(0)->TLCornerHandle().Current()), QColor(Qt::red));
  const QString Photo = Home.filePath("photo.png");
  ASSERT_TRUE(writeFile(Photo, picture(Qt::yellow, 40)));
  // A layer added after start-up also gets the current set.
  ASSERT_TRUE(Window->DoAddPhoto(Photo));
  auto* Added = dynamic_cast<TGR32_CoreLayer*>(page()->ActiveLayer());
  ASSERT_NE(Added, nullptr);
  EXPECT_EQ(pixelOf(Added->TLCornerHandle().Current()), QColor(Qt::red));
}

TEST_F(Appearance, InitialisingAgainRechecksTheMenusAndKeepsTheIconLists) {
  skinEntries()[1]->trigger();
  // Folder.son changed behind the window: the next initialisation follows it in the check marks.
  TManagerFolder Stored;
  Stored.SetWorkFolder(Paths.WorkFolder);
  ASSERT_TRUE(Stored.LoadSon("Folder.son"));
  // Resets the Skin choice to the first variant, Light, on disk only.
  ASSERT_TRUE(Stored.chooseDefault("Skin", 0));
  ASSERT_TRUE(Stored.SaveSon("Folder.son"));
  // A second initialisation reads the file again, rechecks the entries without duplicating them,
  // and applies Light again.
  ASSERT_TRUE(Window->DoInitialization());
  EXPECT_EQ(skinEntries().size(), 3);
  EXPECT_EQ(markerEntries().size(), 2);
  EXPECT_TRUE(skinEntries()[0]->isChecked());
  EXPECT_FALSE(skinEntries()[1]->isChecked());
  EXPECT_TRUE(qApp->styleSheet().startsWith("/* light */"));
  EXPECT_EQ(look().icons().list(IconList::Common24).size(), 3u);
}

// A widget of a tool bar hides through its action; hidden by itself it came back (on every skin).
TEST_F(Appearance, TheSaveButtonShowsOnlyWithAPageWhateverTheSkin) {
  auto* Save = Window->findChild<QToolButton*>("WToolBarSave");
  EXPECT_FALSE(Save->isVisible());
  skinEntries()[1]->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Save->isVisible());
  ASSERT_TRUE(Window->DoOpenProject(writeCard("card.vpf", 2)));
  // Visibility follows the action only after the tool bar has laid itself out.
  QCoreApplication::processEvents();  // the tool bar lays its widgets out
  EXPECT_TRUE(Save->isVisible());
  EXPECT_EQ(QColor(Save->icon().pixmap(32, 32).toImage().pixel(16, 16)), QColor(Qt::green));
}

TEST(MarkerFiles, PicturesGrowWithTheScreensPixelRatioAndMissingOnesStayAsTheyWere) {
  QTemporaryDir Folder;
  const QString Root = Folder.path() + '/';
  ASSERT_TRUE(writeFile(Root + "Enabled/CoreLayerCornerTL.png", picture(Qt::red, 9)));
  MarkerSet Markers;
  // Ratio 2 scales the 9 pixel picture to 18. The disabled file does not exist, so that bitmap
  // stays empty.
  Markers.load(Root, Root, 2);
  const TGR32_BitmapHandle& Corner = Markers.handle(MarkerHandle::CoreLayerTLCorner);
  EXPECT_EQ(Corner.BitmapEnabled()->Width(), 18);
  EXPECT_EQ(pixelOf(Corner.BitmapEnabled()), QColor(Qt::red));
  EXPECT_TRUE(Corner.BitmapDisabled()->Empty());
  ASSERT_TRUE(QFile::remove(Root + "Enabled/CoreLayerCornerTL.png"));
  Markers.load(Root, Root, 1);
  // With the file gone, loading at ratio 1 keeps the 18 pixel picture from before instead of
  // clearing or shrinking it.
  EXPECT_EQ(Corner.BitmapEnabled()->Width(), 18);
}

TEST(SkinFiles, APaletteFileSetsTheRolesItNamesAndIgnoresTheRest) {
  QTemporaryDir Folder;
  const QString Root = Folder.path() + '/';
  // A folder without Skin.qss gives no skin at all.
  EXPECT_FALSE(readSkin(Root).has_value());
  ASSERT_TRUE(writeFile(Root + "Skin.qss", QByteArray("QLabel { color: red; }")));
  ASSERT_TRUE(writeFile(Root + "Palette.ini", QByteArray("[Palette]\nWindow=#102030\nHighlight=#aabbcc\nText=not a colour\nBogus=#ffffff\n")));
  const std::optional<SkinLook> Skin = readSkin(Root);
  ASSERT_TRUE(Skin.has_value());
  EXPECT_EQ(Skin->StyleSheet, "QLabel { color: red; }");
  EXPECT_EQ(Skin->Palette.color(QPalette::Window), QColor("#102030"));
  EXPECT_EQ(Skin->Palette.color(QPalette::Highlight), QColor("#aabbcc"));
  const QPalette Standard = qApp->style()->standardPalette();
  // "not a colour" is ignored, so Text is what QPalette derives from the standard button colour
  // and the file's Window colour.
  EXPECT_EQ(Skin->Palette.color(QPalette::Active, QPalette::Text), QPalette(Standard.color(QPalette::Button), QColor("#102030")).color(QPalette::Text));
  // Disabled texts halfway between text and button colour.
  const QColor Text = Skin->Palette.color(QPalette::ButtonText), Button = Skin->Palette.color(QPalette::Button);
  // Integer halves per channel. Text (0, 0, 0) with button (241, 241, 241) gives (120, 120, 120).
  EXPECT_EQ(Skin->Palette.color(QPalette::Disabled, QPalette::Text),
            QColor((Text.red() + Button.red()) / 2, (Text.green() + Button.green()) / 2, (Text.blue() + Button.blue()) / 2));
}

}  // namespace
}  // namespace velmino::test
