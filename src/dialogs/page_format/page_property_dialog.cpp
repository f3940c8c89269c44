/*
 * Builds the page properties dialog and keeps its controls consistent. Editing a size, resolution,
 * unit or orientation puts the drop-down back on the custom entry (FLastId, index 0), and
 * presetChanged then selects the named format that equals the values shown, if any. Choosing a
 * named format copies its values into the controls. A unit change converts the typed sides so the
 * size stays the same. Each edit restarts FValidator, whose timeout runs ExecuteValidate; accept
 * and ExecuteShow run that check at once. ExecuteInit must come first, since it sets FManager,
 * which showPreset dereferences.
 */
#include "dialogs/page_format/page_property_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/common/hint_window.h"
#include "dialogs/common/named_widget.h"
#include "dialogs/common/number_field.h"
#include "dialogs/page_format/preset_lists.h"
#include "library/preset_manager.h"

namespace velmino {

TWPageProperty::TWPageProperty(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("TWPageProperty"));
  setWindowTitle(QStringLiteral("Свойства страницы"));
  FPreset = namedWidget<QComboBox>(QStringLiteral("WEditPreset"), this);
  FWidth = sizeEdit(QStringLiteral("WEditWidth"), this);
  FHeight = sizeEdit(QStringLiteral("WEditHeight"), this);
  FUnitsList = namedWidget<QComboBox>(QStringLiteral("WEditUnits"), this);
  FUnitsLabel = namedWidget<QLabel>(QStringLiteral("WLabelUnits"), this);
  FQuality = namedWidget<QComboBox>(QStringLiteral("WEditQuality"), this);
  FOrientation1 = namedWidget<QRadioButton>(QStringLiteral("WOrientation1Edit"), this);
  FOrientation2 = namedWidget<QRadioButton>(QStringLiteral("WOrientation2Edit"), this);
  FValidator = validatorTimer(this);
  FHint = new HintWindow(this);

  auto* Grid = new QGridLayout;
  Grid->addWidget(new QLabel(QStringLiteral("Формат страницы:"), this), 0, 0);
  Grid->addWidget(FPreset, 0, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Ширина стриницы"), this), 1, 0);
  Grid->addWidget(FWidth, 1, 1);
  Grid->addWidget(FUnitsLabel, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Высота стриницы"), this), 2, 0);
  Grid->addWidget(FHeight, 2, 1);
  Grid->addWidget(FUnitsList, 2, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Разрешение"), this), 3, 0);
  Grid->addWidget(FQuality, 3, 1, 1, 2);
  Grid->addWidget(new QLabel(QStringLiteral("Ориентация:"), this), 4, 0);
  auto* Orientation = new QHBoxLayout;
  Orientation->addWidget(FOrientation1);
  Orientation->addWidget(FOrientation2);
  Orientation->addStretch();
  Grid->addLayout(Orientation, 4, 1, 1, 2);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addLayout(okCancelRow(*this, FOk));

  connect(FPreset, &QComboBox::currentIndexChanged, this, &TWPageProperty::presetChanged);
  connect(FWidth, &QLineEdit::textEdited, this, &TWPageProperty::valuesEdited);
  connect(FHeight, &QLineEdit::textEdited, this, &TWPageProperty::valuesEdited);
  connect(FQuality, &QComboBox::currentIndexChanged, this, &TWPageProperty::valuesEdited);
  connect(FUnitsList, &QComboBox::currentIndexChanged, this, &TWPageProperty::unitsChanged);
  for (QRadioButton* Radio : {FOrientation1, FOrientation2}) {
    // Any orientation click resets to the custom entry and re-matches, so a named format stays
    // shown only if its orientation equals the one now checked.
    connect(Radio, &QRadioButton::clicked, this, [this] {
      selectQuietly(*FPreset, FLastId);
      presetChanged();
    });
  }
  connect(FValidator, &QTimer::timeout, this, &TWPageProperty::ExecuteValidate);
}

void TWPageProperty::ExecuteInit(const TManagerPreset& Manager) {
  FManager = &Manager;
  // Signals are blocked while the lists are rebuilt, so clearing and adding items does not run
  // presetChanged or unitsChanged on half-filled lists.
  const QSignalBlocker BlockPreset(FPreset), BlockUnits(FUnitsList), BlockQuality(FQuality);
  FPreset->clear();
  FPreset->addItem(QStringLiteral("Пользовательский"));
  for (const TManagerPagePreset* Preset : Manager.Page()) FPreset->addItem(Preset->Caption());
  fillUnits(*FUnitsList, Manager);
  fillQuality(*FQuality, Manager);
  FQuality->setCurrentIndex(FQuality->count() > 0 ? 0 : -1);
  const auto& Orientations = Manager.Orientation();
  FOrientation1->setText(Orientations.size() > 0 ? Orientations[0]->Caption() : QString());
  FOrientation2->setText(Orientations.size() > 1 ? Orientations[1]->Caption() : QString());
  FOrientation1->setChecked(true);
  FHint->hideHint();
}

void TWPageProperty::ExecuteRefresh(const TGR32_PageFormat& Format) {
  {
    const QSignalBlocker BlockPreset(FPreset), BlockUnits(FUnitsList), BlockQuality(FQuality);
    // FUnits is set before the list index so that the unitsChanged run at the end converts from
    // the page's own unit to the one listed.
    FUnits = Format.Units();
    FPageQuality = Format.Quality();
    FWidth->setText(sideText(Format.Width()));
    FHeight->setText(sideText(Format.Height()));
    // findData gives -1 when no entry carries the page's unit, which leaves the list without a
    // selection.
    FUnitsList->setCurrentIndex(FUnitsList->findData(int(Format.Units())));
    FQuality->setCurrentIndex(FQuality->findData(Format.Quality()));
    (Format.Orientation() == orientationValue(FManager, 1) ? FOrientation2 : FOrientation1)->setChecked(true);
    // Start from the custom entry; the presetChanged call below then looks for a matching named
    // format.
    FPreset->setCurrentIndex(FLastId);
  }
  // The handlers were blocked above, so they are run by hand once the blockers have gone out of
  // scope.
  presetChanged();
  unitsChanged();
}

std::optional<PageFormatChoice> TWPageProperty::ExecuteShow(const TGR32_PageFormat& Format) {
  ExecuteRefresh(Format);
  // The check runs now rather than after the delay, so ОК reflects the loaded page as soon as the
  // dialog opens.
  FValidator->stop();
  ExecuteValidate();
  // ОК can only take focus while enabled, so the focus stays where it was when the loaded sizes
  // are invalid.
  if (FOk->isEnabled()) FOk->setFocus();
  const bool Accepted = exec() == QDialog::Accepted;
  // The hint is a separate window and could stay visible after the dialog closes.
  FHint->hideHint();
  if (!Accepted) return std::nullopt;
  return choice();
}

void TWPageProperty::accept() {
  // A value typed just before "ОК" is checked now rather than after the delay.
  FValidator->stop();
  if (ExecuteValidate()) QDialog::accept();
}

PageFormatChoice TWPageProperty::choice() const {
  PageFormatChoice Choice;
  // accept closes with ОК only after ExecuteValidate passes, so through ExecuteShow both sides
  // parse. The 0 appears only when choice is called on unreadable text.
  Choice.Width = float(parseDecimal(FWidth->text()).value_or(0));
  Choice.Height = float(parseDecimal(FHeight->text()).value_or(0));
  Choice.Units = selectedUnits();
  Choice.Quality = selectedDpi();
  Choice.Orientation = orientationValue(FManager, FOrientation2->isChecked() ? 1 : 0);
  return Choice;
}

void TWPageProperty::presetChanged() {
  if (FPreset->currentIndex() == FLastId) {
    // The values shown are a named format's already: the edits keep what is being typed.
    const int Match = FManager ? matchingPagePreset(*FManager, shown()) : -1;
    // Entry 0 is the custom one, so a match at position 2 is shown at index 3.
    if (Match >= 0) selectQuietly(*FPreset, Match + 1);
  } else {
    // A named format is chosen: index 1 is position 0 of the manager's list, and its values
    // replace whatever was typed.
    showPreset(FPreset->currentIndex() - 1);
  }
  // showPreset changed the unit list with its signals blocked, so nothing was converted. A named
  // format's numbers are already in its own unit, and FUnits simply takes that unit over.
  FUnits = selectedUnits();
  // The label beside the width repeats the unit chosen in the list beside the height.
  FUnitsLabel->setText(FUnitsList->currentText());
}

void TWPageProperty::showPreset(int Index) {
  const TManagerPagePreset& Preset = *FManager->Page().at(std::size_t(Index));
  // Blocking keeps unitsChanged from converting the format's own numbers and keeps valuesEdited
  // from resetting to the custom entry. setText on the line edits does not emit textEdited.
  const QSignalBlocker BlockUnits(FUnitsList), BlockQuality(FQuality);
  FWidth->setText(Preset.Width());
  FHeight->setText(Preset.Height());
  FUnitsList->setCurrentIndex(FUnitsList->findText(Preset.Units()));
  FQuality->setCurrentIndex(FQuality->findText(Preset.Quality()));
  // Orientation is matched by caption; when neither caption equals the format's, the current check
  // stays.
  if (FOrientation1->text() == Preset.Orientation()) FOrientation1->setChecked(true);
  if (FOrientation2->text() == Preset.Orientation()) FOrientation2->setChecked(true);
}

void TWPageProperty::valuesEdited() {
  // Restarting the timer on every keystroke delays the check until typing pauses.
  FValidator->start();
  selectQuietly(*FPreset, FLastId);
  presetChanged();
}

void TWPageProperty::unitsChanged() {
  FValidator->start();
  const TGR32_PageFormatUnits Target = selectedUnits();
  const float Dpi = selectedDpi();
  for (QLineEdit* Edit : {FWidth, FHeight}) {
    // The numbers are converted from FUnits, the unit they were typed in. Text that cannot be read
    // is left as it is.
    if (const std::optional<QString> Converted = convertSideText(Edit->text(), FUnits, Target, Dpi)) Edit->setText(*Converted);
  }
  // The unit follows the list even when a side could not be converted, so the numbers are always
  // read in the unit shown.
  FUnits = Target;
  // After conversion the sides may equal a named format in the new unit, so matching runs again.
  selectQuietly(*FPreset, FLastId);
  presetChanged();
}

bool TWPageProperty::ExecuteValidate() {
  // Stopping the timer keeps a pending timeout from repeating this check.
  FValidator->stop();
  FHint->hideHint();
  bool Valid = true;
  // Only the first bad side gets the hint. When both are bad, the hint sits under the width.
  for (QLineEdit* Edit : {FWidth, FHeight}) {
    if (!validPageSide(Edit->text(), FUnits, selectedDpi())) {
      FHint->showAt(Edit, kInvalidValue);
      Valid = false;
      break;
    }
  }
  FOk->setEnabled(Valid);
  return Valid;
}

TGR32_PageFormatUnits TWPageProperty::selectedUnits() const {
  return unitsAt(*FUnitsList, FUnits);
}

float TWPageProperty::selectedDpi() const {
  return dpiAt(*FQuality, FPageQuality);
}

PageFormatShown TWPageProperty::shown() const {
  // Sides are trimmed so surrounding spaces do not block a match; captions are taken as the lists
  // show them.
  return {FWidth->text().trimmed(), FHeight->text().trimmed(), FUnitsList->currentText(), FQuality->currentText(),
          checkedOrientation() ? checkedOrientation()->text() : QString()};
}

QRadioButton* TWPageProperty::checkedOrientation() const {
  if (FOrientation1->isChecked()) return FOrientation1;
  // Null when neither button is checked; shown then reports an empty orientation caption.
  return FOrientation2->isChecked() ? FOrientation2 : nullptr;
}

}  // namespace velmino
