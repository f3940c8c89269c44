// TWFilterProperty, "Настройки фильтра": the settings of one filter of a layer's chain, with a gallery
// of stored settings (presets) of the filter's class. The settings tabs are built from the filters'
// parameter declarations (imaging/filter_parameters.h), one tab per class that has settings. Changes
// reach the filter 200 ms after the last move of a control (one history step each, the page follows);
// a small preview beside the controls follows every move at once, rendered off the window's thread.
// The whole run is one history change: "ОК" keeps it as one undo step, "Отмена" takes it back.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/picture/dialog_support.h"
#include "raster/color32.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class TGR32_CoreFilter;
class TGR32_FilterCollection;
struct FilterParameter;

namespace velmino {

class DeferredApply;
class FilterPreview;
class UserDialogs;

class TWFilterProperty : public QDialog {
  Q_OBJECT

 public:
  TWFilterProperty(UserDialogs& Dialogs, ContentFolderOf Folders, QWidget* Parent = nullptr);
  ~TWFilterProperty() override;

  // Size and the gallery's background ("Background.jpg" of the chosen skin).
  void ExecuteInit();
  // Runs the window on Filter; true at once, without showing, for a class without settings. False only
  // when the user cancels.
  bool ExecuteShow(TGR32_CoreFilter* Filter);
  // Caption and tabs for the filter's class.
  void ExecuteRefresh();
  // Reloads the presets of the class from their file and fills the gallery.
  void ExecuteShowPreset();
  // The settings controls from the filter's parameters.
  void ExecutePreview();
  // Enables "Сохранить", "Изменить" and "Удалить".
  void ExecuteShowEditor();

  // The preset file of the edited filter's class.
  QString presetFile() const;
  TGR32_CoreFilter* filter() const { return FFilter; }
  int presetIndex() const { return FIndex; }
  bool saved() const { return FSaved; }
  const TGR32_FilterCollection& presets() const { return *FPreset; }
  DeferredApply& deferred() const { return *WTimer; }
  // The preview beside the controls; its requests and renders.
  FilterPreview& preview() const { return *FPreview; }

 private:
  struct Control {
    const FilterParameter* Parameter = nullptr;
    QLabel* Caption = nullptr;
    QSlider* Slider = nullptr;
    QLabel* Number = nullptr;
    QCheckBox* Check = nullptr;
    QPushButton* Colour = nullptr;
    TColor32 ColourValue = 0;
  };
  struct SettingsTab {
    QString ClassName;
    QWidget* Page = nullptr;
    QPushButton* Save = nullptr;
    QLabel* Preview = nullptr;
    std::vector<Control> Controls;
  };

  QWidget* makeGalleryTab();
  SettingsTab makeSettingsTab(const QString& ClassName);
  void addControl(SettingsTab& Tab, const FilterParameter& Parameter, QGridLayout* Grid);
  SettingsTab* currentTab();
  QVariant controlValue(const Control& C) const;
  void showControl(Control& C, const QVariant& Value);
  void followEnabledBy(SettingsTab& Tab);
  void controlChanged(Control& C);
  void applyControl(Control& C);
  void chooseColour(Control& C);
  void requestPreview();
  void galleryPressed(int Row);
  void createPreset();
  void editPreset();
  void deletePreset();
  void savePreset();
  bool writePresets();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  UserDialogs& FDialogs;
  ContentFolderOf FFolders;
  TGR32_CoreFilter* FFilter = nullptr;
  std::unique_ptr<TGR32_FilterCollection> FPreset;
  int FIndex = -1;
  bool FSaved = true;
  QWidget* FFilterTab = nullptr;
  QPushButton* FFilterSave = nullptr;
  QImage FPreviewSource;
  std::unique_ptr<FilterPreview> FPreview;

  QTabWidget* WTabs = nullptr;
  QWidget* WGallery = nullptr;
  QListWidget* WGalerryImages = nullptr;
  QPushButton* WCreate = nullptr;
  QPushButton* WEdit = nullptr;
  QPushButton* WDelete = nullptr;
  QPushButton* WOk = nullptr;
  DeferredApply* WTimer = nullptr;
  std::vector<SettingsTab> FTabs;
};

// Runs the program's filter settings window (the one child TWFilterProperty of MainWindow) on a filter
// just added to a layer: false only when the user cancelled; true at once for a class without settings
// or when the program has no such window.
bool executeFilterProperty(QWidget& MainWindow, TGR32_CoreFilter& Filter);

}  // namespace velmino
