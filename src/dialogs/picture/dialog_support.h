// Small helpers the filter, frame and crop windows share: placing a window over the main window and
// the small project of the two editors.
#pragma once

#include "dialogs/common/dialog_layout.h"

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;
class TGR32_CoreProject;
class TGR32_CorePage;

namespace velmino {

// The chosen folder of a content kind ("Filter", "Skin", "Image", "Frame"), ending in a slash.
using ContentFolderOf = std::function<QString(const QString& Kind)>;

// Makes the widget that shows and edits Project (the program's project view) as a child of Parent.
using ProjectViewMaker = std::function<QWidget*(TGR32_CoreProject& Project, QWidget* Parent)>;

// The small project of the frame editor and the crop window, made afresh: no layer selection by the
// mouse, a selection frame without guide lines or rotation handle that stays inside the page and
// drags freely (proportionally as the second mode), the skin's background picture, and one active
// 256 x 256 page, which is returned.
TGR32_CorePage* prepareEditorProject(TGR32_CoreProject& Project, const QString& BackgroundFile);

}  // namespace velmino
