// The program's look and the filter gallery: filter thumbnails and presets, skins, icons from the
// icon theme, page-type pictures, marker sets and cursors.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>
#include <cmath>

#include "content_context.h"
#include "imaging/bitmap.h"
#include "editing/bootstrap.h"
#include "imaging/colour_filters.h"
#include "imaging/filter.h"
#include "imaging/filter_list.h"
#include "imaging/stipple.h"
#include "painting.h"
#include "sample_card.h"

using namespace painting;

namespace {

// ---- filters ----

// The sample photo with a red heart, so that colour filters show on a saturated colour too.
QImage filterSample(int W, int H) {
  // Sizes scale with the picture. At 320×240 the heart fills a 96×96 box whose top-left corner is
  // at (38.4, 38.4).
  QImage Image = sampleLandscape(W, H);
  QPainter Painter(&Image);
  prepare(Painter);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(230, 60, 90));
  Painter.drawPath(heart(QRectF(W * 0.12, H * 0.16, W * 0.3, H * 0.4)));
  return Image;
}

// Presets of the adjustable filters: each file holds several filters of one class.
void writePresets(ContentContext& Context, const QString& Class, const std::vector<std::function<void(TGR32_CoreFilter*)>>& Setups) {
  // Builds one filter of Class for each setup, in order, inside a single collection, and saves
  // them all to Filter/<Class>.son. A failed save is reported through Context.
  TGR32_FilterCollection Presets;
  for (const auto& Setup : Setups) Setup(findFilterClass(Class)->Create(&Presets));
  if (!Presets.SaveSon(Context.stagePath(QStringLiteral("Filter/%1.son").arg(Class)), TGR32_SaveProperty{})) {
    Context.fail(QStringLiteral("cannot write presets of %1").arg(Class));
  }
}

// Wraps a setter for the concrete filter type together with a caption. The cast is unchecked, so
// Filter must be the class named in the writePresets call. Caption is kept as a pointer, so it
// must outlive the returned function, as the literals used in makeFilters do.
template <class Filter, class Setter>
std::function<void(TGR32_CoreFilter*)> preset(const char* Caption, Setter Set) {
  return [=](TGR32_CoreFilter* F) {
    F->SetCaption(QString::fromUtf8(Caption));
    Set(static_cast<Filter*>(F));
  };
}

// ---- skins ----

struct Skin {
  // Folder is the ASCII folder name and group key, read with QLatin1String; Caption is UTF-8.
  const char* Folder;
  const char* Caption;
  QColor Window, Base, Text, Button, Accent, AccentText, Border;
  // Holds the colours for skinBackground: the front one at the gradient centre and the back one at
  // its edge. It must not be empty.
  std::vector<QColor> Backdrop;
};

const Skin kSkins[] = {
    {"Light", "Светлый", QColor(246, 246, 248), QColor(255, 255, 255), QColor(34, 34, 40), QColor(236, 236, 240),
     QColor(52, 120, 220), Qt::white, QColor(200, 200, 208), {QColor(230, 232, 238), QColor(206, 210, 222)}},
    {"Dark", "Тёмный", QColor(40, 42, 48), QColor(30, 31, 36), QColor(232, 232, 236), QColor(56, 58, 66),
     QColor(90, 160, 250), QColor(16, 16, 20), QColor(70, 72, 82), {QColor(44, 46, 54), QColor(24, 25, 30)}},
    {"Festive", "Праздничный", QColor(255, 246, 238), QColor(255, 255, 252), QColor(70, 30, 30), QColor(252, 228, 214),
     QColor(200, 40, 60), Qt::white, QColor(230, 190, 170), {QColor(150, 20, 40), QColor(70, 10, 20)}},
};

QString skinStyleSheet(const Skin& S) {
  // name() gives "#rrggbb", so any alpha in a skin colour is dropped.
  const auto C = [](const QColor& Colour) { return Colour.name(); };
  QString Sheet = QStringLiteral(R"(/* Velmino skin: %1 */
QWidget { background-color: @window; color: @text; selection-background-color: @accent; selection-color: @accenttext; }
QMainWindow, QDialog { background-color: @window; }
QMenuBar, QMenu { background-color: @base; color: @text; border: 1px solid @border; }
QMenu::item:selected, QMenuBar::item:selected { background-color: @accent; color: @accenttext; }
QMenu::separator { height: 1px; background: @border; margin: 4px 8px; }
QToolBar { background-color: @window; border: none; spacing: 4px; }
QToolButton, QPushButton { background-color: @button; color: @text; border: 1px solid @border; border-radius: 5px; padding: 4px 10px; }
QToolButton:hover, QPushButton:hover { border-color: @accent; }
QToolButton:pressed, QPushButton:pressed, QToolButton:checked, QPushButton:checked { background-color: @accent; color: @accenttext; }
QPushButton:disabled, QToolButton:disabled { color: @border; }
QPushButton:default { border: 2px solid @accent; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox { background-color: @base; color: @text; border: 1px solid @border; border-radius: 4px; padding: 2px 4px; }
QLineEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { border-color: @accent; }
QComboBox QAbstractItemView { background-color: @base; color: @text; selection-background-color: @accent; }
QCheckBox, QRadioButton, QLabel, QGroupBox { background: transparent; color: @text; }
QGroupBox { border: 1px solid @border; border-radius: 6px; margin-top: 12px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QTabWidget::pane { border: 1px solid @border; background-color: @base; }
QTabBar::tab { background-color: @button; color: @text; border: 1px solid @border; padding: 5px 12px; border-top-left-radius: 5px; border-top-right-radius: 5px; }
QTabBar::tab:selected { background-color: @base; border-bottom-color: @base; }
QListView, QTreeView, QTableView, QListWidget, QTreeWidget, QTableWidget { background-color: @base; color: @text; border: 1px solid @border; alternate-background-color: @window; }
QHeaderView::section { background-color: @button; color: @text; border: 1px solid @border; padding: 3px; }
QScrollBar:vertical, QScrollBar:horizontal { background: @window; border: none; width: 12px; height: 12px; }
QScrollBar::handle { background: @border; border-radius: 5px; min-height: 24px; min-width: 24px; }
QScrollBar::handle:hover { background: @accent; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QSlider::groove:horizontal { height: 4px; background: @border; border-radius: 2px; }
QSlider::handle:horizontal { background: @accent; width: 14px; margin: -6px 0; border-radius: 7px; }
QProgressBar { background-color: @base; border: 1px solid @border; border-radius: 4px; text-align: center; }
QProgressBar::chunk { background-color: @accent; border-radius: 3px; }
QSplitter::handle { background-color: @border; }
QStatusBar { background-color: @window; color: @text; }
QToolTip { background-color: @base; color: @text; border: 1px solid @accent; padding: 3px; }
QGraphicsView, QScrollArea { background-color: @window; border: 1px solid @border; }
)")
                      .arg(QString::fromUtf8(S.Caption));
  // @accenttext is listed before @accent on purpose. Replacing @accent first would turn every
  // @accenttext into the accent colour followed by "text", such as "#3478dctext" for the Light
  // skin.
  const std::pair<const char*, QColor> Names[] = {{"@window", S.Window}, {"@base", S.Base},   {"@text", S.Text},
                                                  {"@button", S.Button}, {"@accenttext", S.AccentText},
                                                  {"@accent", S.Accent}, {"@border", S.Border}};
  for (const auto& [Name, Colour] : Names) Sheet.replace(QLatin1String(Name), C(Colour));
  return Sheet;
}

// Writes an INI text with a [Palette] section and one Role=#rrggbb line per role. AlternateBase
// reuses the window colour and Mid uses the border colour.
QString skinPalette(const Skin& S) {
  const std::pair<const char*, QColor> Roles[] = {{"Window", S.Window}, {"WindowText", S.Text}, {"Base", S.Base},
                                                  {"AlternateBase", S.Window}, {"Text", S.Text}, {"Button", S.Button},
                                                  {"ButtonText", S.Text}, {"Highlight", S.Accent},
                                                  {"HighlightedText", S.AccentText}, {"ToolTipBase", S.Base},
                                                  {"ToolTipText", S.Text}, {"Link", S.Accent}, {"Mid", S.Border}};
  QString Text = QStringLiteral("[Palette]\n");
  for (const auto& [Role, Colour] : Roles) Text += QStringLiteral("%1=%2\n").arg(QLatin1String(Role), Colour.name());
  return Text;
}

QImage skinBackground(const Skin& S, quint32 Seed) {
  QImage Image = canvas(1024, 768);
  QPainter Painter(&Image);
  prepare(Painter);
  // The backdrop is a 1024×768 radial gradient centred at (512, 300) with radius 700, running from
  // the first backdrop colour to the last.
  QRadialGradient G(512, 300, 700);
  G.setColorAt(0, S.Backdrop.front());
  G.setColorAt(1, S.Backdrop.back());
  Painter.fillRect(Image.rect(), G);
  // Seeding makes the picture the same on every run for the same seed.
  QRandomGenerator Random(Seed);
  // Draws forty faint spots anywhere on the picture, with radius from 20 up to but not including
  // 80, tinted by mixing the centre colour with white at alpha 30.
  for (int I = 0; I < 40; ++I) {
    softSpot(Painter, QPointF(Random.bounded(1024.0), Random.bounded(768.0)), 20 + Random.bounded(60.0),
             withAlpha(mix(S.Backdrop.front(), Qt::white, 0.5), 30));
  }
  // Converting to RGB32 means the saved picture carries no alpha channel.
  return Image.convertToFormat(QImage::Format_RGB32);
}

// Writes Text as UTF-8 below the staging folder. A failure is reported through Context and also
// returned, though makeSkins does not use the result.
bool writeText(ContentContext& Context, const QString& Relative, const QString& Text) {
  QFile File(Context.stagePath(Relative));
  const bool Written = File.open(QIODevice::WriteOnly) && File.write(Text.toUtf8()) >= 0;
  if (!Written) Context.fail(QStringLiteral("cannot write %1").arg(Relative));
  return Written;
}

// ---- icons ----

const QString kIconTheme = QStringLiteral("/usr/share/icons/elementary");
// Every listed icon is rendered at each of these sizes, and the 32 pixel copy is also saved as the
// plain file.
const int kIconSizes[] = {24, 32, 96};

// The theme's SVG of that name in the smallest size folder at least Size (else the largest).
QString themeIcon(const QString& Name, int Size) {
  QString Best;
  int BestSize = 0;
  // Every category folder is searched. Among equal sizes the earlier category wins, because the
  // test below needs a strictly better folder.
  for (const char* Category : {"actions", "apps", "categories", "devices", "emblems", "mimes", "places", "status"}) {
    for (int Folder : {16, 24, 32, 48, 64, 128}) {
      const QString File = QStringLiteral("%1/%2/%3/%4.svg").arg(kIconTheme, QLatin1String(Category)).arg(Folder).arg(Name);
      if (!QFileInfo::exists(File)) continue;
      // The first match is taken. While the best is below Size, any larger folder replaces it;
      // once it reaches Size, only a smaller folder still at least Size does. For Size 24 with
      // files at 16, 32 and 48, 16 is taken first, 32 replaces it and 48 does not, giving 32. With
      // only 16 present the result is 16.
      const bool Better = Best.isEmpty() || (BestSize < Size ? Folder > BestSize : (Folder >= Size && Folder < BestSize));
      if (Better) {
        Best = File;
        BestSize = Folder;
      }
    }
  }
  // Empty when no category and size folder holds the name.
  return Best;
}

QImage renderSvg(const QString& File, int Size) {
  QImage Image = canvas(Size, Size);
  QSvgRenderer Renderer(File);
  // An SVG that fails to load gives a null image.
  if (!Renderer.isValid()) return {};
  QPainter Painter(&Image);
  prepare(Painter);
  Renderer.render(&Painter, QRectF(0, 0, Size, Size));
  return Image;
}

// Page-type pictures: a card seen from the front; Count pages with the one shown highlighted.
QImage pageType(int Pages, int Shown) {
  QImage Image = canvas(96, 96);
  QPainter Painter(&Image);
  prepare(Painter);
  // Four pages show two sheets 36 wide starting at x 12, covering 12 to 84. Two pages show one
  // sheet 60 wide starting at x 18.
  const double W = Pages == 4 ? 36 : 60, H = 72, Left = Pages == 4 ? 12 : 18;
  for (int I = 0; I < (Pages == 4 ? 2 : 1); ++I) {
    const QRectF Sheet(Left + I * W, 12, W, H);
    // With four pages, odd Shown highlights the right sheet and even Shown the left: 1 and 3 give
    // I 1, 2 and 4 give I 0. With two pages the single sheet is always highlighted.
    const bool Highlight = Pages == 4 ? (Shown - 1) / 2 == 0 ? I == (Shown == 1 ? 1 : 0) : I == (Shown == 3 ? 1 : 0) : true;
    Painter.setPen(QPen(QColor(90, 96, 110), 2));
    Painter.setBrush(Highlight ? QColor(255, 255, 255) : QColor(226, 228, 234));
    Painter.drawRect(Sheet);
  }
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(220, 60, 90));
  // The heart sits over the highlighted sheet. For Shown 1 or 3 it is at 12 + 36 × 1.5 = 66, the
  // right sheet's centre, otherwise at 30. With two pages it is at 48, the middle of the picture.
  const double CentreX = Pages == 4 ? (Shown == 1 || Shown == 3 ? Left + W * 1.5 : Left + W / 2) : 48;
  Painter.drawPath(heart(QRectF(CentreX - 10, 34, 20, 18)));
  QFont Font(QStringLiteral("PT Sans"));
  Font.setPixelSize(18);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(QColor(60, 66, 80));
  // The page number goes below the sheets, in the band from y 58 to 88.
  Painter.drawText(QRectF(0, 58, 96, 30), Qt::AlignHCenter, QString::number(Shown));
  return Image;
}

// ---- markers and cursors ----

struct MarkerSet {
  const char* Folder;
  const char* Caption;
  QColor Fill, Edge, Disabled;
  // These colours are handed as they are to each stipple file of the set through SetPattern.
  std::vector<TColor32> Dash;
};

const MarkerSet kMarkers[] = {
    {"Classic", "Классические", QColor(255, 255, 255), QColor(40, 100, 220), QColor(190, 190, 196), {0xFF2864DC, 0xFF2864DC, 0xFFFFFFFF, 0xFFFFFFFF}},
    {"Contrast", "Контрастные", QColor(255, 214, 0), QColor(20, 20, 20), QColor(150, 150, 150), {0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFD600, 0xFFFFD600, 0xFFFFD600}},
};

// Draws a 12×12 handle, or 18×18 for the rotate handle. The box is inset by 1.5 so the 1.5 wide
// pen stays inside the picture. A disabled handle takes the Disabled fill, with an edge darkened
// from it.
QImage handle(const MarkerSet& Set, bool Enabled, bool Round, bool Rotate) {
  QImage Image = canvas(Rotate ? 18 : 12, Rotate ? 18 : 12);
  QPainter Painter(&Image);
  prepare(Painter);
  Painter.setPen(QPen(Enabled ? Set.Edge : Set.Disabled.darker(130), 1.5));
  Painter.setBrush(Enabled ? Set.Fill : Set.Disabled);
  const QRectF Box = QRectF(Image.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  if (Rotate) {
    Painter.drawEllipse(Box);
    // The rotate handle adds an inner arc of 280 degrees starting at 30 degrees; Qt counts these
    // angles in sixteenths of a degree.
    Painter.drawArc(Box.adjusted(4, 4, -4, -4), 30 * 16, 280 * 16);
  } else {
    Round ? Painter.drawEllipse(Box) : Painter.drawRect(Box);
  }
  return Image;
}

// A cursor picture of 32 x 32 pixels drawn about its centre, which is the hot spot.
const int kCursorSide = 32;

// Draw works in coordinates about the centre, from −16 to 16. It is run twice, a 4 pixel white
// stroke and then a 1.6 pixel black one on top, so the shape shows on both dark and light
// backgrounds.
QImage cursor(const std::function<void(QPainter&)>& Draw) {
  QImage Image = canvas(kCursorSide, kCursorSide);
  QPainter Painter(&Image);
  prepare(Painter);
  Painter.translate(kCursorSide / 2, kCursorSide / 2);
  Painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Draw(Painter);
  Painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Draw(Painter);
  return Image;
}

// Numbers are stored little-endian, low byte first, as the icon directory format requires.
void appendWord(QByteArray& Bytes, quint16 Value) { Bytes.append(char(Value & 0xFF)).append(char(Value >> 8)); }

void appendLong(QByteArray& Bytes, quint32 Value) {
  appendWord(Bytes, quint16(Value & 0xFFFF));
  appendWord(Bytes, quint16(Value >> 16));
}

// A cursor file: the icon directory of type 2 (cursor) with one entry holding the hot spot, whose
// picture is stored as PNG. Qt reads it as "cur"; our loader takes the hot spot from the entry.
QByteArray cursorFile(const QImage& Image, QPoint HotSpot) {
  // The picture is encoded as PNG first so that its byte size is known for the entry.
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, "PNG");
  QByteArray File;
  appendWord(File, 0);  // reserved
  appendWord(File, 2);  // cursor
  appendWord(File, 1);  // one picture
  // Width and height take one byte each, followed by a zero colour count and a zero reserved byte.
  // The 32×32 cursors fit in a byte.
  File.append(char(Image.width() & 0xFF)).append(char(Image.height() & 0xFF)).append(char(0)).append(char(0));
  // In a cursor entry, the two words that an icon uses for planes and bit count hold the hot spot
  // x and y.
  appendWord(File, quint16(HotSpot.x()));
  appendWord(File, quint16(HotSpot.y()));
  appendLong(File, quint32(Png.size()));
  // The picture starts after the 6 byte header and the 16 byte entry. At this point File holds 18
  // bytes, and the 4 bytes of this offset field make 22.
  appendLong(File, quint32(File.size() + 4));
  return File + Png;
}

// Draws a shaft from −11 to 11 with a head at each end, turned by Angle degrees clockwise on
// screen. save and restore keep the rotation from reaching the next shape. An Angle of 45 gives
// the NW–SE diagonal, −45 the NE–SW one and 90 the vertical.
void doubleArrow(QPainter& P, double Angle) {
  P.save();
  P.rotate(Angle);
  P.drawLine(QPointF(-11, 0), QPointF(11, 0));
  P.drawPolyline(QPolygonF({QPointF(-6, -5), QPointF(-11, 0), QPointF(-6, 5)}));
  P.drawPolyline(QPolygonF({QPointF(6, -5), QPointF(11, 0), QPointF(6, 5)}));
  P.restore();
}

void writeCursors(ContentContext& Context) {
  const std::pair<const char*, std::function<void(QPainter&)>> Cursors[] = {
      {"TransformMove.cur", [](QPainter& P) { doubleArrow(P, 0); doubleArrow(P, 90); }},
      {"TransformGroupMove.cur", [](QPainter& P) { doubleArrow(P, 0); doubleArrow(P, 90); P.drawRect(QRectF(-4, -4, 8, 8)); }},
      {"TransformRotate.cur", [](QPainter& P) { P.drawArc(QRectF(-10, -10, 20, 20), 40 * 16, 280 * 16); P.drawPolyline(QPolygonF({QPointF(4, -12), QPointF(8, -7), QPointF(2, -4)})); }},
      {"TransformCornerNWSE.cur", [](QPainter& P) { doubleArrow(P, 45); }},
      {"TransformCornerNESW.cur", [](QPainter& P) { doubleArrow(P, -45); }},
      {"TransformSideNS.cur", [](QPainter& P) { doubleArrow(P, 90); }},
      {"TransformSideEW.cur", [](QPainter& P) { doubleArrow(P, 0); }},
  };
  // All seven files share one Standard cursor group.
  Context.group(QStringLiteral("Cursor"), QStringLiteral("Standard"), QStringLiteral("Стандартные"));
  for (const auto& [Name, Draw] : Cursors) {
    QFile File(Context.stagePath(QStringLiteral("Cursor/Standard/%1").arg(QLatin1String(Name))));
    // Every cursor's hot spot is its centre, (16, 16), which is where cursor() draws the shape.
    const QByteArray Bytes = cursorFile(cursor(Draw), QPoint(kCursorSide / 2, kCursorSide / 2));
    // Success needs every byte written, not only a non-negative count.
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) {
      Context.fail(QStringLiteral("cannot write cursor %1").arg(QLatin1String(Name)));
    }
  }
}

}  // namespace

void makeFilters(ContentContext& Context) {
  // Folder is the staged Filter/Preview folder, taken from the path of the preview file.
  const QString Folder = QFileInfo(Context.stagePath(QStringLiteral("Filter/Preview/Preview.jpg"))).path();
  // Thumbnails use a 320×240 sample, while the preview file gets an 800×600 one.
  const QImage Sample = filterSample(320, 240);
  Context.saveImage(filterSample(800, 600), QStringLiteral("Filter/Preview/Preview.jpg"), 90);
  // The old-photo filter finds its masks below this library's "Filter" folder.
  const QString FilterFolder = QFileInfo(Folder).path() + u'/';
  VelminoSettings Settings;
  Settings.FilterFolder = [FilterFolder] { return FilterFolder; };
  // The settings are installed before any filter is created, so the thumbnails see this
  // FilterFolder. bootstrapVelmino() after the loop runs the setup again without them.
  bootstrapVelmino(Settings);
  for (const FilterClass& Class : filterClassList()) {
    TGR32_FilterCollection Collection;
    // Each class is drawn with its default settings on a fresh copy of the sample, so no filter's
    // output reaches another thumbnail.
    TGR32_CoreFilter* Filter = Class.Create(&Collection);
    TGR32_Bitmap Picture;
    Picture.AssignImage(Sample);
    Filter->DoPaint(Picture);
    Context.saveImage(Picture.ToImage(), QStringLiteral("Filter/%1.png").arg(Class.Name));
  }
  bootstrapVelmino();
  // Each preset file holds its filters in the listed order, each with its caption and the values
  // its setter changes.
  writePresets(Context, QStringLiteral("TGR32_GammaFilter"),
               {preset<TGR32_GammaFilter>("Светлее", [](auto* F) { F->SetGamma(1.4f); }),
                preset<TGR32_GammaFilter>("Темнее", [](auto* F) { F->SetGamma(0.7f); }),
                preset<TGR32_GammaFilter>("Мягкий свет", [](auto* F) { F->SetGamma(1.15f); })});
  writePresets(Context, QStringLiteral("TGR32_ColorizeFilter"),
               {preset<TGR32_ColorizeFilter>("Сепия", [](auto* F) { F->SetHue(35); F->SetSaturation(45); }),
                preset<TGR32_ColorizeFilter>("Морская волна", [](auto* F) { F->SetHue(190); F->SetSaturation(40); }),
                preset<TGR32_ColorizeFilter>("Розовый", [](auto* F) { F->SetHue(340); F->SetSaturation(35); })});
  writePresets(Context, QStringLiteral("TGR32_BCSCorrectFilter"),
               {preset<TGR32_BCSCorrectFilter>("Ярче", [](auto* F) { F->SetBrightness(20); F->SetContrast(10); }),
                preset<TGR32_BCSCorrectFilter>("Сочные цвета", [](auto* F) { F->SetSaturation(40); }),
                preset<TGR32_BCSCorrectFilter>("Приглушённые цвета", [](auto* F) { F->SetSaturation(-40); })});
  writePresets(Context, QStringLiteral("TGR32_SaturationFilter"),
               {preset<TGR32_SaturationFilter>("Насыщеннее", [](auto* F) { F->SetAmount(200); }),
                preset<TGR32_SaturationFilter>("Пастель", [](auto* F) { F->SetAmount(140); })});
  writePresets(Context, QStringLiteral("TGR32_ContrastFilter"),
               {preset<TGR32_ContrastFilter>("Чётче", [](auto* F) { F->SetAmount(60); }),
                preset<TGR32_ContrastFilter>("Мягче", [](auto* F) { F->SetAmount(-60); })});
  writePresets(Context, QStringLiteral("TGR32_AncientPhotoFilter"),
               {preset<TGR32_AncientPhotoFilter>("Старая фотография", [](auto* F) { F->SetImageIndex(1); }),
                preset<TGR32_AncientPhotoFilter>("Потёртый снимок", [](auto* F) { F->SetImageIndex(2); F->SetHue(30); }),
                preset<TGR32_AncientPhotoFilter>("Выцветший снимок", [](auto* F) { F->SetImageIndex(3); F->SetSaturation(20); })});
}

void makeSkins(ContentContext& Context) {
  // The index feeds the background seed, so the Light, Dark and Festive backdrops use seeds 5000,
  // 5001 and 5002.
  for (std::size_t I = 0; I < std::size(kSkins); ++I) {
    const Skin& S = kSkins[I];
    const QString Folder = QStringLiteral("Skin/%1/").arg(QLatin1String(S.Folder));
    Context.group(QStringLiteral("Skin"), QLatin1String(S.Folder), QString::fromUtf8(S.Caption));
    // Each skin folder gets Skin.qss, Palette.ini and Background.jpg. writeText reports write
    // failures and the loop goes on.
    writeText(Context, Folder + "Skin.qss", skinStyleSheet(S));
    writeText(Context, Folder + "Palette.ini", skinPalette(S));
    Context.saveImage(skinBackground(S, quint32(5000 + I)), Folder + "Background.jpg", 86);
  }
}

void makeIcons(ContentContext& Context) {
  Context.group(QStringLiteral("Icon"), QStringLiteral("Elementary"), QStringLiteral("Elementary"));
  const QString Base = QStringLiteral("Icon/Elementary/");
  // icons.txt holds one "file = theme name" line per icon. Blank lines are skipped, and only a #
  // in the first column marks a comment.
  for (const QString& Line : Context.readSource(QStringLiteral("icons.txt")).split(u'\n')) {
    if (Line.trimmed().isEmpty() || Line.startsWith(u'#')) continue;
    // The line is split at the first " = ". For "Open.png = document-open", File is "Open.png" and
    // Name is everything after that separator, "document-open".
    const QString File = Line.section(QStringLiteral(" = "), 0, 0).trimmed(), Name = Line.section(QStringLiteral(" = "), 1).trimmed();
    // The lists read each file at their own size (32 for the tool bar); crisp copies per size beside.
    for (int Size : kIconSizes) {
      const QString Svg = themeIcon(Name, Size);
      // A missing theme icon, or a path rejected by checkOutside, stops this icon's remaining
      // sizes, but the next line is still read.
      if (Svg.isEmpty()) {
        Context.fail(QStringLiteral("the icon theme has no %1").arg(Name));
        break;
      }
      if (!Context.checkOutside(Svg)) break;
      // The SVG is recorded as an input before it is rendered.
      Context.addInput(Svg);
      const QImage Icon = renderSvg(Svg, Size);
      Context.saveImage(Icon, QStringLiteral("%1%2/%3").arg(Base).arg(Size).arg(File));
      if (Size == 32) Context.saveImage(Icon, Base + File);
    }
  }
  // Book_1 to Book_4 show the four-page card with each page highlighted in turn; Page_1 and Page_2
  // do the same for the two-page one.
  for (int Shown = 1; Shown <= 4; ++Shown) Context.saveImage(pageType(4, Shown), Base + QStringLiteral("PageType/Book_%1.png").arg(Shown));
  for (int Shown = 1; Shown <= 2; ++Shown) Context.saveImage(pageType(2, Shown), Base + QStringLiteral("PageType/Page_%1.png").arg(Shown));
  Context.copyOutside(QStringLiteral("/usr/share/doc/elementary-icon-theme/copyright"), Base + "LICENSE.txt");
}

void makeMarkers(ContentContext& Context) {
  // Kind picks the shape: 0 a square, 1 a round handle, 2 the larger rotate handle.
  const std::pair<const char*, int> Handles[] = {
      {"TransformLayerRotate.png", 2}, {"TransformLayerCornerTL.png", 0}, {"TransformLayerCornerTR.png", 0},
      {"TransformLayerCornerBR.png", 0}, {"TransformLayerCornerBL.png", 0}, {"TransformLayerSideT.png", 1},
      {"TransformLayerSideR.png", 1}, {"TransformLayerSideB.png", 1}, {"TransformLayerSideL.png", 1},
      {"TransformGroupLayerCornerTL.png", 0}, {"TransformGroupLayerCornerTR.png", 0},
      {"TransformGroupLayerCornerBR.png", 0}, {"TransformGroupLayerCornerBL.png", 0}, {"TransformShapePoint.png", 1},
      {"CoreLayerCornerTL.png", 0}, {"CoreLayerCornerTR.png", 0}, {"CoreLayerCornerBR.png", 0}, {"CoreLayerCornerBL.png", 0}};
  for (const MarkerSet& Set : kMarkers) {
    const QString Folder = QStringLiteral("Marker/%1/").arg(QLatin1String(Set.Folder));
    Context.group(QStringLiteral("Marker"), QLatin1String(Set.Folder), QString::fromUtf8(Set.Caption));
    for (const auto& [Name, Kind] : Handles) {
      // Each handle is saved twice, under Enabled/ and Disabled/, with the same file name.
      for (const bool Enabled : {true, false}) {
        Context.saveImage(handle(Set, Enabled, Kind == 1, Kind == 2), Folder + (Enabled ? "Enabled/" : "Disabled/") + QLatin1String(Name));
      }
    }
    // All four stipple files of a set hold the same Dash pattern.
    for (const char* Stipple : {"TransformLayerStipple.son", "TransformGroupLayerStipple.son", "TransformShapeStipple.son", "CoreLayerStipple.son"}) {
      TGR32_BitmapStripple Pattern;
      Pattern.SetPattern(Set.Dash);
      if (!Pattern.SaveSon(Context.stagePath(Folder + QLatin1String(Stipple)), TGR32_SaveProperty{})) {
        Context.fail(QStringLiteral("cannot write %1").arg(QLatin1String(Stipple)));
      }
    }
  }
  // Cursors are written once, after every marker set, into their own Cursor group.
  writeCursors(Context);
}
