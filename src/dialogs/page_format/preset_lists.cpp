/*
 * Fills the units, quality and orientation combo boxes from the preset manager's entry lists,
 * keeping each entry's value as item data, and reads a current entry's value back with a fallback
 * when nothing is selected. Also makes the side edits and the validator timer, and selects a list
 * entry with its signals blocked.
 */
#include "dialogs/page_format/preset_lists.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "library/preset_manager.h"

namespace velmino {

// Clearing first lets a list be refilled; entries keep the manager's order, so a row's position
// equals its index in Units().
void fillUnits(QComboBox& List, const TManagerPreset& Manager) {
  List.clear();
  for (const TManagerUnitsPreset* Entry : Manager.Units()) List.addItem(Entry->Caption(), int(Entry->Value()));
}

void fillQuality(QComboBox& List, const TManagerPreset& Manager) {
  List.clear();
  for (const TManagerQualityPreset* Entry : Manager.Quality()) List.addItem(Entry->Caption(), Entry->Value());
}

void fillOrientation(QComboBox& List, const TManagerPreset& Manager) {
  List.clear();
  for (const TManagerOrientationPreset* Entry : Manager.Orientation()) List.addItem(Entry->Caption(), int(Entry->Value()));
}

// Reads by position in the manager's own list rather than by item data, so Position must come from
// a list filled by fillOrientation from the same manager.
TGR32_PageFormatOrientation orientationValue(const TManagerPreset* Manager, int Position) {
  if (!Manager || Position < 0 || Position >= int(Manager->Orientation().size())) return pfoLandscape;
  return Manager->Orientation()[std::size_t(Position)]->Value();
}

// currentIndex is -1 on an empty or cleared list; that case returns Fallback rather than
// converting invalid data, which toInt would turn into 0.
TGR32_PageFormatUnits unitsAt(const QComboBox& List, TGR32_PageFormatUnits Fallback) {
  return List.currentIndex() < 0 ? Fallback : TGR32_PageFormatUnits(List.currentData().toInt());
}

float dpiAt(const QComboBox& List, float Fallback) {
  return List.currentIndex() < 0 ? Fallback : List.currentData().toFloat();
}

QLineEdit* sizeEdit(const QString& Name, QWidget* Parent) {
  auto* Edit = new QLineEdit(Parent);
  Edit->setObjectName(Name);
  Edit->setMaxLength(12);
  return Edit;
}

QTimer* validatorTimer(QObject* Parent) {
  auto* Timer = new QTimer(Parent);
  Timer->setObjectName(QStringLiteral("WValidator"));
  Timer->setSingleShot(true);
  Timer->setInterval(200);
  return Timer;
}

void selectQuietly(QComboBox& List, int Index) {
  // The blocker lifts the block when it leaves scope, so only this one setCurrentIndex is silent.
  const QSignalBlocker Block(&List);
  List.setCurrentIndex(Index);
}

}  // namespace velmino
