// TWAppearance: the look of the main window. At every initialisation it applies the active skin, icon
// set and marker set of the content library; it builds the "Скины" and "Маркеры" menus once, stores a
// new choice in "Folder.son", and lends the markers to the project view and to the content layers of
// the active page whenever the window refreshes (a project opened or made, a page switched, a layer
// added).
#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include "app/appearance/icon_lists.h"
#include "app/appearance/marker_set.h"

class QMenu;
class TManagerFolderItem;

namespace velmino {

class TWVelminoMain;
class UserDialogs;

class TWAppearance : public QObject {
  Q_OBJECT

 public:
  // Creates the marker objects; the window owns the appearance, whose menus hang from the window's
  // "Скины" and "Маркеры" entries.
  TWAppearance(TWVelminoMain& Window, UserDialogs& Dialogs);

  // Skin: style sheet and palette for every window, the project view's background picture.
  void DoInitSkin();
  // Icon lists (filled once) and the pictures of the commands and gallery pages.
  void DoInitIcon();
  // Marker set, then DoApplyMarker.
  void DoInitMarker();
  void DoApplyMarker();

  // The handlers of the generated menu entries, by position in their menu. The checked entry changes
  // nothing.
  void WMenuViewSkinClick(int Position);
  void WMenuViewMarkerClick(int Position);

  QMenu* skinMenu() const { return FSkinMenu; }
  QMenu* markerMenu() const { return FMarkerMenu; }
  const MarkerSet& markers() const { return FMarkers; }
  const IconLists& icons() const { return FIcons; }

 private:
  // Adds one entry per variant of Kind when Menu is empty; sets each entry's check mark from the
  // variant at its position.
  void syncChoiceMenu(QMenu* Menu, const QString& Kind, void (TWAppearance::*Handler)(int));
  // Makes the variant at Position the chosen one and stores the tree; false when it already was.
  bool choose(const QString& Kind, int Position);
  void loadBackground();
  void applyCommandIcons();

  TWVelminoMain& FWindow;
  UserDialogs& FDialogs;
  MarkerSet FMarkers;
  IconLists FIcons;
  // The pictures of the skin's check boxes and arrows.
  QTemporaryDir FSkinPictures;
  QMenu* FSkinMenu;
  QMenu* FMarkerMenu;
};

// Gives Window its appearance and the commands "Скины", "Маркеры", "Параметры программы..." and
// "Свойства страницы".
TWAppearance& installAppearance(TWVelminoMain& Window, UserDialogs& Dialogs);

}  // namespace velmino
