// "--quit-when-shown": the program ends right after it has painted what it opened, so that a script
// can time a start to the first shown window.
#pragma once

class QWidget;

namespace velmino {

inline constexpr const char* kQuitWhenShownOption = "--quit-when-shown";

// Ends the application's event loop once Target, or a widget inside it, has been painted (the rest
// of that paint completes first).
void quitAfterFirstPaint(QWidget& Target);

}  // namespace velmino
