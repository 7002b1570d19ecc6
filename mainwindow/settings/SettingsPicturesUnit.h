#pragma once
// The small pictures of the settings dialog, drawn here: the lamps of the
// picture-list "PngILLBulb" and the module kinds of "ILModules".
#include <QPixmap>

// A lamp of the list by its index: 1 and 3 lit, 0, 2 and 4 dark (0 on the
// monitor position buttons, 2 beside a picture folder without its subfolders,
// 4 on the subfolder switch while it is off). 16 x 16.
QPixmap BulbPicture(int index);

// The picture of a module kind in the module list: 0 a Bible text, 1 a
// songbook. 16 x 16.
QPixmap ModuleKindPicture(int kind);
