// The icon lists of the main window, filled from the PNG files of the active "Icon" folder. The
// position in a list is the image index that menus and buttons refer to.
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

namespace velmino {

enum class IconList { Common32, Common24, Gallery24, Text24, Page24, PageType96, Count };

// Indices of WCommonIcon32 and WCommonIcon24 (the same for the files both hold).
enum CommonIcon {
  ciCreate, ciOpen, ciSave, ciSaveAs, ciMail, ciDesktop, ciPrint, ciExit, ciUndo, ciRedo, ciCut, ciCopy, ciPaste,
  ciHelp, ciHint, ciInfo, ciFavorites, ciRefresh, ciWizard, ciOk, ciCancel, ciAdd, ciSub, ciShop, ciDelete,
  ciGalleryTemplate, ciGalleryBackground, ciGalleryFrameMask, ciGalleryDecor, ciGalleryText, ciSettings,
  ciLayerUp, ciLayerDown, ciLayerToFront, ciLayerToBack, ciLayerLock, ciLayerUnLock, ciLayerCenterVertical,
  ciLayerCenterHorizontal, ciLayerCenterAbsolute, ciLayerAlignLeft, ciLayerAlignTop, ciLayerAlignRight,
  ciLayerAlignBottom, ciLayerAlignMinWidth, ciLayerAlignMaxWidth, ciLayerAlignMinHeight, ciLayerAlignMaxHeight,
  ciLayerRotateAntiClockwise, ciLayerRotateClockwise, ciLayerFlipX, ciLayerFlipY, ciLayerDelete, ciLayerCrop,
  ciLayerProperty, ciWeb, ciBack, ciNext, ciSupport, ciEdit,
  // Only in WCommonIcon32:
  ciUpgrade = 60, ciProgram = 61,
  // Only in WCommonIcon24:
  ciImageAdd = 60, ciImageEdit = 61, ciTextEdit = 62,
};

// The file names of a list in order, relative to the "Icon" folder.
const std::vector<QString>& iconFiles(IconList List);
// The pixel size of a list's pictures.
int iconSize(IconList List);

class IconLists {
 public:
  // Fills every list that is still empty from Folder (ending in a slash). A picture is read from the
  // folder of its size ("24/Common/Create.png") when there is one, else from Folder itself, scaled to
  // the list's size. The first file that cannot be read ends that list; the others are still filled.
  void fill(const QString& Folder);
  const std::vector<QPixmap>& list(IconList List) const { return FLists[std::size_t(List)]; }
  // The picture at Index, or a null pixmap past the end of the list.
  QPixmap picture(IconList List, int Index) const;

 private:
  std::vector<QPixmap> FLists[std::size_t(IconList::Count)];
};

}  // namespace velmino
