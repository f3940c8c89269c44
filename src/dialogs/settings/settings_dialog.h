// TWSettignsProject: "Параметры программы...", the editing and quality settings of the project view in
// two tabs, "Основные" and "Дополнительные". The dialog only shows and collects ProgramSettings; the
// caller applies them.
#pragma once

#include <QDialog>
#include <optional>

#include "dialogs/settings/program_settings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmino {

class DecimalSpinBox;

class TWSettignsProject : public QDialog {
  Q_OBJECT

 public:
  explicit TWSettignsProject(QWidget* Parent = nullptr);

  // Fills the controls from Settings.
  void ExecuteRefresh(const ProgramSettings& Settings);
  // What the controls show.
  ProgramSettings values() const;
  // Shows Current modally; the edited settings on "ОК", none on "Отмена" or any other close.
  std::optional<ProgramSettings> ExecuteShow(const ProgramSettings& Current);

 private:
  QWidget* buildMainTab();
  QWidget* buildMoreTab();

  DecimalSpinBox* FAngleNoise;
  DecimalSpinBox* FAngleStep;
  QSpinBox* FHistoryDepth;
  QCheckBox* FShowContent;
  QCheckBox* FGuideDraw;
  QCheckBox* FFliped;
  QCheckBox* FIncludeData;
  QComboBox* FInterpolation;
  QSpinBox* FMinWidth;
  QSpinBox* FMinHeight;
  QComboBox* FPrimaryDragMode;
  QComboBox* FSecondaryDragMode;
};

}  // namespace velmino
