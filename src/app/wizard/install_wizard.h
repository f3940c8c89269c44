// The wizard and the template commands in the main window: "Новый проект" runs the wizard, "Сохранить
// как шаблон" files the card in the template library, and opening a template offers to install it.
#pragma once

#include <QString>

#include "app/wizard/last_page_formats.h"
#include "app/wizard/template_dialogs.h"

namespace velmino {

class TWVelminoMain;
class TWWizardCreateProject;
class UserDialogs;

// The wizard belongs to Window; its last-used formats live in SettingsFile.
TWWizardCreateProject& installWizard(TWVelminoMain& Window, UserDialogs& Dialogs, const QString& SettingsFile = userSettingsFile());

// "Сохранить как шаблон": the project goes to the chosen group as a template with the thumbnail of its
// first sheet; it keeps its path and, confirmed or not, its save properties. True when written.
bool saveAsTemplate(TWVelminoMain& Window, UserDialogs& Dialogs, const StampSource& Stamp);
// After a template was opened: "Установить шаблон в коллекцию программы?" and, confirmed, the template
// with the thumbnail of its active page in the chosen group. True when written.
bool installOpenedTemplate(TWVelminoMain& Window, UserDialogs& Dialogs, const StampSource& Stamp);

}  // namespace velmino
