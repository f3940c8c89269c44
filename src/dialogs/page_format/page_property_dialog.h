// TWPageProperty: "Свойства страницы". Changes size, units, resolution and orientation of the pages,
// by a named format or by values typed in; the drop-down shows a named format exactly when the values
// match one. The sizes are checked 200 ms after the last edit, and "ОК" is enabled only while both
// are valid page sides.
#pragma once

#include <QDialog>
#include <optional>

#include "dialogs/page_format/page_format_values.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TManagerPreset;

namespace velmino {

class HintWindow;

class TWPageProperty : public QDialog {
  Q_OBJECT

 public:
  explicit TWPageProperty(QWidget* Parent = nullptr);

  // Fills the lists from Manager, which must outlive the dialog's use.
  void ExecuteInit(const TManagerPreset& Manager);
  // Shows Format modally; the values chosen on "ОК", none on "Отмена" or any other close.
  std::optional<PageFormatChoice> ExecuteShow(const TGR32_PageFormat& Format);
  // Fills the controls from Format (what ExecuteShow does first).
  void ExecuteRefresh(const TGR32_PageFormat& Format);
  // The check the validator runs after the last edit; true when both sides are valid.
  bool ExecuteValidate();
  // The values shown.
  PageFormatChoice choice() const;

  void accept() override;

 private:
  void presetChanged();
  void showPreset(int Index);
  void valuesEdited();
  void unitsChanged();
  TGR32_PageFormatUnits selectedUnits() const;
  float selectedDpi() const;
  PageFormatShown shown() const;
  QRadioButton* checkedOrientation() const;

  const TManagerPreset* FManager = nullptr;
  TGR32_PageFormatUnits FUnits = pfuPx;
  // The resolution of the page shown, used when no quality entry equals it.
  float FPageQuality = 96;
  static constexpr int FLastId = 0;

  QComboBox* FPreset;
  QLineEdit* FWidth;
  QLineEdit* FHeight;
  QComboBox* FUnitsList;
  QLabel* FUnitsLabel;
  QComboBox* FQuality;
  QRadioButton* FOrientation1;
  QRadioButton* FOrientation2;
  QPushButton* FOk;
  QTimer* FValidator;
  HintWindow* FHint;
};

}  // namespace velmino
