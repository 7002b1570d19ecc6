// Stand-ins for operations whose own topics are not built yet. Each does the
// least its callers here need and goes when its topic arrives:
// - the background pickers: SlideBgPickerIndex.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "output/OutScreenUnit.h"

// Until the picker is built: the current style's picture.
int TMainForm::SlideBgPickerIndex() const
{
    return CurrentPluginParams ? CurrentPluginParams->BackgrPictureIndex : 0;
}
