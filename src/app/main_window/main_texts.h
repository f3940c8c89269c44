// Texts the main window derives from the project: its caption, the shortened recent paths and the
// four status-bar panels.
#pragma once

#include <QString>
#include <array>

class TGR32_CoreProject;

namespace velmino {

// A path longer than 40 characters becomes its first 20, "..." and its last 20.
QString shortenPath(const QString& Path);
// "Велмино", or "Велмино - " and the path when there is one.
QString windowCaption(const QString& ProjectPath);
// "Проект: <path>", "Размер: <w>x<h>" (the active page's format in pixels at its resolution),
// "Слоев: <content layers not marked deleted>", "Для вызова справки нажмите F1.". Without an active
// page the second and third show their labels only.
std::array<QString, 4> statusTexts(const TGR32_CoreProject& Project);
// The number of content layers of the active page that are not marked deleted.
int liveLayerCount(const TGR32_CoreProject& Project);

}  // namespace velmino
