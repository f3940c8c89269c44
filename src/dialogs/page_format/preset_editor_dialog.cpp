/*
 * Edits the manager's named page formats in place. Selecting a row shows its fields, and each edit
 * is written straight into the selected format, so the manager holds the changes while the dialog
 * is open. editPagePresets commits by saving to kPresetFile and reloading, or discards by
 * reloading the file. Validation runs after a delay, or at once on ОК. It checks the selected
 * format's fields and the stored values of every format. While anything fails, ОК, the list and
 * "Новый" are disabled, so the user cannot move on past an incomplete format.
 */
#include "dialogs/page_format/preset_editor_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/common/app_constants.h"
#include "dialogs/common/hint_window.h"
#include "dialogs/common/named_widget.h"
#include "dialogs/common/number_field.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/page_format/page_format_values.h"
#include "dialogs/page_format/preset_lists.h"
#include "library/folder_manager.h"
#include "library/preset_manager.h"

namespace velmino {

namespace {

// A typed side as the format stores it: numbers with a comma (how format files are read back),
// anything else as typed, which the validator refuses.
QString storedSide(const QString& Text) {
  // For example, " 210.5" is stored as "210,5", while "abc" is stored unchanged.
  return parseDecimal(Text) ? Text.trimmed().replace(u'.', u',') : Text;
}

template <class Entry>
const Entry* byCaption(const std::vector<Entry*>& List, const QString& Caption) {
  for (const Entry* Item : List) {
    if (Item->Caption() == Caption) return Item;
  }
  return nullptr;
}

}  // namespace

TWEditorPreset::TWEditorPreset(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("TWEditorPreset"));
  setWindowTitle(QStringLiteral("Менеджер форматов"));
  FPresetList = namedWidget<QListWidget>(QStringLiteral("WPresetList"), this);
  FPresetList->setMinimumWidth(260);
  FCreate = new QPushButton(QStringLiteral("Новый"), this);
  FCreate->setObjectName(QStringLiteral("WPresetCreate"));
  FDrop = new QPushButton(QStringLiteral("Удалить"), this);
  FDrop->setObjectName(QStringLiteral("WPresetDrop"));
  FName = namedWidget<QLineEdit>(QStringLiteral("WEditName"), this);
  FGroup = namedWidget<QComboBox>(QStringLiteral("WEditGroup"), this);
  // The combo index is the stored group value: 0 for the first caption, 1 for the second.
  FGroup->addItems({QStringLiteral("Односторонние"), QStringLiteral("Двусторонние")});
  FWidth = sizeEdit(QStringLiteral("WEditWidth"), this);
  FHeight = sizeEdit(QStringLiteral("WEditHeight"), this);
  FUnitsList = namedWidget<QComboBox>(QStringLiteral("WEditUnits"), this);
  FQuality = namedWidget<QComboBox>(QStringLiteral("WEditQuality"), this);
  FOrientation = namedWidget<QComboBox>(QStringLiteral("WEditOrientation"), this);
  FValidator = validatorTimer(this);
  FHint = new HintWindow(this);

  auto* ListColumn = new QVBoxLayout;
  ListColumn->addWidget(FPresetList, 1);
  auto* ListButtons = new QHBoxLayout;
  ListButtons->addWidget(FCreate);
  ListButtons->addWidget(FDrop);
  ListColumn->addLayout(ListButtons);
  auto* Form = new QFormLayout;
  Form->addRow(QStringLiteral("Заголовок"), FName);
  FGroupLabel = new QLabel(QStringLiteral("Группа"), this);
  Form->addRow(FGroupLabel, FGroup);
  Form->addRow(QStringLiteral("Ширина"), FWidth);
  Form->addRow(QStringLiteral("Высота"), FHeight);
  Form->addRow(QStringLiteral("Единицы"), FUnitsList);
  Form->addRow(QStringLiteral("Разрешение"), FQuality);
  Form->addRow(QStringLiteral("Ориентация"), FOrientation);
  auto* Columns = new QHBoxLayout;
  Columns->addLayout(ListColumn, 1);
  Columns->addLayout(Form, 1);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Columns);
  Layout->addLayout(okCancelRow(*this, FOk));

  connect(FPresetList, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
  connect(FCreate, &QPushButton::clicked, this, &TWEditorPreset::createPreset);
  connect(FDrop, &QPushButton::clicked, this, &TWEditorPreset::dropPreset);
  connect(FName, &QLineEdit::textEdited, this, &TWEditorPreset::storeName);
  connect(FWidth, &QLineEdit::textEdited, this, [this] { storeSide(FWidth); });
  connect(FHeight, &QLineEdit::textEdited, this, [this] { storeSide(FHeight); });
  connect(FGroup, &QComboBox::currentIndexChanged, this, [this](int Index) {
    // The group is stored as its index, unlike units, quality and orientation, which are stored as
    // captions.
    if (TManagerPagePreset* Preset = selected()) Preset->SetGroup(Index);
    FValidator->start();
  });
  connect(FUnitsList, &QComboBox::currentIndexChanged, this, &TWEditorPreset::unitsChanged);
  connect(FQuality, &QComboBox::currentIndexChanged, this, [this] {
    if (TManagerPagePreset* Preset = selected()) Preset->SetQuality(FQuality->currentText());
    FValidator->start();
  });
  connect(FOrientation, &QComboBox::currentIndexChanged, this, [this] {
    if (TManagerPagePreset* Preset = selected()) Preset->SetOrientation(FOrientation->currentText());
    FValidator->start();
  });
  connect(FValidator, &QTimer::timeout, this, &TWEditorPreset::ExecuteValidate);
}

void TWEditorPreset::ExecuteInit() {
  FUnits = pfuPx;
  FHint->hideHint();
}

void TWEditorPreset::ExecuteRefresh(TManagerPreset& Manager, bool ShowGroup) {
  FManager = &Manager;
  // FCreated numbers the captions of new formats, so the first format created after each refresh
  // is "Новый формат 1".
  FCreated = 0;
  FGroupLabel->setVisible(ShowGroup);
  FGroup->setVisible(ShowGroup);
  {
    // The old row may still be selected while the lists refill, and without blocking, unitsChanged
    // would convert and store into that format.
    const QSignalBlocker BlockUnits(FUnitsList), BlockQuality(FQuality), BlockOrientation(FOrientation);
    fillUnits(*FUnitsList, Manager);
    fillQuality(*FQuality, Manager);
    fillOrientation(*FOrientation, Manager);
  }
  fillPresetList();
  // No row is selected after a refresh, so the fields are empty and disabled.
  selectPreset(-1);
  // A previous session may have left the choices disabled by a failed check.
  enableChoices(true);
}

bool TWEditorPreset::ExecuteShow(TManagerPreset& Manager, bool ShowGroup) {
  ExecuteRefresh(Manager, ShowGroup);
  FOk->setFocus();
  const bool Accepted = exec() == QDialog::Accepted;
  FHint->hideHint();
  return Accepted;
}

void TWEditorPreset::accept() {
  FValidator->stop();
  if (ExecuteValidate()) QDialog::accept();
}

void TWEditorPreset::fillPresetList() {
  // Blocked so each removed row does not call showSelected; callers follow with selectPreset.
  const QSignalBlocker Block(FPresetList);
  FPresetList->clear();
  for (const TManagerPagePreset* Preset : FManager->Page()) FPresetList->addItem(Preset->Caption());
}

void TWEditorPreset::selectPreset(int Index) {
  // setCurrentRow emits nothing when the row does not change (for example -1 to -1), so
  // showSelected is called directly as well.
  FPresetList->setCurrentRow(Index);
  showSelected();
}

TManagerPagePreset* TWEditorPreset::selected() const {
  const int Row = FPresetList->currentRow();
  // Rows outside the manager's list, including -1 for no selection, give null.
  if (!FManager || Row < 0 || Row >= int(FManager->Page().size())) return nullptr;
  return FManager->Page()[std::size_t(Row)];
}

void TWEditorPreset::showSelected() {
  const TManagerPagePreset* Preset = selected();
  {
    // Signals are blocked so showing a format does not write its values back, or convert them
    // through unitsChanged.
    const QSignalBlocker BlockGroup(FGroup), BlockUnits(FUnitsList), BlockQuality(FQuality), BlockOrientation(FOrientation);
    FName->setText(Preset ? Preset->Caption() : QString());
    FGroup->setCurrentIndex(Preset ? Preset->Group() : -1);
    FWidth->setText(Preset ? Preset->Width() : QString());
    FHeight->setText(Preset ? Preset->Height() : QString());
    FUnitsList->setCurrentIndex(Preset ? FUnitsList->findText(Preset->Units()) : -1);
    FQuality->setCurrentIndex(Preset ? FQuality->findText(Preset->Quality()) : -1);
    FOrientation->setCurrentIndex(Preset ? FOrientation->findText(Preset->Orientation()) : -1);
  }
  // FUnits follows the unit now shown, with its previous value passed to unitsAt as the fallback.
  FUnits = unitsAt(*FUnitsList, FUnits);
  FDrop->setEnabled(Preset != nullptr);
  for (QWidget* Row : std::initializer_list<QWidget*>{FName, FGroup, FWidth, FHeight, FUnitsList, FQuality, FOrientation}) {
    Row->setEnabled(Preset != nullptr);
  }
}

void TWEditorPreset::storeName() {
  if (TManagerPagePreset* Preset = selected()) {
    Preset->SetCaption(FName->text());
    // currentItem exists here because selected() found a valid current row.
    FPresetList->currentItem()->setText(FName->text());
  }
  FValidator->start();
}

void TWEditorPreset::storeSide(QLineEdit* Edit) {
  if (TManagerPagePreset* Preset = selected()) {
    const QString Stored = storedSide(Edit->text());
    Edit == FWidth ? Preset->SetWidth(Stored) : Preset->SetHeight(Stored);
  }
  FValidator->start();
}

void TWEditorPreset::unitsChanged() {
  const TGR32_PageFormatUnits Target = unitsAt(*FUnitsList, FUnits);
  const float Dpi = dpiAt(*FQuality, 96);
  for (QLineEdit* Edit : {FWidth, FHeight}) {
    // setText does not emit textEdited, so storeSide is called by hand to store the converted
    // side.
    if (const std::optional<QString> Converted = convertSideText(Edit->text(), FUnits, Target, Dpi)) {
      Edit->setText(*Converted);
      storeSide(Edit);
    }
  }
  // The unit follows the list even when a side could not be converted, so the validator reads the
  // numbers in the unit shown.
  FUnits = Target;
  if (TManagerPagePreset* Preset = selected()) Preset->SetUnits(FUnitsList->currentText());
  FValidator->start();
}

void TWEditorPreset::createPreset() {
  auto* Preset = new TManagerPagePreset(FManager);
  // The counter is raised before use, so the numbering starts at 1.
  Preset->SetCaption(QStringLiteral("Новый формат ") + QString::number(++FCreated));
  // New formats take the first units, quality and orientation captions, or empty text when a list
  // is empty.
  const auto FirstCaption = [](const auto& List) { return List.empty() ? QString() : List.front()->Caption(); };
  Preset->SetUnits(FirstCaption(FManager->Units()));
  Preset->SetQuality(FirstCaption(FManager->Quality()));
  Preset->SetOrientation(FirstCaption(FManager->Orientation()));
  fillPresetList();
  selectPreset(int(FManager->Page().size()) - 1);
  FValidator->start();
}

void TWEditorPreset::dropPreset() {
  // When no row is selected, this deletes a null pointer, which does nothing.
  delete selected();
  fillPresetList();
  selectPreset(-1);
  // The hint may still point at a field of the dropped format.
  FHint->hideHint();
  enableChoices(true);
}

bool TWEditorPreset::complete(const TManagerPagePreset& Preset) const {
  const TManagerUnitsPreset* Units = byCaption(FManager->Units(), Preset.Units());
  const TManagerQualityPreset* Quality = byCaption(FManager->Quality(), Preset.Quality());
  // The check uses stored captions, not the controls. An empty caption, or units or quality
  // unknown to the manager, fails before the sides are checked.
  if (Preset.Caption().trimmed().isEmpty() || !Units || !Quality) return false;
  return validPageSide(Preset.Width(), Units->Value(), Quality->Value()) &&
         validPageSide(Preset.Height(), Units->Value(), Quality->Value());
}

bool TWEditorPreset::ExecuteValidate() {
  FValidator->stop();
  FHint->hideHint();
  bool Valid = true;
  if (selected()) {
    // Without a quality selection, 96 is used, as in unitsChanged.
    const float Dpi = dpiAt(*FQuality, 96);
    // Fields are checked in the order name, width, height, and only the first failure gets a hint.
    if (FName->text().trimmed().isEmpty()) {
      FHint->showAt(FName, QStringLiteral("Введите имя"));
      Valid = false;
    } else if (!validPageSide(FWidth->text(), FUnits, Dpi)) {
      FHint->showAt(FWidth, kInvalidValue);
      Valid = false;
    } else if (!validPageSide(FHeight->text(), FUnits, Dpi)) {
      FHint->showAt(FHeight, kInvalidValue);
      Valid = false;
    }
  }
  if (FManager) {
    // Every format is checked, selected or not, and no hint is shown for the others. Once Valid is
    // false, the short-circuit skips the remaining checks.
    for (const TManagerPagePreset* Preset : FManager->Page()) Valid = Valid && complete(*Preset);
  }
  // Disabling the list keeps the user on the failing format until it is fixed or dropped.
  enableChoices(Valid);
  return Valid;
}

void TWEditorPreset::enableChoices(bool Enabled) {
  for (QWidget* Control : std::initializer_list<QWidget*>{FOk, FPresetList, FCreate}) Control->setEnabled(Enabled);
}

bool editPagePresets(QWidget* Parent, TManagerPreset& Manager, bool ShowGroup, UserDialogs& Dialogs) {
  TWEditorPreset Editor(Parent);
  Editor.ExecuteInit();
  if (!Editor.ExecuteShow(Manager, ShowGroup)) {
    // Cancelling reloads the file, which throws away the edits made in place.
    Manager.LoadSon(kPresetFile);
    return false;
  }
  // Saved formats are reloaded so the manager matches the file.
  if (Manager.SaveSon(kPresetFile)) {
    Manager.LoadSon(kPresetFile);
    return true;
  }
  // On a failed save the manager keeps the unsaved edits, and the message names the file in the
  // "Language" folder.
  const QString File = Manager.FolderSetting()->GetDefaultFolder(QStringLiteral("Language")) + kPresetFile;
  Dialogs.message(Parent, QStringLiteral("Внимание"), QStringLiteral("Форматы страниц не могут быть сохранены\n") + File);
  return false;
}

}  // namespace velmino
