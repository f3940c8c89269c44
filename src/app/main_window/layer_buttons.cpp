/*
 * Builds the button row above the project view from the window's actions. Each command button
 * mirrors its QAction's enabled state through the action's changed signal and triggers the action
 * on click. Each drop-down button holds a menu of actions, and refresh enables it from those
 * actions. The constructor lays out both rows and the page-properties button in one horizontal
 * layout; refresh then shows one row or the other and recaptions the multi-purpose active-layer
 * button. That button picks its command at click time from the project's selection, and the look
 * timer keeps it disabled for a short time after it opens the greetings gallery.
 */
#include "app/main_window/layer_buttons.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolBox>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "app/main_window/layer_commands.h"
#include "app/main_window/main_window.h"
#include "model/project.h"

namespace velmino {

namespace {

// Index of the page in the window's gallery toolbox that runActiveLayerButton switches to when the
// active layer is a text layer.
constexpr int kGreetingsGalleryIndex = 3;  // "Поздравления" in the bar of pages 1 to 4
// Milliseconds the active-layer button stays disabled after it opens the greetings gallery.
constexpr int kLookInterval = 500;

struct ActiveLayerCaption {
  QString Caption;
  QString Icon;
};

// Picture and text layers get a replace caption; every other kind, None included, gets the
// add-photo look, matching the default branch of runActiveLayerButton.
ActiveLayerCaption activeLayerCaption(LayerKind Kind) {
  switch (Kind) {
    case LayerKind::Picture: return {QStringLiteral("Заменить фото"), QStringLiteral("document-open")};
    case LayerKind::Text: return {QStringLiteral("Заменить текст"), QStringLiteral("insert-text")};
    default: return {QStringLiteral("Добавить фото"), QStringLiteral("insert-image")};
  }
}

// The panel becomes the Qt parent and so owns the button; the caption is also the tooltip, which
// is what icon-only buttons show on hover.
QToolButton* newButton(QWidget& Panel, const QString& Caption, const QIcon& Icon) {
  auto* Button = new QToolButton(&Panel);
  Button->setText(Caption);
  Button->setToolTip(Caption);
  Button->setIcon(Icon);
  Button->setIconSize(QSize(24, 24));
  Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Button->setAutoRaise(true);
  return Button;
}

// A sign drawn as the button's picture where the desktop's icon theme has none.
QIcon signIcon(const QString& Sign) {
  // A 48-pixel square with the sign drawn 36 pixels high, which leaves a margin; the icon is
  // scaled down to the 24-pixel size that newButton sets.
  QPixmap Picture(48, 48);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::TextAntialiasing);
  QFont Font = Painter.font();
  Font.setPixelSize(36);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(QColor(60, 60, 60));
  Painter.drawText(Picture.rect(), Qt::AlignCenter, Sign);
  return QIcon(Picture);
}

// The buttons that show only their picture (their caption is the hint), with the sign they fall back on.
const std::map<Command, QString>& pictureButtons() {
  // Built once, on first call; commandButton looks each command up here to choose icon-only style
  // and the fallback sign.
  static const std::map<Command, QString> Signs{
      {Command::LayerProperties, QStringLiteral("\u2699")}, {Command::CropImage, QStringLiteral("\u2702")},
      {Command::DeleteSelection, QStringLiteral("\u2715")}, {Command::LayerUp, QStringLiteral("\u2191")},
      {Command::LayerDown, QStringLiteral("\u2193")},       {Command::LayerToFront, QStringLiteral("\u21C8")},
      {Command::LayerToBack, QStringLiteral("\u21CA")}};
  return Signs;
}

}  // namespace

// The row is a QObject child of the panel, so it is destroyed with it; the buttons are created
// first, then laid out with the layer row before the group row, a stretch, and page properties
// pinned at the right.
LayerButtonRow::LayerButtonRow(TWVelminoMain& Window, QWidget& Panel) : QObject(&Panel), FWindow(Window), FPanel(Panel) {
  auto* Layout = new QHBoxLayout(&Panel);
  Layout->setContentsMargins(4, 2, 4, 2);
  Layout->setSpacing(2);
  addLayerButtons();
  addGroupButtons();
  for (QWidget* Button : FLayerButtons) Layout->addWidget(Button);
  for (QWidget* Button : FGroupButtons) Layout->addWidget(Button);
  Layout->addStretch();
  // The page's properties belong to neither row: the button stays while there is a page.
  Layout->addWidget(commandButton(Command::PageProperties, {}));
  // Both rows take the same height, so that the view does not jump when the selection changes.
  Panel.setMinimumHeight(Panel.sizeHint().height());
  // Single shot, so each click gives one timeout, and that timeout re-enables the button.
  FLookTimer.setSingleShot(true);
  FLookTimer.setInterval(kLookInterval);
  // On timeout the button is enabled at once, without waiting for the next refresh.
  connect(&FLookTimer, &QTimer::timeout, this, [this] { FActiveLayerButton->setEnabled(true); });
}

void LayerButtonRow::addLayerButtons() {
  // Created with no caption or icon, because refresh supplies both from the selection kind; its
  // click goes to runActiveLayerButton rather than to a fixed action.
  FActiveLayerButton = newButton(FPanel, {}, {});
  FActiveLayerButton->setObjectName(QStringLiteral("WActiveLayerPicture"));
  connect(FActiveLayerButton, &QToolButton::clicked, this, &LayerButtonRow::runActiveLayerButton);
  // The order of this list is the left-to-right order in the panel, with the active-layer button
  // last, after the second separator.
  FLayerButtons = {commandButton(Command::LayerProperties, QStringLiteral("Свойства слоя")),
                   commandButton(Command::CropImage, {}),
                   commandButton(Command::DeleteSelection, QStringLiteral("Удалить слой")),
                   separator(),
                   dropDownButton(QStringLiteral("Центрирование"), QStringLiteral("format-justify-center"),
                                  {Command::LayerCentreHorizontal, Command::LayerCentreVertical, Command::LayerCentreOnPage}),
                   commandButton(Command::LayerUp, {}),
                   commandButton(Command::LayerDown, {}),
                   commandButton(Command::LayerToFront, {}),
                   commandButton(Command::LayerToBack, {}),
                   separator(),
                   FActiveLayerButton};
}

void LayerButtonRow::addGroupButtons() {
  // Shown only while the group transform layer holds layers, so these drop-downs act on the group
  // rather than on an active layer.
  FGroupButtons = {commandButton(Command::RemoveGroupLayers, {}),
                   separator(),
                   dropDownButton(QStringLiteral("Центрирование"), QStringLiteral("format-justify-center"),
                                  {Command::GroupCentreHorizontal, Command::GroupCentreVertical, Command::GroupCentreOnPage}),
                   dropDownButton(QStringLiteral("Выровнить"), QStringLiteral("align-horizontal-left"),
                                  {Command::AlignLeft, Command::AlignRight, Command::AlignTop, Command::AlignBottom}),
                   dropDownButton(QStringLiteral("Размер"), QStringLiteral("zoom-fit-best"),
                                  {Command::SizeMinWidth, Command::SizeMaxWidth, Command::SizeMinHeight, Command::SizeMaxHeight})};
}

// A button that runs the command; Caption replaces the command's own where the row words it differently.
QToolButton* LayerButtonRow::commandButton(Command Id, const QString& Caption) {
  // The window must have an action for every Id used here; the button takes its icon and, unless
  // Caption overrides it, its text from that action.
  QAction* Action = FWindow.action(Id);
  QToolButton* Button = newButton(FPanel, Caption.isEmpty() ? Action->text() : Caption, Action->icon());
  // Commands listed in pictureButtons show only their icon; the drawn sign is used only when the
  // action's own icon is null.
  if (const auto Sign = pictureButtons().find(Id); Sign != pictureButtons().end()) {
    if (Action->icon().isNull()) Button->setIcon(signIcon(Sign->second));
    Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  // The initial state is copied once, and the changed connection keeps it in step afterwards; the
  // lambda's context is Button, so the connection ends with the button.
  Button->setEnabled(Action->isEnabled());
  connect(Button, &QToolButton::clicked, Action, &QAction::trigger);
  connect(Action, &QAction::changed, Button, [Button, Action] { Button->setEnabled(Action->isEnabled()); });
  return Button;
}

// A button that only opens a drop-down of commands under itself.
QToolButton* LayerButtonRow::dropDownButton(const QString& Caption, const QString& Icon, std::initializer_list<Command> Entries) {
  // The button has no action of its own; InstantPopup makes every click open the menu, and the
  // menu is parented to the button.
  QToolButton* Button = newButton(FPanel, Caption, QIcon::fromTheme(Icon));
  auto* Menu = new QMenu(Button);
  for (Command Id : Entries) Menu->addAction(FWindow.action(Id));
  Button->setMenu(Menu);
  Button->setPopupMode(QToolButton::InstantPopup);
  // Recorded so that refresh can enable the button only while at least one of its menu entries is
  // enabled.
  FDropDowns.emplace_back(Button, Menu);
  return Button;
}

QWidget* LayerButtonRow::separator() {
  // A sunken vertical line that sits in a row's list and is shown or hidden with that row, like a
  // button.
  auto* Line = new QFrame(&FPanel);
  Line->setFrameShape(QFrame::VLine);
  Line->setFrameShadow(QFrame::Sunken);
  return Line;
}

// Must run after the actions' enabled states are updated, because the drop-downs read them here.
// Example: an active page with a group holding layers hides the layer row and shows the group row;
// without an active page the whole panel is hidden.
void LayerButtonRow::refresh(bool ActivePage, const LayerSelection& Selection) {
  const bool Group = Selection.Group;
  FPanel.setVisible(ActivePage);
  for (QWidget* Button : FLayerButtons) Button->setVisible(ActivePage && !Group);
  for (QWidget* Button : FGroupButtons) Button->setVisible(Group);
  // Every drop-down in both rows is re-evaluated, visible or not; for example "Размер" is disabled
  // when all four size commands are.
  for (const auto& [Button, Menu] : FDropDowns) {
    const QList<QAction*> Entries = Menu->actions();
    Button->setEnabled(std::any_of(Entries.begin(), Entries.end(), [](const QAction* A) { return A->isEnabled(); }));
  }
  const ActiveLayerCaption Look = activeLayerCaption(Selection.Kind);
  FActiveLayerButton->setText(Look.Caption);
  FActiveLayerButton->setToolTip(Look.Caption);
  FActiveLayerButton->setIcon(QIcon::fromTheme(Look.Icon));
  // While the look timer runs, the button stays disabled even with an active page.
  FActiveLayerButton->setEnabled(ActivePage && !FLookTimer.isActive());
}

void LayerButtonRow::runActiveLayerButton() {
  // The kind is read from the project at click time, not from the caption refresh set, so the
  // action follows the current selection.
  switch (describeLayerSelection(FWindow.Project()).Kind) {
    case LayerKind::Picture: FWindow.action(Command::ReplacePhoto)->trigger(); break;
    case LayerKind::Text:
      // Disabled before switching the gallery, so a second click within the timer interval cannot
      // open the greetings again.
      FActiveLayerButton->setEnabled(false);
      FLookTimer.start();
      FWindow.gallery()->setCurrentIndex(kGreetingsGalleryIndex);
      break;
    default: FWindow.action(Command::AddPhoto)->trigger(); break;
  }
}

}  // namespace velmino
