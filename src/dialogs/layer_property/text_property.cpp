/*
 * Builds the text window: a "Стиль" tab with the text, the font, bold and italic, alignment and
 * line spacing, followed by "Заливка" and "Эффекты" made from the shared groups. Each style
 * control arms the deferred apply with a call on the layer's text, while "Сохранить стиль" runs at
 * once. ExecuteShow wraps the text in a StyleTarget for the run. DoInit and DoRefresh refill the
 * font list from the current character set; the charset window changes that set and triggers a
 * full refresh.
 */
#include "dialogs/layer_property/text_property.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "dialogs/common/named_widget.h"
#include "dialogs/common/user_dialogs.h"
#include "dialogs/text/text_char_set.h"
#include "dialogs/text/text_styles.h"
#include "text_shapes/font_list.h"
#include "text_shapes/glyphs.h"
#include "text_shapes/text_layer.h"

namespace velmino {

namespace {

// "Стиль" is built first in the constructor, so it follows "Основное" at index 1.
constexpr int kStyleTab = 1;

QToolButton* toggleButton(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* Button = namedWidget<QToolButton>(Name, Parent);
  Button->setText(Caption);
  Button->setCheckable(true);
  Button->setIconSize(QSize(24, 24));
  Button->setMinimumSize(32, 32);
  return Button;
}

}  // namespace

TWTextProperty::TWTextProperty(UserDialogs& Dialogs, TManagerFolder& Folders, QWidget* Parent)
    : TWLayerProperty({QStringLiteral("TWTextProperty"), QStringLiteral("Свойства текста"), QSize(500, 500),
                       lowerUnitCaptions()},
                      Dialogs, Parent),
      FFolders(Folders),
      FCharSet(new TWTextCharSet(this)) {
  buildStyleTab();
  const StyleControlsContext Context{deferred(), Dialogs, this, [this] { return FStyle.get(); }, FBrowsers};
  QVBoxLayout& Fill = addTab(QStringLiteral("Заливка"));
  FFill = new FillGroup(Context, this);
  Fill.addWidget(FFill);
  Fill.addStretch();
  QVBoxLayout& Effects = addTab(QStringLiteral("Эффекты"));
  // The contour width slider runs from 0 to 100, which is 0 to 10.0 after the division by 10, and
  // there is no line style list.
  FContour = new ContourGroup(Context, 0, 100, false, this);
  Effects.addWidget(FContour);
  Effects.addWidget(shadowGroup());
  Effects.addStretch();
  mainLayout().addStretch();
  // Binding waits until every control exists, because the lambdas refer to all of them.
  bindStyleTab();
}

TWTextProperty::~TWTextProperty() = default;

void TWTextProperty::buildStyleTab() {
  FText = namedWidget<QPlainTextEdit>(QStringLiteral("WText"), this);
  FText->setPlainText(QStringLiteral("Новый текст"));
  FFontName = namedWidget<QComboBox>(QStringLiteral("WFontNameValue"), this);
  FFontCharSet = namedWidget<QToolButton>(QStringLiteral("WFontCharSet"), this);
  FFontCharSet->setText(QStringLiteral("Рус"));
  FBold = toggleButton(QStringLiteral("WStyleBoth"), QStringLiteral("Ж"), this);
  FItalic = toggleButton(QStringLiteral("WStyleItalic"), QStringLiteral("К"), this);
  FAlign = new QButtonGroup(this);
  const std::array<std::pair<QString, QString>, 3> Aligns = {{{QStringLiteral("WStyleAlignHLeft"), QStringLiteral("◧")},
                                                              {QStringLiteral("WStyleAlignHCenter"), QStringLiteral("◫")},
                                                              {QStringLiteral("WStyleAlignHRight"), QStringLiteral("◨")}}};
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(FBold);
  Buttons->addWidget(FItalic);
  Buttons->addSpacing(12);
  for (int I = 0; I < int(Aligns.size()); ++I) {
    QToolButton* Button = toggleButton(Aligns[I].first, Aligns[I].second, this);
    FAlign->addButton(Button, I);
    Buttons->addWidget(Button);
  }
  Buttons->addStretch();
  FLineOffset = slider(QStringLiteral("WCoreLineOffsetValue"), -50, 50);
  FSaveStyle = namedWidget<QPushButton>(QStringLiteral("WSaveStyle"), this);
  FSaveStyle->setText(QStringLiteral("Сохранить стиль"));

  QVBoxLayout& Style = addTab(QStringLiteral("Стиль"));
  Style.addWidget(FText, 1);
  auto* Font = new QHBoxLayout;
  Font->addWidget(FFontName, 1);
  Font->addWidget(FFontCharSet);
  auto* Form = new QFormLayout;
  Form->addRow(QStringLiteral("Шрифт"), Font);
  Form->addRow(Buttons);
  Form->addRow(QStringLiteral("Интервал"), FLineOffset);
  Style.addLayout(Form);
  auto* Save = new QHBoxLayout;
  Save->addStretch();
  Save->addWidget(FSaveStyle);
  Style.addLayout(Save);
}

void TWTextProperty::bindStyleTab() {
  connect(FText, &QPlainTextEdit::textChanged, this, [this] {
    // The whole text is applied after the delay. UpdateLocation then refits the layer, and the
    // location fields follow it.
    deferred().arm(FText, [this] {
      textLayer().Text().SetText(FText->toPlainText());
      textLayer().UpdateLocation();
    });
  });
  armOn(FFontName, [this](int Index) {
    // An index of -1 means no entry is selected, as after clear(); it changes nothing.
    if (Index >= 0) textLayer().Text().SetFontName(FFontName->itemText(Index));
  });
  armOn(FBold, [this](bool Checked) { setFontStyleBit(fsBold, Checked); });
  armOn(FItalic, [this](bool Checked) { setFontStyleBit(fsItalic, Checked); });
  // idToggled also fires for the button that turns off; only the one turned on arms a change. The
  // ids 0, 1 and 2 are the numbers of TGR32_TextHAlign, which DoRefresh relies on when it looks
  // the button up.
  connect(FAlign, &QButtonGroup::idToggled, this, [this](int Id, bool Checked) {
    if (!Checked) return;
    deferred().arm(FAlign, [this, Id] { textLayer().Text().SetCoreHAlign(TGR32_TextHAlign(Id)); });
  });
  // The slider counts hundredths: -50 to 50 gives offsets from -0.5 to 0.5, and 25 sets 0.25.
  armOn(FLineOffset, [this](int Value) { textLayer().Text().SetCoreLineOffset(float(Value) / 100); });
  connect(FSaveStyle, &QPushButton::clicked, this, [this] { runNow([this] { saveStyle(); }); });
  connect(FFontCharSet, &QToolButton::clicked, this, [this] {
    // A click while the charset window is already open does nothing.
    if (!FCharSet->isVisible()) FCharSet->ExecuteShow(FFontCharSet);
  });
  // A new character set changes the font list, so the whole window is refilled.
  connect(FCharSet, &TWTextCharSet::charSetChanged, this, &TWTextProperty::ExecuteRefresh);
}

void TWTextProperty::setStyleIcons(const std::array<QIcon, 5>& Icons) {
  // Icons are expected in this order: bold, italic, left, centre, right.
  const std::array<QAbstractButton*, 5> Buttons = {FBold, FItalic, FAlign->button(0), FAlign->button(1), FAlign->button(2)};
  for (std::size_t I = 0; I < Buttons.size(); ++I) {
    // A null icon leaves that button with its text caption.
    if (Icons[I].isNull()) continue;
    Buttons[I]->setIcon(Icons[I]);
    // The cast holds because all five buttons are made by toggleButton.
    static_cast<QToolButton*>(Buttons[I])->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
}

bool TWTextProperty::ExecuteShow(TGR32_TextLayer& Layer) {
  FStyle = styleOf(Layer.Text());
  const bool Result = run(Layer);
  FStyle.reset();
  return Result;
}

TGR32_TextLayer& TWTextProperty::textLayer() const { return static_cast<TGR32_TextLayer&>(*layer()); }

void TWTextProperty::setFontStyleBit(int Bit, bool On) {
  TGR32_Text& Text = textLayer().Text();
  // Only Bit is set or cleared: clearing fsBold from fsBold | fsItalic leaves fsItalic.
  Text.SetFontStyle(On ? (Text.FontStyle() | Bit) : (Text.FontStyle() & ~Bit));
}

void TWTextProperty::saveStyle() {
  if (saveTextStyle(FFolders, textLayer().Text())) {
    dialogs().message(this, QStringLiteral("Внимание"), QStringLiteral("Новый стиль успешно сохранен."));
  } else {
    dialogs().message(this, QStringLiteral("Внимание"), QStringLiteral("Стиль не может быть сохранен"));
  }
}

void TWTextProperty::DoInit() {
  refillFonts();
  // findText gives -1 when the default font is not in the list, which leaves no font selected.
  FFontName->setCurrentIndex(FFontName->findText(textDefaultFontName()));
  tabs().setCurrentIndex(kStyleTab);
}

void TWTextProperty::refillFonts() {
  FFontName->clear();
  FFontName->addItems(FontList().names());
  FFontCharSet->setText(charSetCaption(FontList().charset()));
}

void TWTextProperty::DoRefresh() {
  const TGR32_Text& Text = textLayer().Text();
  // The list is refilled first because it depends on the character set; the layer's font is then
  // looked up in the new list.
  refillFonts();
  FText->setPlainText(Text.Text());
  FFontName->setCurrentIndex(FFontName->findText(Text.FontName()));
  FBold->setChecked(Text.FontStyle() & fsBold);
  FItalic->setChecked(Text.FontStyle() & fsItalic);
  FAlign->button(int(Text.CoreHAlign()))->setChecked(true);
  // The offset is converted back to hundredths: an offset of 0.25 shows as 25.
  FLineOffset->setValue(int(std::lround(Text.CoreLineOffset() * 100)));
  FFill->refresh(*FStyle);
  FContour->refresh(*FStyle);
}

}  // namespace velmino
