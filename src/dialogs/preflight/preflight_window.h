// TWPreflight, "Проверка перед печатью": the warnings of the pre-flight check, one per line with its
// page and layer; a click on one hands its warning to the owner, which selects the layer. Opened from
// "Файл" it only shows the warnings ("Закрыть"); before printing or exporting at print size it asks
// whether to go on ("Продолжить", accepted) or back to the card ("Вернуться", rejected).
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "text_shapes/preflight_check.h"

class QListWidget;
class TGR32_CoreProject;

namespace velmino {

inline const QString kPreflightCaption = QStringLiteral("Проверка перед печатью");

enum class PreflightPurpose { Review, BeforeOutput };

// What the owner does with the warning the user clicked.
using PreflightSelect = std::function<void(const PreflightWarning& Warning)>;

class TWPreflight : public QDialog {
  Q_OBJECT

 public:
  TWPreflight(QWidget* Owner, const TGR32_CoreProject& Project, std::vector<PreflightWarning> Warnings,
              PreflightPurpose Purpose, PreflightSelect Select);

  // Hands the warning in row Row of the list to the owner.
  void selectWarning(int Row);

  QListWidget* warningList() const { return FList; }

 private:
  void addButtons(PreflightPurpose Purpose);

  std::vector<PreflightWarning> FWarnings;
  PreflightSelect FSelect;
  QListWidget* FList;
};

// One line of the list: "Страница 1 (Лицевая), «С праздником»" and the message below it.
QString preflightWarningText(const TGR32_CoreProject& Project, const PreflightWarning& Warning);

}  // namespace velmino
