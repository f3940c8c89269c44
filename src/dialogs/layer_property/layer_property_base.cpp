/*
 * Implements the common layer property window. It builds the "Основное" tab (location fields with
 * a units list, rotation slider and spin box, transparency) and a shadow group that subclasses put
 * on a tab of their own. Every control change goes through a DeferredApply. Its Before hook hides
 * the hint, its After hook reshows the location fields and its Failed hook reports the error and
 * closes the window. run sets FLayer, fills the controls with ExecuteRefresh, opens a history
 * change around the modal loop, commits it only on acceptance and then clears FLayer.
 */
#include "dialogs/layer_property/layer_property_base.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/common/hint_window.h"
#include "dialogs/common/dialog_layout.h"
#include "dialogs/common/named_widget.h"
#include "dialogs/common/number_field.h"
#include "dialogs/common/user_dialogs.h"
#include "model/layer.h"
#include "model/page.h"

namespace velmino {

namespace {

const QString kInvalidValue = QStringLiteral("Не допустимое значение");

// A location field: at most 12 characters; a typed point shows as the comma the program writes.
QLineEdit* locationEdit(const QString& Name, QWidget* Parent) {
  auto* Edit = namedWidget<QLineEdit>(Name, Parent);
  Edit->setMaxLength(12);
  // textEdited fires only on typing, not on setText, so this replacement cannot loop. The cursor
  // is restored because setText moves it to the end. For example, "12.5" becomes "12,5" with the
  // cursor where it was.
  QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString& Text) {
    if (!Text.contains(u'.')) return;
    const int Cursor = Edit->cursorPosition();
    Edit->setText(QString(Text).replace(u'.', u','));
    Edit->setCursorPosition(Cursor);
  });
  return Edit;
}

}  // namespace

QStringList lowerUnitCaptions() {
  return {QStringLiteral("пиксели"), QStringLiteral("мм"), QStringLiteral("см"), QStringLiteral("дюймы")};
}

QStringList capitalUnitCaptions() {
  return {QStringLiteral("Пиксели"), QStringLiteral("Мм"), QStringLiteral("См"), QStringLiteral("Дюймы")};
}

TWLayerProperty::TWLayerProperty(const Look& Look, UserDialogs& Dialogs, QWidget* Parent)
    : QDialog(Parent), FDialogs(Dialogs), FDeferred(new DeferredApply(this, kControlApplyDelay)), FHint(new HintWindow(this)) {
  setObjectName(Look.ObjectName);
  setWindowTitle(Look.Caption);
  setMinimumSize(Look.MinimumSize);
  FTabs = namedWidget<QTabWidget>(QStringLiteral("WTabs"), this);
  FMainLayout = &addTab(QStringLiteral("Основное"));
  buildMainTab(Look.UnitCaptions);
  buildShadowGroup();

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FTabs);
  Layout->addLayout(okCancelRow(*this, FOk));

  FDeferred->setBefore([this] { FHint->hideHint(); });
  FDeferred->setAfter([this] { ExecuteShowLocation(); });
  FDeferred->setFailed([this](const std::exception& Error) { failed(Error); });
  bindCommon();
}

TWLayerProperty::~TWLayerProperty() = default;

QVBoxLayout& TWLayerProperty::addTab(const QString& Caption) {
  auto* Page = new QWidget(FTabs);
  auto* Layout = new QVBoxLayout(Page);
  FTabs->addTab(Page, Caption);
  return *Layout;
}

void TWLayerProperty::buildMainTab(const QStringList& UnitCaptions) {
  auto* Location = new QGroupBox(QStringLiteral("Расположение"), this);
  auto* Grid = new QGridLayout(Location);
  const std::array<QString, 4> Names = {QStringLiteral("WLocationLeftValue"), QStringLiteral("WLocationTopValue"),
                                        QStringLiteral("WLocationWidthValue"), QStringLiteral("WLocationHeightValue")};
  const std::array<QString, 4> Captions = {QStringLiteral("Слева"), QStringLiteral("Сверху"), QStringLiteral("Ширина"),
                                           QStringLiteral("Высота")};
  FUnits = namedWidget<QComboBox>(QStringLiteral("WLocationUnits"), this);
  // Each item's data is its own index. unitsChanged casts that data to TGR32_PageFormatUnits, and
  // refresh finds the item by the unit's value, so the captions must follow the order of the unit
  // values.
  for (int I = 0; I < UnitCaptions.size(); ++I) FUnits->addItem(UnitCaptions[I], I);
  for (int I = 0; I < 4; ++I) {
    FLocation[I] = locationEdit(Names[I], this);
    Grid->addWidget(new QLabel(Captions[I], this), I, 0);
    Grid->addWidget(FLocation[I], I, 1);
  }
  Grid->addWidget(FUnits, 0, 2);
  // There are only three unit labels, in rows 1–3 beside top, width and height; row 0 holds the
  // units list itself.
  for (int I = 0; I < 3; ++I) {
    FUnitLabels[I] = namedWidget<QLabel>(QStringLiteral("WLocationUnits_%1").arg(I + 1), this);
    Grid->addWidget(FUnitLabels[I], I + 1, 2);
  }
  Grid->setColumnStretch(1, 1);

  auto* Rotation = new QGroupBox(QStringLiteral("Поворот"), this);
  auto* RotationRow = new QHBoxLayout(Rotation);
  FAngle = slider(QStringLiteral("WAngleValue"), 0, 360);
  FAngleEdit = namedWidget<DecimalSpinBox>(QStringLiteral("WAngleEditValue"), this);
  FAngleEdit->setRange(0, 360);
  FAngleEdit->setSingleStep(1);
  FAngleEdit->setDecimals(2);
  FAngleEdit->setMaximumWidth(FAngleEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 40);
  RotationRow->addWidget(FAngle, 1);
  RotationRow->addWidget(FAngleEdit);

  auto* Alpha = new QGroupBox(QStringLiteral("Прозрачность"), this);
  auto* AlphaRow = new QHBoxLayout(Alpha);
  FAlpha = slider(QStringLiteral("WCoreAlphaValue"), 0, 255);
  AlphaRow->addWidget(FAlpha);

  FMainLayout->addWidget(Location);
  FMainLayout->addWidget(Rotation);
  FMainLayout->addWidget(Alpha);
}

void TWLayerProperty::buildShadowGroup() {
  FShadowGroup = namedWidget<QGroupBox>(QStringLiteral("WShadowGroup"), this);
  auto* Grid = new QGridLayout(FShadowGroup);
  FShadowEnable = namedWidget<QCheckBox>(QStringLiteral("WShadowEnable"), this);
  FShadowEnable->setText(QStringLiteral("Тень"));
  FShadowColour = swatchButton(QStringLiteral("WShadowColorValue"));
  FShadowLength = slider(QStringLiteral("WShadowLengthValue"), 0, 100);
  FShadowSmooth = slider(QStringLiteral("WShadowSmoothValue"), 0, 100);
  FShadowAngle = slider(QStringLiteral("WShadowAngleValue"), -180, 180);
  const std::array<std::pair<QString, QWidget*>, 4> Rows = {{{QStringLiteral("Цвет"), FShadowColour},
                                                             {QStringLiteral("Длина"), FShadowLength},
                                                             {QStringLiteral("Мягкость"), FShadowSmooth},
                                                             {QStringLiteral("Угол"), FShadowAngle}}};
  Grid->addWidget(FShadowEnable, 0, 0, 1, 2);
  for (int I = 0; I < int(Rows.size()); ++I) {
    auto* Label = new QLabel(Rows[I].first, this);
    Grid->addWidget(Label, I + 1, 0);
    // Only the colour swatch is left-aligned; the sliders fill the stretched column.
    Grid->addWidget(Rows[I].second, I + 1, 1, Rows[I].second == FShadowColour ? Qt::AlignLeft : Qt::Alignment());
    // Each label and its control are collected, while the check box itself is not, so turning the
    // shadow off greys out everything except the box that turns it back on.
    FShadowControls.insert(FShadowControls.end(), {Label, Rows[I].second});
  }
  Grid->setColumnStretch(1, 1);
}

void TWLayerProperty::bindCommon() {
  const std::array<LocationField, 4> Fields = {LocationField::Left, LocationField::Top, LocationField::Width,
                                               LocationField::Height};
  for (int I = 0; I < 4; ++I) {
    // textEdited reacts only to typing, so ExecuteShowLocation's setText calls arm nothing.
    connect(FLocation[I], &QLineEdit::textEdited, this, [this, I, Fields] { locationEdited(FLocation[I], Fields[I]); });
  }
  connect(FUnits, &QComboBox::currentIndexChanged, this, &TWLayerProperty::unitsChanged);
  // The slider and the spin box mirror each other. The blocker keeps the mirrored setValue from
  // emitting and arming a second action that would overwrite the first. For example, spin 12.6
  // sets angle 12.6 and shows 13 on the slider, whereas moving the slider to 13 sets angle 13.
  armOn(FAngle, [this](int Value) {
    FLayer->SetAngle(float(Value));
    const QSignalBlocker Quiet(FAngleEdit);
    FAngleEdit->setValue(Value);
  });
  armOn(FAngleEdit, [this](double Value) {
    FLayer->SetAngle(float(Value));
    const QSignalBlocker Quiet(FAngle);
    FAngle->setValue(int(std::lround(Value)));
  });
  armOn(FAlpha, [this](int Value) { FLayer->SetMasterAlpha(Value); });
  // The enabling of the shadow controls is direct, not deferred; refreshShadow still calls it
  // itself for the case where setChecked changes nothing.
  connect(FShadowEnable, &QCheckBox::toggled, this, &TWLayerProperty::enableShadowControls);
  armOn(FShadowEnable, [this](bool Checked) { FLayer->Shadow().SetEnable(Checked); });
  connect(FShadowColour, &QPushButton::clicked, this, [this] {
    chooseColour(FShadowColour, FLayer->Shadow().Color(), [this](TColor32 Colour) { FLayer->Shadow().SetColor(Colour); });
  });
  // Length and smoothness sliders count tenths: slider 25 sets 2.5, and refreshShadow multiplies
  // by 10 to fill them back.
  armOn(FShadowLength, [this](int Value) { FLayer->Shadow().SetLength(float(Value) / 10); });
  armOn(FShadowSmooth, [this](int Value) { FLayer->Shadow().SetSmooth(float(Value) / 10); });
  armOn(FShadowAngle, [this](int Value) { FLayer->Shadow().SetAngle(float(Value)); });
}

void TWLayerProperty::ExecuteInit() {
  // Units start as pixels; ExecuteRefresh replaces them with the page's units when the layer has a
  // page.
  FLocationUnits = pfuPx;
  FHint->hideHint();
  resize(minimumSize());
  DoInit();
}

void TWLayerProperty::ExecuteRefresh() {
  if (!FLayer) return;
  // fire comes first so a waiting change reaches the layer before the controls are read from it.
  // Holding then keeps the setValue calls below from arming actions that would write the same
  // values back.
  FDeferred->fire();
  FDeferred->setHeld(true);
  if (const TGR32_CorePage* Page = FLayer->Page()) FLocationUnits = Page->PageFormat().Units();
  // The resulting currentIndexChanged reaches unitsChanged, which returns at once while held; a
  // unit missing from the list gives index −1.
  FUnits->setCurrentIndex(FUnits->findData(int(FLocationUnits)));
  ExecuteShowLocation();
  FAngle->setValue(int(std::lround(FLayer->Angle())));
  FAngleEdit->setValue(FLayer->Angle());
  FAlpha->setValue(FLayer->MasterAlpha());
  refreshShadow();
  DoRefresh();
  FDeferred->setHeld(false);
}

void TWLayerProperty::refreshShadow() {
  const TGR32_SoftShadow& Shadow = FLayer->Shadow();
  FShadowEnable->setChecked(Shadow.Enable());
  setSwatch(*FShadowColour, Shadow.Color());
  FShadowLength->setValue(int(std::lround(Shadow.Length() * 10)));
  FShadowSmooth->setValue(int(std::lround(Shadow.Smooth() * 10)));
  FShadowAngle->setValue(int(std::lround(Shadow.Angle())));
  // Called explicitly because setChecked emits toggled only when the state changes.
  enableShadowControls(Shadow.Enable());
}

void TWLayerProperty::enableShadowControls(bool Enable) {
  for (QWidget* Control : FShadowControls) Control->setEnabled(Enable);
}

void TWLayerProperty::ExecuteShowLocation() {
  if (!FLayer) return;
  const LocationScale Scale = locationScale(*FLayer);
  const TFloatRect Release = toRelease(FLayer->Location(), Scale);
  const std::array<LocationField, 4> Fields = {LocationField::Left, LocationField::Top, LocationField::Width,
                                               LocationField::Height};
  for (int I = 0; I < 4; ++I) {
    const QSignalBlocker Quiet(FLocation[I]);
    FLocation[I]->setText(locationText(Release, Fields[I], FLocationUnits, Scale.Dpi));
  }
  // All three labels show the caption of the units currently selected in the list.
  for (QLabel* Label : FUnitLabels) Label->setText(FUnits->currentText());
}

void TWLayerProperty::locationEdited(QLineEdit* Field, LocationField Which) {
  // Location fields use kLocationApplyDelay instead of the default interval. Each field is its own
  // source, so starting to type in another field applies the first field's text at once.
  FDeferred->arm(Field, [this, Field, Which] { applyLocation(Field, Which); }, kLocationApplyDelay);
}

void TWLayerProperty::applyLocation(QLineEdit* Field, LocationField Which) {
  const LocationScale Scale = locationScale(*FLayer);
  // The typed value edits the release rectangle computed fresh from the layer, so edits in several
  // fields build on each other. The result is mapped back with toDesign.
  const std::optional<TFloatRect> Edited =
      editedLocation(toRelease(FLayer->Location(), Scale), Which, Field->text(), FLocationUnits, Scale.Dpi);
  if (!Edited) {
    // Invalid text leaves the layer unchanged and shows the hint at the field; accept then checks
    // that hint after firing.
    showInvalid(Field);
    return;
  }
  FLayer->SetLocation(toDesign(*Edited, Scale));
}

void TWLayerProperty::unitsChanged() {
  // While held, the list is being filled by ExecuteRefresh, which shows the location itself.
  if (FDeferred->held()) return;
  // A pending location text is applied first so it is parsed in the old units before
  // FLocationUnits changes.
  FDeferred->fire();
  FLocationUnits = TGR32_PageFormatUnits(FUnits->currentData().toInt());
  ExecuteShowLocation();
}

void TWLayerProperty::showInvalid(QWidget* Field) { FHint->showAt(Field, kInvalidValue); }

void TWLayerProperty::chooseColour(QPushButton* Swatch, TColor32 Current, std::function<void(TColor32)> Apply) {
  chooseColourInto(*FDeferred, FDialogs, this, Swatch, Current, std::move(Apply));
}

void TWLayerProperty::failed(const std::exception& Error) {
  // FFailed keeps accept from closing and makes run return false even if exec reports acceptance.
  // discard drops anything armed after the failing action.
  FFailed = true;
  FDeferred->discard();
  FDialogs.message(this, QStringLiteral("Внимание"), QString::fromUtf8(Error.what()));
  QDialog::reject();
}

void TWLayerProperty::accept() {
  // Waiting is read before fire, because fire clears the pending action. When that action was
  // invalid location text, the hint is up afterwards and the window stays open for a correction.
  const bool Waiting = FDeferred->pending();
  FDeferred->fire();
  if (FFailed || (Waiting && FHint->field())) return;
  QDialog::accept();
}

void TWLayerProperty::reject() {
  FDeferred->discard();
  QDialog::reject();
}

bool TWLayerProperty::run(TGR32_CoreLayer& Layer) {
  FLayer = &Layer;
  FFailed = false;
  ExecuteRefresh();
  // The history change is opened after the controls are filled. Its commit is called only when the
  // run is accepted, not on cancel or failure.
  HistoryChange Change(Layer.History(), nullptr);
  FHint->hideHint();
  keepInsideOwner(*this);
  FOk->setFocus();
  const bool Accepted = exec() == QDialog::Accepted && !FFailed;
  // Anything still armed is discarded before FLayer is cleared, so no action is left waiting to
  // run on a null layer.
  FDeferred->discard();
  FHint->hideHint();
  FLayer = nullptr;
  if (Accepted) Change.commit();
  return Accepted;
}

}  // namespace velmino
