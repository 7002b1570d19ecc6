#pragma once
// The width a window needs for its title bar to show the whole title.
#include <QString>

class QWidget;

// The width of a title bar that shows `title` whole, as the window system
// shows it (X11: followed by " — " and the program's display name) in a bold
// title font, with room for the window's icon and its three buttons. The
// title bar is the window manager's: its font is taken to be the program's
// own, bold, at least 10 points.
int CaptionWidth(const QString &title);

// The window made at least CaptionWidth of its title wide, its least and
// greatest widths opened to that.
void FitWidthToCaption(QWidget *window);
