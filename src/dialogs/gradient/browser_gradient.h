// TWBrowserGradient ("Выбор градиента"): the stored gradients of the active "Gradient" folder and an
// editor for a private copy of the gradient being changed. A stored gradient is a pair of files with
// one name: the definition (".son") and a 512 × 512 rendering (".png") that is its preview.
//
// ExecuteShow = prepare, the modal run, finish; tests drive the steps in between through the widgets.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class QTabWidget;
class QVBoxLayout;
class TGR32_Gradient;

namespace velmino {

class ThumbnailView;

// The 23 styles in the order of their values.
const std::array<QString, 23>& gradientStyleNames();

class GradientPreview;

class TWBrowserGradient : public QDialog {
  Q_OBJECT

 public:
  using ColorChooser = std::function<std::optional<QColor>(QWidget* Parent, QColor Initial)>;

  // Folder: the active "Gradient" folder.
  TWBrowserGradient(const QString& Folder, ColorChooser ChooseColor, QWidget* Parent = nullptr);
  ~TWBrowserGradient() override;

  // Where warnings go (a message box unless replaced).
  void setWarning(std::function<void(const QString&)> Warn) { FWarn = std::move(Warn); }

  // Edits Gradient in place (one undo step) when confirmed; false when cancelled.
  bool ExecuteShow(TGR32_Gradient& Gradient);

  // The steps of ExecuteShow.
  void prepare(const TGR32_Gradient& Gradient);
  // On "ОК": a selected stored gradient replaces the private one, which then goes into Gradient.
  // The thumbnails are cleared either way.
  void finish(bool Confirmed, TGR32_Gradient& Gradient);

  // Buttons and commands.
  void createNew();
  // Loads the selected definition; false (with a message) when it cannot be read.
  bool editSelected();
  void deleteSelected();
  // Writes the private gradient as the remembered name (or a new time-stamp name); false when a file
  // cannot be written, with the reason in errorString().
  bool saveToGallery();
  void refill();

  TGR32_Gradient& privateGradient() const { return *FGradient; }
  bool saved() const { return FSaved; }
  const QString& rememberedName() const { return FName; }
  const QString& errorString() const { return FError; }
  ThumbnailView& gallery() const { return *FGallery; }
  QTabWidget& tabs() const { return *FTabs; }
  QComboBox& styleList() const { return *FStyle; }
  QSlider& shiftSlider() const { return *FShift; }
  QSlider& angleSlider() const { return *FAngle; }
  QCheckBox& reverseBox() const { return *FReverse; }
  QPushButton& okButton() const { return *FOk; }
  QPushButton& saveButton() const { return *FSave; }
  QPushButton& addColorButton() const { return *FAddColor; }
  // The "Изменить" and remove buttons of colour row Index.
  QAbstractButton& colorButton(int Index) const;
  QAbstractButton& removeColorButton(int Index) const;
  void changeColor(int Index);
  void removeColor(int Index);
  void addColor();

 private:
  QWidget* buildGallery();
  QWidget* buildEditor();
  void rebuildColorRows();
  void showPrivate();
  void markChanged();
  void followSelection();
  void loadInto(TGR32_Gradient& Target, const QString& Definition);

  QString FFolder;
  ColorChooser FChooseColor;
  std::function<void(const QString&)> FWarn;
  std::unique_ptr<TGR32_Gradient> FGradient;
  QString FName;
  bool FSaved = true;
  bool FUpdating = false;
  QString FError;
  QTabWidget* FTabs = nullptr;
  ThumbnailView* FGallery = nullptr;
  QPushButton* FEdit = nullptr;
  QPushButton* FDelete = nullptr;
  QComboBox* FStyle = nullptr;
  QSlider* FShift = nullptr;
  QSlider* FAngle = nullptr;
  QCheckBox* FReverse = nullptr;
  QWidget* FColorBox = nullptr;
  QVBoxLayout* FColorRows = nullptr;
  std::vector<std::pair<QAbstractButton*, QAbstractButton*>> FRowButtons;
  QPushButton* FAddColor = nullptr;
  QPushButton* FSave = nullptr;
  QPushButton* FOk = nullptr;
  GradientPreview* FPreview = nullptr;
  static int FLastTab;
};

}  // namespace velmino
