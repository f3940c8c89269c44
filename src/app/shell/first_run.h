// The first run: the content library is unpacked from the program's archive into the work folder.
#pragma once

#include <QString>

namespace velmino {

class TWProgressBar;
class UserDialogs;

// True when WorkFolder exists (it is not inspected further) or was filled from Archive. The archive
// is unpacked into a folder beside the work folder and renamed into place only when complete, so a
// failed or interrupted unpack leaves no half-filled work folder that a later start would take as
// installed. The progress window shows meanwhile; a failure is reported through Dialogs.
bool installContent(const QString& Archive, const QString& WorkFolder, TWProgressBar& Progress, UserDialogs& Dialogs);

}  // namespace velmino
