#pragma once
// The main window's place on the desktop: where a stored place opens (never
// with the title bar off every screen), and the place kept for the next start,
// read while the window is still shown.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The height of the strip at the top of a window the operator takes it by
// (the title bar), whatever the window manager draws.
constexpr int TitleBarHeight = 30;
// How much of that strip's width must lie on a screen to be taken hold of.
constexpr int TitleBarGrip = 100;

// Where a window of the frame `stored` (its outer top-left and size, as
// stored) opens on screens of the work areas `screens`: the stored place
// when its title bar lies on one of them (the whole bar's height and at
// least TitleBarGrip of its width, or the whole width of a narrower window),
// else the place moved onto the screen that holds most of the window (the
// nearest when none holds any of it), as far in as it fits, its top-left
// corner on the screen when it is larger. Without screens the stored place.
QPoint PlaceOnScreens(const QRect &stored, const QList<QRect> &screens);

// What the window stores of its place: its outer top-left, its size and
// whether it is maximised.
struct TWindowPlace
{
    QPoint Pos;
    QSize Size;
    bool Maximized = false;
};
