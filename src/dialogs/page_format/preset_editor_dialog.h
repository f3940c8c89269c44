// TWEditorPreset: "Менеджер форматов", the editor of the named page formats of a preset manager. Every
// edit goes into the selected format at once; the caller saves the manager on "ОК" and reloads it from
// its file otherwise (editPagePresets does both).
#pragma once

#include <QDialog>

#include "model/page_format.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TManagerPagePreset;
class TManagerPreset;

namespace velmino {

class HintWindow;
class UserDialogs;

class TWEditorPreset : public QDialog {
  Q_OBJECT

 public:
  explicit TWEditorPreset(QWidget* Parent = nullptr);

  void ExecuteInit();
  // Edits Manager in place, modally; ShowGroup shows the group row. True on "ОК".
  bool ExecuteShow(TManagerPreset& Manager, bool ShowGroup);
  // Prepares the window for Manager without showing it (what ExecuteShow does first).
  void ExecuteRefresh(TManagerPreset& Manager, bool ShowGroup);
  // The check the validator runs; true when every format may be kept.
  bool ExecuteValidate();
  // Selects the format at Index of the list (-1: none).
  void selectPreset(int Index);

  void accept() override;

 private:
  void fillPresetList();
  TManagerPagePreset* selected() const;
  void showSelected();
  void storeName();
  void storeSide(QLineEdit* Edit);
  void unitsChanged();
  void createPreset();
  void dropPreset();
  // A format that can be kept: a caption and both sides valid in its units and resolution.
  bool complete(const TManagerPagePreset& Preset) const;
  void enableChoices(bool Enabled);

  TManagerPreset* FManager = nullptr;
  TGR32_PageFormatUnits FUnits = pfuPx;
  int FCreated = 0;

  QListWidget* FPresetList;
  QPushButton* FCreate;
  QPushButton* FDrop;
  QLineEdit* FName;
  QLabel* FGroupLabel;
  QComboBox* FGroup;
  QLineEdit* FWidth;
  QLineEdit* FHeight;
  QComboBox* FUnitsList;
  QComboBox* FQuality;
  QComboBox* FOrientation;
  QPushButton* FOk;
  QTimer* FValidator;
  HintWindow* FHint;
};

// Runs the format manager for Manager and stores the result in "Preset.son" on "ОК". A save that fails
// is reported, naming the file, and the edits stay in memory (the old file is kept); "Отмена" reloads
// the formats from the file. True when edits were confirmed and saved.
bool editPagePresets(QWidget* Parent, TManagerPreset& Manager, bool ShowGroup, UserDialogs& Dialogs);

}  // namespace velmino
