// WControlLayerPanel: the row of buttons above the project view. With an active page and no group it
// shows the layer buttons ("Свойства слоя", "Кадрировать изображение", "Удалить слой", "Центрирование",
// the four order buttons and the multi-purpose "Добавить фото"); with a group, the group buttons
// ("Убрать слои", "Центрирование", "Выровнить", "Размер"). "Свойства страницы" stays at the right end
// of both. Every button runs a command of the window, so it is enabled exactly when its command is.
#pragma once

#include <QObject>
#include <QTimer>
#include <vector>

#include "app/main_window/command_table.h"

class QMenu;
class QToolButton;
class QWidget;

namespace velmino {

class TWVelminoMain;

class LayerButtonRow : public QObject {
  Q_OBJECT

 public:
  // Fills Panel (the window's empty WControlLayerPanel).
  LayerButtonRow(TWVelminoMain& Window, QWidget& Panel);

  // Shows the row that fits the selection and sets the multi-purpose button's caption.
  void refresh(bool ActivePage, const LayerSelection& Selection);

  // WActiveLayerPicture: "Добавить фото", "Заменить фото" or "Заменить текст".
  QToolButton& activeLayerButton() const { return *FActiveLayerButton; }
  // WLookTimer: while it runs, "Заменить текст" stays disabled (a second click would open the
  // greetings again before the first opening is over).
  const QTimer& lookTimer() const { return FLookTimer; }

 private:
  QToolButton* commandButton(Command Id, const QString& Caption);
  QToolButton* dropDownButton(const QString& Caption, const QString& Icon, std::initializer_list<Command> Entries);
  QWidget* separator();
  void addLayerButtons();
  void addGroupButtons();
  void runActiveLayerButton();

  TWVelminoMain& FWindow;
  QWidget& FPanel;
  std::vector<QWidget*> FLayerButtons;
  std::vector<QWidget*> FGroupButtons;
  std::vector<std::pair<QToolButton*, QMenu*>> FDropDowns;
  QToolButton* FActiveLayerButton = nullptr;
  QTimer FLookTimer;
};

}  // namespace velmino
