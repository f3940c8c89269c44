/*
 * Reports what is likely to print wrong on a card without changing it. preflightCheck walks the
 * pages in collection order, turns each usable page into a PageFrame (its rectangle in layer
 * pixels, pixels per printed inch from its format, and which sides lie at a fold) and runs a
 * LayerCheck on every visible layer. Each LayerCheck appends warnings to one shared vector, in
 * this order: the photo checks, the font check, then the placement check. Placement compares the
 * layer's rotated bounds with the page, allowing half a pixel of slack at each edge.
 */
#include "text_shapes/preflight_check.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/fit.h"
#include "imaging/image_files.h"
#include "model/crop_layer.h"
#include "model/image_layer_clipart.h"
#include "model/image_layer_picture.h"
#include "model/page.h"
#include "model/page_collection.h"
#include "model/project.h"
#include "model/sheets.h"
#include "text_shapes/glyphs.h"
#include "text_shapes/shape_layer.h"
#include "text_shapes/text_layer.h"

namespace {

// Matched against the photo's file name alone, ignoring case and whatever folder it sits in.
const QString kBlankImageFile = QStringLiteral("Blank.png");
constexpr double kMmPerInch = 25.4;
// Layers placed by hand or scaled with their page land a fraction of a pixel off an edge.
constexpr double kEdgeTolerance = 0.5;
// Longest layer name kept in a warning; a longer one is cut to this many characters and gets an
// ellipsis.
constexpr int kLayerNameLength = 30;

// The sides of a page that lie at the fold of a folded card.
struct FoldSides {
  // Set by foldSidesOf; a fold side is exempt from the trim margin and reports crossing the fold
  // instead of leaving the page.
  bool Left = false;
  bool Right = false;
};

// What the checks need to know of one page.
struct PageFrame {
  const TGR32_CorePage* Page = nullptr;
  QRectF Rect;           // the page in its layers' pixels
  // Kept apart from the Y value because the page and its format may scale differently across and
  // down.
  double PixelsPerInchX = 0;
  double PixelsPerInchY = 0;
  FoldSides Fold;
};

// A folded card shows two pages side by side on each sheet: the left one's right side and the right
// one's left side are the fold.
FoldSides foldSidesOf(const TGR32_CoreProject& Project, const TGR32_CorePage& Page) {
  FoldSides Sides;
  // A page that sits on several two-page sheets gets fold marks from each of them; sheets with any
  // other page count add nothing.
  for (int Sheet = 0; Sheet < SheetCount(Project); ++Sheet) {
    const std::vector<TGR32_CorePage*> Pages = SheetPages(Project, Sheet);
    if (Pages.size() != 2) continue;
    if (Pages[0] == &Page) Sides.Right = true;
    if (Pages[1] == &Page) Sides.Left = true;
  }
  return Sides;
}

// The page's printed size comes from its format: its release pixels at its own resolution.
bool framePage(const TGR32_CoreProject& Project, const TGR32_CorePage& Page, PageFrame& Frame) {
  int W = 0, H = 0;
  Page.PageFormat().OriginalSize(W, H);
  const double Dpi = Page.PageFormat().Quality();
  // Also rejects a NaN resolution; the caller then skips the whole page, so none of its layers are
  // checked.
  if (Page.Width() <= 0 || Page.Height() <= 0 || W <= 0 || H <= 0 || !(Dpi > 0)) return false;
  Frame.Page = &Page;
  Frame.Rect = QRectF(0, 0, Page.Width(), Page.Height());
  // Example: a page 1000 px wide whose format is 2000 release pixels at 300 dpi prints 6.67 in
  // wide, giving 150 layer pixels per inch.
  Frame.PixelsPerInchX = Page.Width() / (W / Dpi);
  Frame.PixelsPerInchY = Page.Height() / (H / Dpi);
  Frame.Fold = foldSidesOf(Project, Page);
  return true;
}

// The layer's box before rotation, whichever way it is mirrored.
QRectF unturnedBox(const TGR32_CoreLayer& Layer) {
  const TFloatRect& L = Layer.Location();
  // Normalising turns a mirrored box (Right left of Left) into one with positive width and height.
  return QRectF(QPointF(L.Left, L.Top), QPointF(L.Right, L.Bottom)).normalized();
}

// The box the layer takes on its page once turned about its centre.
QRectF turnedBounds(const TGR32_CoreLayer& Layer) {
  const QRectF Box = unturnedBox(Layer);
  const double Angle = double(Layer.Angle()) * std::numbers::pi / 180;
  // Example: a 100 × 50 box at 90° gives C = 0 and S = 1, so 50 × 100 about the same centre; at
  // 45° both sides become about 106.1.
  const double C = std::fabs(std::cos(Angle)), S = std::fabs(std::sin(Angle));
  const double W = Box.width() * C + Box.height() * S;
  const double H = Box.width() * S + Box.height() * C;
  return QRectF(Box.center().x() - W / 2, Box.center().y() - H / 2, W, H);
}

// Only these kinds are held to the trim margin; shapes and other layers are not.
bool isImportant(const TGR32_CoreLayer& Layer) {
  return dynamic_cast<const TGR32_TextLayer*>(&Layer) || dynamic_cast<const TGR32_PictureLayer*>(&Layer) ||
         dynamic_cast<const TGR32_ClipartLayer*>(&Layer);
}

QString shortened(const QString& Text) {
  // simplified folds newlines and runs of spaces into one space, so multi-line text reads as one
  // line; a 40-character result becomes its first 30 plus "…".
  const QString Line = Text.simplified();
  return Line.size() > kLayerNameLength ? Line.left(kLayerNameLength) + QStringLiteral("…") : Line;
}

// A text is known by what it says; other layers by their caption, or by their kind without one.
QString layerName(const TGR32_CoreLayer& Layer) {
  // What a text says wins over its caption; text or a caption made only of whitespace counts as
  // missing.
  const auto* Text = dynamic_cast<const TGR32_TextLayer*>(&Layer);
  if (Text && !Text->Text().Text().trimmed().isEmpty()) return shortened(Text->Text().Text());
  if (!Layer.Caption().trimmed().isEmpty()) return shortened(Layer.Caption());
  if (Text) return QStringLiteral("Текст");
  if (dynamic_cast<const TGR32_PictureLayer*>(&Layer)) return QStringLiteral("Фотография");
  if (dynamic_cast<const TGR32_ClipartLayer*>(&Layer)) return QStringLiteral("Клип-арт");
  if (dynamic_cast<const TGR32_ShapeLayer*>(&Layer)) return QStringLiteral("Фигура");
  return QStringLiteral("Слой");
}

// Collects the warnings of one layer.
class LayerCheck {
 public:
  // Keeps references only, so Frame, Layer and Out must outlive the check; preflightCheck makes it
  // as a temporary and runs it at once.
  LayerCheck(const PageFrame& Frame, TGR32_CoreLayer& Layer, std::vector<PreflightWarning>& Out)
      : FFrame(Frame), FLayer(Layer), FOut(Out) {}

  void run() {
    if (const auto* Picture = dynamic_cast<const TGR32_PictureLayer*>(&FLayer)) checkPhoto(*Picture);
    if (const auto* Text = dynamic_cast<const TGR32_TextLayer*>(&FLayer)) checkFont(*Text);
    checkPlace();
  }

 private:
  void warn(PreflightKind Kind, const QString& Message) {
    PreflightWarning Warning;
    Warning.Kind = Kind;
    // Page and layer indexes come from the objects themselves, not from the loop counters of
    // preflightCheck.
    Warning.PageIndex = FFrame.Page->Index();
    Warning.LayerIndex = FLayer.Index();
    Warning.Layer = &FLayer;
    Warning.LayerName = layerName(FLayer);
    Warning.Message = Message;
    FOut.push_back(Warning);
  }

  // A placeholder is a photo named exactly as the project's blank image (when one is set) or any
  // file called Blank.png; an empty name is never one.
  static bool isPlaceholder(const TGR32_PictureLayer& Picture) {
    const QString& Name = Picture.Picture().Name();
    if (Name.isEmpty()) return false;
    TGR32_CoreProject* Project = Picture.Project();
    const QString Blank = Project ? Project->LoadProperty().BlankImageName : QString();
    return (!Blank.isEmpty() && Name == Blank) ||
           QFileInfo(Name).fileName().compare(kBlankImageFile, Qt::CaseInsensitive) == 0;
  }

  void checkPhoto(const TGR32_PictureLayer& Picture) {
    // A placeholder gets this warning only; its resolution is not judged.
    if (isPlaceholder(Picture)) {
      warn(PreflightKind::Placeholder,
           QStringLiteral("Вместо фотографии стоит заготовка «%1»: выберите фотографию").arg(kBlankImageFile));
      return;
    }
    const QString& File = Picture.Picture().Name();
    if (File.isEmpty()) return;
    // An unreadable file or unknown format yields an empty size, and the resolution check is
    // skipped without a warning.
    const QSize Photo = readImageFileSize(File, imageFormatForExtension(imageFileExtension(File)));
    if (Photo.isEmpty()) return;
    const QRectF Box = unturnedBox(Picture);
    // Without auto crop the layer's crop rectangle gives the used fractions of the photo's sides;
    // fabs covers mirrored crops.
    double CropW = std::fabs(Picture.CropRect().Width()), CropH = std::fabs(Picture.CropRect().Height());
    if (Picture.AutoCrop()) {
      // The photo is cut to the layer's shape when it is drawn: the largest such part of it.
      float W = 0, H = 0;
      // FitSizeF's W and H are in photo pixels; dividing by the photo's sides turns them into the
      // fractions effectivePhotoDpi expects.
      FitSizeF(float(Photo.width()), float(Photo.height()), float(Box.width()), float(Box.height()), W, H, 0);
      CropW = W / Photo.width();
      CropH = H / Photo.height();
    }
    const double Dpi = effectivePhotoDpi(Photo.width(), Photo.height(), CropW, CropH,
                                         Box.width() / FFrame.PixelsPerInchX, Box.height() / FFrame.PixelsPerInchY);
    // A result of 0 means the sizes were unusable, so no warning.
    if (Dpi > 0 && Dpi < kPreflightMinDpi) {
      warn(PreflightKind::LowResolution,
           QStringLiteral("Фотография напечатается с разрешением %1 dpi, меньше %2 dpi: она выйдет нечёткой")
               .arg(std::lrint(Dpi))
               .arg(kPreflightMinDpi));
    }
  }

  void checkFont(const TGR32_TextLayer& Text) {
    const QString& Face = Text.Text().FontName();
    // A text with no face at all is not reported.
    if (Face.trimmed().isEmpty() || isUsableFace(Face)) return;
    warn(PreflightKind::FontFallback, QStringLiteral("Шрифт «%1» не установлен: текст будет напечатан шрифтом «%2»")
                                          .arg(Face, QFontInfo(QFont(defaultFontName())).family()));
  }

  void checkPlace() {
    const QRectF Page = FFrame.Rect;
    const QRectF Bounds = turnedBounds(FLayer);
    // A layer covering the page shrunk by the tolerance is a background: no placement, fold or
    // trim warnings.
    if (Bounds.contains(Page.adjusted(kEdgeTolerance, kEdgeTolerance, -kEdgeTolerance, -kEdgeTolerance))) return;
    // Tested against the shrunk page, so a layer reaching half a pixel or less onto the page still
    // counts as wholly outside.
    if (!Bounds.intersects(Page.adjusted(kEdgeTolerance, kEdgeTolerance, -kEdgeTolerance, -kEdgeTolerance))) {
      warn(PreflightKind::OutsidePage, QStringLiteral("Слой целиком за пределами страницы: он не будет напечатан"));
      return;
    }
    // A side counts as over only when it passes the page edge by more than the tolerance.
    const bool OverLeft = Bounds.left() < Page.left() - kEdgeTolerance;
    const bool OverRight = Bounds.right() > Page.right() + kEdgeTolerance;
    const bool OverTop = Bounds.top() < Page.top() - kEdgeTolerance;
    const bool OverBottom = Bounds.bottom() > Page.bottom() + kEdgeTolerance;
    const FoldSides& Fold = FFrame.Fold;
    // A layer can get both this and the outside warning below, when it crosses the fold on one
    // side and a cut edge on another.
    if ((OverLeft && Fold.Left) || (OverRight && Fold.Right)) {
      warn(PreflightKind::CrossesFold, QStringLiteral("Слой заходит за линию сгиба открытки: его часть не будет напечатана"));
    }
    if ((OverLeft && !Fold.Left) || (OverRight && !Fold.Right) || OverTop || OverBottom) {
      warn(PreflightKind::OutsidePage, QStringLiteral("Слой частично выходит за пределы страницы: эта часть будет обрезана"));
    } else if (isImportant(FLayer) && nearTrim(Bounds)) {
      warn(PreflightKind::NearTrim, QStringLiteral("Слой ближе %1 мм к краю обреза: при обрезке его может задеть")
                                        .arg(kPreflightTrimMm));
    }
  }

  // Within the trim margin of a side that is cut (the fold is not).
  bool nearTrim(const QRectF& Bounds) const {
    const QRectF& Page = FFrame.Rect;
    // Example at 300 px per inch: 3 / 25.4 × 300 ≈ 35.43 px, less the 0.5 tolerance, is a 34.93 px
    // margin.
    const double MarginX = kPreflightTrimMm / kMmPerInch * FFrame.PixelsPerInchX - kEdgeTolerance;
    const double MarginY = kPreflightTrimMm / kMmPerInch * FFrame.PixelsPerInchY - kEdgeTolerance;
    // Fold sides are never near a trim; top and bottom are always cut.
    return (!FFrame.Fold.Left && Bounds.left() - Page.left() < MarginX) ||
           (!FFrame.Fold.Right && Page.right() - Bounds.right() < MarginX) || Bounds.top() - Page.top() < MarginY ||
           Page.bottom() - Bounds.bottom() < MarginY;
  }

  const PageFrame& FFrame;
  TGR32_CoreLayer& FLayer;
  std::vector<PreflightWarning>& FOut;
};

}  // namespace

double effectivePhotoDpi(int PhotoW, int PhotoH, double CropW, double CropH, double InchesW, double InchesH) {
  // The negated comparisons also reject NaN.
  if (PhotoW <= 0 || PhotoH <= 0 || !(CropW > 0) || !(CropH > 0) || !(InchesW > 0) || !(InchesH > 0)) return 0;
  // Crop fractions above 1 are capped. Example: 1200 × 800 pixels, whole photo, 4 × 3 in box:
  // min(300, 266.7) = 266.7 dpi; using half the width gives 150 across.
  return std::min(PhotoW * std::min(CropW, 1.0) / InchesW, PhotoH * std::min(CropH, 1.0) / InchesH);
}

std::vector<PreflightWarning> preflightCheck(const TGR32_CoreProject& Project) {
  std::vector<PreflightWarning> Warnings;
  const TGR32_PageCollection& Pages = Project.Pages();
  for (int P = 0; P < Pages.Count(); ++P) {
    const TGR32_CorePage& Page = *Pages[P];
    PageFrame Frame;
    // Deleted pages and pages whose size or format cannot give a printed size yield no warnings.
    if (Page.Deleted() || !framePage(Project, Page, Frame)) continue;
    for (int I = 0; I < Page.Layers().Count(); ++I) {
      auto* Layer = dynamic_cast<TGR32_CoreLayer*>(Page.Layers().Content(I));
      // Crop layers are never checked, whatever their place.
      if (!Layer || Layer->Deleted() || !Layer->Visible() || dynamic_cast<TGR32_CropLayer*>(Layer)) continue;
      LayerCheck(Frame, *Layer, Warnings).run();
    }
  }
  return Warnings;
}
