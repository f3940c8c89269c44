// GalleryWindows: every modal window the galleries open — the "Да"/"Нет" question, the colour dialog,
// the image dialog, the texture and gradient browsers, the greetings list and the editors that other
// parts of the program provide — behind one interface, so that tests answer them without a person.
// QtGalleryWindows shows the real windows.
#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <map>
#include <optional>

class QWidget;
class TGR32_CoreFilter;
class TGR32_Gradient;
class TManagerFolder;

namespace velmino {

class UserDialogs;

// Editors of other parts of the program that the galleries open. A gallery button whose editor is not
// installed stays disabled.
enum class GalleryEditor { Frame, Shape, TextProperties, TextStyles };

class GalleryWindows {
 public:
  virtual ~GalleryWindows() = default;

  // TWMessageBox: Caption, one line of Text, "Да" (default) and "Нет"; true for "Да".
  virtual bool ask(QWidget* Parent, const QString& Caption, const QString& Text) = 0;
  // The colour dialog with the custom colours kept between runs; nothing when cancelled.
  virtual std::optional<QColor> chooseColor(QWidget* Parent, QColor Initial) = 0;
  // An image file, the dialog opened in Folder (empty: where it was last); empty when cancelled.
  virtual QString openImage(QWidget* Parent, const QString& Folder) = 0;
  // TWBrowserTexture: true with the chosen file in Name.
  virtual bool chooseTexture(QWidget* Parent, QString& Name) = 0;
  // TWBrowserGradient: Gradient edited in place (one undo step) when confirmed.
  virtual bool editGradient(QWidget* Parent, TGR32_Gradient& Gradient) = 0;
  // TWContentView: true with the chosen greeting in Text.
  virtual bool chooseGreeting(QWidget* Parent, QString& Text) = 0;
  // The filter's properties for a filter just added to a layer; false when cancelled.
  virtual bool filterProperties(QWidget* Parent, TGR32_CoreFilter& Filter) = 0;
  virtual bool hasEditor(GalleryEditor Editor) const = 0;
  // Runs an installed editor; true when it changed something (the gallery then refills).
  virtual bool runEditor(QWidget* Parent, GalleryEditor Editor) = 0;
};

class QtGalleryWindows : public GalleryWindows {
 public:
  using Editor = std::function<bool(QWidget* Parent)>;
  using FilterDialog = std::function<bool(QWidget* Parent, TGR32_CoreFilter& Filter)>;

  // Folders gives the active "Texture", "Gradient" and "Language" folders; Dialogs gives the colour
  // dialog. Both must outlive this.
  QtGalleryWindows(const TManagerFolder& Folders, UserDialogs& Dialogs) : FFolders(Folders), FDialogs(Dialogs) {}

  // Installed by the parts that own these windows.
  void setEditor(GalleryEditor Which, Editor Run) { FEditors[Which] = std::move(Run); }
  void setFilterDialog(FilterDialog Run) { FFilterDialog = std::move(Run); }

  bool ask(QWidget* Parent, const QString& Caption, const QString& Text) override;
  std::optional<QColor> chooseColor(QWidget* Parent, QColor Initial) override;
  QString openImage(QWidget* Parent, const QString& Folder) override;
  bool chooseTexture(QWidget* Parent, QString& Name) override;
  bool editGradient(QWidget* Parent, TGR32_Gradient& Gradient) override;
  bool chooseGreeting(QWidget* Parent, QString& Text) override;
  // Without an installed filter dialog the filter keeps its defaults and stays.
  bool filterProperties(QWidget* Parent, TGR32_CoreFilter& Filter) override;
  bool hasEditor(GalleryEditor Editor) const override { return FEditors.count(Editor) > 0; }
  bool runEditor(QWidget* Parent, GalleryEditor Editor) override;

 private:
  const TManagerFolder& FFolders;
  UserDialogs& FDialogs;
  std::map<GalleryEditor, Editor> FEditors;
  FilterDialog FFilterDialog;
};

}  // namespace velmino
