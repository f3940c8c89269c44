// TWPreflight, "Проверка перед печатью": the warnings of the pre-flight check, one per line with its
// page and layer; a click on one selects its layer on its page. Opened from "Файл" it only shows the
// warnings ("Закрыть"); before printing or exporting at print size it asks whether to go on
// ("Продолжить") or back to the card ("Вернуться").
#pragma once

#include <QDialog>
#include <vector>

#include "text_shapes/preflight_check.h"

class QListWidget;
class QPushButton;
class TGR32_CoreProject;

namespace velmino {

class TWVelminoMain;
class UserDialogs;

enum class PreflightPurpose { Review, BeforeOutput };

class TWPreflight : public QDialog {
  Q_OBJECT

 public:
  TWPreflight(TWVelminoMain& Main, std::vector<PreflightWarning> Warnings, PreflightPurpose Purpose);

  // Selects the layer of the warning in row Row of the list.
  void selectWarning(int Row);

  QListWidget* warningList() const { return FList; }
  const std::vector<PreflightWarning>& warnings() const { return FWarnings; }

 private:
  void addButtons(PreflightPurpose Purpose);

  TWVelminoMain& FMain;
  std::vector<PreflightWarning> FWarnings;
  QListWidget* FList;
};

// One line of the list: "Страница 1 (Лицевая), «С праздником»" and the message below it.
QString preflightWarningText(const TGR32_CoreProject& Project, const PreflightWarning& Warning);
// The warning's page becomes the active page and its layer the selection; nothing when the layer is
// no longer on that page.
void selectPreflightLayer(TGR32_CoreProject& Project, const PreflightWarning& Warning);

// "Проверка перед печатью...": the window, or a message when there is nothing to report.
void showPreflightCheck(TWVelminoMain& Main, UserDialogs& Dialogs);
// Before printing or exporting at print size: true when the card has no warnings or the user chose
// "Продолжить".
bool preflightAllowsOutput(TWVelminoMain& Main);

}  // namespace velmino
