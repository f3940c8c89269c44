// "Проверка перед печатью...": the pre-flight check of the card in the main window, from the menu and
// before printing and the exports at print size; a warning the user clicks selects its layer.
#pragma once

struct PreflightWarning;
class TGR32_CoreProject;

namespace velmino {

class TWVelminoMain;
class UserDialogs;

// The warning's page becomes the active page and its layer the selection; nothing when the layer is
// no longer on that page.
void selectPreflightLayer(TGR32_CoreProject& Project, const PreflightWarning& Warning);

// From the menu: the window with "Закрыть", or a message when there is nothing to report.
void showPreflightCheck(TWVelminoMain& Main, UserDialogs& Dialogs);
// Before printing or exporting at print size: true when the card has no warnings or the user chose
// "Продолжить".
bool preflightAllowsOutput(TWVelminoMain& Main, UserDialogs& Dialogs);

}  // namespace velmino
