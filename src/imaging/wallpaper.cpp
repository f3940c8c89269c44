/*
 * Chooses the commands that set the wallpaper from the desktop names in XDG_CURRENT_DESKTOP, and
 * runs them one by one. wallpaperCommands only builds the list. applyDesktopWallpaper first asks
 * xfconf-query for XFCE's image properties, because the XFCE commands are one per property. It
 * then runs every command, even after one has failed.
 */
#include "imaging/wallpaper_p.h"

#include <QProcess>
#include <QUrl>

namespace {

constexpr int kCommandTimeoutMs = 10000;

bool isDesktop(const QString& Desktop, std::initializer_list<const char*> Names) {
  // Lower-cased and split at ':' so that "ubuntu:GNOME" matches "gnome"; only whole names match.
  const QStringList Parts = Desktop.toLower().split(':', Qt::SkipEmptyParts);
  for (const char* Name : Names) {
    if (Parts.contains(QLatin1String(Name))) return true;
  }
  return false;
}

WallpaperCommand gsettings(const QString& Schema, const QString& Key, const QString& Value) {
  return {QStringLiteral("gsettings"), {QStringLiteral("set"), Schema, Key, Value}};
}

QList<WallpaperCommand> gnomeCommands(const QString& Desktop, const QString& Path) {
  // The Cinnamon and GNOME keys take a file URI, while MATE's picture-filename takes the plain
  // path.
  const QString Uri = QUrl::fromLocalFile(Path).toString(QUrl::FullyEncoded);
  if (isDesktop(Desktop, {"x-cinnamon", "cinnamon"})) {
    return {gsettings("org.cinnamon.desktop.background", "picture-uri", Uri),
            gsettings("org.cinnamon.desktop.background", "picture-options", "zoom")};
  }
  if (isDesktop(Desktop, {"mate"})) {
    return {gsettings("org.mate.background", "picture-filename", Path),
            gsettings("org.mate.background", "picture-options", "zoom")};
  }
  // GNOME 42 and later show "picture-uri-dark" in dark mode; older versions lack the key, so it comes last.
  return {gsettings("org.gnome.desktop.background", "picture-options", "zoom"),
          gsettings("org.gnome.desktop.background", "picture-uri", Uri),
          gsettings("org.gnome.desktop.background", "picture-uri-dark", Uri)};
}

bool runCommand(const WallpaperCommand& Command, QByteArray* Output = nullptr) {
  QProcess Process;
  Process.start(Command.Program, Command.Arguments);
  // A program that cannot be started also makes waitForFinished return false, so a missing command
  // ends here too, as does one still running after ten seconds.
  if (!Process.waitForFinished(kCommandTimeoutMs)) {
    Process.kill();
    Process.waitForFinished();
    return false;
  }
  if (Output) *Output = Process.readAllStandardOutput();
  // A crash and a nonzero exit code both count as failure.
  return Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

QStringList xfceImageProperties() {
  QByteArray Output;
  if (!runCommand({QStringLiteral("xfconf-query"), {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-l")}},
                  &Output)) {
    return {};
  }
  QStringList Properties;
  for (const QByteArray& Line : Output.split('\n')) {
    const QString Property = QString::fromUtf8(Line).trimmed();
    // Only properties ending in "/last-image" are kept; a failed query leaves the list empty, and
    // the XFCE desktop then gets no commands.
    if (Property.endsWith(QLatin1String("/last-image"))) Properties.append(Property);
  }
  return Properties;
}

}  // namespace

QList<WallpaperCommand> wallpaperCommands(const QString& Desktop, const QString& Path,
                                          const QStringList& XfceImageProperties) {
  // Cinnamon and MATE are in this list too; gnomeCommands then picks their own schemas.
  if (isDesktop(Desktop, {"gnome", "unity", "x-cinnamon", "cinnamon", "mate", "budgie", "pantheon"})) {
    return gnomeCommands(Desktop, Path);
  }
  if (isDesktop(Desktop, {"kde"})) return {{QStringLiteral("plasma-apply-wallpaperimage"), {Path}}};
  if (isDesktop(Desktop, {"xfce"})) {
    QList<WallpaperCommand> Commands;
    for (const QString& Property : XfceImageProperties) {
      Commands.append({QStringLiteral("xfconf-query"),
                       {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), Property,
                        QStringLiteral("-s"), Path}});
    }
    return Commands;
  }
  return {};
}

bool applyDesktopWallpaper(const QString& Path) {
  const QString Desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
  const QStringList Xfce = isDesktop(Desktop, {"xfce"}) ? xfceImageProperties() : QStringList();
  const QList<WallpaperCommand> Commands = wallpaperCommands(Desktop, Path, Xfce);
  if (Commands.isEmpty()) return false;
  // Every command must succeed except the GNOME dark-mode key, which older versions lack.
  bool Ok = true;
  for (const WallpaperCommand& Command : Commands) {
    // For gsettings commands, argument 2 is the key. value() gives an empty string past the end,
    // so a list of fewer than three arguments is never optional.
    const bool Optional = Command.Arguments.value(2) == QLatin1String("picture-uri-dark");
    // runCommand comes first so that every command runs, even after a failure.
    Ok = (runCommand(Command) || Optional) && Ok;
  }
  return Ok;
}
