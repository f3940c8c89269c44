// TWTextStyle: "Стили" — the borderless gallery of saved text styles under the text panel's style
// button: two samples ("Style") a row; choosing one gives its style to Text, a double click closes
// the gallery, and its menu refreshes the gallery or deletes a style.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <memory>
#include <vector>

class QMenu;
class QTableWidget;
class TGR32_Text;
class TGR32_TextCollection;
class TManagerFolder;

namespace velmino {

class UserDialogs;

class TWTextStyle : public QFrame {
  Q_OBJECT

 public:
  // Folders resolves the "Text" folder of the saved styles; both must outlive the gallery.
  TWTextStyle(UserDialogs& Dialogs, TManagerFolder& Folders, QWidget* Parent = nullptr);
  ~TWTextStyle() override;

  // The text a chosen style is given to (not owned); set before ExecuteShow.
  TGR32_Text* Text() const { return FText; }
  void SetText(TGR32_Text* Value) { FText = Value; }

  // Shows the gallery, refreshed, without blocking: its left edge at Owner's, its bottom at Owner's
  // top; it hides itself when it loses activation.
  void ExecuteShow(QWidget* Owner);
  // Reads the saved styles again and lays them out two a row.
  void ExecuteRefresh();
  // The cell at (Row, Column) is chosen: its style goes to Text.
  void selectCell(int Row, int Column);
  // "Удалить": after "Удалить стиль?" the chosen style leaves the saved styles.
  void deleteSelected();
  int styleCount() const;
  QTableWidget& grid() const { return *FGrid; }
  QMenu& popup() const { return *FPopup; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  int styleIndex(int Row, int Column) const;
  void layoutCells();
  void renderSamples();

  UserDialogs& FDialogs;
  TManagerFolder& FFolders;
  TGR32_Text* FText = nullptr;
  std::unique_ptr<TGR32_TextCollection> FStyles;
  QTableWidget* FGrid;
  QMenu* FPopup;
};

// A sample of Style: "Style" centred in Size, fitted to its height, on a transparent picture.
QPixmap textStyleSample(const TGR32_Text& Style, QSize Size);

}  // namespace velmino
