/*
 * Tests picture, clipart and crop layers, mostly by painting one layer into a white 800 × 600
 * buffer and sampling single pixels. Helpers from the LayerTest base write small PNGs into its
 * temporary folder, add layers to its page and reach its project and undo history. The cases cover
 * frames and masks and the order they are applied in, outlines, filters, shadows, mirroring with
 * rotation, cropping and partial JPEG decoding. Other cases cover default placement, template
 * previews, undo and redo, and copying and reloading through tags. Layers placed at (100, 100,
 * 300, 300) are 200 × 200, and the sample points below are chosen from that.
 */
#include <gtest/gtest.h>

#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "imaging/soft_shadow.h"
#include "model/crop_layer.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/registry.h"
#include "storage/son.h"
#include "test_layer_support.h"

namespace {

// Fully opaque 32-bit colours, compared directly with buffer pixels so a result never depends on
// blending with the white background.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

class ImageLayerTest : public LayerTest {
 protected:
  // Paints the layer alone into a white buffer of the page's size.
  void paint(TGR32_CoreLayer& Layer) {
    // Resizing and clearing on every call keeps a previous paint in the same test from showing
    // through.
    Buffer.SetSize(800, 600);
    Buffer.Clear(kWhite);
    Layer.Paint(Buffer);
  }
  // A picture showing a photo of one colour in (100, 100, 300, 300).
  TGR32_PictureLayer* pictureLayer(QRgb Color) {
    auto* Layer = add<TGR32_PictureLayer>();
    // The colour's hex value is part of the file name, so pictures of different colours never
    // overwrite each other.
    Layer->Picture().SetName(writeSolidPng(QStringLiteral("photo%1.png").arg(Color, 0, 16), 40, 40, Color));
    Layer->SetLocation({100, 100, 300, 300});
    return Layer;
  }
  // 20 × 20, white with black 5 × 5 corners: keeps the middle, removes the corners.
  QString cornerMask() {
    // The 20 × 20 mask is scaled over the layer tenfold, so each 5 × 5 black corner removes a 50 ×
    // 50 page square, such as (100..150, 100..150).
    return writePng(QStringLiteral("corners.png"), 20, 20, [](int X, int Y) {
      const bool Corner = (X < 5 || X >= 15) && (Y < 5 || Y >= 15);
      return Corner ? kBlack : kWhite;
    });
  }
  // A grey full frame whose window is the middle half (black in its mask).
  void setGreyFrame(TGR32_FrameBitmap& Frame) {
    // Its 10 × 10 window likewise becomes page pixels 150..250 in both directions, so (200, 200)
    // lies in the window and (110, 110) on the frame.
    Frame.Frame().SetName(writeSolidPng(QStringLiteral("frame.png"), 20, 20, kGrey));
    Frame.MaskA().SetName(writePng(QStringLiteral("window.png"), 20, 20, [](int X, int Y) {
      return X >= 5 && X < 15 && Y >= 5 && Y < 15 ? kBlack : kWhite;
    }));
    Frame.SetEnable(true);
  }

  TBitmap32 Buffer;
};

TEST_F(ImageLayerTest, ThePhotoShowsInsideTheFrameWindowWithItsOutline) {
  TGR32_PictureLayer* Layer = pictureLayer(kBlue);
  setGreyFrame(Layer->Frame());
  paint(*Layer);
  EXPECT_EQ(Buffer.Pixel(200, 200), kBlue);   // the window
  EXPECT_EQ(Buffer.Pixel(110, 110), kGrey);   // the frame
  EXPECT_EQ(Buffer.Pixel(50, 50), kWhite);    // outside the layer
  EXPECT_EQ(Buffer.Pixel(350, 200), kWhite);

  Layer->Frame().SetEnable(false);
  Layer->SetContureEnable(true);
  Layer->SetContureColor(kRed);
  paint(*Layer);
  // 3 % of the mean side of 200 is 6 pixels, so x = 101 falls inside the outline.
  EXPECT_EQ(Buffer.Pixel(101, 200), kRed);  // outline along the edge (3 % of the mean side)
  EXPECT_EQ(Buffer.Pixel(200, 200), kBlue);
}

TEST_F(ImageLayerTest, FiltersChangeThePhotoAndTravelWithCopies) {
  TGR32_PictureLayer* Layer = pictureLayer(kBlue);
  // The filter is created by class name into the layer's filter list. Negating each colour channel
  // turns blue into yellow, and the copy made by Assign must show the same result.
  findFilterClass(QStringLiteral("TGR32_NegativeFilter"))->Create(&Layer->Filters());
  paint(*Layer);
  EXPECT_EQ(Buffer.Pixel(200, 200), kYellow);
  auto* Copy = add<TGR32_PictureLayer>();
  Copy->Assign(*Layer);
  paint(*Copy);
  EXPECT_EQ(Buffer.Pixel(200, 200), kYellow);
}

// After the name points at a missing file, painting leaves no stale picture on the page, and the
// layer's own bitmap is empty.
TEST_F(ImageLayerTest, APictureThatCannotBeReadLeavesNothingBehind) {
  auto* Layer = add<TGR32_ClipartLayer>();
  Layer->Picture().SetName(writeSolidPng(QStringLiteral("deco.png"), 20, 20, kRed));
  Layer->SetLocation({100, 100, 300, 300});
  paint(*Layer);
  ASSERT_EQ(Buffer.Pixel(200, 200), kRed);
  Layer->Picture().SetName(Dir.filePath(QStringLiteral("gone.png")));
  paint(*Layer);
  EXPECT_EQ(Buffer.Pixel(200, 200), kWhite);
  EXPECT_TRUE(Layer->Bitmap().Empty());
}

// Each name must give a factory whose new layer reports that same class name.
TEST_F(ImageLayerTest, RegisteredClassesAreCreatedByName) {
  for (const QString& Name : {QStringLiteral("TGR32_CoreLayer"), QStringLiteral("TGR32_CropLayer"),
                              QStringLiteral("TGR32_ImageLayer"), QStringLiteral("TGR32_ClipartLayer"),
                              QStringLiteral("TGR32_PictureLayer")}) {
    const TLayerFactory Factory = findLayerClass(Name);
    ASSERT_TRUE(Factory) << Name.toStdString();
    EXPECT_EQ(Factory(Page->Layers())->ClassName(), Name);
  }
}

// (105, 105) lies in both a frame corner and a mask corner. The order decides whether that corner
// keeps the grey frame or is cut to the white background, while the window centre stays blue
// either way.
TEST_F(ImageLayerTest, TheOrderDecidesWhetherTheMaskCutsTheFrame) {
  const struct {
    TGR32_PictureLayerOrder Order;
    QRgb Corner;
  } Cases[] = {
      {ploPictureMaskFrame, kGrey},  // the frame is drawn over the cut corners
      {ploPictureFrameMask, kWhite},  // the mask cuts the frame too
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Order);
    TGR32_PictureLayer* Layer = pictureLayer(kBlue);
    setGreyFrame(Layer->Frame());
    Layer->Mask().SetName(cornerMask());
    Layer->SetMaskEnable(true);
    Layer->SetOrder(C.Order);
    paint(*Layer);
    EXPECT_EQ(Buffer.Pixel(105, 105), C.Corner);
    EXPECT_EQ(Buffer.Pixel(200, 200), kBlue);
  }
}

// Layer->Bitmap() is in layer coordinates, so (10, 10) is inside a cut corner and (100, 100) is
// the middle. The hit test at (105, 110) falls on a transparent corner and misses. The undo and
// redo of MaskEnable are checked by painting, where the corner turns red once the mask is off.
TEST_F(ImageLayerTest, AClipartMaskLeavesTransparentCornersThatTheHitTestMisses) {
  auto* Layer = add<TGR32_ClipartLayer>();
  Layer->Picture().SetName(writeSolidPng(QStringLiteral("deco.png"), 20, 20, kRed));
  Layer->Mask().SetName(cornerMask());
  Layer->SetLocation({100, 100, 300, 300});
  paint(*Layer);
  EXPECT_EQ(AlphaComponent(Layer->Bitmap().Pixel(10, 10)), 0u);
  EXPECT_EQ(Layer->Bitmap().Pixel(100, 100), kRed);
  EXPECT_EQ(Buffer.Pixel(110, 110), kWhite);
  EXPECT_EQ(Buffer.Pixel(200, 200), kRed);
  Layer->SetAlphaHitSize(2);
  EXPECT_FALSE(Layer->HitTest(105, 110));
  EXPECT_TRUE(Layer->HitTest(200, 190));

  Layer->SetMaskEnable(false);
  History().Undo();
  EXPECT_TRUE(Layer->MaskEnable());
  History().Redo();
  EXPECT_FALSE(Layer->MaskEnable());
  paint(*Layer);
  EXPECT_EQ(Buffer.Pixel(110, 110), kRed);
}

// shadowGeometry gives where the picture sits inside the larger shadowed image. Centre is the
// middle of the 200 × 200 picture, so a point 108 pixels away lies 8 pixels past its edge. Along
// the angle's direction that point must be mostly opaque black shadow, and on the opposite side
// nearly transparent.
TEST_F(ImageLayerTest, TheShadowFallsInTheDirectionOfItsAngle) {
  // Angle 0 casts the shadow straight down; angles turn it counter-clockwise on the screen.
  const struct {
    float Angle;
    int Dx, Dy;
  } Cases[] = {{0, 0, 1}, {90, -1, 0}, {180, 0, -1}, {270, 1, 0}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Angle);
    auto* Layer = add<TGR32_ClipartLayer>();
    Layer->Picture().SetName(writeSolidPng(QStringLiteral("square.png"), 20, 20, kRed));
    Layer->SetLocation({100, 100, 300, 300});
    Layer->Shadow().SetAngle(C.Angle);
    Layer->Shadow().SetLength(2);
    Layer->Shadow().SetSmooth(0.5f);
    Layer->Shadow().SetEnable(true);
    paint(*Layer);
    const ShadowGeometry G = shadowGeometry(200, 200, 2, C.Angle, 0.5f);
    const TGR32_Bitmap& Image = Layer->Image();
    const QPoint Centre = G.ImageOrigin + QPoint(100, 100);
    const QPoint Beyond = Centre + QPoint(C.Dx, C.Dy) * 108;
    const QPoint Opposite = Centre - QPoint(C.Dx, C.Dy) * 108;
    EXPECT_GT(AlphaComponent(Image.PixelS(Beyond.x(), Beyond.y())), 128u);
    EXPECT_EQ(Image.PixelS(Beyond.x(), Beyond.y()) & 0xFFFFFF, 0u);
    EXPECT_LE(AlphaComponent(Image.PixelS(Opposite.x(), Opposite.y())), 1u);
    EXPECT_EQ(Image.Pixel(Centre.x(), Centre.y()), kRed);
  }
}

// The mirror is applied before the turn. Unmirrored at 90, the top-right quadrant (blue) moves to
// the top left. Mirrored first, red sits top right and so ends top left. FlipX must also be saved
// as "1" or "0".
TEST_F(ImageLayerTest, AMirroredLayerTurnsTheMirroredImage) {
  const QString Quadrants = writePng(QStringLiteral("quadrants.png"), 20, 20, [](int X, int Y) {
    return Y < 10 ? (X < 10 ? kRed : kBlue) : (X < 10 ? kGreen : kYellow);
  });
  const struct {
    bool FlipX;
    float Angle;
    QRgb TL, TR, BL, BR;
  } Cases[] = {
      {false, 0, kRed, kBlue, kGreen, kYellow},
      {true, 0, kBlue, kRed, kYellow, kGreen},
      {false, 90, kBlue, kYellow, kRed, kGreen},
      {true, 90, kRed, kGreen, kBlue, kYellow},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.FlipX << " " << C.Angle);
    auto* Layer = add<TGR32_ClipartLayer>();
    Layer->Picture().SetName(Quadrants);
    Layer->SetLocation({0, 0, 100, 100});
    Layer->SetFlipX(C.FlipX);
    Layer->SetAngle(C.Angle);
    paint(*Layer);
    EXPECT_EQ(Buffer.Pixel(25, 25), C.TL);
    EXPECT_EQ(Buffer.Pixel(75, 25), C.TR);
    EXPECT_EQ(Buffer.Pixel(25, 75), C.BL);
    EXPECT_EQ(Buffer.Pixel(75, 75), C.BR);
    vyx::SonTag Root;
    Layer->SaveSonTags(&Root, {});
    EXPECT_EQ(Root.findTag(QStringLiteral("FlipX"))->value(), C.FlipX ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

// A 400 × 300 photo in a square keeps its full height and 300 / 400 = 0.75 of its width, centred
// at 0.125..0.875. With the full crop, plucCropLocation gives the location the photo's 4:3 shape:
// 200 wide, 150 high, centred between 125 and 275. The centred crop that follows then stays the
// whole photo.
TEST_F(ImageLayerTest, UpdateCropFitsTheCropToTheLayerOrTheLayerToTheCrop) {
  const QString Photo = writeSolidPng(QStringLiteral("wide.png"), 400, 300, kRed);
  auto* Layer = add<TGR32_PictureLayer>();
  Layer->Picture().SetName(Photo);
  Layer->SetLocation({100, 100, 300, 300});
  // The automatic crop runs with every render.
  paint(*Layer);
  expectRect(Layer->CropRect(), {0.125f, 0, 0.875f, 1});

  Layer->SetAutoCrop(false);
  Layer->SetCropRect({0, 0, 1, 1});
  Layer->UpdateCrop(plucCropLocation);
  expectRect(Layer->Location(), {100, 125, 300, 275});
  Layer->UpdateCrop(plucCenterCrop);
  expectRect(Layer->CropRect(), {0, 0, 1, 1});

  // Without a readable photo nothing changes.
  auto* Empty = add<TGR32_PictureLayer>();
  Empty->Picture().SetName(Dir.filePath(QStringLiteral("missing.png")));
  Empty->SetLocation({0, 0, 100, 50});
  Empty->UpdateCrop(plucCropLocation);
  Empty->UpdateCrop(plucCenterCrop);
  expectRect(Empty->Location(), {0, 0, 100, 50});
  expectRect(Empty->CropRect(), {0, 0, 1, 1});
}

// A small crop of a large JPEG shown at one photo pixel per page pixel keeps single-pixel detail: the
// photo is decoded at the size the layer shows it, not reduced to the size of the page.
TEST_F(ImageLayerTest, ASmallCropOfALargeJpegKeepsItsDetail) {
  // One-pixel black and white columns. A crop of 200 / 1600 by 200 / 1200 of the photo fills the
  // 200 × 200 location pixel for pixel. Had the photo been reduced, the columns would blur to grey
  // and fail both thresholds.
  QImage Stripes(1600, 1200, QImage::Format_RGB32);
  for (int Y = 0; Y < Stripes.height(); ++Y)
    for (int X = 0; X < Stripes.width(); ++X) Stripes.setPixel(X, Y, X % 2 ? kWhite : kBlack);
  const QString Photo = Dir.filePath(QStringLiteral("stripes.jpg"));
  ASSERT_TRUE(Stripes.save(Photo, "JPG", 100));
  auto* Layer = add<TGR32_PictureLayer>();
  Layer->SetAutoCrop(false);
  Layer->Picture().SetName(Photo);
  Layer->SetLocation({100, 100, 300, 300});
  Layer->SetCropRect({0.5f, 0.5f, 0.5f + 200.0f / 1600, 0.5f + 200.0f / 1200});
  paint(*Layer);
  int Darkest = 255, Brightest = 0;
  for (int X = 150; X < 250; ++X) {
    const int Level = GreenComponent(Buffer.Pixel(X, 200));
    Darkest = std::min(Darkest, Level);
    Brightest = std::max(Brightest, Level);
  }
  EXPECT_LT(Darkest, 60);
  EXPECT_GT(Brightest, 195);
}

// Only the crop of a JPEG photo is decoded; the layer shows exactly what cropping the whole photo
// shows, at an odd crop that starts inside chroma blocks.
TEST_F(ImageLayerTest, APartlyDecodedPhotoLooksLikeTheCroppedWholePhoto) {
  // The expected image is the whole photo loaded, cropped with the layer's own crop rectangle and
  // drawn at the shown size. The comparison is pixel for pixel.
  QImage Noise(300, 200, QImage::Format_RGB32);
  for (int Y = 0; Y < Noise.height(); ++Y)
    for (int X = 0; X < Noise.width(); ++X) Noise.setPixel(X, Y, qRgb((X * 7 + Y) % 256, (Y * 5) % 256, (X * Y) % 256));
  const QString Photo = Dir.filePath(QStringLiteral("noise.jpg"));
  ASSERT_TRUE(Noise.save(Photo, "JPG", 90));
  auto* Layer = add<TGR32_PictureLayer>();
  Layer->SetAutoCrop(false);
  Layer->Picture().SetName(Photo);
  Layer->SetLocation({100, 100, 300, 300});
  Layer->SetCropRect({0.13f, 0.21f, 0.77f, 0.9f});
  paint(*Layer);
  const TGR32_Bitmap& Shown = Layer->Image();
  ASSERT_FALSE(Shown.Empty());
  TGR32_Bitmap Whole;
  Whole.ApplyResampler(Shown);
  ASSERT_TRUE(Whole.LoadImageEn(Photo));
  TGR32_Bitmap Expected;
  Expected.DrawCrop(Whole, Layer->CropRect(), QPoint(Shown.Width(), Shown.Height()));
  EXPECT_EQ(Shown.ImageView(), Expected.ImageView());
  EXPECT_TRUE(Layer->Picture().Empty());  // the photo's pixels are let go after the render
}

TEST_F(ImageLayerTest, CropRectsAreShiftedBackInsideThePhoto) {
  const struct {
    TFloatRect In;
    TFloatRect Out;
  } Cases[] = {
      {{-0.2f, 0.1f, 0.5f, 0.6f}, {0, 0.1f, 0.7f, 0.6f}},
      {{0.5f, 0.5f, 1.2f, 1.1f}, {0.3f, 0.4f, 1, 1}},
      {{0.1f, -0.5f, 0.2f, 0.1f}, {0.1f, 0, 0.2f, 0.6f}},
      {{0.2f, 0.2f, 0.8f, 0.8f}, {0.2f, 0.2f, 0.8f, 0.8f}},
  };
  auto* Layer = add<TGR32_PictureLayer>();
  for (const auto& C : Cases) {
    Layer->SetCropRect(C.In);
    expectRect(Layer->CropRect(), C.Out);
  }
}

// The picture gets its native 400 × 300, centred on the 800 × 600 page, and the X and Y arguments
// come back as 480 and 360. The clipart's expected rectangle is about 266 × 200, centred on (400,
// 300), keeping the photo's 4:3 shape.
TEST_F(ImageLayerTest, DefaultLocationsFollowTheImageSize) {
  const QString Photo = writeSolidPng(QStringLiteral("photo.png"), 400, 300, kRed);
  auto* Picture = add<TGR32_PictureLayer>();
  Picture->Picture().SetName(Photo);
  int X = 400;
  int Y = 300;
  Picture->LocationDefault(X, Y);
  expectRect(Picture->Location(), {200, 150, 600, 450});
  EXPECT_EQ(X, 480);
  EXPECT_EQ(Y, 360);
  auto* Clipart = add<TGR32_ClipartLayer>();
  Clipart->Picture().SetName(Photo);
  Clipart->LocationDefault();
  expectRect(Clipart->Location(), {267, 200, 533, 400});
}

// The 400 × 300 preview is half the page's size, so the layer's centre lands at (100, 100). With
// pptfBlankImage the project's blank picture is shown there. In both cases the layer's own picture
// name is unchanged afterwards.
TEST_F(ImageLayerTest, TemplatePreviewsShowThePlaceholderButKeepThePhoto) {
  TGR32_PictureLayer* Layer = pictureLayer(kRed);
  const QString Photo = Layer->Picture().Name();
  Project->SaveProperty().DrawBlankImageName = writeSolidPng(QStringLiteral("blank.png"), 30, 30, kBlue);
  const struct {
    TGR32_PagePaintToFlag Flag;
    QRgb Shown;
  } Cases[] = {{pptfBlankImage, kBlue}, {TGR32_PagePaintToFlag(), kRed}};
  for (const auto& C : Cases) {
    TBitmap32 Preview(400, 300);
    Page->PaintTo(Preview, Preview.BoundsRect(), C.Flag);
    EXPECT_EQ(Preview.Pixel(100, 100), C.Shown);
    EXPECT_EQ(Layer->Picture().Name(), Photo);
  }
}

TEST_F(ImageLayerTest, UndoRestoresEveryPictureSetting) {
  auto* Layer = add<TGR32_PictureLayer>();
  // The history position is taken after the layer is added, so undoing back to it reverts only the
  // setting changes. The expected values after undo are the layer's defaults, such as a 3-pixel
  // outline and white.
  const int Steps = History().Index();
  Layer->SetOrder(ploPictureFrameMask);
  Layer->SetCropRect({0.1f, 0.2f, 0.6f, 0.7f});
  Layer->SetMaskEnable(true);
  Layer->SetContureEnable(true);
  Layer->SetContureSize(QMargins(1, 2, 3, 4));
  Layer->SetContureColor(0xFF112233);
  Layer->SetFlipY(true);
  while (History().Index() > Steps) History().Undo();
  EXPECT_EQ(Layer->Order(), ploPictureMaskFrame);
  expectRect(Layer->CropRect(), {0, 0, 1, 1});
  EXPECT_FALSE(Layer->MaskEnable());
  EXPECT_FALSE(Layer->ContureEnable());
  EXPECT_EQ(Layer->ContureSize(), QMargins(3, 3, 3, 3));
  EXPECT_EQ(Layer->ContureColor(), 0xFFFFFFFFu);
  EXPECT_FALSE(Layer->FlipY());
  while (History().RedoEnable()) History().Redo();
  EXPECT_EQ(Layer->Order(), ploPictureFrameMask);
  expectRect(Layer->CropRect(), {0.1f, 0.2f, 0.6f, 0.7f});
  EXPECT_TRUE(Layer->MaskEnable());
  EXPECT_EQ(Layer->ContureSize(), QMargins(1, 2, 3, 4));
  EXPECT_EQ(Layer->ContureColor(), 0xFF112233u);
  EXPECT_TRUE(Layer->FlipY());
}

// Saving under Root/Layers/<class name> gives the page loader the layout it reads. The outline
// colour is written as "$"-prefixed hex text. The layer reloaded into another page and a copy made
// by Assign are then checked against the same expectations.
TEST_F(ImageLayerTest, PictureSettingsRoundTripThroughTagsAndCopies) {
  TGR32_PictureLayer* Layer = pictureLayer(kRed);
  Layer->SetOrder(ploPictureFrameMask);
  Layer->SetCropRect({0.1f, 0.2f, 0.6f, 0.7f});
  Layer->SetMaskEnable(true);
  Layer->Mask().SetName(cornerMask());
  Layer->SetContureEnable(true);
  Layer->SetContureSize(QMargins(1, 2, 3, 4));
  Layer->SetContureColor(0xFF112233);
  Layer->SetFlipX(true);
  Layer->SetAutoCrop(false);
  setGreyFrame(Layer->Frame());

  vyx::SonTag Root;
  Layer->SaveSonTags(Root.createTag(QStringLiteral("Layers"))->createTag(Layer->ClassName()), {});
  EXPECT_EQ(Root.firstTag()->firstTag()->findTag(QStringLiteral("ContureColor"))->value(), QStringLiteral("$FF112233"));
  TGR32_CorePage* Other = addPage(800, 600);
  Other->LoadSonTags(&Root, {});
  auto* Loaded = dynamic_cast<TGR32_PictureLayer*>(Other->Layers().Items(0));
  auto* Copy = add<TGR32_PictureLayer>(Other);
  Copy->Assign(*Layer);
  for (TGR32_PictureLayer* Result : {Loaded, Copy}) {
    ASSERT_NE(Result, nullptr);
    EXPECT_EQ(Result->Order(), ploPictureFrameMask);
    expectRect(Result->CropRect(), {0.1f, 0.2f, 0.6f, 0.7f});
    EXPECT_TRUE(Result->MaskEnable());
    EXPECT_FALSE(Result->Mask().Name().isEmpty());
    EXPECT_FALSE(Result->Picture().Name().isEmpty());
    EXPECT_TRUE(Result->Frame().Enable());
    EXPECT_EQ(Result->ContureSize(), QMargins(1, 2, 3, 4));
    EXPECT_EQ(Result->ContureColor(), 0xFF112233u);
    EXPECT_TRUE(Result->FlipX());
    expectRect(Result->Location(), {100, 100, 300, 300});
  }
  EXPECT_EQ(Copy->Picture().Name(), Layer->Picture().Name());
  EXPECT_EQ(Copy->Mask().Name(), Layer->Mask().Name());
  // The automatic crop is the project's setting, not the layer's.
  EXPECT_TRUE(Loaded->AutoCrop());
}

// Inside the rectangle the white stays untouched. Outside, the red channel near 128 shows white
// darkened to about half, while alpha 255 shows the result stays opaque.
TEST_F(ImageLayerTest, TheCropLayerDarkensEverythingOutsideItsRectangle) {
  auto* Layer = add<TGR32_CropLayer>();
  Layer->SetLocation({100, 100, 200, 200});
  paint(*Layer);
  EXPECT_EQ(Buffer.Pixel(150, 150), kWhite);
  const TColor32 Outside = Buffer.Pixel(50, 50);
  EXPECT_NEAR(int(RedComponent(Outside)), 128, 2);
  EXPECT_EQ(AlphaComponent(Outside), 255u);
}

}  // namespace
