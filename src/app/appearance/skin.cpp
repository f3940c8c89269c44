#include "app/appearance/skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <functional>
#include <QMetaEnum>
#include <QSettings>
#include <QStyle>

namespace velmino {

namespace {

const QString kStyleSheetFile = QStringLiteral("Skin.qss");
const QString kPaletteFile = QStringLiteral("Palette.ini");

// Halfway between two colours.
QColor mixed(const QColor& A, const QColor& B) {
  return QColor((A.red() + B.red()) / 2, (A.green() + B.green()) / 2, (A.blue() + B.blue()) / 2);
}

// The pictures the program rules draw with, in the skin's colours: a tick and a dot on the highlight
// colour for checked boxes and radio buttons, and the arrows of spin boxes.
void writeIndicatorPictures(const QString& Folder, const QPalette& Palette) {
  // Each picture also at twice the size ("check@2x.png"), which high-resolution screens pick.
  const auto Save = [&Folder](int W, int H, const std::function<void(QPainter&)>& Draw, const QString& Name) {
    for (const int Scale : {1, 2}) {
      QImage Picture(W * Scale, H * Scale, QImage::Format_ARGB32_Premultiplied);
      Picture.fill(Qt::transparent);
      QPainter Painter(&Picture);
      Painter.setRenderHint(QPainter::Antialiasing);
      Painter.scale(Scale, Scale);
      Draw(Painter);
      Painter.end();
      Picture.save(Folder + (Scale == 1 ? Name : QString(Name).replace(QLatin1String(".png"), QLatin1String("@2x.png"))));
    }
  };
  const QColor Mark = Palette.color(QPalette::HighlightedText);
  const QColor Arrow = Palette.color(QPalette::ButtonText);
  Save(12, 12, [&](QPainter& P) {
    P.setPen(QPen(Mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.drawPolyline(QPolygonF({QPointF(2.5, 6.5), QPointF(5, 9), QPointF(9.5, 3)}));
  }, QStringLiteral("check.png"));
  Save(12, 12, [&](QPainter& P) {
    P.setPen(Qt::NoPen);
    P.setBrush(Mark);
    P.drawEllipse(QRectF(3, 3, 6, 6));
  }, QStringLiteral("dot.png"));
  for (const auto& [Name, Tip] : {std::pair{QStringLiteral("up.png"), true}, std::pair{QStringLiteral("down.png"), false}}) {
    Save(8, 5, [&, Tip = Tip](QPainter& P) {
      P.setPen(Qt::NoPen);
      P.setBrush(Arrow);
      P.drawPolygon(Tip ? QPolygonF({QPointF(0, 5), QPointF(8, 5), QPointF(4, 0)}) : QPolygonF({QPointF(0, 0), QPointF(8, 0), QPointF(4, 5)}));
    }, Name);
  }
}

// Rules of the program's own windows, added to every skin: status bar panels, check boxes, radio
// buttons and spin boxes that show their state on every skin, and disabled texts that stay legible
// (halfway between text and button colour rather than the skin's border colour).
QString programRules(const QPalette& Palette, const QString& Pictures) {
  QString Rules = QStringLiteral(R"(
QStatusBar::item { border: none; }
QStatusBar QLabel { background-color: @base; color: @text; border: 1px solid @mid; border-radius: 3px; padding: 1px 6px; margin: 2px 1px; }
QCheckBox::indicator, QRadioButton::indicator { width: 14px; height: 14px; border: 1px solid @mid; background-color: @base; }
QCheckBox::indicator { border-radius: 3px; }
QRadioButton::indicator { border-radius: 8px; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked { background-color: @highlight; border-color: @highlight; }
QCheckBox::indicator:checked { image: url(@pictures/check.png); }
QRadioButton::indicator:checked { image: url(@pictures/dot.png); }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { background-color: @window; border-color: @mid; }
QAbstractSpinBox { padding-right: 18px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 16px; border-left: 1px solid @mid; background-color: @button; }
QAbstractSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 4px; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 4px; }
QAbstractSpinBox::up-arrow { image: url(@pictures/up.png); }
QAbstractSpinBox::down-arrow { image: url(@pictures/down.png); }
QToolButton:disabled, QPushButton:disabled, QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled, QComboBox:disabled, QLineEdit:disabled, QAbstractSpinBox:disabled { color: @disabled; }
)");
  const std::pair<const char*, QColor> Colours[] = {
      {"@base", Palette.color(QPalette::Base)},          {"@text", Palette.color(QPalette::Text)},
      {"@mid", Palette.color(QPalette::Mid)},            {"@highlight", Palette.color(QPalette::Highlight)},
      {"@window", Palette.color(QPalette::Window)},      {"@button", Palette.color(QPalette::Button)},
      {"@disabled", Palette.color(QPalette::Disabled, QPalette::ButtonText)}};
  for (const auto& [Name, Colour] : Colours) Rules.replace(QLatin1String(Name), Colour.name());
  return Rules.replace(QLatin1String("@pictures"), Pictures);
}

QPalette readPalette(const QString& File) {
  QSettings Ini(File, QSettings::IniFormat);
  Ini.beginGroup(QStringLiteral("Palette"));
  const auto Colour = [&Ini](const char* Role, const QColor& Default) {
    const QColor Read(Ini.value(QLatin1String(Role)).toString());
    return Read.isValid() ? Read : Default;
  };
  const QPalette Standard = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
  QPalette Palette(Colour("Button", Standard.color(QPalette::Button)), Colour("Window", Standard.color(QPalette::Window)));
  const QMetaEnum Roles = QMetaEnum::fromType<QPalette::ColorRole>();
  for (const QString& Name : Ini.childKeys()) {
    bool Known = false;
    const int Role = Roles.keyToValue(Name.toLatin1().constData(), &Known);
    const QColor Value(Ini.value(Name).toString());
    if (Known && Value.isValid()) Palette.setColor(QPalette::ColorRole(Role), Value);
  }
  // Disabled text reads as a faint version of the text on every skin.
  const QColor Faint = mixed(Palette.color(QPalette::ButtonText), Palette.color(QPalette::Button));
  for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    Palette.setColor(QPalette::Disabled, Role, Faint);
  }
  return Palette;
}

}  // namespace

std::optional<SkinLook> readSkin(const QString& Folder) {
  QFile Sheet(Folder + kStyleSheetFile);
  if (!Sheet.open(QIODevice::ReadOnly)) return std::nullopt;
  return SkinLook{QString::fromUtf8(Sheet.readAll()), readPalette(Folder + kPaletteFile)};
}

void applySkin(QApplication& Application, const SkinLook& Skin, const QString& PictureFolder) {
  // A folder per skin applied: style sheets keep pictures they loaded once by file name.
  static int Applied = 0;
  const QString Pictures = PictureFolder + QString::number(++Applied);
  QDir().mkpath(Pictures);
  writeIndicatorPictures(Pictures + '/', Skin.Palette);
  Application.setPalette(Skin.Palette);
  Application.setStyleSheet(Skin.StyleSheet + programRules(Skin.Palette, Pictures));
}

}  // namespace velmino
