// The content library as the build makes it: Data.cdf unpacks, and every file a user picks from loads
// with the class that reads it in the program.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImageReader>
#include <QPixmap>
#include <QRawFont>
#include <QTemporaryDir>
#include <functional>

#include "imaging/bitmap_handle.h"
#include "imaging/filter.h"
#include "imaging/frame_bitmap.h"
#include "imaging/gradient.h"
#include "imaging/stipple.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"
#include "library/tag_manager.h"
#include "render_job.h"
#include "storage/archive.h"
#include "test_support.h"
#include "text_shapes/shape.h"
#include "text_shapes/text_collection.h"

namespace {

// Data.cdf unpacked once per test program into a folder of its own.
class Library : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so Data.cdf is unpacked a single time and every
  // test reads the same folder. A false result from decompress stops this setup at the ASSERT.
  static void SetUpTestSuite() {
    // The folder lives on the heap behind a static pointer so it outlasts each test. QTemporaryDir
    // deletes the folder and everything in it when it is destroyed in TearDownTestSuite.
    Folder = new QTemporaryDir;
    QElapsedTimer Timer;
    Timer.start();
    ASSERT_TRUE(vyx::Archive().decompress(QStringLiteral(VELMINO_DATA_FILE), Folder->path()));
    std::printf("Data.cdf unpacked in %lld ms\n", Timer.elapsed());
  }
  // Deleting the QTemporaryDir removes the whole unpacked library. The pointer is reset so nothing
  // later in the program keeps a freed object.
  static void TearDownTestSuite() {
    delete Folder;
    Folder = nullptr;
  }

  // Joins with a single '/', so Relative must not begin with one. An empty Relative gives the
  // library root with a trailing slash, which the tests strip and compare against; for example,
  // path("Font") gives "<root>/Font".
  static QString path(const QString& Relative) { return Folder->path() + u'/' + Relative; }

  // Every file below a folder of the library whose name matches one of Patterns, sorted.
  static QStringList files(const QString& Relative, const QStringList& Patterns) {
    // QDirIterator gives no fixed order, so the list is sorted afterwards. That keeps the order of
    // checks and of failure messages the same between runs. Each entry is a full path that starts
    // with path(Relative).
    QStringList Found;
    QDirIterator It(path(Relative), Patterns, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) Found << It.next();
    Found.sort();
    return Found;
  }

  // The readers get the library's Data/ folder and, as WorkFolder, the folder holding the file
  // itself, both with a trailing slash. For example, "<root>/Gradient/Warm/a.son" gives the
  // WorkFolder "<root>/Gradient/Warm/".
  static TGR32_LoadProperty loadProperty(const QString& File) {
    TGR32_LoadProperty Props;
    Props.DataFolder = path(QStringLiteral("Data/"));
    Props.WorkFolder = QFileInfo(File).path() + u'/';
    return Props;
  }

  // Declared inline static (C++17), so the class holds its only definition and no separate
  // out-of-class definition is needed.
  static inline QTemporaryDir* Folder = nullptr;
};

TEST_F(Library, FolderTreeNamesEveryKindWithItsFolderAndCaption) {
  TManagerFolder Folders;
  // The work folder is set to the library root before LoadSon is handed the bare name Folder.son.
  Folders.SetWorkFolder(path(QString()));
  ASSERT_TRUE(Folders.LoadSon(QStringLiteral("Folder.son")));
  // All 19 kinds must each have an item with a caption and a default folder. That folder must
  // exist and start with the kind's own top folder under the root.
  const QStringList Kinds = {"Template", "Background", "Frame", "Mask",   "Clipart", "Shape",    "Text",
                             "Texture",  "Gradient",   "Filter", "Wallpaper", "Image", "Data",  "Font",
                             "Skin",     "Icon",       "Marker", "Cursor", "Language"};
  for (const QString& Kind : Kinds) {
    const TManagerFolderItem* Item = Folders.GetItem(Kind);
    ASSERT_NE(Item, nullptr) << Kind.toStdString();
    EXPECT_FALSE(Item->Caption().isEmpty()) << Kind.toStdString();
    const QString Chosen = Folders.GetDefaultFolder(Kind);
    EXPECT_TRUE(QFileInfo(Chosen).isDir()) << Kind.toStdString() << " -> " << Chosen.toStdString();
    EXPECT_TRUE(Chosen.startsWith(path(Kind))) << Kind.toStdString() << " -> " << Chosen.toStdString();
  }
  // Russian is the expected default language folder, written with its trailing slash.
  EXPECT_EQ(Folders.GetDefaultFolder("Language"), path("Language/Russian/"));
  // Spot checks of files that are referred to by fixed path rather than picked from a folder.
  EXPECT_TRUE(QFileInfo(path("Filter/AncientPhoto/Big/1.jpg")).isFile());
  for (const char* Fixed : {"Image/Blank.png", "Image/DrawBlank.png", "Image/TwoPage.png"}) {
    EXPECT_FALSE(QImage(path(QLatin1String(Fixed))).isNull()) << Fixed;
  }
}

TEST_F(Library, LanguageFilesLoadWithTheirManagers) {
  TManagerFolder Folders;
  Folders.SetWorkFolder(path(QString()));
  ASSERT_TRUE(Folders.LoadSon(QStringLiteral("Folder.son")));
  // Both preset managers are built on the same folder manager. Page presets need at least 9 page
  // sizes, non-empty unit and quality lists, and exactly 2 orientations.
  TManagerPreset Pages(&Folders);
  ASSERT_TRUE(Pages.LoadSon(QStringLiteral("Preset.son")));
  EXPECT_GE(Pages.Page().size(), 9u);
  EXPECT_FALSE(Pages.Units().empty());
  EXPECT_FALSE(Pages.Quality().empty());
  EXPECT_EQ(Pages.Orientation().size(), 2u);
  TManagerPreset Print(&Folders);
  ASSERT_TRUE(Print.LoadSon(QStringLiteral("PrintPreset.son")));
  EXPECT_GE(Print.Page().size(), 6u);
  TManagerTag Tags(Folders);
  ASSERT_TRUE(Tags.LoadSon(QStringLiteral("Tag.son")));
  EXPECT_FALSE(Tags.List().empty());
  // Greeting groups 0 through 10 are checked, which is 11 files. SkipEmptyParts keeps blank lines
  // and the trailing newline from counting toward the 15 lines each file needs.
  for (int Group = 0; Group <= 10; ++Group) {
    const QString Text = QString::fromUtf8(velmino::test::readFile(path(QStringLiteral("Language/Russian/Content/%1.txt").arg(Group))));
    EXPECT_GE(Text.split(u'\n', Qt::SkipEmptyParts).size(), 15) << "greetings group " << Group;
  }
}

// Every definition file of the library is read by its own class; a file no reader claims fails.
TEST_F(Library, EveryDefinitionFileLoadsWithItsOwnClass) {
  using Reader = std::function<bool(const QString&)>;
  // Each entry pairs a top-folder prefix with a reader that returns false instead of asserting.
  // That way the EXPECT below reports the failing file and the loop goes on. find_if takes the
  // first entry whose prefix matches.
  const std::pair<QString, Reader> Readers[] = {
      {"Gradient/",
       [](const QString& File) {
         // A gradient needs at least two colours and a preview named like the file without ".son":
         // chopped(4) turns "Warm.son" into "Warm", which gives "Warm.png".
         TGR32_Gradient Gradient;
         return Gradient.LoadSon(File, loadProperty(File)) && Gradient.Colors().size() >= 2 &&
                !QImage(File.chopped(4) + ".png").isNull();
       }},
      {"Shape/",
       [](const QString& File) {
         TGR32_Shape Shape;
         // A shape without a builder fails before drawing. The 64 × 64 canvas is cleared to 0, and
         // the shape is built and drawn into the box from 4 to 60. Any non-zero pixel counts as
         // painted. The preview here is File + ".png", so "a.son" needs "a.son.png".
         if (!Shape.LoadSon(File, loadProperty(File)) || !Shape.Builder()) return false;
         TBitmap32 Canvas;
         Canvas.SetSize(64, 64);
         Canvas.Clear(0);
         Shape.Build({4, 4, 60, 60});
         Shape.Draw(Canvas, {4, 4, 60, 60});
         const TColor32* Pixels = Canvas.Bits();
         const bool Painted = std::any_of(Pixels, Pixels + 64 * 64, [](TColor32 Pixel) { return Pixel != 0; });
         return Painted && !QImage(File + ".png").isNull();
       }},
      {"Text/",
       [](const QString& File) {
         TGR32_TextCollection Styles;
         // Only the file name is passed; WorkFolder from loadProperty carries its folder. The
         // collection must hold at least 20 styles.
         return Styles.LoadSon(QFileInfo(File).fileName(), loadProperty(File)) && Styles.Count() >= 20;
       }},
      {"Frame/",
       [](const QString& File) {
         TGR32_FrameBitmap Frame;
         // Frames load without properties and must report themselves enabled. Reload at 60 × 40
         // must then produce a non-empty frame bitmap.
         if (!Frame.LoadSon(File) || !Frame.Enable()) return false;
         Frame.Reload({}, {60, 40});
         return !Frame.Frame().Empty() && !QImage(File + ".png").isNull();
       }},
      {"Filter/",
       [](const QString& File) {
         TGR32_FilterCollection Presets;
         return Presets.LoadSon(File, loadProperty(File)) && Presets.Count() >= 2;
       }},
      {"Marker/",
       [](const QString& File) {
         TGR32_BitmapStripple Stipple;
         return Stipple.LoadSon(File, loadProperty(File)) && !Stipple.Pattern().empty();
       }},
  };
  QStringList Unclaimed;
  int Read = 0;
  for (const QString& File : files(QString(), {"*.son"})) {
    // Cuts the root, including its trailing slash, off the front, so "<root>/Shape/Star.son"
    // becomes "Shape/Star.son". The reader prefixes are matched against this.
    const QString Relative = File.mid(path(QString()).size());
    if (Relative == "Folder.son" || Relative.startsWith("Language/")) continue;  // their own test
    const auto Found = std::find_if(std::begin(Readers), std::end(Readers), [&](const auto& R) { return Relative.startsWith(R.first); });
    // Unmatched files are collected rather than failed one by one, so a single message lists them
    // all.
    if (Found == std::end(Readers)) {
      Unclaimed << Relative;
      continue;
    }
    EXPECT_TRUE(Found->second(File)) << Relative.toStdString();
    ++Read;
  }
  EXPECT_TRUE(Unclaimed.isEmpty()) << Unclaimed.join(' ').toStdString();
  // Guards against a walk that finds no files at all and passes with nothing checked.
  EXPECT_GT(Read, 0);
}

// Each card and collage template opens through the project's Load and renders at a small size, with
// every picture it refers to present; its thumbnail lies beside it.
TEST_F(Library, EveryTemplateRendersWithAllItsPictures) {
  // Both template extensions are collected from the whole Template tree. At least one template
  // must exist.
  const QStringList Templates = files("Template", {"*.vtf", "*.ctf"});
  ASSERT_FALSE(Templates.isEmpty());
  QTemporaryDir Out;
  for (const QString& Template : Templates) {
    SCOPED_TRACE(Template.toStdString());
    RenderOptions Options;
    Options.Project = Template;
    // Renders go to a temporary folder and are named by completeBaseName, so "Card.vtf" renders to
    // "Card.png".
    Options.Output = Out.filePath(QFileInfo(Template).completeBaseName() + ".png");
    // A resolution of 20 keeps each render small.
    Options.Dpi = 20;
    Options.DataFolder = path("Data/");
    const RenderResult Result = renderProject(Options);
    // The ASSERT ends the whole test at the first template that fails to render, so later
    // templates go unchecked in that run.
    ASSERT_TRUE(Result.Ok) << Result.Error.toStdString();
    EXPECT_TRUE(Result.Missing.isEmpty()) << Result.Missing.join(' ').toStdString();
    // renderProject must report exactly two written files. Only the first is opened as an image.
    // The thumbnail must be the template's full name plus ".jpg".
    ASSERT_EQ(Result.Written.size(), 2);
    EXPECT_FALSE(QImage(Result.Written.first()).isNull());
    EXPECT_FALSE(QImage(Template + ".jpg").isNull());
  }
}

TEST_F(Library, EveryFontLoadsAndWritesRussian) {
  const QStringList Fonts = files("Font", {"*.ttf", "*.otf"});
  QSet<QString> Families;
  for (const QString& Font : Fonts) {
    // addApplicationFont returns -1 when the font cannot be loaded, which fails the ASSERT and
    // names the file.
    const int Id = QFontDatabase::addApplicationFont(Font);
    ASSERT_GE(Id, 0) << Font.toStdString();
    const QStringList Named = QFontDatabase::applicationFontFamilies(Id);
    ASSERT_FALSE(Named.isEmpty()) << Font.toStdString();
    Families.insert(Named.first());
    // The raw font at pixel size 24 is asked about each of the 20 Cyrillic letters, both upper and
    // lower case. Each missing letter is reported with its code in hex.
    const QRawFont Raw(Font, 24);
    for (const QChar Letter : QStringLiteral("АБВЁЖЩЫЭЮЯабвёжщыэюя")) {
      EXPECT_TRUE(Raw.supportsCharacter(Letter)) << Font.toStdString() << " lacks U+" << std::hex << int(Letter.unicode());
    }
    // The font is removed again, so the application font database does not grow with every file.
    QFontDatabase::removeApplicationFont(Id);
  }
  // Only the first family name of each file counts, and a set keeps each name once. Several files
  // of one family therefore count a single time, and at least 12 distinct families are needed.
  EXPECT_GE(Families.size(), 12);
}

// Every file the icon list names, at each of its sizes, and the page-type pictures.
TEST_F(Library, EveryListedIconIsThere) {
  // The list is read from the content sources, not from the unpacked library. Each line names an
  // icon that must exist in every size.
  const QString List = QString::fromUtf8(velmino::test::readFile(QStringLiteral(VELMINO_CONTENT_SOURCE "/icons.txt")));
  int Icons = 0;
  for (const QString& Line : List.split(u'\n')) {
    // Only lines that begin with '#' at the very first column are comments. Blank or all-space
    // lines are skipped.
    if (Line.trimmed().isEmpty() || Line.startsWith(u'#')) continue;
    // The file name is whatever comes before " = ". A line without " = " is taken whole as the
    // name.
    const QString File = Line.section(QStringLiteral(" = "), 0, 0).trimmed();
    // The icon in the base folder must be 32 × 32, and its copies under 24, 32 and 96 must be
    // square at that size. A missing file reads as a null image whose size never matches.
    EXPECT_EQ(QImage(path("Icon/Elementary/" + File)).size(), QSize(32, 32)) << File.toStdString();
    for (int Size : {24, 32, 96}) {
      EXPECT_EQ(QImage(path(QStringLiteral("Icon/Elementary/%1/%2").arg(Size).arg(File))).size(), QSize(Size, Size)) << File.toStdString();
    }
    ++Icons;
  }
  EXPECT_GT(Icons, 0);
  for (const char* Type : {"Book_1", "Book_2", "Book_3", "Book_4", "Page_1", "Page_2"}) {
    EXPECT_FALSE(QImage(path(QStringLiteral("Icon/Elementary/PageType/%1.png").arg(QLatin1String(Type)))).isNull()) << Type;
  }
}

// The cursor files are real cursors: Qt reads them by their content and our loader finds the hot spot.
TEST_F(Library, CursorsLoadWithTheirHotSpots) {
  for (const char* Name : {"TransformMove", "TransformGroupMove", "TransformRotate", "TransformCornerNWSE",
                           "TransformCornerNESW", "TransformSideNS", "TransformSideEW"}) {
    const QString File = path(QStringLiteral("Cursor/Standard/%1.cur").arg(QLatin1String(Name)));
    // QImageReader decides the format from the file's content. The size check passes only if the
    // bytes really are a readable 32 × 32 image.
    EXPECT_EQ(QImageReader(File).read().size(), QSize(32, 32)) << Name;  // by content, whatever the name
    QCursor Cursor;
    // loadCursorFile must fill Cursor with a 32 × 32 pixmap whose hot spot is the centre (16, 16).
    ASSERT_TRUE(loadCursorFile(File, Cursor)) << Name;
    EXPECT_EQ(Cursor.pixmap().size(), QSize(32, 32)) << Name;
    EXPECT_EQ(Cursor.hotSpot(), QPoint(16, 16)) << Name;
  }
}

// Nothing in the library, nor inside its templates, names a folder of the machine that built it.
TEST_F(Library, NoEntryHoldsAPathOfTheBuildMachine) {
  // The folders of the build: sources, build tree and the temporary folder the library is staged in.
  const QList<QByteArray> Marks = {QByteArray(VELMINO_SOURCE_DIR), QByteArray(VELMINO_BINARY_DIR), QDir::tempPath().toUtf8() + '/'};
  // Template archives are compressed, so their bytes are unpacked into a folder named after each
  // template before searching.
  QTemporaryDir Inner;
  // The list starts with every file of the library, templates included, and then has the unpacked
  // contents of each template added.
  QStringList Files = files(QString(), {"*"});
  for (const QString& Template : files("Template", {"*.vtf", "*.ctf"})) {
    const QString Into = Inner.filePath(QFileInfo(Template).fileName());
    ASSERT_TRUE(vyx::Archive().decompress(Template, Into));
    QDirIterator It(Into, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) Files << It.next();
  }
  // Each file is read whole and searched as raw bytes for each mark in UTF-8. A hit names both the
  // file and the mark found.
  for (const QString& File : Files) {
    const QByteArray Bytes = velmino::test::readFile(File);
    for (const QByteArray& Mark : Marks) EXPECT_FALSE(Bytes.contains(Mark)) << File.toStdString() << " holds " << Mark.toStdString();
  }
}

}  // namespace
