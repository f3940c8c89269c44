// The saved text styles: "Text.son" of the content folder "Text", shared by the text window's
// "Сохранить стиль" and the style gallery. A file that exists but cannot be read is never written
// over, so a failed read cannot cost the styles saved before.
#pragma once

#include <QString>

class TGR32_Text;
class TGR32_TextCollection;
class TManagerFolder;

namespace velmino {

inline const QString kTextStyleFile = QStringLiteral("Text.son");

// Reads the saved styles into Styles (whose folder setting must be set): true when they were read or
// there is no file yet (Styles then empty); false when the file exists but cannot be read.
bool loadTextStyles(TGR32_TextCollection& Styles);
// Appends a copy of Text to the saved styles; false when they cannot be read or written (the file is
// then as it was).
bool saveTextStyle(TManagerFolder& Folders, const TGR32_Text& Text);
// Removes the style at Index; false when the styles cannot be read or written or there is no such style.
bool removeTextStyle(TManagerFolder& Folders, int Index);

}  // namespace velmino
