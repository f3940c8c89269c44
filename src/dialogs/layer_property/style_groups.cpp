/*
 * Two group boxes that edit a StyleTarget, fetched anew from the context's Target getter at each
 * use. Each control change arms the shared deferred apply with a setter call on that target.
 * Buttons that open a dialog go through runNow. refresh() loads the controls from a style. The
 * context keeps a reference to the window's browsers, so browsers installed after construction are
 * seen at their next use.
 */
#include "dialogs/layer_property/style_groups.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/layer_property/deferred_apply.h"
#include "dialogs/layer_property/property_controls.h"
#include "imaging/bitmap.h"

namespace velmino {

namespace {

QPushButton* browseButton(const QString& Name, QWidget* Parent) {
  auto* Button = namedWidget<QPushButton>(Name, Parent);
  Button->setText(QStringLiteral("Обзор"));
  return Button;
}

QRadioButton* radio(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* Radio = namedWidget<QRadioButton>(Name, Parent);
  Radio->setText(Caption);
  return Radio;
}

}  // namespace

FillGroup::FillGroup(const StyleControlsContext& Context, QWidget* Parent)
    : QGroupBox(QStringLiteral("Заливка"), Parent), FContext(Context), FKinds(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("WFillGroup"));
  FSolid = makeSwatchButton(QStringLiteral("WSolidColorValue"), this);
  FGradient = browseButton(QStringLiteral("WGradientValue"), this);
  FTexture = browseButton(QStringLiteral("WTextureValue"), this);
  auto* Grid = new QGridLayout(this);
  const std::array<std::pair<QRadioButton*, QPushButton*>, 3> Rows = {{
      {radio(QStringLiteral("WSolidEnable"), QStringLiteral("Однотонный"), this), FSolid},
      {radio(QStringLiteral("WGradientEnable"), QStringLiteral("Градиент"), this), FGradient},
      {radio(QStringLiteral("WTextureEnable"), QStringLiteral("Текстура"), this), FTexture},
  }};
  // Button ids 0, 1 and 2 are the FillKind numbers, so a toggled radio's id converts directly to
  // the kind.
  for (int I = 0; I < int(Rows.size()); ++I) {
    FKinds->addButton(Rows[I].first, I);
    Grid->addWidget(Rows[I].first, I, 0);
    Grid->addWidget(Rows[I].second, I, 1, Qt::AlignLeft);
  }
  Grid->setColumnStretch(1, 1);

  // idToggled also fires for the radio that turns off; only the one turned on counts. While
  // Deferred is held, as during a refresh whose changes arm nothing, a toggle neither arms nor
  // enables buttons. That is why refresh calls enableChosen itself.
  connect(FKinds, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
    if (!Checked || FContext.Deferred.held()) return;
    enableChosen(FillKind(Id));
    FContext.Deferred.arm(FKinds, [this, Id] { FContext.Target()->setFillKind(FillKind(Id)); });
  });
  connect(FSolid, &QPushButton::clicked, this, [this] {
    // The current colour is read at click time, so the dialog opens at the target's colour as it
    // is at that moment.
    StyleTarget* Style = FContext.Target();
    chooseColourInto(FContext.Deferred, FContext.Dialogs, FContext.Window, FSolid, Style->fillSolid(),
                     [this](TColor32 Colour) { FContext.Target()->setFillSolid(Colour); });
  });
  // Both browsers run through runNow, so a change still waiting reaches the target before they
  // read it.
  connect(FGradient, &QPushButton::clicked, this, [this] { FContext.Deferred.runNow([this] { browseGradient(); }); });
  connect(FTexture, &QPushButton::clicked, this, [this] { FContext.Deferred.runNow([this] { browseTexture(); }); });
}

void FillGroup::refresh(const StyleTarget& Style) {
  FKinds->button(int(Style.fillKind()))->setChecked(true);
  setSwatch(*FSolid, Style.fillSolid());
  enableChosen(Style.fillKind());
}

void FillGroup::enableChosen(FillKind Kind) {
  FSolid->setEnabled(Kind == FillKind::Solid);
  // The gradient button stays disabled when no gradient browser is installed, even when Gradient
  // is chosen.
  FGradient->setEnabled(Kind == FillKind::Gradient && bool(FContext.Browsers.EditGradient));
  FTexture->setEnabled(Kind == FillKind::Texture);
}

void FillGroup::browseGradient() {
  if (FContext.Browsers.EditGradient) FContext.Browsers.EditGradient(FContext.Window, FContext.Target()->fillGradient());
}

void FillGroup::browseTexture() {
  QString File;
  if (FContext.Browsers.ChooseTexture) {
    // An installed texture browser replaces the file dialog; a false result from it ends the
    // choice.
    if (!FContext.Browsers.ChooseTexture(FContext.Window, File)) return;
  } else {
    File = FContext.Dialogs.openImageFile(FContext.Window);
  }
  // An empty name means the file dialog was cancelled.
  if (File.isEmpty()) return;
  // A file that Qt cannot decode is reported by its file name and leaves the texture unchanged.
  if (!QImageReader(File).canRead()) {
    FContext.Dialogs.message(FContext.Window, QStringLiteral("Внимание"),
                             QStringLiteral("Не удалось прочитать изображение \"%1\".").arg(QFileInfo(File).fileName()));
    return;
  }
  // Only the texture's name is set, to the full path of the chosen file.
  FContext.Target()->fillTexture().SetName(File);
}

ContourGroup::ContourGroup(const StyleControlsContext& Context, int MinLength, int MaxLength, bool WithType,
                           QWidget* Parent)
    : QGroupBox(Parent), FContext(Context) {
  setObjectName(QStringLiteral("WContureGroup"));
  FEnable = namedWidget<QCheckBox>(QStringLiteral("WContureEnable"), this);
  FEnable->setText(QStringLiteral("Контур"));
  FColour = makeSwatchButton(QStringLiteral("WContureColorValue"), this);
  FLength = makeSlider(QStringLiteral("WContureLengthValue"), MinLength, MaxLength, this);
  FLength->setMinimumWidth(200);
  std::vector<std::pair<QString, QWidget*>> Rows = {{QStringLiteral("Цвет"), FColour}};
  if (WithType) {
    FType = namedWidget<QComboBox>(QStringLiteral("WContureTypeValue"), this);
    FType->addItems({QStringLiteral("Сплошная"), QStringLiteral("Двойная"), QStringLiteral("Пунктир")});
    Rows.emplace_back(QStringLiteral("Стиль"), FType);
  }
  Rows.emplace_back(QStringLiteral("Ширина"), FLength);
  auto* Grid = new QGridLayout(this);
  Grid->addWidget(FEnable, 0, 0, 1, 2);
  for (int I = 0; I < int(Rows.size()); ++I) {
    auto* Label = new QLabel(Rows[I].first, this);
    Grid->addWidget(Label, I + 1, 0);
    Grid->addWidget(Rows[I].second, I + 1, 1, Qt::AlignLeft);
    // Labels are collected together with their controls, so enableControls greys out whole rows;
    // the checkbox itself stays active.
    FControls.insert(FControls.end(), {Label, Rows[I].second});
  }
  Grid->setColumnStretch(1, 1);

  DeferredApply& Deferred = FContext.Deferred;
  // The toggle enables or disables the rows at once, while the target receives the new state only
  // when the deferred apply fires.
  connect(FEnable, &QCheckBox::toggled, this, &ContourGroup::enableControls);
  armOn(Deferred, FEnable, [this](bool Checked) { FContext.Target()->setContureEnable(Checked); });
  connect(FColour, &QPushButton::clicked, this, [this] {
    chooseColourInto(FContext.Deferred, FContext.Dialogs, FContext.Window, FColour, FContext.Target()->contureColor(),
                     [this](TColor32 Colour) { FContext.Target()->setContureColor(Colour); });
  });
  // FType exists only when WithType was true.
  if (FType) armOn(Deferred, FType, [this](int Index) { FContext.Target()->setContureType(Index); });
  // The slider counts tenths: a value of 25 sets a width of 2.5.
  armOn(Deferred, FLength, [this](int Value) { FContext.Target()->setContureLength(float(Value) / 10); });
}

void ContourGroup::refresh(const StyleTarget& Style) {
  FEnable->setChecked(Style.contureEnable());
  setSwatch(*FColour, Style.contureColor());
  if (FType) FType->setCurrentIndex(Style.contureType());
  // The width is rounded back to tenths: a width of 2.46 shows as 25.
  FLength->setValue(int(std::lround(Style.contureLength() * 10)));
  enableControls(Style.contureEnable());
}

void ContourGroup::enableControls(bool Enable) {
  for (QWidget* Control : FControls) Control->setEnabled(Enable);
}

}  // namespace velmino
