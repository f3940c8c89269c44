// TGR32_Bitmap: settings, names and undo, file loading and saving, drawing steps, project storage
// names and tags; TGR32_BitmapHandle.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "history/history.h"
#include "imaging/bitmap.h"
#include "imaging/bitmap_handle.h"
#include "raster/resamplers.h"
#include "storage/son.h"
#include "test_support.h"

using velmino::test::readFile;
using velmino::test::writeFile;

namespace {

QImage solidImage(int Width, int Height, QRgb Colour) {
  QImage Image(Width, Height, QImage::Format_ARGB32);
  Image.fill(Colour);
  return Image;
}

// A bitmap of the given size filled with one colour.
void fill(TBitmap32& Bitmap, int Width, int Height, TColor32 Colour) {
  Bitmap.SetSize(Width, Height);
  Bitmap.Clear(Colour);
}

class BitmapFiles : public ::testing::Test {
 protected:
  QString path(const QString& Name) const { return Dir.filePath(Name); }
  QString saveImage(const QString& Name, const QImage& Image, const char* Format) const {
    EXPECT_TRUE(Image.save(path(Name), Format));
    return path(Name);
  }
  QTemporaryDir Dir;
};

// A default-constructed bitmap starts with the draft resampler, transparent-edge pixel access and
// a box kernel. It has no history name, carries no alpha channel and has rebuild notifications
// switched on.
TEST(Bitmap, NewBitmapsUseDraftResamplingWithTransparentEdges) {
  TGR32_Bitmap Bitmap;
  EXPECT_EQ(Bitmap.ResamplerClassName(), "TDraftResampler");
  EXPECT_EQ(Bitmap.PixelAccess(), pamTransparentEdge);
  EXPECT_EQ(Bitmap.KernelClassName(), "TBoxKernel");
  EXPECT_EQ(Bitmap.Resampler()->ClassName(), "TDraftResampler");
  EXPECT_EQ(Bitmap.Resampler()->PixelAccessMode(), pamTransparentEdge);
  EXPECT_TRUE(Bitmap.HistoryName().isEmpty());
  EXPECT_FALSE(Bitmap.HasAlphaChannel());
  EXPECT_FALSE(Bitmap.ExtractAlphaChannel());
  EXPECT_TRUE(Bitmap.RebuildEnable());
}

// Each single-argument form changes one setting and takes the other two from the bitmap's current
// state. After these three calls, the live resampler is a kernel resampler with the cubic kernel
// and wrap access.
TEST(Bitmap, ApplyResamplerFormsFillTheMissingPartsFromTheCurrentSettings) {
  TGR32_Bitmap Bitmap;
  Bitmap.ApplyResampler(TResamplerClass{"TKernelResampler"});
  Bitmap.ApplyResampler(TKernelClass{"TCubicKernel"});
  Bitmap.ApplyResampler(pamWrap);
  auto* Live = dynamic_cast<TKernelResampler*>(Bitmap.Resampler());
  ASSERT_TRUE(Live);
  EXPECT_EQ(Live->KernelClassName(), "TCubicKernel");
  EXPECT_EQ(Live->PixelAccessMode(), pamWrap);
  EXPECT_EQ(Bitmap.KernelClassName(), "TCubicKernel");

  // Unknown names keep what is there.
  Bitmap.ApplyResampler("TNoSuchResampler", pamSafe, "TNoSuchKernel");
  // Unknown class names are ignored, but the pixel access mode given with them is still applied.
  // That is why the access mode becomes pamSafe while both names stay as they were.
  EXPECT_EQ(Bitmap.ResamplerClassName(), "TKernelResampler");
  EXPECT_EQ(Bitmap.KernelClassName(), "TCubicKernel");
  EXPECT_EQ(Bitmap.PixelAccess(), pamSafe);

  // Copying from another TGR32_Bitmap takes all three stored settings: resampler class, kernel
  // class and pixel access.
  TGR32_Bitmap Copy;
  Copy.ApplyResampler(Bitmap);
  EXPECT_EQ(Copy.ResamplerClassName(), "TKernelResampler");
  EXPECT_EQ(Copy.KernelClassName(), "TCubicKernel");
  EXPECT_EQ(Copy.PixelAccess(), pamSafe);

  // A plain bitmap gives its live resampler; its kernel only when it is a kernel resampler.
  TBitmap32 Plain;
  // The linear resampler is not a kernel resampler, so the kernel name does not stay at the cubic
  // kernel Copy held. It reads TBoxKernel after this copy.
  Plain.SetResamplerClassName("TLinearResampler");
  Plain.Resampler()->SetPixelAccessMode(pamWrap);
  Copy.ApplyResampler(Plain);
  EXPECT_EQ(Copy.ResamplerClassName(), "TLinearResampler");
  EXPECT_EQ(Copy.PixelAccess(), pamWrap);
  EXPECT_EQ(Copy.KernelClassName(), "TBoxKernel");
}

// The bitmap only gets a history name when it is built with a history. The history must be enabled
// before the changes are made for them to be recorded as steps.
TEST(Bitmap, NameChangesAreUndoneAndRedone) {
  TGR32_History History;
  History.SetEnable(true);
  TGR32_Bitmap Bitmap(&History);
  EXPECT_FALSE(Bitmap.HistoryName().isEmpty());
  int Rebuilds = 0;
  // The handler counts every rebuild notification and checks that the bitmap passes itself as the
  // sender.
  Bitmap.SetOnRebuild([&](TObject* Sender) {
    EXPECT_EQ(Sender, &Bitmap);
    ++Rebuilds;
  });

  // Each change to a different name records one history step and sends one rebuild notification.
  Bitmap.SetName("/photos/a.jpg");
  Bitmap.SetName("/photos/b.jpg");
  EXPECT_EQ(Rebuilds, 2);
  EXPECT_EQ(History.Count(), 2);

  // The same name again: a fresh generated name, nothing recorded, no notification.
  const QString GenName = Bitmap.GenName();
  // Setting the name the bitmap already has still replaces its generated name.
  Bitmap.SetName("/photos/b.jpg");
  EXPECT_NE(Bitmap.GenName(), GenName);
  EXPECT_EQ(History.Count(), 2);
  EXPECT_EQ(Rebuilds, 2);

  // The first undo restores the previous name. The second undo goes back to the empty name the
  // bitmap had at construction.
  History.Undo();
  EXPECT_EQ(Bitmap.Name(), "/photos/a.jpg");
  History.Undo();
  EXPECT_EQ(Bitmap.Name(), "");
  History.Redo();
  EXPECT_EQ(Bitmap.Name(), "/photos/a.jpg");
  EXPECT_EQ(History.Count(), 2);  // replaying recorded nothing new

  // Rebuild notifications can be switched off.
  Bitmap.SetRebuildEnable(false);
  Bitmap.SetName("/photos/c.jpg");
  EXPECT_EQ(Rebuilds, 5);  // two changes and three replays notified; the last change did not
}

// Assign copies pixels, name and resampling settings, but not the source's flags or generated
// extension. All of it is recorded as a single history step, so one undo brings the name back to
// empty.
TEST(Bitmap, AssignCopiesPixelsNameAndResamplingAsOneStep) {
  TGR32_History History;
  History.SetEnable(true);
  TGR32_Bitmap Source;
  fill(Source, 3, 2, 0xFF112233u);
  Source.SetName("/photos/source.png");
  Source.ApplyResampler("TKernelResampler", pamSafe, "TLanczosKernel");
  Source.SetFlags(bfReplacedToBlank);
  Source.SetGenExt(".frame");

  TGR32_Bitmap Target(&History);
  // The cast selects the TPersistent overload, whose result reports whether the source could be
  // taken.
  ASSERT_TRUE(Target.Assign(static_cast<const TPersistent&>(Source)));
  EXPECT_EQ(Target.Width(), 3);
  EXPECT_EQ(Target.Pixel(2, 1), 0xFF112233u);
  EXPECT_EQ(Target.Name(), "/photos/source.png");
  EXPECT_EQ(Target.KernelClassName(), "TLanczosKernel");
  EXPECT_EQ(Target.PixelAccess(), pamSafe);
  EXPECT_FALSE(Target.Flags().testFlag(bfReplacedToBlank));
  EXPECT_TRUE(Target.GenExt().isEmpty());
  EXPECT_EQ(History.Count(), 1);
  History.Undo();
  EXPECT_EQ(Target.Name(), "");

  // A plain TBitmap32 source: pixels and its resampler, which the stored settings follow.
  TBitmap32 Plain;
  fill(Plain, 1, 1, clWhite32);
  Plain.SetResamplerClassName("TNearestResampler");
  // With a plain TBitmap32 source, the resampler class is read from its live resampler.
  Target.Assign(Plain);
  EXPECT_EQ(Target.Pixel(0, 0), clWhite32);
  EXPECT_EQ(Target.ResamplerClassName(), "TNearestResampler");

  TGR32_BitmapHandle NotABitmap;
  // A bitmap handle is a TPersistent but not a bitmap, so this overload refuses it and returns
  // false.
  EXPECT_FALSE(Target.Assign(static_cast<const TPersistent&>(NotABitmap)));
}

// Five names taken in a row must all match exactly seventeen digits and contain no duplicate.
TEST(Bitmap, GeneratedNamesAreSeventeenDigitsAndNeverRepeat) {
  QStringList Names;
  for (int I = 0; I < 5; ++I) Names.append(generateTimeStampName());
  for (const QString& Name : Names) EXPECT_TRUE(QRegularExpression("^\\d{17}$").match(Name).hasMatch()) << qPrintable(Name);
  Names.removeDuplicates();
  EXPECT_EQ(Names.size(), 5);

  // A clock that went back continues after the last name instead of repeating earlier ones.
  EXPECT_EQ(timeStampNameAfter("20261212140510999", "20261212140511000"), "20261212140511000");
  EXPECT_EQ(timeStampNameAfter("20261212140510999", "20261212140510999"), "");
  EXPECT_EQ(timeStampNameAfter("20261025030000500", "20261025020000100"), "20261025030000501");

  // Two bitmaps given the same file name still get different generated names.
  TGR32_Bitmap A, B;
  A.SetName("x");
  B.SetName("x");
  EXPECT_NE(A.GenName(), B.GenName());
}

TEST(Bitmap, NamesGeneratedOnSeveralThreadsAtOnceAreAllDistinct) {
  constexpr int kThreads = 4;
  constexpr int kNamesEach = 50;
  std::vector<QStringList> Names(kThreads);
  {
    // Each std::jthread joins when it is destroyed, so leaving this block waits for every thread.
    // Only then can Names be read safely. Each thread appends only to its own list, so the lists
    // need no lock.
    std::vector<std::jthread> Threads;
    for (int T = 0; T < kThreads; ++T) {
      Threads.emplace_back([&Names, T] {
        for (int I = 0; I < kNamesEach; ++I) Names[T].append(generateTimeStampName());
      });
    }
  }
  QStringList All;
  for (const QStringList& Each : Names) All += Each;
  All.removeDuplicates();
  // All 4 × 50 = 200 names must be distinct across the threads.
  EXPECT_EQ(All.size(), kThreads * kNamesEach);
}

// The source is 400×400: the left half is opaque blue and the right half (x from 200) is fully
// transparent. With the last argument true, the picture fits inside 200×100 keeping its
// proportions. The scale is min(200/400, 100/400) = 0.25, which gives 100×100. Column 10 is then
// blue and column 90 comes from the transparent half.
TEST_F(BitmapFiles, TargetSizeStretchesOrFitsKeepingTransparency) {
  QImage Image = solidImage(400, 400, qRgba(0, 0, 255, 255));
  for (int Y = 0; Y < 400; ++Y) {
    for (int X = 200; X < 400; ++X) Image.setPixel(X, Y, qRgba(0, 0, 0, 0));
  }
  const QString File = saveImage("half.png", Image, "png");

  TGR32_Bitmap Bitmap;
  ASSERT_TRUE(Bitmap.LoadImageEn(File, {}, QPoint(200, 100), true));
  EXPECT_EQ(Bitmap.Width(), 100);
  EXPECT_EQ(Bitmap.Height(), 100);
  EXPECT_TRUE(Bitmap.HasAlphaChannel());
  EXPECT_EQ(Bitmap.Name(), File);
  EXPECT_EQ(Bitmap.Pixel(10, 50), 0xFF0000FFu);
  EXPECT_EQ(AlphaComponent(Bitmap.Pixel(90, 50)), 0);

  // Without the fit flag, the target size is used exactly, stretching the picture to 200×100.
  ASSERT_TRUE(Bitmap.LoadImageEn(File, {}, QPoint(200, 100)));
  EXPECT_EQ(Bitmap.Width(), 200);
  EXPECT_EQ(Bitmap.Height(), 100);

  // Saved again as PNG, the alpha channel is written.
  ASSERT_TRUE(Bitmap.SaveImageEn(path("again.png")));
  EXPECT_EQ(qAlpha(QImage(path("again.png")).pixel(190, 50)), 0);

  // Without a target size the file keeps its own size.
  ASSERT_TRUE(Bitmap.LoadImageEn(File));
  EXPECT_EQ(Bitmap.Width(), 400);
}

// The three files hold JPEG data whatever their extension, because saveImage passes the format
// explicitly. Each therefore loads at 40 pixels wide and without alpha.
TEST_F(BitmapFiles, ExtensionsDecideTheReaderWhateverTheirCase) {
  const QImage Red = solidImage(40, 20, qRgba(255, 0, 0, 255));
  saveImage("photo.JPG", Red, "jpeg");
  saveImage("x.MASK", Red, "jpeg");
  saveImage("y.frame", Red, "jpeg");
  TGR32_Bitmap Bitmap;
  for (const char* Name : {"photo.JPG", "x.MASK", "y.frame"}) {
    EXPECT_TRUE(Bitmap.LoadImageEn(path(Name))) << Name;
    EXPECT_EQ(Bitmap.Width(), 40);
    EXPECT_FALSE(Bitmap.HasAlphaChannel());
  }
  EXPECT_EQ(Bitmap.LoadImageEnSize(path("photo.JPG")), QPoint(40, 20));
}

// 800×600 with a 150×150 scale hint comes out at 200×150. That is a quarter of each side, and its
// height exactly reaches the requested 150.
TEST_F(BitmapFiles, ScaleLetsJpegDecodeSmallerButNotBelowIt) {
  const QString File = saveImage("big.jpg", solidImage(800, 600, qRgba(0, 128, 0, 255)), "jpeg");
  TGR32_Bitmap Bitmap;
  ASSERT_TRUE(Bitmap.LoadImageEn(File, QPoint(150, 150)));
  EXPECT_EQ(Bitmap.Width(), 200);
  EXPECT_EQ(Bitmap.Height(), 150);
}

// Four bad inputs: a missing file, a short hand-built file, a JPEG cut to its first 200 bytes, and
// a .wmf path that was never written. Each one must empty the bitmap, keep its name, clear the
// alpha flag, add the path to the missing-file list and send exactly one rebuild notification.
TEST_F(BitmapFiles, FailedLoadsEmptyTheBitmapAndListThePathOnce) {
  const QString Missing = path("Missing-Photo.jpg");
  ASSERT_TRUE(writeFile(path("bomb.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0", 33)));
  // The truncated copy keeps only the first 200 bytes of a valid 64×64 JPEG.
  ASSERT_TRUE(writeFile(path("cut.jpg"), readFile(saveImage("whole.jpg", solidImage(64, 64, 0xFF808080u), "jpeg")).left(200)));
  TGR32_Bitmap Bitmap;
  int Rebuilds = 0;
  Bitmap.SetOnRebuild([&](TObject*) { ++Rebuilds; });
  for (const QString& Bad : {Missing, path("bomb.png"), path("cut.jpg"), path("old.wmf")}) {
    fill(Bitmap, 5, 5, clWhite32);
    Bitmap.SetName("/kept.png");
    Rebuilds = 0;
    // The pending flag is cleared before each case, so the check below reflects only this load.
    clearMissingFilesPending();
    EXPECT_FALSE(Bitmap.LoadImageEn(Bad)) << qPrintable(Bad);
    EXPECT_TRUE(Bitmap.Empty());
    EXPECT_FALSE(Bitmap.HasAlphaChannel());
    EXPECT_EQ(Bitmap.Name(), "/kept.png");
    EXPECT_TRUE(missingFilesPending());
    EXPECT_EQ(Rebuilds, 1);
  }
  // The same path again, in another case: no second entry, no new notice.
  clearMissingFilesPending();
  Rebuilds = 0;
  // The lower-case form of a path already listed counts as the same entry. It neither sets the
  // pending flag nor sends a notification, and the size query for it returns (0, 0).
  EXPECT_FALSE(Bitmap.LoadImageEn(Missing.toLower()));
  EXPECT_EQ(Bitmap.LoadImageEnSize(Missing), QPoint(0, 0));
  EXPECT_FALSE(missingFilesPending());
  EXPECT_EQ(Rebuilds, 0);
  EXPECT_EQ(missingFileList().filter("missing-photo.jpg", Qt::CaseInsensitive).size(), 1);
}

// A bitmap filled in memory with transparent red has no alpha channel of its own, so the PNG is
// written opaque. An unknown extension fails, and an empty bitmap fails without creating a file.
TEST_F(BitmapFiles, SavingWritesAlphaOnlyForImagesThatCarriedIt) {
  TGR32_Bitmap Rendered;
  fill(Rendered, 4, 4, 0x00FF0000u);  // transparent red, made in memory
  EXPECT_FALSE(Rendered.SaveImageEn(path("x.doc")));
  ASSERT_TRUE(Rendered.SaveImageEn(path("rendered.png")));
  EXPECT_EQ(QImage(path("rendered.png")).pixel(1, 1), qRgba(255, 0, 0, 255));

  TGR32_Bitmap Empty;
  EXPECT_FALSE(Empty.SaveImageEn(path("empty.png")));
  EXPECT_FALSE(QFile::exists(path("empty.png")));
}

// The left half of the source (x below 8) is transparent. With alpha extraction on, saving to a
// .mask name writes a JPEG, recognisable by the FF D8 start-of-image marker. That JPEG holds the
// alpha as grey: black where transparent, white where opaque.
TEST_F(BitmapFiles, MaskAndFrameNamesAreWrittenAsJpegOnlyInLowerCase) {
  QImage Image = solidImage(16, 16, qRgba(255, 255, 255, 255));
  for (int X = 0; X < 8; ++X) {
    for (int Y = 0; Y < 16; ++Y) Image.setPixel(X, Y, qRgba(255, 255, 255, 0));
  }
  TGR32_Bitmap Bitmap;
  ASSERT_TRUE(Bitmap.LoadImageEn(saveImage("alpha.png", Image, "png")));
  Bitmap.SetExtractAlphaChannel(true);
  const TGR32_ImageEnSaveProp Prop;
  ASSERT_TRUE(Bitmap.SaveImageEn(path("window.mask"), &Prop));
  EXPECT_TRUE(readFile(path("window.mask")).startsWith("\xFF\xD8"));
  const QImage Grey = QImage(path("window.mask"), "jpeg");
  EXPECT_LT(qGray(Grey.pixel(2, 8)), 20);   // transparent half: black
  EXPECT_GT(qGray(Grey.pixel(13, 8)), 235); // opaque half: white
  // Upper case is not the mask rule: ".MASK" is no format we write.
  EXPECT_FALSE(Bitmap.SaveImageEn(path("window.MASK")));
}

// The target alpha (0xC0 = 192) becomes the smaller of itself and the mask intensity, and the
// colour bytes 102030 are left untouched. For green, 255·174 >> 8 = 173 = 0xAD. Inverse black has
// intensity 255, so alpha stays 192.
TEST(BitmapDrawing, MaskLowersAlphaToTheIntensity) {
  struct Case {
    TColor32 Mask;
    bool Inverse;
    TColor32 Expected;
  };
  const Case Cases[] = {
      {clWhite32, false, 0xC0102030u},  // white keeps the alpha
      {clWhite32, true, 0x00102030u},   // inverted white clears it
      {0xFF808080u, false, 0x80102030u},  // (128*256)>>8 = 128
      {0xFF00FF00u, false, 0xAD102030u},  // green weighs 174/256
      {clBlack32, true, 0xC0102030u},
  };
  for (const Case& C : Cases) {
    TGR32_Bitmap Target, Mask;
    fill(Target, 2, 2, 0xC0102030u);
    fill(Mask, 2, 2, C.Mask);
    Target.DrawMask(Mask, C.Inverse);
    EXPECT_EQ(Target.Pixel(1, 1), C.Expected) << std::hex << C.Mask << " " << C.Inverse;
  }
}

// Where the mask is white, the colour is replaced fully by the back colour, and the target's alpha
// 0x80 is kept in both pixels.
TEST(BitmapDrawing, MaskWithBackColourMixesTheColourAndKeepsAlpha) {
  TGR32_Bitmap Target, Mask;
  fill(Target, 2, 1, 0x80000000u);
  fill(Mask, 2, 1, clWhite32);
  // PixelPtr returns a writable reference, so this sets one mask pixel directly.
  Mask.PixelPtr(1, 0) = 0xFF808080u;  // intensity 128: k = 128/255
  Target.DrawMask(Mask, 0xFFFF6401u, false);
  EXPECT_EQ(Target.Pixel(0, 0), 0x80FF6401u);
  // 255*128/255 = 128; 100*128/255 = 50.196 -> 50; 1*128/255 = 0.502 -> 1
  EXPECT_EQ(Target.Pixel(1, 0), 0x80803201u);
}

// Only the 2×2 overlap is processed. The black mask first drops alpha to 0. The second call, with
// intensity 0, leaves the white colour bytes as they are.
TEST(BitmapDrawing, MaskLargerThanTheTargetStopsAtTheTargetsEnd) {
  TGR32_Bitmap Target, Mask;
  fill(Target, 2, 2, clWhite32);
  fill(Mask, 50, 50, clBlack32);
  Target.DrawMask(Mask, false);
  Target.DrawMask(Mask, clBlack32, false);
  EXPECT_EQ(Target.Pixel(1, 1), 0x00FFFFFFu);
}

// The target is 10×10 blue with pixels 5..9 in both directions red. Nearest resampling keeps the
// colours exact. The crop rectangle is given in fractions of the image, and without an explicit
// size the result is 10 wide.
TEST(BitmapDrawing, CropStretchesThePartOfTheImage) {
  TGR32_Bitmap Image;
  fill(Image, 10, 10, 0xFF0000FFu);
  Image.FillRect(5, 5, 10, 10, 0xFFFF0000u);  // bottom-right quarter red
  Image.ApplyResampler(TResamplerClass{"TNearestResampler"});

  TGR32_Bitmap Crop;
  Crop.DrawCrop(Image, TFloatRect{0.5f, 0.5f, 1.0f, 1.0f});
  EXPECT_EQ(Crop.Width(), 10);
  EXPECT_EQ(Crop.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Crop.Pixel(9, 9), 0xFFFF0000u);

  // The part of the rectangle left of the image is clipped away, leaving the top-left quarter,
  // which is all blue. It is stretched to the requested 4×3.
  Crop.DrawCrop(Image, TFloatRect{-0.5f, 0.0f, 0.5f, 0.5f}, QPoint(4, 3));  // clipped to the image
  EXPECT_EQ(Crop.Width(), 4);
  EXPECT_EQ(Crop.Height(), 3);
  EXPECT_EQ(Crop.Pixel(3, 2), 0xFF0000FFu);
}

// Margins are hundredths of the mean side: (500 + 300) / 2 = 400, and 3% of 400 is 12. So columns
// and rows 0..11 are white, and the frame starts again at 500 − 12 = 488 and 300 − 12 = 288.
TEST(BitmapDrawing, ContourFramesThePictureInHundredthsOfTheMeanSide) {
  TGR32_Bitmap Bitmap;
  fill(Bitmap, 500, 300, 0xFF0000FFu);
  Bitmap.ApplyResampler(TResamplerClass{"TNearestResampler"});
  Bitmap.DrawConture(clWhite32, QMargins(3, 3, 3, 3));
  ASSERT_EQ(Bitmap.Width(), 500);
  EXPECT_EQ(Bitmap.Pixel(11, 11), clWhite32);
  EXPECT_EQ(Bitmap.Pixel(12, 12), 0xFF0000FFu);
  EXPECT_EQ(Bitmap.Pixel(487, 287), 0xFF0000FFu);
  EXPECT_EQ(Bitmap.Pixel(488, 287), clWhite32);
  EXPECT_EQ(Bitmap.Pixel(487, 288), clWhite32);
}

// Storage names for a photo outside the data folder, a clip-art inside it, and a template slot.
class BitmapStorage : public ::testing::Test {
 protected:
  // With the other fields left as constructed, saved names come out as bare generated names; the
  // tests switch OnlyName and GenerationName off to see the alternatives.
  TGR32_SaveProperty props() const {
    TGR32_SaveProperty Props;
    Props.DataFolder = "/usr/share/velmino/Data/";
    Props.WorkFolder = "/tmp/work/";
    Props.BlankImageName = "/usr/share/velmino/Data/Blank/blank.png";
    return Props;
  }
};

// A photo outside the data folder is packed: its old name is the source path and its new name is
// the generated name plus the original extension in its original case. GetUsesFile lists both.
TEST_F(BitmapStorage, PhotosArePackedUnderGeneratedNames) {
  TGR32_Bitmap Photo;
  Photo.SetName("/home/u/Photos/sea.JPG");
  TGR32_SaveProperty Props = props();
  const QString Generated = Photo.GenName() + ".JPG";
  EXPECT_EQ(Photo.GetOldSavedName(Props), "/home/u/Photos/sea.JPG");
  EXPECT_EQ(Photo.GetNewSavedName(Props), Generated);
  QStringList Uses;
  Photo.GetUsesFile(Uses, Props);
  EXPECT_EQ(Uses, (QStringList{"/home/u/Photos/sea.JPG", Generated}));

  // The generated extension replaces the file's own extension. OnlyName false keeps the source
  // folder, and GenerationName false keeps the original base name.
  Photo.SetGenExt(".frame");
  EXPECT_EQ(Photo.GetNewSavedName(Props), Photo.GenName() + ".frame");
  Props.OnlyName = false;
  EXPECT_EQ(Photo.GetNewSavedName(Props), "/home/u/Photos/" + Photo.GenName() + ".frame");
  Props.GenerationName = false;
  EXPECT_EQ(Photo.GetNewSavedName(Props), "/home/u/Photos/sea.frame");
  Props.OnlyName = true;
  EXPECT_EQ(Photo.GetNewSavedName(Props), "sea.frame");

  TGR32_Bitmap Nameless;
  EXPECT_EQ(Nameless.GetOldSavedName(Props), "");
  EXPECT_EQ(Nameless.GetNewSavedName(Props), "");
}

// A file under the data folder is not copied. It is stored as a $DataFolder$ reference relative to
// that folder and lists no used files. IncludeData packs it like a photo.
TEST_F(BitmapStorage, DataFolderFilesAreReferencedUnlessIncluded) {
  TGR32_Bitmap Clipart;
  Clipart.SetName("/usr/share/velmino/Data/Clipart/star.png");
  TGR32_SaveProperty Props = props();
  EXPECT_EQ(Clipart.GetOldSavedName(Props), "");
  EXPECT_EQ(Clipart.GetNewSavedName(Props), "$DataFolder$Clipart/star.png");
  QStringList Uses;
  Clipart.GetUsesFile(Uses, Props);
  EXPECT_TRUE(Uses.isEmpty());

  Props.IncludeData = true;
  EXPECT_EQ(Clipart.GetOldSavedName(Props), "/usr/share/velmino/Data/Clipart/star.png");
  EXPECT_EQ(Clipart.GetNewSavedName(Props), Clipart.GenName() + ".png");

  // Without a data folder no file counts as inside it: every named file is packed.
  Props = props();
  Props.DataFolder.clear();
  EXPECT_EQ(Clipart.GetOldSavedName(Props), "/usr/share/velmino/Data/Clipart/star.png");
  EXPECT_EQ(Clipart.GetNewSavedName(Props), Clipart.GenName() + ".png");
}

// The blank replacement applies only when the bitmap is flagged and ReplaceToBlank is set. In that
// case the slot is stored as a data-folder reference to the blank image, and no file is used.
TEST_F(BitmapStorage, TemplateSlotsStoreTheBlankImage) {
  TGR32_Bitmap Slot;
  Slot.SetName("/home/u/Photos/me.jpg");
  Slot.SetFlags(bfReplacedToBlank);
  TGR32_SaveProperty Props = props();
  EXPECT_EQ(Slot.GetNormalizeName(Props), "/home/u/Photos/me.jpg");
  Props.ReplaceToBlank = true;
  EXPECT_EQ(Slot.GetOldSavedName(Props), "");
  EXPECT_EQ(Slot.GetNewSavedName(Props), "$DataFolder$Blank/blank.png");
  EXPECT_EQ(Slot.GetNormalizeName(Props), "/usr/share/velmino/Data/Blank/blank.png");
  QStringList Uses;
  Slot.GetUsesFile(Uses, Props);
  EXPECT_TRUE(Uses.isEmpty());
}

// A placeholder outside the data folder (the library's "Image" folder) is stored as a reference that
// each reader resolves to its own placeholder: no folder of the saving machine is written.
TEST_F(BitmapStorage, BlankOutsideTheDataFolderIsStoredAsTheReadersOwnPlaceholder) {
  // The saved Name must not contain the saving side's blank folder. On loading, the reader's own
  // BlankImageName is used in its place.
  TGR32_Bitmap Slot;
  Slot.SetName("/home/u/Photos/me.jpg");
  Slot.SetFlags(bfReplacedToBlank);
  TGR32_SaveProperty Props = props();
  Props.ReplaceToBlank = true;
  Props.BlankImageName = "/build/stage/Image/Blank.png";
  vyx::SonTag Root;
  Slot.SaveSonTags(&Root, Props);
  const QString Stored = Root.findTag("Name")->value();
  EXPECT_FALSE(Stored.contains("/build/")) << Stored.toStdString();

  TGR32_LoadProperty Reader;
  Reader.WorkFolder = "/tmp/project/";
  Reader.DataFolder = "/opt/velmino/Data/";
  Reader.BlankImageName = "/opt/velmino/Image/Blank.png";
  TGR32_Bitmap Loaded;
  Loaded.LoadSonTags(&Root, Reader);
  EXPECT_EQ(Loaded.Name(), "/opt/velmino/Image/Blank.png");
}

// A bitmap that keeps the tags it does not know, to show the hooks are called.
class TaggedBitmap : public TGR32_Bitmap {
 public:
  // Records the name of each tag the base loader does not handle.
  void LoadSonTagsUnknown(vyx::SonTag* Tag, const TGR32_LoadProperty&) override { Unknown.append(Tag->name()); }
  // Adds one extra tag on save, so the parent ends up with two children: Name and Extra.
  void SaveSonTagsUnknown(vyx::SonTag* Parent, const TGR32_SaveProperty&) override { Parent->createTag("Extra", "1"); }
  QStringList Unknown;
};

// Each case saves with the fixture's properties and loads with another data folder and work
// folder. A photo resolves to the work folder plus its generated name, a data-folder file resolves
// to the reader's data folder, and an empty name stays empty.
TEST_F(BitmapStorage, TagsRoundTripThroughTheWorkAndDataFolders) {
  struct Case {
    QString Name;
    QString Stored;  // empty: the generated name
    QString Loaded;  // empty: the work folder + the generated name
  };
  const Case Cases[] = {
      {"/home/u/Photos/sea.jpg", "", ""},
      {"/usr/share/velmino/Data/Clipart/star.png", "$DataFolder$Clipart/star.png",
       "/opt/velmino/Data/Clipart/star.png"},
      {"", "", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(qPrintable(C.Name));
    TaggedBitmap Saved;
    Saved.SetName(C.Name);
    vyx::SonTag Parent("Bitmap");
    Saved.SaveSonTags(&Parent, props());
    ASSERT_EQ(Parent.children().size(), 2u);
    const QString Stored = Parent.findTag("Name")->value();
    const QString Generated = C.Name.isEmpty() ? QString() : Saved.GenName() + ".jpg";
    EXPECT_EQ(Stored, C.Stored.isEmpty() ? Generated : C.Stored);

    // The expectations show that the first field is the data folder and the second the work
    // folder.
    TGR32_LoadProperty Load{"/opt/velmino/Data/", "/tmp/unpacked/", "", ""};
    TaggedBitmap Loaded;
    // A name set beforehand is replaced by the loaded one, including when the loaded name is
    // empty.
    Loaded.SetName("/before.png");
    Loaded.LoadSonTags(&Parent, Load);
    const QString Expected = C.Name.isEmpty() ? QString() : C.Loaded.isEmpty() ? "/tmp/unpacked/" + Generated : C.Loaded;
    EXPECT_EQ(Loaded.Name(), Expected);
    EXPECT_EQ(Loaded.Unknown, QStringList{"Extra"});
    EXPECT_TRUE(Loaded.Empty());  // loading tags reads no pixels
  }
}

// Folder parts of a stored name are dropped and only the file name is placed under the work
// folder. A $DataFolder$ reference that climbs out of the data folder falls back the same way. The
// $DataFolder$ prefix is matched regardless of case.
TEST_F(BitmapStorage, StoredNamesCannotLeaveTheWorkAndDataFolders) {
  const TGR32_LoadProperty Load{"/opt/velmino/Data/", "/tmp/unpacked/", "", ""};
  struct Case {
    const char* Stored;
    const char* Loaded;
  };
  for (const Case& C : {Case{"../../home/u/.ssh/id_rsa", "/tmp/unpacked/id_rsa"},
                        Case{"/etc/passwd", "/tmp/unpacked/passwd"},
                        Case{"$DataFolder$../../etc/passwd", "/tmp/unpacked/passwd"},
                        Case{"$DataFolder$Clipart/star.png", "/opt/velmino/Data/Clipart/star.png"},
                        Case{"$datafolder$Frames/a.frame", "/opt/velmino/Data/Frames/a.frame"}}) {
    vyx::SonTag Parent("Bitmap");
    Parent.createTag("Name", C.Stored);
    TGR32_Bitmap Bitmap;
    Bitmap.LoadSonTags(&Parent, Load);
    EXPECT_EQ(Bitmap.Name(), C.Loaded) << C.Stored;
  }
}

// The point rounds to (10, 21) and the side is 6. The hit area runs from point − side inclusive to
// point + side exclusive: x in 4..15 and y in 15..26. That is twice the side in each direction.
TEST(BitmapHandle, HitAreaIsTwiceThePictureAroundTheRoundedPoint) {
  TGR32_BitmapHandle Handle(dmBlend);
  // A new handle owns its bitmaps; Ref becomes true only after Attach.
  EXPECT_FALSE(Handle.Ref());
  fill(*Handle.BitmapEnabled(), 6, 4, clWhite32);
  Handle.SetPoint({10.4f, 20.6f});  // rounds to (10, 21); side 6
  EXPECT_TRUE(Handle.InHandle(4, 15));
  EXPECT_TRUE(Handle.InHandle(15, 26));
  EXPECT_FALSE(Handle.InHandle(16, 21));
  EXPECT_FALSE(Handle.InHandle(10, 14));
  EXPECT_TRUE(Handle.InHandle(15.9f, 26.9f));
  EXPECT_FALSE(Handle.InHandle(3.9f, 21.0f));
  // Disabled with an empty disabled picture: the side of an empty picture is 0.
  Handle.SetEnabled(false);
  EXPECT_FALSE(Handle.InHandle(10, 21));
  TGR32_BitmapHandle Bare;
  Bare.SetPoint({0, 0});
  // A default handle still covers x = −4 but not x = 4, following the same half-open pattern.
  EXPECT_TRUE(Bare.InHandle(-4, 3));
  EXPECT_FALSE(Bare.InHandle(4, 0));
}

TEST(BitmapHandle, AttachSharesBitmapsAndAssignCopiesPixels) {
  TGR32_BitmapHandle Main(dmBlend);
  fill(*Main.BitmapEnabled(), 3, 3, 0xFF00FF00u);
  Main.SetCursor(7);
  Main.SetPoint({5, 5});

  TGR32_BitmapHandle Shared;
  // Attach shares the very same bitmap objects and the cursor, but leaves this handle's point at
  // its default.
  Shared.Attach(Main);
  EXPECT_TRUE(Shared.Ref());
  EXPECT_EQ(Shared.BitmapEnabled(), Main.BitmapEnabled());
  EXPECT_EQ(Shared.Cursor(), 7);
  EXPECT_EQ(Shared.Point(), TFloatPoint{});  // the point is not shared

  TGR32_BitmapHandle Own(dmOpaque);
  // Assign gives the handle its own bitmap holding copied pixels, and copies the point and cursor
  // as well.
  ASSERT_TRUE(Own.Assign(Main));
  EXPECT_NE(Own.BitmapEnabled(), Main.BitmapEnabled());
  EXPECT_EQ(Own.BitmapEnabled()->Pixel(2, 2), 0xFF00FF00u);
  EXPECT_EQ(Own.Point(), (TFloatPoint{5, 5}));
  EXPECT_EQ(Own.Cursor(), 7);
}

// A 10×2 red bar centred on (20, 20) is rotated by 90 degrees. Afterwards its pixels lie along
// column 20 (rows 16 and 23) and no longer along row 20.
TEST(BitmapHandle, DrawRotatesCounterClockwiseAboutThePoint) {
  TGR32_BitmapHandle Handle(dmBlend);
  fill(*Handle.BitmapEnabled(), 10, 2, 0xFFFF0000u);  // a horizontal bar
  Handle.SetPoint({20, 20});
  TBitmap32 Buffer;
  fill(Buffer, 40, 40, clBlack32);
  Handle.Draw(Buffer, 90);
  EXPECT_EQ(Buffer.Pixel(20, 16), 0xFFFF0000u);  // now vertical
  EXPECT_EQ(Buffer.Pixel(20, 23), 0xFFFF0000u);
  EXPECT_EQ(Buffer.Pixel(16, 20), clBlack32);
  EXPECT_EQ(Buffer.Pixel(23, 20), clBlack32);
}

// Each SetCursorName on a handle without an id takes the next process-wide id. A missing file
// still takes an id and resolves to the arrow cursor. Cursor() reports that id, and naming the
// same file again keeps the id already taken.
TEST(BitmapHandle, CursorNamesTakeProcessWideIds) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath("hand.png");
  ASSERT_TRUE(solidImage(16, 16, qRgba(0, 0, 0, 255)).save(File));
  TGR32_BitmapHandle First, Second;
  First.SetCursorName(File);
  Second.SetCursorName(Dir.filePath("missing.cur"));
  EXPECT_GT(First.CursorId(), 0);
  EXPECT_EQ(Second.CursorId(), First.CursorId() + 1);
  EXPECT_EQ(First.Cursor(), First.CursorId());
  EXPECT_EQ(cursorById(First.Cursor()).shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursorById(Second.Cursor()).shape(), Qt::ArrowCursor);
  const int Id = First.CursorId();
  First.SetCursorName(File);  // an id once taken is kept
  EXPECT_EQ(First.CursorId(), Id);
}

}  // namespace
