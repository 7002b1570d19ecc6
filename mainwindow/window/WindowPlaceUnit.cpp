/*
 * Decides where a stored window frame opens. PlaceOnScreens keeps the stored corner if titleBarOn
 * accepts it for some screen; otherwise it picks a screen by shared area, or by distance when no
 * area is shared, and heldInside moves each axis into it separately. It works on rectangles alone
 * and keeps no state.
 */
#include "mainwindow/window/WindowPlaceUnit.h"

#include <algorithm>
#include <limits>

namespace {

bool titleBarOn(const QRect &window, const QRect &screen)
{
    const QRect bar(window.left(), window.top(), window.width(), TitleBarHeight);
    if (bar.top() < screen.top() || bar.bottom() > screen.bottom())
        return false;
    // QRect's right() is the last pixel inside, hence the + 1. A bar starting at 1850 on a screen
    // 0 to 1919 shows 70 pixels, under the grip of 100, so it does not count.
    const int shown = std::min(bar.right(), screen.right()) - std::max(bar.left(), screen.left()) + 1;
    return shown >= std::min(TitleBarGrip, bar.width());
}

qint64 areaOf(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The squared distance between the window's top-left corner and the screen.
qint64 distanceTo(const QRect &screen, const QPoint &corner)
{
    const qint64 dx = corner.x() < screen.left() ? screen.left() - corner.x()
                      : corner.x() > screen.right() ? corner.x() - screen.right() : 0;
    const qint64 dy = corner.y() < screen.top() ? screen.top() - corner.y()
                      : corner.y() > screen.bottom() ? corner.y() - screen.bottom() : 0;
    return dx * dx + dy * dy;
}

// The window's left (or top) moved into the screen's span as far as it fits.
int heldInside(int start, int length, int screenStart, int screenLength)
{
    // Tested first because std::clamp needs its lower bound not above the upper one. Otherwise a
    // start of 1850 with length 800 on a span of 1920 becomes 1120.
    if (length >= screenLength)
        return screenStart;
    return std::clamp(start, screenStart, screenStart + screenLength - length);
}

} // namespace

QPoint PlaceOnScreens(const QRect &stored, const QList<QRect> &screens)
{
    // An empty stored size counts as one pixel, so the window can still intersect a screen.
    const QRect window(stored.topLeft(), stored.size().expandedTo(QSize(1, 1)));
    if (screens.isEmpty() || std::any_of(screens.begin(), screens.end(),
                                         [&](const QRect &screen) { return titleBarOn(window, screen); }))
        return stored.topLeft();
    const QRect *best = nullptr;
    qint64 bestArea = 0, bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &screen : screens) {
        const qint64 area = areaOf(screen.intersected(window));
        const qint64 distance = distanceTo(screen, window.topLeft());
        // The first screen always passes, so best is set after the loop. Of screens with equal
        // shared area above zero the earlier one stays; distance decides only while the area is
        // zero.
        if (area > bestArea || (area == bestArea && area == 0 && distance < bestDistance)) {
            best = &screen;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return {heldInside(window.left(), window.width(), best->left(), best->width()),
            heldInside(window.top(), window.height(), best->top(), best->height())};
}
