// TWEditorShape: "Редактор фигур" — makes new art shapes for the shape gallery. A shape layer fills a
// page of 256 × 256 pixels in the editor's own project; the tabs choose its outline ("Тип" and the
// geometry of the chosen builder), its fill and its contour. "ОК" stores the shape in the "Shape"
// folder as "<time>.son" with its thumbnail "<time>.jpg".
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "dialogs/layer_property/style_groups.h"

class QComboBox;
class QTabWidget;
class TGR32_CoreProject;
class TGR32_ShapeLayer;
class TGR32_VyxProjectView;
class TManagerFolder;

namespace velmino {

class DeferredApply;
class GeometryPanels;
class UserDialogs;

// Interval of the editor's deferred apply.
constexpr int kShapeEditorApplyDelay = 100;

class TWEditorShape : public QDialog {
  Q_OBJECT

 public:
  // The widget that shows a project (the program's project view), made once for the editor.
  using ViewFactory = std::function<QWidget*(TGR32_CoreProject& Project, QWidget* Parent)>;

  // Folders (the "Skin" and "Shape" folders) and Dialogs must outlive the editor.
  TWEditorShape(UserDialogs& Dialogs, TManagerFolder& Folders, const ViewFactory& MakeView, QWidget* Parent = nullptr);
  ~TWEditorShape() override;

  void setFillBrowsers(FillBrowsers Browsers) { FBrowsers = std::move(Browsers); }
  // A fresh page with one shape layer without an outline, on the skin's background.
  void ExecuteInit();
  // Fills the controls from the shape.
  void ExecuteRefresh();
  // Shows the editor modally over its owner; true when a new shape was stored.
  bool ExecuteShow();
  // Stores the shape as Base + ".son" and its thumbnail as Base + ".jpg"; false (nothing left
  // behind) when either cannot be written.
  bool saveShape(const QString& Base);

  TGR32_ShapeLayer* shape() const { return FShape; }
  TGR32_VyxProjectView& project() const { return *FProject; }
  DeferredApply& deferred() const { return *FDeferred; }

  // "ОК": the shape is stored first; the editor stays open when it cannot be, and says so.
  void accept() override;

 private:
  void buildTabs();
  void chooseBuilder(int Index);

  UserDialogs& FDialogs;
  TManagerFolder& FFolders;
  FillBrowsers FBrowsers;
  std::unique_ptr<TGR32_VyxProjectView> FProject;
  TGR32_ShapeLayer* FShape = nullptr;
  std::unique_ptr<StyleTarget> FStyle;
  DeferredApply* FDeferred;
  QTabWidget* FTabs;
  QComboBox* FTypes;
  GeometryPanels* FGeometry;
  FillGroup* FFill;
  ContourGroup* FContour;
};

}  // namespace velmino
