// The records handed by value to every load and save of the model: the folders that stored file names
// resolve against and, for saving, how images are stored.
#pragma once

#include <QString>

struct TGR32_LoadProperty {
  QString DataFolder;
  QString WorkFolder;
  QString BlankImageName;
  QString DrawBlankImageName;
};

struct TGR32_SaveProperty {
  QString DataFolder;
  QString WorkFolder;
  QString BlankImageName;
  QString DrawBlankImageName;
  bool IncludeData = false;     // also pack images inside DataFolder instead of "$DataFolder$" references
  bool ReplaceToBlank = false;  // store BlankImageName in place of replaceable images (templates)
  bool GenerationName = true;   // give packed images generated unique names
  bool OnlyName = true;         // store packed images by bare file name
};
