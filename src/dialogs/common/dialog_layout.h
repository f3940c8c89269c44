// What every dialog of the program shares: the "ОК"/"Отмена" row and placing a dialog over the main
// window.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace velmino {

// "ОК" (the default button, named WOk, given back in Ok, accepts Dialog) and "Отмена" (WCancel, rejects
// it) in a row after a stretch.
QHBoxLayout* okCancelRow(QDialog& Dialog, QPushButton*& Ok);
// Moves Window back inside its owner's window when it sticks out; nothing while the owner is hidden.
void keepInsideOwner(QWidget& Window);
// Centres Window on its owner's window.
void centerOnOwner(QWidget& Window);

}  // namespace velmino
