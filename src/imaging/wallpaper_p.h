// The desktop wallpaper on Linux desktops: GNOME and its relatives through gsettings, Plasma through
// plasma-apply-wallpaperimage, XFCE through xfconf-query. Other desktops have no wallpaper we can set.
// Internal to the imaging library: included by its sources and its tests only.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct WallpaperCommand {
  QString Program;
  QStringList Arguments;
};

// The commands that make the image at the absolute Path the wallpaper of Desktop (the value of
// XDG_CURRENT_DESKTOP: names separated by ":", any case). XfceImageProperties are the xfce4-desktop
// properties that hold a monitor's image (those ending in "/last-image"). Empty for an unknown desktop.
QList<WallpaperCommand> wallpaperCommands(const QString& Desktop, const QString& Path,
                                          const QStringList& XfceImageProperties = {});

// Sets the image at Path as the wallpaper of the running desktop; false when no desktop applies or a
// command is missing or fails.
bool applyDesktopWallpaper(const QString& Path);
