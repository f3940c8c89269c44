/*
 * Builds the photo layer's property window on the shared layer property base: an automatic crop
 * box on the main layout, a design tab with frame and mask, and an effects tab with the contour
 * group and the shared shadow group. bindControls ties each control to a setter on the layer
 * through armOn, so edits reach the layer at once, and DoRefresh copies the layer's state back
 * into the controls. The contour is held as four margins; one slider sets all four alike, and in
 * extended mode four sliders set one side each.
 */
#include "dialogs/picture/picture_property.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/common/named_widget.h"
#include "model/image_layer_picture.h"

namespace velmino {

namespace {

// The tab index DoInit selects when the window is initialised.
constexpr int kEffectsTab = 2;

QCheckBox* checkBox(const QString& Name, const QString& Text, QWidget* Parent) {
  auto* Box = namedWidget<QCheckBox>(Name, Parent);
  Box->setText(Text);
  return Box;
}

// Index 0 to 3 maps to left, top, right, bottom, the order setSide and the side sliders use; any
// other Index is outside the array.
int side(const QMargins& Sides, int Index) {
  const std::array<int, 4> All = {Sides.left(), Sides.top(), Sides.right(), Sides.bottom()};
  return All[std::size_t(Index)];
}

}  // namespace

TWPictureProperty::TWPictureProperty(UserDialogs& Dialogs, QWidget* Parent)
    : TWLayerProperty({QStringLiteral("TWPictureProperty"), QStringLiteral(u"Свойства изображения"), QSize(440, 600),
                       lowerUnitCaptions()},
                      Dialogs, Parent) {
  WAutoCrop = checkBox(QStringLiteral("WAutoCrop"), QStringLiteral(u"Автоматическое кадрирование"), this);
  mainLayout().addWidget(WAutoCrop);
  mainLayout().addStretch();
  buildDesignTab();
  buildEffectsTab();
  // Binding comes after both tabs are built because the handlers refer to every control.
  bindControls();
}

void TWPictureProperty::buildDesignTab() {
  QVBoxLayout& Tab = addTab(QStringLiteral(u"Оформление"));
  WFrameEnable = checkBox(QStringLiteral("WFrameEnable"), QStringLiteral(u"Использовать рамку"), this);
  WMaskEnable = checkBox(QStringLiteral("WMaskEnable"), QStringLiteral(u"Использовать маску"), this);
  WFrameSizeLabel = new QLabel(QStringLiteral(u"Ширина рамки"), this);
  // Frame width runs 0 to 25; refreshFrame enables it only for extended frames.
  WFrameSizeValue = slider(QStringLiteral("WFrameSizeValue"), 0, 25);
  Tab.addWidget(WFrameEnable);
  Tab.addWidget(WMaskEnable);
  Tab.addWidget(WFrameSizeLabel);
  Tab.addWidget(WFrameSizeValue);
  Tab.addStretch();
}

void TWPictureProperty::buildEffectsTab() {
  QVBoxLayout& Tab = addTab(QStringLiteral(u"Эффекты"));
  auto* Contour = namedWidget<QGroupBox>(QStringLiteral("WContureGroup"), this);
  auto* Grid = new QGridLayout(Contour);
  WContureEnable = checkBox(QStringLiteral("WContureEnable"), QStringLiteral(u"Контур"), this);
  auto* ColourLabel = new QLabel(QStringLiteral(u"Цвет"), this);
  WContureColorValue = swatchButton(QStringLiteral("WContureColorValue"));
  WContureExtended = checkBox(QStringLiteral("WContureExtended"), QStringLiteral(u"Расширенная настройка"), this);
  WContureLengthLabel = new QLabel(QStringLiteral(u"Ширина"), this);
  WContureLengthValue = slider(QStringLiteral("WContureLengthValue"), 0, 40);
  Grid->addWidget(WContureEnable, 0, 0, 1, 2);
  Grid->addWidget(ColourLabel, 1, 0);
  Grid->addWidget(WContureColorValue, 1, 1, Qt::AlignLeft);
  Grid->addWidget(WContureExtended, 2, 0, 1, 2);
  Grid->addWidget(WContureLengthLabel, 3, 0);
  Grid->addWidget(WContureLengthValue, 3, 1);
  const std::array<QString, 4> Captions = {QStringLiteral(u"Слева"), QStringLiteral(u"Сверху"), QStringLiteral(u"Справа"),
                                           QStringLiteral(u"Снизу")};
  for (int I = 0; I < 4; ++I) {
    WContureSideLabels[std::size_t(I)] = new QLabel(Captions[std::size_t(I)], this);
    // The side sliders are named WContureLengthValue1 to WContureLengthValue4 and share the 0 to
    // 40 range of the single width slider.
    WContureSides[std::size_t(I)] = slider(QStringLiteral("WContureLengthValue%1").arg(I + 1), 0, 40);
    Grid->addWidget(WContureSideLabels[std::size_t(I)], 4 + I, 0);
    Grid->addWidget(WContureSides[std::size_t(I)], 4 + I, 1);
  }
  Grid->setColumnStretch(1, 1);
  // Every contour control except the enable box, so refreshContour can grey them out while the box
  // stays usable to switch the contour back on.
  FContureControls = {ColourLabel, WContureColorValue, WContureExtended, WContureLengthLabel, WContureLengthValue};
  for (int I = 0; I < 4; ++I)
    FContureControls.insert(FContureControls.end(), {WContureSideLabels[std::size_t(I)], WContureSides[std::size_t(I)]});
  Tab.addWidget(Contour);
  Tab.addWidget(shadowGroup());
  Tab.addStretch();
}

void TWPictureProperty::bindControls() {
  armOn(WAutoCrop, [this](bool On) { picture().SetAutoCrop(On); });
  armOn(WMaskEnable, [this](bool On) { picture().SetMaskEnable(On); });
  armOn(WFrameEnable, [this](bool On) { picture().Frame().SetEnable(On); });
  armOn(WFrameSizeValue, [this](int Width) { picture().Frame().SetSize(float(Width)); });
  // Toggling the contour refreshes the whole group so its controls enable or grey out together.
  armOn(WContureEnable, [this](bool On) {
    picture().SetContureEnable(On);
    refreshContour();
  });
  connect(WContureColorValue, &QPushButton::clicked, this, [this] {
    // chooseColour gets the current colour and a setter; the layer changes only through that
    // setter.
    chooseColour(WContureColorValue, picture().ContureColor(), [this](TColor32 Colour) { picture().SetContureColor(Colour); });
  });
  armOn(WContureExtended, [this](bool Extended) {
    // Leaving extended mode collapses the sides to the single slider's value, e.g. sides 2, 4, 6,
    // 8 with the slider at 5 become 5, 5, 5, 5; entering it keeps the sides as they are.
    if (!Extended) {
      const int Width = WContureLengthValue->value();
      picture().SetContureSize(QMargins(Width, Width, Width, Width));
    }
    showContourSides(Extended);
  });
  armOn(WContureLengthValue, [this](int Width) { picture().SetContureSize(QMargins(Width, Width, Width, Width)); });
  for (int I = 0; I < 4; ++I) armOn(WContureSides[std::size_t(I)], [this, I](int Width) { setSide(I, Width); });
}

bool TWPictureProperty::ExecuteShow(TGR32_PictureLayer& Layer) { return run(Layer); }

// The base's layer() is cast to a picture layer, which holds only while run was given a
// TGR32_PictureLayer through ExecuteShow.
TGR32_PictureLayer& TWPictureProperty::picture() const { return *static_cast<TGR32_PictureLayer*>(layer()); }

void TWPictureProperty::DoInit() { tabs().setCurrentIndex(kEffectsTab); }

void TWPictureProperty::DoRefresh() {
  WAutoCrop->setChecked(picture().AutoCrop());
  WMaskEnable->setChecked(picture().MaskEnable());
  WFrameEnable->setChecked(picture().Frame().Enable());
  refreshFrame();
  refreshContour();
}

void TWPictureProperty::refreshFrame() {
  // The width is editable only for extended frames; otherwise the slider keeps its old value and
  // is disabled.
  const bool Extended = picture().Frame().Types() == fbtExt;
  WFrameSizeLabel->setEnabled(Extended);
  WFrameSizeValue->setEnabled(Extended);
  if (Extended) {
    // Signals are blocked so showing the layer's width does not write it straight back through the
    // slider's handler; the float width is rounded, e.g. 7.6 shows as 8.
    const QSignalBlocker Quiet(WFrameSizeValue);
    WFrameSizeValue->setValue(int(std::lrint(picture().Frame().Size())));
  }
}

// The contour controls follow the layer; filling them arms nothing.
void TWPictureProperty::refreshContour() {
  // Equal sides mean simple mode; the single slider shows their rounded mean, e.g. 3, 3, 4, 4
  // gives 3.5, which lrint rounds to 4.
  const QMargins& Sides = picture().ContureSize();
  const bool Equal = Sides.left() == Sides.top() && Sides.top() == Sides.right() && Sides.right() == Sides.bottom();
  const double Mean = (Sides.left() + Sides.top() + Sides.right() + Sides.bottom()) / 4.0;
  // Without these blockers, setting WContureExtended to false here would run its handler and
  // collapse the layer's sides to the slider's old value before the slider is updated.
  const QSignalBlocker QuietEnable(WContureEnable), QuietExtended(WContureExtended), QuietLength(WContureLengthValue);
  WContureEnable->setChecked(picture().ContureEnable());
  setSwatch(*WContureColorValue, picture().ContureColor());
  WContureExtended->setChecked(!Equal);
  WContureLengthValue->setValue(int(std::lrint(Mean)));
  for (int I = 0; I < 4; ++I) {
    // Each side slider is blocked in turn so setValue does not reach setSide.
    const QSignalBlocker Quiet(WContureSides[std::size_t(I)]);
    WContureSides[std::size_t(I)]->setValue(side(Sides, I));
  }
  // Visibility is set here because the extended box's handler, which would otherwise do it, is
  // blocked above.
  showContourSides(!Equal);
  for (QWidget* Control : FContureControls) Control->setEnabled(picture().ContureEnable());
}

// Only one mode's controls are visible: the single width row when not extended, the four side rows
// when extended.
void TWPictureProperty::showContourSides(bool Extended) {
  WContureLengthLabel->setVisible(!Extended);
  WContureLengthValue->setVisible(!Extended);
  for (std::size_t I = 0; I < 4; ++I) {
    WContureSideLabels[I]->setVisible(Extended);
    WContureSides[I]->setVisible(Extended);
  }
}

// Side 0, 1 and 2 set left, top and right; any other value sets bottom. The layer's margins are
// read, one side changed, and all four written back.
void TWPictureProperty::setSide(int Side, int Width) {
  QMargins Sides = picture().ContureSize();
  switch (Side) {
    case 0: Sides.setLeft(Width); break;
    case 1: Sides.setTop(Width); break;
    case 2: Sides.setRight(Width); break;
    default: Sides.setBottom(Width); break;
  }
  picture().SetContureSize(Sides);
}

}  // namespace velmino
