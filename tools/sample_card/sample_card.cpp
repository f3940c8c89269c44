/*
 * Draws every picture the sample card needs into an asset folder, then builds a project of two
 * pages through the model and saves it. The project's layers refer to those pictures by file path.
 * makeSampleCard drives the whole run. The image helpers make the paper, photo, moulding, two
 * masks and heart, and only when all of them are saved does it create the project. It then adds
 * pages with addPage and fills them with the add helpers, which place each layer by page fractions
 * through pageBox. A recipe with collage photos puts a grid of photos on the front in place of the
 * framed photo, hearts and star.
 */
#include "sample_card.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include "imaging/colour_filters.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace {

using namespace sample_card;

// Quality 92 applies to the JPEGs. With no format given, the file's suffix picks it, so the same
// call also writes the PNG masks and heart.
bool saveImage(const QImage& Image, const QString& Path) { return Image.save(Path, nullptr, 92); }

// Warm paper with soft speckles.
QImage paper(int W, int H) {
  QImage Image(W, H, QImage::Format_RGB32);
  Image.fill(kBackgroundColor);
  QPainter Painter(&Image);
  // A fixed seed makes the speckle pattern the same on every run.
  QRandomGenerator Random(11);
  Painter.setPen(Qt::NoPen);
  // Draws 900 translucent tan dots of radius 2 over the background colour.
  for (int I = 0; I < 900; ++I) {
    Painter.setBrush(QColor(230, 210, 175, 90));
    Painter.drawEllipse(QPointF(Random.bounded(W), Random.bounded(H)), 2, 2);
  }
  return Image;
}

// A moulding for the frame: one colour; its window comes from the masks.
QImage moulding(int W, int H) {
  QImage Image(W, H, QImage::Format_RGB32);
  Image.fill(kFrameColor);
  return Image;
}

// A black shape on white, as masks are drawn: white keeps, black removes.
QImage maskImage(int W, int H, const QPainterPath& Keep) {
  QImage Image(W, H, QImage::Format_RGB32);
  // Starts all black, which means removed, and paints only the kept path white. Antialiasing gives
  // the edge grey pixels.
  Image.fill(Qt::black);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.fillPath(Keep, Qt::white);
  return Image;
}

QPainterPath ellipse(const QRectF& Box) {
  QPainterPath Path;
  Path.addEllipse(Box);
  return Path;
}

QPainterPath roundedRect(const QRectF& Box, double Radius) {
  QPainterPath Path;
  Path.addRoundedRect(Box, Radius, Radius);
  return Path;
}

// Everything but an elliptic window: the frame is cut where the photo shows.
QImage windowMask(int W, int H) {
  QPainterPath Outside;
  Outside.addRect(0, 0, W, H);
  // The ellipse's box spans 12% to 88% of each axis. For 600 x 400 it is (72, 48, 456, 304). The
  // mask is white everywhere outside that box, so the moulding is kept only around the window.
  return maskImage(W, H, Outside.subtracted(ellipse(QRectF(W * 0.12, H * 0.12, W * 0.76, H * 0.76))));
}

QImage heart(int Size) {
  QImage Image(Size, Size, QImage::Format_ARGB32);
  // Starts transparent, so the heart shape is the only opaque part of the PNG.
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath Path;
  const double S = Size;
  // Both cubic curves run between the bottom tip (0.5, 0.88) and the notch (0.5, 0.3) as mirror
  // images, closing the outline.
  Path.moveTo(S * 0.5, S * 0.88);
  Path.cubicTo(S * 0.05, S * 0.55, S * 0.1, S * 0.12, S * 0.5, S * 0.3);
  Path.cubicTo(S * 0.9, S * 0.12, S * 0.95, S * 0.55, S * 0.5, S * 0.88);
  Painter.fillPath(Path, kClipartColor);
  return Image;
}

TFloatRect pageBox(const TGR32_CorePage& Page, double Left, double Top, double Right, double Bottom) {
  // Fractions scale by the page's own width and height. For example, Left 0.08 on a page 1000 wide
  // gives 80.
  const float W = float(Page.Width()), H = float(Page.Height());
  return {float(Left * W), float(Top * H), float(Right * W), float(Bottom * H)};
}

TGR32_CorePage* addPage(TGR32_CoreProject& Project, const QString& Caption, const QString& Background,
                        const SampleCardRecipe& Recipe) {
  // Each page gets the recipe's size in millimetres, the recipe's resolution and the given picture
  // as its fill.
  auto* Page = new TGR32_CorePage(&Project.Pages());
  Page->SetCaption(Caption);
  Page->PageFormat().SetUnits(pfuMm);
  Page->PageFormat().SetWidth(Recipe.PageWidthMm);
  Page->PageFormat().SetHeight(Recipe.PageHeightMm);
  Page->PageFormat().SetQuality(Recipe.Dpi);
  Page->SetFillType(pftPicture);
  Page->FillPicture().SetName(Background);
  return Page;
}

// Adds the framed photo at the kPhoto fractions. Filters 0 adds no filter, 1 adds saturation only,
// and 2 or more add saturation and then contrast.
void addPhoto(TGR32_CorePage& Page, const QString& Folder, int Filters) {
  auto* Photo = Page.Layers().Add<TGR32_PictureLayer>();
  Photo->Picture().SetName(Folder + "photo.jpg");
  Photo->SetLocation(pageBox(Page, kPhotoLeft, kPhotoTop, kPhotoRight, kPhotoBottom));
  Photo->UpdateCrop(plucCenterCrop);
  TGR32_FrameBitmap& Frame = Photo->Frame();
  Frame.SetEnable(true);
  Frame.SetTypes(fbtFull);
  Frame.Frame().SetName(Folder + "moulding.jpg");
  Frame.MaskA().SetName(Folder + "window.png");
  Frame.MaskB().SetName(Folder + "outline.png");
  Photo->Shadow().SetEnable(true);
  Photo->Shadow().SetAngle(float(kShadowAngle));
  Photo->Shadow().SetLength(1.0f);
  // The collection owns its filters.
  if (Filters > 0) (new TGR32_SaturationFilter(&Photo->Filters()))->SetAmount(180);
  if (Filters > 1) (new TGR32_ContrastFilter(&Photo->Filters()))->SetAmount(40);
}

QString collagePhoto(const QString& Folder, int Index) { return Folder + QStringLiteral("collage%1.jpg").arg(Index); }

// Photos in two columns, each filling its cell with an automatic crop and casting a shadow.
void addCollage(TGR32_CorePage& Page, const QString& Folder, int Photos) {
  // Rounds up, so an odd count still fits: 5 photos need 3 rows.
  const int Rows = (Photos + 1) / 2;
  const double CellW = 0.9 / 2, CellH = 0.92 / Rows;
  for (int I = 0; I < Photos; ++I) {
    // With 6 photos, CellH is about 0.307. Photo 3 falls in column 1, row 1, giving Left 0.5 and
    // Top about 0.347. The 0.02 taken off each cell's right and bottom edge leaves a gap between
    // photos.
    const double Left = 0.05 + CellW * (I % 2), Top = 0.04 + CellH * (I / 2);
    auto* Photo = Page.Layers().Add<TGR32_PictureLayer>();
    Photo->Picture().SetName(collagePhoto(Folder, I));
    Photo->SetLocation(pageBox(Page, Left, Top, Left + CellW - 0.02, Top + CellH - 0.02));
    Photo->Shadow().SetEnable(true);
    Photo->Shadow().SetAngle(float(kShadowAngle));
    Photo->Shadow().SetLength(0.5f);
  }
}

// Sensor grain of a few levels on every channel: a camera's photo is never smooth, and its detail is
// what makes a JPEG large and slow to decode.
void addGrain(QImage& Image, quint32 Seed) {
  QRandomGenerator Random(Seed);
  for (int Y = 0; Y < Image.height(); ++Y) {
    // Reading the line as QRgb needs a 32-bit format, and sampleLandscape makes RGB32 images.
    auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int X = 0; X < Image.width(); ++X) {
      // One 32-bit draw per pixel. Bits 0 to 3, 4 to 7 and 8 to 11 give red, green and blue each a
      // value from 0 to 15, which minus 8 becomes -8 to +7 and is then clamped. For example, red
      // 100 with value 3 becomes 95.
      const quint32 Noise = Random.generate();
      const auto grain = [Noise](int Channel, int Shift) {
        return std::clamp(Channel + int((Noise >> Shift) & 15) - 8, 0, 255);
      };
      Line[X] = qRgb(grain(qRed(Line[X]), 0), grain(qGreen(Line[X]), 4), grain(qBlue(Line[X]), 8));
    }
  }
}

// Each a grainy landscape of its own size, so that every photo is a file of its own to decode.
bool drawCollagePhotos(const QString& Folder, const SampleCardRecipe& Recipe) {
  for (int I = 0; I < Recipe.CollagePhotos; ++I) {
    // Each photo is 16 x 8 pixels smaller than the one before. With 4000 x 3000, photo 5 is 3920 x
    // 2960. Seed I + 1 gives each photo its own grain.
    QImage Photo = sampleLandscape(Recipe.PhotoWidth - 16 * I, Recipe.PhotoHeight - 8 * I);
    addGrain(Photo, quint32(I + 1));
    if (!saveImage(Photo, collagePhoto(Folder, I))) return false;
  }
  return true;
}

void addHeart(TGR32_CorePage& Page, const QString& Folder, double Left, double Top, double Right, double Bottom) {
  auto* Clipart = Page.Layers().Add<TGR32_ClipartLayer>();
  Clipart->Picture().SetName(Folder + "heart.png");
  Clipart->SetLocation(pageBox(Page, Left, Top, Right, Bottom));
}

TColor32 color32(const QColor& Color) { return Color.rgba(); }

void addStar(TGR32_CorePage& Page) {
  auto* Layer = Page.Layers().Add<TGR32_ShapeLayer>();
  TGR32_Shape& Star = Layer->Shape();
  Star.SetBuilder(createShapeBuilder(QStringLiteral("TGR32_StarShape"), &Star));
  Star.SetFillMode(sfmSolid);
  Star.SetFillSolid(color32(kStarColor));
  Star.SetContureEnable(true);
  Star.SetContureColor(color32(kOutlineColor));
  Layer->SetLocation(pageBox(Page, kStarLeft, kStarTop, kStarRight, kStarBottom));
}

void addGreeting(TGR32_CorePage& Page) {
  auto* Layer = Page.Layers().Add<TGR32_TextLayer>();
  TGR32_Text& Text = Layer->Text();
  Text.SetText(kGreeting);
  Text.SetFillMode(tfmGradient);
  Text.FillGradient()->SetColors({color32(kGreetingTopColor), color32(kGreetingBottomColor)});
  Text.FillGradient()->SetStyle(gsLinearV);
  Text.SetContureEnable(true);
  Text.SetContureColor(color32(kOutlineColor));
  Text.SetCoreHAlign(tahCenter);
  Text.SetCoreVAlign(tavCenter);
  Layer->SetStretch(true);
  Layer->SetTag(kTextTagHoliday);
  Layer->SetLocation(pageBox(Page, kGreetingLeft, kGreetingTop, kGreetingRight, kGreetingBottom));
}

bool saveSampleProject(TGR32_VyxProjectView& Project, const QString& Path) {
  // The project's temporary folder is removed even when saving failed, so no run leaves one
  // behind.
  const bool Saved = Project.Save(Path, true);
  QDir(Project.TempFolder()).removeRecursively();
  return Saved;
}

}  // namespace

QImage sampleLandscape(int W, int H) {
  QImage Image(W, H, QImage::Format_RGB32);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Sky(0, 0, 0, H);
  Sky.setColorAt(0, QColor(70, 130, 220));
  Sky.setColorAt(1, QColor(250, 210, 160));
  Painter.fillRect(Image.rect(), Sky);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(255, 220, 90));
  Painter.drawEllipse(QPointF(W * 0.72, H * 0.3), H * 0.12, H * 0.12);
  Painter.setBrush(QColor(60, 140, 70));
  Painter.drawEllipse(QRectF(-W * 0.2, H * 0.6, W * 0.9, H * 0.8));
  Painter.setBrush(QColor(40, 110, 60));
  Painter.drawEllipse(QRectF(W * 0.35, H * 0.55, W * 0.9, H * 0.9));
  return Image;
}

bool makeSampleCard(const QString& Path, const QString& AssetFolder, const SampleCardRecipe& Recipe) {
  const QString Folder = AssetFolder.endsWith('/') ? AssetFolder : AssetFolder + '/';
  // The pictures are drawn first because the project stores only their paths. The && chain stops
  // at the first failure, and in that case no project is built.
  const bool Drawn = saveImage(paper(874, 620), Folder + "paper.jpg") &&
                     saveImage(sampleLandscape(Recipe.PhotoWidth, Recipe.PhotoHeight), Folder + "photo.jpg") &&
                     saveImage(moulding(600, 400), Folder + "moulding.jpg") &&
                     saveImage(windowMask(600, 400), Folder + "window.png") &&
                     saveImage(maskImage(600, 400, roundedRect(QRectF(0, 0, 600, 400), 60)), Folder + "outline.png") &&
                     saveImage(heart(256), Folder + "heart.png") && drawCollagePhotos(Folder, Recipe);
  if (!Drawn) return false;

  TGR32_VyxProjectView Project;
  Project.SetCompanyName(QStringLiteral("Tavrin Software"));
  // The process id in the program name gives each run of the tool its own temporary folder, which
  // ClearTemp sets up before any page is added.
  Project.SetProgramName(QStringLiteral("Velmino-sample-card-%1").arg(QCoreApplication::applicationPid()));
  Project.ClearTemp();
  // The collage card's front holds only the photo grid and its back only the greeting. It is saved
  // without setting an active page.
  if (Recipe.CollagePhotos > 0) {
    addCollage(*addPage(Project, QStringLiteral("Лицевая сторона"), Folder + "paper.jpg", Recipe), Folder,
               Recipe.CollagePhotos);
    addGreeting(*addPage(Project, QStringLiteral("Оборот"), Folder + "paper.jpg", Recipe));
    return saveSampleProject(Project, Path);
  }
  TGR32_CorePage* Front = addPage(Project, QStringLiteral("Лицевая сторона"), Folder + "paper.jpg", Recipe);
  addPhoto(*Front, Folder, Recipe.FiltersPerPhoto);
  for (int I = 0; I < Recipe.ClipartsPerPage; ++I) {
    // Each further heart moves 0.4 of the page height down. The second one spans 0.6 to 0.96.
    const double Down = 0.4 * I;
    addHeart(*Front, Folder, kClipartLeft, kClipartTop + Down, kClipartRight, kClipartBottom + Down);
  }
  addStar(*Front);
  TGR32_CorePage* Back = addPage(Project, QStringLiteral("Оборот"), Folder + "paper.jpg", Recipe);
  addGreeting(*Back);
  if (Recipe.PhotoOnEveryPage) addPhoto(*Back, Folder, Recipe.FiltersPerPhoto);
  for (int I = 0; I < Recipe.ClipartsPerPage; ++I) {
    // Hearts on the back step right by 0.35 of the width: the first spans 0.4 to 0.6, the second
    // 0.75 to 0.95.
    const double Right = 0.35 * I;
    addHeart(*Back, Folder, 0.4 + Right, 0.3, 0.6 + Right, 0.6);
  }
  // The front is made the active page before saving.
  Project.SetActivePage(Front);
  return saveSampleProject(Project, Path);
}
