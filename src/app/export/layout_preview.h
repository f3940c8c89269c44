// TWPreview, "Макет": the card's sheets as the editing view shows them (design quality, with the
// fold line of a folded card), one at a time, scaled to fit the window. "Обложка" shows the outside,
// "Внутренние" the inside.
#pragma once

#include <QDialog>
#include <QImage>
#include <vector>

class QLabel;
class TGR32_CoreProject;

namespace velmino {

class SheetView;

class TWPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TWPreview(QWidget* Parent = nullptr);
  // Draws every sheet of Project anew and shows the first; false with a reason in Error when a
  // sheet could not be drawn (the others still show).
  bool ExecuteShow(TGR32_CoreProject& Project, QString* Error = nullptr);
  // Shows sheet Index; an index beyond the list shows the last sheet.
  void showSheet(int Index);
  int sheetCount() const { return int(FSheets.size()); }
  int shownSheet() const { return FShown; }
  const QImage& sheet(int Index) const { return FSheets.at(std::size_t(Index)); }

 private:
  std::vector<QImage> FSheets;
  int FShown = 0;
  SheetView* FView;
};

}  // namespace velmino
