#include "app/appearance/skin.h"

#include <QApplication>
#include <QFile>
#include <QMetaEnum>
#include <QSettings>
#include <QStyle>

namespace velmino {

namespace {

const QString kStyleSheetFile = QStringLiteral("Skin.qss");
const QString kPaletteFile = QStringLiteral("Palette.ini");

// Rules of the program's own windows, added to every skin; they name palette roles only.
const QString kProgramRules = QStringLiteral(R"(
QStatusBar::item { border: none; }
QStatusBar QLabel { background-color: palette(base); color: palette(text); border: 1px solid palette(mid); border-radius: 3px; padding: 1px 6px; margin: 2px 1px; }
)");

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
  const QColor Faint = Palette.color(QPalette::Mid);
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

void applySkin(QApplication& Application, const SkinLook& Skin) {
  Application.setPalette(Skin.Palette);
  Application.setStyleSheet(Skin.StyleSheet + kProgramRules);
}

}  // namespace velmino
