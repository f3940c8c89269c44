/*
 * Builds the "Параметры программы..." dialog: two tabs of fields whose ranges match the limits
 * stated for ProgramSettings, and an ОК / Отмена box. ExecuteRefresh copies a ProgramSettings into
 * the fields, values reads them back, and ExecuteShow does both around a modal exec, returning
 * nothing unless the dialog was accepted. The drag-mode and interpolation lists are filled from
 * the shared choice lists, so a combo row is a position in those lists.
 */
#include "dialogs/settings/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/number_field.h"

namespace velmino {

namespace {

// A field followed by its unit ("градусов", "пикс.").
QWidget* withUnit(QWidget* Field, const QString& Unit, QWidget* Parent) {
  // Zero margins line the row up with the form's other fields; the stretch keeps field and unit at
  // the left.
  auto* Row = new QWidget(Parent);
  auto* Layout = new QHBoxLayout(Row);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Field);
  Layout->addWidget(new QLabel(Unit, Row));
  Layout->addStretch();
  return Row;
}

DecimalSpinBox* degreeField(const QString& Name, double Minimum, double Maximum, QWidget* Parent) {
  auto* Field = namedWidget<DecimalSpinBox>(Name, Parent);
  // Two decimals with steps of one degree, e.g. the angle noise field takes 1.00 to 5.00.
  Field->setDecimals(2);
  Field->setRange(Minimum, Maximum);
  Field->setSingleStep(1);
  // Degree and count fields share the 96 pixel minimum width so the form's columns line up.
  Field->setMinimumWidth(96);
  return Field;
}

QSpinBox* countField(const QString& Name, int Minimum, int Maximum, QWidget* Parent) {
  auto* Field = namedWidget<QSpinBox>(Name, Parent);
  Field->setRange(Minimum, Maximum);
  Field->setMinimumWidth(96);
  return Field;
}

QComboBox* dragModeList(const QString& Name, QWidget* Parent) {
  auto* List = namedWidget<QComboBox>(Name, Parent);
  // Rows follow dragModeChoices(), so dragModeAt and dragModePosition translate rows by index.
  for (const DragModeChoice& Choice : dragModeChoices()) List->addItem(Choice.Caption);
  return List;
}

TGR32_TransformLayerDragMode dragModeAt(const QComboBox& List) {
  // A list with no current row (-1) reads as the first mode.
  return dragModeChoices().at(std::size_t(std::max(0, List.currentIndex()))).Mode;
}

}  // namespace

TWSettignsProject::TWSettignsProject(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("TWSettignsProject"));
  setWindowTitle(QStringLiteral("Параметры программы..."));
  auto* Layout = new QVBoxLayout(this);
  auto* Tabs = new QTabWidget(this);
  Tabs->addTab(buildMainTab(), QStringLiteral("Основные"));
  Tabs->addTab(buildMoreTab(), QStringLiteral("Дополнительные"));
  Layout->addWidget(Tabs);
  auto* Buttons = new QDialogButtonBox(this);
  QPushButton* Ok = Buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  Ok->setObjectName(QStringLiteral("WOk"));
  // ОК is the default button, so Enter accepts the dialog.
  Ok->setDefault(true);
  QPushButton* Cancel = Buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  Cancel->setObjectName(QStringLiteral("WCancel"));
  // The box's roles are routed to accept and reject; ExecuteShow tells them apart by exec's
  // result.
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  // Fields start at the ProgramSettings defaults, so the dialog shows valid values even before
  // ExecuteShow is called.
  ExecuteRefresh(ProgramSettings{});
}

QWidget* TWSettignsProject::buildMainTab() {
  auto* Tab = new QWidget(this);
  auto* Layout = new QVBoxLayout(Tab);
  auto* Form = new QFormLayout;
  FAngleNoise = degreeField(QStringLiteral("WAngleNoise"), 1, 5, Tab);
  FAngleStep = degreeField(QStringLiteral("WAngleStep"), 15, 90, Tab);
  // Ranges mirror the limits stated for ProgramSettings; a QSpinBox clamps a value set outside
  // them.
  FHistoryDepth = countField(QStringLiteral("WHistoryDepth"), 3, 100, Tab);
  Form->addRow(QStringLiteral("Шаг угла для прилипания:"), withUnit(FAngleNoise, QStringLiteral("градусов"), Tab));
  Form->addRow(QStringLiteral("Прилипание при повороте каждые:"), withUnit(FAngleStep, QStringLiteral("градусов"), Tab));
  // An empty unit still wraps the field in a row, so it lines up like its neighbours.
  Form->addRow(QStringLiteral("Число шагов отмены:"), withUnit(FHistoryDepth, QString(), Tab));
  Layout->addLayout(Form);
  FShowContent = new QCheckBox(QStringLiteral("Показывать содержимое слоя при перетаскивании и повороте"), Tab);
  FShowContent->setObjectName(QStringLiteral("WRefreshDrag"));
  FGuideDraw = new QCheckBox(QStringLiteral("Показывать направляющие линии"), Tab);
  FGuideDraw->setObjectName(QStringLiteral("WGuideDraw"));
  FFliped = new QCheckBox(QStringLiteral("Разрешить отражение слоя при изменении его размеров"), Tab);
  FFliped->setObjectName(QStringLiteral("WFliped"));
  for (QCheckBox* Box : {FShowContent, FGuideDraw, FFliped}) Layout->addWidget(Box);
  auto* Saving = new QGroupBox(QStringLiteral("Сохранение проекта:"), Tab);
  auto* SavingLayout = new QVBoxLayout(Saving);
  FIncludeData = new QCheckBox(QStringLiteral("Сохранять проект для переноса на другой ПК"), Saving);
  FIncludeData->setObjectName(QStringLiteral("WIncludeData"));
  SavingLayout->addWidget(FIncludeData);
  Layout->addWidget(Saving);
  Layout->addStretch();
  return Tab;
}

QWidget* TWSettignsProject::buildMoreTab() {
  auto* Tab = new QWidget(this);
  auto* Form = new QFormLayout(Tab);
  FInterpolation = namedWidget<QComboBox>(QStringLiteral("WInterpolation"), Tab);
  // Rows follow interpolationChoices(), so the current row is stored directly as
  // Settings.Interpolation.
  for (const InterpolationChoice& Choice : interpolationChoices()) FInterpolation->addItem(Choice.Caption);
  FMinWidth = countField(QStringLiteral("WMinWidth"), 5, 100, Tab);
  FMinHeight = countField(QStringLiteral("WMinHeight"), 5, 100, Tab);
  FPrimaryDragMode = dragModeList(QStringLiteral("WPrimaryDragMode"), Tab);
  FSecondaryDragMode = dragModeList(QStringLiteral("WSecondaryDragMode"), Tab);
  Form->addRow(QStringLiteral("Интерполяция:"), FInterpolation);
  Form->addRow(QStringLiteral("Мин. ширина слоя:"), withUnit(FMinWidth, QStringLiteral("пикс."), Tab));
  Form->addRow(QStringLiteral("Мин. высота слоя:"), withUnit(FMinHeight, QStringLiteral("пикс."), Tab));
  Form->addRow(QStringLiteral("Режим изменения размера:"), FPrimaryDragMode);
  Form->addRow(QStringLiteral("Режим изменения размера при CTRL:"), FSecondaryDragMode);
  return Tab;
}

void TWSettignsProject::ExecuteRefresh(const ProgramSettings& Settings) {
  FAngleNoise->setValue(Settings.AngleNoise);
  FAngleStep->setValue(Settings.AngleStep);
  // Out-of-range values are clamped by the spin box, e.g. a HistoryDepth of 200 shows as 100.
  FHistoryDepth->setValue(Settings.HistoryDepth);
  FShowContent->setChecked(Settings.ShowContentWhileDragging);
  FGuideDraw->setChecked(Settings.GuideDraw);
  FFliped->setChecked(Settings.Fliped);
  FIncludeData->setChecked(Settings.IncludeData);
  FInterpolation->setCurrentIndex(Settings.Interpolation);
  FMinWidth->setValue(Settings.MinWidth);
  FMinHeight->setValue(Settings.MinHeight);
  // Modes are shown by position; a mode the lists lack shows as the first entry.
  FPrimaryDragMode->setCurrentIndex(dragModePosition(Settings.PrimaryDragMode));
  FSecondaryDragMode->setCurrentIndex(dragModePosition(Settings.SecondaryDragMode));
}

ProgramSettings TWSettignsProject::values() const {
  ProgramSettings Settings;
  Settings.AngleNoise = FAngleNoise->value();
  Settings.AngleStep = FAngleStep->value();
  Settings.HistoryDepth = FHistoryDepth->value();
  Settings.ShowContentWhileDragging = FShowContent->isChecked();
  Settings.GuideDraw = FGuideDraw->isChecked();
  Settings.Fliped = FFliped->isChecked();
  Settings.IncludeData = FIncludeData->isChecked();
  // This is -1 only when the list has no current row; applyProgramSettings clamps it into the
  // list.
  Settings.Interpolation = FInterpolation->currentIndex();
  Settings.MinWidth = FMinWidth->value();
  Settings.MinHeight = FMinHeight->value();
  Settings.PrimaryDragMode = dragModeAt(*FPrimaryDragMode);
  Settings.SecondaryDragMode = dragModeAt(*FSecondaryDragMode);
  return Settings;
}

std::optional<ProgramSettings> TWSettignsProject::ExecuteShow(const ProgramSettings& Current) {
  // The fields are refreshed on every show, so edits left behind by Отмена do not carry into the
  // next opening.
  ExecuteRefresh(Current);
  // Any result other than Accepted, closing the window included, yields no settings.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return values();
}

}  // namespace velmino
