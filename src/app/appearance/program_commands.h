// The commands "Параметры программы..." and "Свойства страницы" of the main window: each runs its
// dialog and applies the result to the project view behind the progress window "Преобразование".
#pragma once

namespace velmino {

class TWVelminoMain;
class UserDialogs;

// On "ОК": the settings go into the project view, "Env.son" of the work folder is written and the
// window initialises again. A failed write is reported and the settings stay in effect for this run.
void runProgramSettings(TWVelminoMain& Window, UserDialogs& Dialogs);
// On "ОК": every page of the project gets the format, as one undo step.
void runPageProperties(TWVelminoMain& Window, UserDialogs& Dialogs);

}  // namespace velmino
