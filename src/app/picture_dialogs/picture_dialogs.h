// The picture property window, the filter settings, the frame editor and the crop window of the main
// window: made once with it, initialised on first use, opened by "Свойства" on a photo layer, by
// "Кадрировать изображение", and by the galleries (executeFilterProperty, executeFrameEditor).
#pragma once

class TGR32_CoreFilter;

namespace velmino {

class TWVelminoMain;
class UserDialogs;

void installPictureDialogs(TWVelminoMain& Window, UserDialogs& Dialogs);

// The frame editor of Window; true when a new frame was stored in the "Frame" folder.
bool executeFrameEditor(TWVelminoMain& Window);

}  // namespace velmino
