// TWLayerProperty: the layout and mechanism every property window of a content layer shares (text,
// clip-art, shape and picture). It edits one layer live: each change is applied to the layer at once,
// so the page shows it, and the whole run is one history change — "ОК" leaves one undo step,
// "Отмена" (or an error) takes everything back.
//
// What the base holds: the tabs ("Основное" with the location fields in the page's units, the units
// list, rotation and transparency), the shadow group, "ОК" / "Отмена", the deferred apply (WTimer:
// 1000 ms after the last keystroke in a location field, 200 ms after any other control), the colour
// choice and the hint for values that cannot be used.
//
// How a window plugs in:
//  1. Derive, pass object name, caption, minimum size and the unit captions to the constructor, and
//     build the window's own tabs there: addTab() gives a page with a vertical layout, mainLayout()
//     adds rows to "Основное"; put shadowGroup() on the tab that should show the shadow.
//  2. Bind every own control with armOn(Control, Apply) (deferred(): 200 ms). Apply reads the value
//     itself and calls the layer's setters, which record into the run's history change; afterwards
//     the location fields follow the layer. Buttons that open a window use runNow(); colours go
//     through chooseColour(Swatch, Current, Apply).
//  3. Override DoRefresh (fill the own controls from layer(); changes made there arm nothing) and,
//     if needed, DoInit (the window's part of ExecuteInit, e.g. which tab shows first).
//  4. Give the window a typed ExecuteShow(TGR32_XxxLayer&) that returns run(Layer).
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "dialogs/layer_property/deferred_apply.h"
#include "dialogs/layer_property/layer_location.h"
#include "dialogs/layer_property/property_controls.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QVBoxLayout;
class TGR32_CoreLayer;

namespace velmino {

class DecimalSpinBox;
class HintWindow;
class UserDialogs;

// Delays of the deferred apply: a location field, every other control.
constexpr int kLocationApplyDelay = 1000;
constexpr int kControlApplyDelay = 200;

// The entries of the units list, in the order of TGR32_PageFormatUnits.
QStringList lowerUnitCaptions();    // "пиксели", "мм", "см", "дюймы"
QStringList capitalUnitCaptions();  // "Пиксели", "Мм", "См", "Дюймы"

class TWLayerProperty : public QDialog {
  Q_OBJECT

 public:
  struct Look {
    QString ObjectName;
    QString Caption;
    QSize MinimumSize;
    QStringList UnitCaptions;
  };

  // Dialogs answers the colour dialog and questions and must outlive the window.
  TWLayerProperty(const Look& Look, UserDialogs& Dialogs, QWidget* Parent);
  ~TWLayerProperty() override;

  // Once before the first use: pixels as units, the minimum size, the window's own start state.
  void ExecuteInit();
  // Fills every control from the layer.
  void ExecuteRefresh();
  // Fills the location fields from the layer, in FLocationUnits.
  void ExecuteShowLocation();
  // What WTimer does when it fires: applies the waiting change.
  void ExecuteTimer() { FDeferred->fire(); }

  // The layer being edited; none between runs.
  TGR32_CoreLayer* layer() const { return FLayer; }
  TGR32_PageFormatUnits locationUnits() const { return FLocationUnits; }
  DeferredApply& deferred() const { return *FDeferred; }
  HintWindow& hint() const { return *FHint; }

  // "ОК" first applies a change still waiting; it stays open when that change could not be used
  // (the field then shows the layer's value again, so a second "ОК" closes).
  void accept() override;
  void reject() override;

 protected:
  // Runs the window on Layer; true unless it was cancelled (or failed).
  bool run(TGR32_CoreLayer& Layer);

  virtual void DoInit() {}
  virtual void DoRefresh() {}

  QTabWidget& tabs() const { return *FTabs; }
  QVBoxLayout& mainLayout() const { return *FMainLayout; }
  QVBoxLayout& addTab(const QString& Caption);
  QGroupBox* shadowGroup() const { return FShadowGroup; }

  template <class Control, class Apply>
  void armOn(Control* C, Apply&& A) {
    velmino::armOn(*FDeferred, C, std::forward<Apply>(A));
  }
  void runNow(DeferredApply::Action Run) { FDeferred->runNow(std::move(Run)); }
  // The colour dialog at Current; a chosen colour (opaque) goes to Apply and onto Swatch.
  void chooseColour(QPushButton* Swatch, TColor32 Current, std::function<void(TColor32)> Apply);
  // "Не допустимое значение" at Field.
  void showInvalid(QWidget* Field);
  UserDialogs& dialogs() const { return FDialogs; }

  // A slider of Min … Max named Name; a button "Выбрать" named Name that shows a colour swatch.
  QSlider* slider(const QString& Name, int Min, int Max) { return makeSlider(Name, Min, Max, this); }
  QPushButton* swatchButton(const QString& Name) { return makeSwatchButton(Name, this); }

 private:
  void buildMainTab(const QStringList& UnitCaptions);
  void buildShadowGroup();
  void bindCommon();
  void refreshShadow();
  void enableShadowControls(bool Enable);
  void locationEdited(QLineEdit* Field, LocationField Which);
  void applyLocation(QLineEdit* Field, LocationField Which);
  void unitsChanged();
  void failed(const std::exception& Error);

  UserDialogs& FDialogs;
  TGR32_CoreLayer* FLayer = nullptr;
  TGR32_PageFormatUnits FLocationUnits = pfuPx;
  bool FFailed = false;

  DeferredApply* FDeferred;
  HintWindow* FHint;
  QTabWidget* FTabs;
  QVBoxLayout* FMainLayout;
  std::array<QLineEdit*, 4> FLocation{};
  QComboBox* FUnits;
  std::array<QLabel*, 3> FUnitLabels{};
  QSlider* FAngle;
  DecimalSpinBox* FAngleEdit;
  QSlider* FAlpha;
  QGroupBox* FShadowGroup;
  QCheckBox* FShadowEnable;
  QPushButton* FShadowColour;
  QSlider* FShadowLength;
  QSlider* FShadowSmooth;
  QSlider* FShadowAngle;
  std::vector<QWidget*> FShadowControls;
  QPushButton* FOk;
};

}  // namespace velmino
