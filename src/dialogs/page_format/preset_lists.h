// Pieces both page format dialogs are built from: the lists filled from the preset manager, the size
// edits, the 200 ms validator and the "ОК" / "Отмена" row.
#pragma once

#include "dialogs/common/dialog_layout.h"

#include <QString>

#include "model/page_format.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTimer;
class QDialog;
class QWidget;
class TManagerPreset;

namespace velmino {

// Captions of the units entries, each with its unit as data.
void fillUnits(QComboBox& List, const TManagerPreset& Manager);
// Captions of the quality entries, each with its resolution (dpi) as data.
void fillQuality(QComboBox& List, const TManagerPreset& Manager);
// Captions of the orientation entries, each with its orientation as data.
void fillOrientation(QComboBox& List, const TManagerPreset& Manager);
// The orientation of the manager's entry at Position; landscape when there is no such entry.
TGR32_PageFormatOrientation orientationValue(const TManagerPreset* Manager, int Position);
// The unit and resolution a list's current entry holds; Fallback when none is selected.
TGR32_PageFormatUnits unitsAt(const QComboBox& List, TGR32_PageFormatUnits Fallback);
float dpiAt(const QComboBox& List, float Fallback);

// An edit of a page side (at most 12 characters).
QLineEdit* sizeEdit(const QString& Name, QWidget* Parent);
// "WValidator": single-shot, 200 ms, stopped.
QTimer* validatorTimer(QObject* Parent);
// Selects the entry at Index without running the list's change handlers.
void selectQuietly(QComboBox& List, int Index);

}  // namespace velmino
