// Art shapes, fonts, text styles and the "Happy" greeting pictures, all made through the model's own
// shape and text classes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <cmath>

#include "content_context.h"
#include "imaging/bitmap.h"
#include "painting.h"
#include "text_shapes/builders.h"
#include "text_shapes/shape.h"
#include "text_shapes/text.h"
#include "text_shapes/text_collection.h"

using namespace painting;

namespace {

// ---- shapes ----

struct ShapeRecipe {
  // Builds the library's art shapes, bundled fonts, text styles and numbered greeting pictures,
  // each saved through the model's own shape, text and bitmap classes. Each shape recipe pairs a
  // maker, which installs a builder on a shape and returns the shape's width-to-height ratio, with
  // a fill and an optional outline. writeShape applies the recipe, saves the shape file and draws
  // a proportioned thumbnail. Text styles and greeting pictures share the looks in kLooks through
  // styleText, and the greeting pictures enlarge the words and thicken the outline first.
  // makeFonts registers the copied font files with Qt, so text drawn afterwards in the same
  // process can use those faces.
  const char* Group;
  const char* Name;
  std::function<double(TGR32_Shape&)> Make;  // sets the builder; gives the shape's width : height
  std::vector<TColor32> Fill;  // one colour: solid; more: a vertical gradient
  TColor32 Contour = 0;        // 0: no contour
};

using ShapeMaker = std::function<double(TGR32_Shape&)>;

// The star builder takes the beam count and the centre size. A star is drawn in a square, so the
// returned width-to-height ratio is 1.
ShapeMaker starShape(int Beams, float Centre) {
  return [=](TGR32_Shape& Shape) {
    auto Builder = std::make_shared<TGR32_StarShape>(&Shape);
    Builder->SetBeamCount(Beams);
    Builder->SetCenterSize(Centre);
    Shape.SetBuilder(Builder);
    return 1.0;
  };
}

// Head is passed as the builder's width and Inset as its height. Angle turns the whole shape, so
// ArrowUp, with 90, points at a right angle to Arrow, with 0. The ratio stays 1 at every angle.
ShapeMaker arrowShape(float Head, float Inset, float Angle) {
  return [=](TGR32_Shape& Shape) {
    auto Builder = std::make_shared<TGR32_ArrowShape>(&Shape);
    Builder->SetWidth(Head);
    Builder->SetHeight(Inset);
    Shape.SetBuilder(Builder);
    Shape.SetCoreAngle(Angle);
    return 1.0;
  };
}

// Aspect is passed straight through as the ratio. Only Label uses anything other than 1, giving a
// 1.6 : 1 box.
ShapeMaker rectangleShape(bool Rounded, float Radius, double Aspect = 1) {
  return [=](TGR32_Shape& Shape) {
    auto Builder = std::make_shared<TGR32_RectangleShape>(&Shape);
    Builder->SetRounded(Rounded);
    Builder->SetRadius(Radius);
    Shape.SetBuilder(Builder);
    return Aspect;
  };
}

// For builders that need no setting beyond being attached to the shape, such as the oval and
// triangle builders.
template <class Builder>
ShapeMaker plainShape() {
  return [](TGR32_Shape& Shape) {
    Shape.SetBuilder(std::make_shared<Builder>(&Shape));
    return 1.0;
  };
}

// A free-form shape from an outline: each closed part of the path (an outline or a hole) becomes one
// of the builder's figures, without the repeated closing point.
ShapeMaker freeShape(QPainterPath Path) {
  // The path is captured by value, so the recipe list can outlive the temporary paths that build
  // it.
  return [Path](TGR32_Shape& Shape) {
    auto Builder = std::make_shared<TGR32_ShapeBuilder>(&Shape);
    Shape.SetBuilder(Builder);
    TPolygon32& Polygon = Builder->Polygon();
    Polygon.Clear();
    for (const QPolygonF& Figure : Path.toSubpathPolygons()) {
      // Qt repeats the first point at the end of a closed subpath, so a five-point figure whose
      // last point equals its first gives Count 4. drop and leaf end their curves at their start
      // points and lose that duplicate here.
      const qsizetype Count = Figure.size() > 1 && Figure.first() == Figure.last() ? Figure.size() - 1 : Figure.size();
      // Fewer than three distinct points cannot enclose an area, so such a subpath adds no figure.
      if (Count < 3) continue;
      Polygon.NewLine();
      for (qsizetype I = 0; I < Count; ++I) Polygon.Add(Figure[I].x(), Figure[I].y());
    }
    // The ratio comes from the path's own coordinates. For example, a 260 by 190 heart gives about
    // 1.37.
    const QRectF Bounds = Path.boundingRect();
    return Bounds.width() / Bounds.height();
  };
}

// The body and tail are united into a single outline, so the tail does not show a seam where it
// overlaps the body.
QPainterPath speechBubble(bool Round) {
  QPainterPath Body;
  // Round picks a 200 by 140 ellipse, and otherwise a rectangle of the same size with corner
  // radius 30.
  Round ? Body.addEllipse(QRectF(0, 0, 200, 140)) : Body.addRoundedRect(QRectF(0, 0, 200, 140), 30, 30);
  QPainterPath Tail;
  // The tail starts and ends inside the body's lower part (y 120 and 132) and points down to y
  // 190, below the body's bottom edge at 140.
  Tail.moveTo(50, 120);
  Tail.lineTo(30, 190);
  Tail.lineTo(95, 132);
  Tail.closeSubpath();
  // united returns the merged outline with the overlap removed, so no hole is left where the tail
  // meets the body.
  return Body.united(Tail);
}

// The two small ellipses lie below the 150-high cloud and are separate subpaths, so freeShape
// turns each into a figure of its own.
QPainterPath thoughtBubble() {
  QPainterPath P = cloud(QRectF(0, 0, 220, 150));
  P.addEllipse(QRectF(40, 160, 26, 20));
  P.addEllipse(QRectF(20, 190, 14, 11));
  return P;
}

// A closed outline through Points.
QPainterPath closedPolygon(std::initializer_list<QPointF> Points) {
  QPainterPath P;
  // A QPolygonF built from the list is added as one subpath.
  P.addPolygon(QPolygonF(Points));
  // closeSubpath joins the last point back to the first, so callers list each corner only once.
  P.closeSubpath();
  return P;
}

// A band curved top and bottom between x 50 and 250, with two notched tails mirrored about x 150.
QPainterPath ribbon() {
  QPainterPath Band;
  Band.moveTo(50, 12);
  Band.quadTo(150, -12, 250, 12);
  Band.lineTo(250, 62);
  Band.quadTo(150, 38, 50, 62);
  Band.closeSubpath();
  QPainterPath Tails;
  for (const bool Right : {false, true}) {
    // X mirrors a coordinate for the right tail. For example, 70 becomes 230, so the right tail
    // spans 230 to 300.
    const auto X = [Right](double V) { return Right ? 300 - V : V; };
    Tails.addPath(closedPolygon({{X(70), 32}, {X(0), 32}, {X(22), 57}, {X(0), 82}, {X(70), 82}}));
  }
  // The winding rule followed by simplified merges the tails into filled outlines before they are
  // joined to the band.
  Tails.setFillRule(Qt::WindingFill);
  return Band.united(Tails.simplified());
}

// A 300-wide band whose top and bottom edges both bow downward by the same curve, so its height
// stays 80 all along.
QPainterPath banner() {
  QPainterPath P;
  P.moveTo(0, 0);
  P.quadTo(150, 30, 300, 0);
  P.lineTo(300, 80);
  P.quadTo(150, 110, 0, 80);
  P.closeSubpath();
  return P;
}

QPainterPath crescent() {
  QPainterPath Moon;
  Moon.addEllipse(QRectF(0, 0, 200, 200));
  QPainterPath Bite;
  // The bite circle, moved 60 right and 20 up from the moon, is subtracted from it, which leaves a
  // crescent opening to the right.
  Bite.addEllipse(QRectF(60, -20, 200, 200));
  return Moon.subtracted(Bite);
}

// Two 60-wide bars cross at their middles.
QPainterPath cross() {
  QPainterPath P;
  P.addRect(QRectF(70, 0, 60, 200));
  P.addRect(QRectF(0, 70, 200, 60));
  // Under Qt's default odd-even rule the shared square would be a hole. Winding plus simplified
  // makes one solid outline.
  P.setFillRule(Qt::WindingFill);
  return P.simplified();
}

// A zig-zag bolt. closedPolygon joins the last corner back to the first.
QPainterPath lightning() {
  return closedPolygon({{110, 0}, {30, 120}, {90, 120}, {60, 220}, {160, 90}, {100, 90}, {140, 0}});
}

// Four cubic curves trace a drop with a point at the top and a round base 180 wide. The path ends
// where it began.
QPainterPath drop() {
  QPainterPath P;
  P.moveTo(100, 0);
  P.cubicTo(140, 70, 190, 110, 190, 160);
  P.cubicTo(190, 210, 150, 240, 100, 240);
  P.cubicTo(50, 240, 10, 210, 10, 160);
  P.cubicTo(10, 110, 60, 70, 100, 0);
  return P;
}

// Two curves between opposite corners of a 220 by 200 box, bulging to either side of the diagonal
// between those corners.
QPainterPath leaf() {
  QPainterPath P;
  P.moveTo(0, 200);
  P.cubicTo(0, 60, 100, 0, 220, 0);
  P.cubicTo(220, 120, 150, 200, 0, 200);
  return P;
}

// Count ellipses, each rotated about the centre (100, 100), plus a centre disk. With Count 0, only
// the disk is drawn.
QPainterPath petals(int Count) {
  QPainterPath P;
  for (int I = 0; I < Count; ++I) {
    QPainterPath Petal;
    Petal.addEllipse(QRectF(-28, -100, 56, 100));
    // Each petal's lower end sits on the origin, so after the move to (100, 100) the rotation by
    // 360 * I / Count (60 degrees per step for 6) fans the petals around the centre.
    P.addPath(QTransform().translate(100, 100).rotate(360.0 * I / Count).map(Petal));
  }
  P.addEllipse(QPointF(100, 100), 30, 30);
  // Petals overlap one another and the disk. Winding plus simplified fills those overlaps instead
  // of cutting holes.
  P.setFillRule(Qt::WindingFill);
  return P.simplified();
}

QPainterPath badge() {
  QPainterPath P = star(QPointF(100, 100), 100, 88, 20);
  // Two ribbon tails below the star, united with it into one outline.
  return P.united(closedPolygon({{55, 160}, {35, 250}, {70, 230}, {90, 260}, {100, 180}, {110, 260}, {130, 230}, {165, 250}, {145, 160}}));
}

// A 260 by 120 label with a point on its left side.
QPainterPath tag() { return closedPolygon({{60, 0}, {260, 0}, {260, 120}, {60, 120}, {0, 60}}); }

// The list is built fresh on each call. Its order decides which recipes a reduced count keeps.
std::vector<ShapeRecipe> shapeRecipes() {
  // The shared outline colour for the recipes that use it.
  const TColor32 Outline = 0xFF5A3D2B;
  return {
      {"Stars", "Star5", starShape(5, 40), {0xFFFFE082, 0xFFF9A825}, 0xFFB26A00},
      {"Stars", "Star6", starShape(6, 50), {0xFF90CAF9, 0xFF1E88E5}, 0xFF0D47A1},
      {"Stars", "Star8", starShape(8, 45), {0xFFF48FB1}, 0xFFC2185B},
      {"Stars", "Star4", starShape(4, 30), {0xFFFFFFFF, 0xFFFFD54F}, 0xFFC8A200},
      {"Stars", "Star12", starShape(12, 60), {0xFFFFAB91, 0xFFE64A19}},
      {"Stars", "Burst16", starShape(16, 75), {0xFFFFEB3B, 0xFFFF9800}, 0xFFE65100},
      {"Stars", "Burst24", starShape(24, 82), {0xFFE53935}, 0xFFFFFFFF},
      {"Stars", "Seal", starShape(30, 90), {0xFFFFD54F, 0xFFC49000}, 0xFF8D6E00},
      {"Hearts", "Heart", freeShape(heart(QRectF(0, 0, 200, 190))), {0xFFFFB3C1, 0xFFE53950, 0xFFA0102A}},
      {"Hearts", "HeartPink", freeShape(heart(QRectF(0, 0, 200, 190))), {0xFFF8BBD0}},
      {"Hearts", "HeartWide", freeShape(heart(QRectF(0, 0, 260, 190))), {0xFFE91E63, 0xFF880E4F}},
      {"Hearts", "TwoHearts", freeShape(heart(QRectF(0, 0, 150, 140)).united(heart(QRectF(90, 40, 150, 140)))), {0xFFFF5252}, 0xFFFFFFFF},
      {"Bubbles", "Speech", freeShape(speechBubble(false)), {0xFFFFFFFF}, 0xFF37474F},
      {"Bubbles", "SpeechRound", freeShape(speechBubble(true)), {0xFFFFF9C4}, 0xFF5D4037},
      {"Bubbles", "Thought", freeShape(thoughtBubble()), {0xFFFFFFFF}, 0xFF607D8B},
      {"Bubbles", "Cloud", freeShape(cloud(QRectF(0, 0, 240, 160))), {0xFFFFFFFF, 0xFFE3F2FD}, 0xFF90A4AE},
      {"Arrows", "Arrow", arrowShape(35, 25, 0), {0xFF66BB6A, 0xFF2E7D32}},
      {"Arrows", "ArrowUp", arrowShape(40, 20, 90), {0xFF42A5F5}},
      {"Arrows", "ArrowFat", arrowShape(45, 10, 0), {0xFFFFA726, 0xFFEF6C00}, Outline},
      {"Arrows", "ArrowSlim", arrowShape(25, 38, 0), {0xFF7E57C2}},
      {"Badges", "Badge", freeShape(badge()), {0xFFFFD54F, 0xFFFFA000}, 0xFF8D6E00},
      {"Badges", "Ribbon", freeShape(ribbon()), {0xFFE53935, 0xFFB71C1C}},
      {"Badges", "Banner", freeShape(banner()), {0xFF26A69A}, 0xFF00695C},
      {"Badges", "Tag", freeShape(tag()), {0xFFFFF3E0, 0xFFFFCC80}, Outline},
      {"Badges", "Label", rectangleShape(true, 25, 1.6), {0xFFFFFFFF, 0xFFECEFF1}, 0xFF90A4AE},
      {"Basic", "Circle", plainShape<TGR32_OvalShape>(), {0xFF4FC3F7, 0xFF0288D1}},
      {"Basic", "Square", rectangleShape(false, 0), {0xFFAED581}},
      {"Basic", "RoundedSquare", rectangleShape(true, 20), {0xFFCE93D8, 0xFF8E24AA}},
      {"Basic", "Triangle", plainShape<TGR32_TriangleShape>(), {0xFFFFCC80, 0xFFFB8C00}},
      {"Basic", "Crescent", freeShape(crescent()), {0xFFFFF59D, 0xFFFDD835}},
      {"Basic", "Cross", freeShape(cross()), {0xFFEF5350}},
      {"Basic", "Lightning", freeShape(lightning()), {0xFFFFEE58, 0xFFFBC02D}, 0xFFF57F17},
      {"Basic", "Drop", freeShape(drop()), {0xFF81D4FA, 0xFF0277BD}},
      {"Basic", "Leaf", freeShape(leaf()), {0xFFA5D6A7, 0xFF388E3C}},
      {"Basic", "Flower", freeShape(petals(6)), {0xFFF48FB1, 0xFFD81B60}},
      {"Basic", "Daisy", freeShape(petals(12)), {0xFFFFFFFF}, 0xFFB0BEC5},
  };
}

void writeShape(ContentContext& Context, const ShapeRecipe& Recipe) {
  // The shape is built with a null owner, standing alone.
  TGR32_Shape Shape(nullptr);
  // Make must run first, because it attaches the builder that the fill, contour and Build calls
  // below act on.
  const double Aspect = Recipe.Make(Shape);
  // One fill colour means a solid fill. Two or more become a vertical linear gradient.
  if (Recipe.Fill.size() == 1) {
    Shape.SetFillMode(sfmSolid);
    Shape.SetFillSolid(Recipe.Fill.front());
  } else {
    Shape.SetFillMode(sfmGradient);
    Shape.FillGradient().SetColors(Recipe.Fill);
    Shape.FillGradient().SetStyle(gsLinearV);
  }
  // The contour colour is set even when the contour is disabled, so a zero Contour leaves only the
  // flag off.
  Shape.SetContureEnable(Recipe.Contour != 0);
  Shape.SetContureColor(Recipe.Contour);
  Shape.SetContureLength(3);
  // For example, group Stars and name Star5 give Shape/Stars/Star5.son.
  const QString Name = QStringLiteral("Shape/%1/%2.son").arg(QString::fromLatin1(Recipe.Group), QString::fromLatin1(Recipe.Name));
  TGR32_SaveProperty Props;
  // WorkFolder is the staged file's directory with a trailing slash.
  Props.WorkFolder = QFileInfo(Context.stagePath(Name)).path() + u'/';
  // A failed save is reported, but the thumbnail is still drawn and saved.
  if (!Shape.SaveSon(Context.stagePath(Name), Props)) Context.fail(QStringLiteral("cannot write %1").arg(Name));
  TBitmap32 Thumb;
  // A 200 by 200 canvas. The 168-pixel area leaves at least a 16-pixel border on every side.
  Thumb.SetSize(200, 200);
  // The thumbnail keeps the shape's own proportions inside a 168-pixel square.
  const float W = float(168 * std::min(1.0, Aspect)), H = float(168 * std::min(1.0, 1 / Aspect));
  // With Aspect 1.6, W is 168 and H is 105, so the rectangle spans 16 to 184 horizontally and 47.5
  // to 152.5 vertically.
  const TFloatRect Rect{100 - W / 2, 100 - H / 2, 100 + W / 2, 100 + H / 2};
  // The shape is built for the same rectangle it is then drawn into.
  Shape.Build(Rect);
  Shape.Draw(Thumb, Rect);
  // The thumbnail sits next to the shape file, under the shape's name with ".png" added.
  Context.saveImage(Thumb.ToImage(), Name + ".png");
}

// ---- fonts ----

struct FontFile {
  // The family given on the source line.
  QString Family;
  // The font file's path as written on the source line.
  QString File;
};

// content/fonts.txt: "Family | /path/to/file" lines.
std::vector<FontFile> fontFiles(ContentContext& Context) {
  std::vector<FontFile> Files;
  // Lines are split on newlines and trimmed. Blank lines and lines starting with '#' are skipped.
  for (const QString& Line : Context.readSource(QStringLiteral("fonts.txt")).split(u'\n')) {
    const QString Text = Line.trimmed();
    if (Text.isEmpty() || Text.startsWith(u'#')) continue;
    // The family is whatever comes before the first bar, and the path is everything after it. A
    // line without a bar gives an empty path.
    Files.push_back({Text.section(u'|', 0, 0).trimmed(), Text.section(u'|', 1).trimmed()});
  }
  return Files;
}

// ---- text styles and greeting pictures ----

struct TextLook {
  const char* Font;
  std::vector<TColor32> Fill;
  TColor32 Contour;  // 0: none
  TFontStyles Style = 0;
};

// Each look has a font family, one fill colour for a solid fill or several for a gradient, an
// outline colour (0 for none) and an optional style. Greeting pictures cycle through the looks by
// index.
const TextLook kLooks[] = {
    {"Chancery Uralic", {0xFFFFD54F, 0xFFE65100}, 0xFF5D1A00},
    {"Comfortaa", {0xFFFF80AB, 0xFFC51162}, 0xFFFFFFFF},
    {"PT Serif", {0xFF1A237E}, 0, fsBold},
    {"Old Standard TT", {0xFFB71C1C, 0xFF7F0000}, 0xFFFFE082, fsItalic},
    {"Yanone Kaffeesatz", {0xFF00BFA5, 0xFF00695C}, 0xFFFFFFFF, fsBold},
    {"EB Garamond", {0xFFFFF8E1, 0xFFFFC107}, 0xFF6D4C41, fsItalic},
    {"TriodPostnaja", {0xFFC62828}, 0xFFFFD54F},
    {"Jura", {0xFF80D8FF, 0xFF0091EA}, 0xFF01579B, fsBold},
    {"PT Sans", {0xFFFFFFFF}, 0xFFD81B60, fsBold},
    {"Linux Libertine O", {0xFF4A148C, 0xFFAB47BC}, 0, fsItalic},
    {"Open Sans", {0xFFFF7043, 0xFFFFCA28}, 0xFF4E342E, fsBold},
    {"Cantarell", {0xFF2E7D32, 0xFF81C784}, 0xFFFFFFFF, fsBold},
    {"Linux Biolinum O", {0xFF263238}, 0, fsBold},
    {"Bookman Uralic", {0xFFFFD700, 0xFFB8860B}, 0xFF3E2723, fsBold},
    {"Gothic Uralic", {0xFF00838F}, 0xFFE0F7FA, fsBold},
    {"PT Sans Narrow", {0xFFE91E63, 0xFF9C27B0}, 0, fsBold},
    {"Chancery Uralic", {0xFF1B5E20}, 0},
    {"Comfortaa", {0xFF42A5F5, 0xFF7E57C2}, 0, fsBold},
    {"PT Serif", {0xFF8D6E63, 0xFF3E2723}, 0xFFFFF3E0, fsItalic},
    {"Old Standard TT", {0xFF0D47A1}, 0xFFBBDEFB},
    {"EB Garamond", {0xFFAD1457}, 0},
    {"Yanone Kaffeesatz", {0xFFFFFFFF, 0xFFB3E5FC}, 0xFF01579B},
};

// Greeting pictures: the words' height in pixels and the margin kept around them.
constexpr float kGreetingFontHeight = 140;
// Pixels of empty space kept on each side of the words.
constexpr int kGreetingMargin = 16;
// Outline length for greeting pictures, replacing the 2 that styleText sets.
constexpr int kGreetingContour = 5;

// Picture numbers follow this order, starting at 1. The fourth word becomes Happy04.png, which is
// the name the templates refer to.
const char* const kGreetingWords[] = {
    "С днём рождения!", "С Новым годом!", "Поздравляю!", "С юбилеем!", "С 8 Марта!", "С 23 Февраля!",
    "С днём свадьбы!", "Люблю тебя!", "Спасибо!", "С Рождеством!", "С праздником!", "Поздравляем!",
    "С Днём Победы!", "С Пасхой!", "С новосельем!", "С выпускным!", "С Днём учителя!", "С днём матери!",
    "Счастья!", "Будь счастлива!", "Будь счастлив!", "Ура!", "С годовщиной!", "С рождением малыша!",
    "Приглашение", "Добро пожаловать!", "Удачи!", "Выздоравливай!", "С Днём защитника!", "С любовью",
    "Для тебя", "С Днём святого Валентина!", "С первым сентября!", "Мама, с праздником!",
};

// Sets the words, font, centring, fill and outline from one look. Callers may override the height
// or outline afterwards.
void styleText(TGR32_Text& Text, const TextLook& Look, const QString& Words) {
  Text.SetText(Words);
  Text.SetFontName(QString::fromLatin1(Look.Font));
  Text.SetFontStyle(Look.Style);
  // The base height is 36. Greeting pictures raise it to 140.
  Text.SetFontHeight(36);
  Text.SetCoreHAlign(tahCenter);
  Text.SetCoreVAlign(tavCenter);
  // Same rule as for shapes: one colour gives a solid fill, several give a vertical gradient.
  if (Look.Fill.size() == 1) {
    Text.SetFillMode(tfmSolid);
    Text.SetFillSolid(Look.Fill.front());
  } else {
    Text.SetFillMode(tfmGradient);
    Text.FillGradient()->SetColors(Look.Fill);
    Text.FillGradient()->SetStyle(gsLinearV);
  }
  Text.SetContureEnable(Look.Contour != 0);
  Text.SetContureColor(Look.Contour);
  Text.SetContureLength(2);
}

// Each pair holds a group folder name and that group's display title. The folder names match the
// Group strings of the shape recipes.
const std::pair<const char*, const char*> kShapeGroups[] = {{"Stars", "Звёзды и вспышки"}, {"Hearts", "Сердца"}, {"Bubbles", "Выноски"},
                                                            {"Arrows", "Стрелки"}, {"Badges", "Значки и ленты"}, {"Basic", "Простые фигуры"}};

}  // namespace

void makeShapes(ContentContext& Context) {
  // The groups are registered before any shape is written into them.
  Context.groups(QStringLiteral("Shape"), kShapeGroups);
  const std::vector<ShapeRecipe> Recipes = shapeRecipes();
  // Only as many recipes as Context.count returns for the list's size are written, taken from the
  // front of the list.
  for (int I = 0; I < Context.count(int(Recipes.size())); ++I) writeShape(Context, Recipes[std::size_t(I)]);
}

void makeFonts(ContentContext& Context) {
  QStringList Packages;
  for (const FontFile& Font : fontFiles(Context)) {
    // The copy keeps only the file name, so fonts from different folders share the Font folder.
    const QString Target = QStringLiteral("Font/%1").arg(QFileInfo(Font.File).fileName());
    // A font that is not copied is neither registered nor reported here.
    if (!Context.copyOutside(Font.File, Target)) continue;
    // Registered so that the makers after this one draw with the bundled faces.
    if (QFontDatabase::addApplicationFont(Context.stagePath(Target)) < 0) Context.fail(QStringLiteral("cannot load font %1").arg(Font.File));
  }
  // Each package's licence travels with its fonts.
  for (const FontFile& Font : fontFiles(Context)) Packages << QFileInfo(Font.File).path();
  // Several fonts may sit in one folder, so each folder is looked up only once.
  Packages.removeDuplicates();
  QStringList Copied;
  for (const QString& Folder : Packages) {
    const QString Package = Context.packageOf(Folder + u'/');
    // Different folders can belong to the same package. Copied makes sure each licence is copied
    // once. Folders with no package are skipped.
    if (Package.isEmpty() || Copied.contains(Package)) continue;
    Copied << Package;
    // Each licence is saved under its package's name in Font/Licenses.
    Context.copyOutside(QStringLiteral("/usr/share/doc/%1/copyright").arg(Package), QStringLiteral("Font/Licenses/%1.txt").arg(Package));
  }
}

void makeTextStyles(ContentContext& Context) {
  // Marks the Text kind as a default kind before its folder and style file are made.
  Context.kind(QStringLiteral("Text"))->SetDefault(true);
  // The default folder is created first, so the collection has somewhere to save.
  QDir().mkpath(Context.folders().GetDefaultFolder(QStringLiteral("Text")));
  TGR32_TextCollection Styles(&Context.folders());
  // The second argument is also passed to Context.count, which sets how many looks become styles.
  for (int I = 0; I < Context.count(int(std::size(kLooks)), 3); ++I) {
    TGR32_Text Text(nullptr);
    // Every style shows the same sample word, so the styles differ only in their look.
    styleText(Text, kLooks[I], QStringLiteral("Поздравляю!"));
    Styles.Add(&Text);
  }
  // The collection saves under a relative name, given the folder set it was constructed with.
  if (!Styles.SaveSon(QStringLiteral("Text.son"))) Context.fail(QStringLiteral("cannot write Text/Text.son"));
}

void makeGreetingWords(ContentContext& Context) {
  // Registers the Clipart group that the greeting pictures go into, with its display title.
  Context.group(QStringLiteral("Clipart"), QStringLiteral("Happy"), QStringLiteral("Поздравления"));
  const int Count = Context.count(int(std::size(kGreetingWords)));
  for (int I = 0; I < Count; ++I) {
    TGR32_Text Text(nullptr);
    const QString Words = QString::fromUtf8(kGreetingWords[I]);
    // The look index wraps around. With 22 looks, the 23rd word uses the first look again.
    styleText(Text, kLooks[std::size_t(I) % std::size(kLooks)], Words);
    // Pale fills read on any background only with a firm outline.
    Text.SetContureLength(kGreetingContour);
    // The picture holds the words and their outline with a small margin, so that a clip-art layer
    // fitting it into its box shows the words, not an empty canvas around them.
    Text.SetFontHeight(kGreetingFontHeight);
    float W = 0, H = 0;
    // The size is measured after the height change, so it covers the enlarged words and their
    // outline.
    Text.FullSize(W, H, true);
    // The sizes are rounded up, then the margin is added on both sides. For example, a width of
    // 600.2 gives 601 + 32 = 633.
    const int Width = int(std::ceil(W)) + 2 * kGreetingMargin, Height = int(std::ceil(H)) + 2 * kGreetingMargin;
    TGR32_Bitmap Picture;
    Picture.SetSize(Width, Height);
    // Starts the picture fully transparent, so only the words and their outline show.
    Picture.Clear(0);
    // The words are drawn into the area inside the margins.
    Text.Draw(Picture, TFloatRect{float(kGreetingMargin), float(kGreetingMargin), float(Width - kGreetingMargin), float(Height - kGreetingMargin)});
    // The number is the index plus one, padded to two digits: 01, 02 and so on.
    Context.saveImage(Picture.ToImage(), QStringLiteral("Clipart/Happy/Happy%1.png").arg(I + 1, 2, 10, QChar(u'0')));
  }
}
