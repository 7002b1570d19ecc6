/*
 * Lists the monitors and fits window rectangles to them. List is the single source: it returns the
 * fixed list if one is set and otherwise queries Qt, and Rects, PrimaryWorkArea and HeldToDesktop
 * all build on it. The fixed list is one unlocked static, which SetFixed and TScopedMonitors
 * overwrite.
 */
#include "platform/MonitorsUnit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace Monitors {

namespace {

// nullopt means the machine's screens are asked; a list that is set but empty still counts as
// fixed and means no monitors.
std::optional<QList<TMonitor>> &fixed()
{
    static std::optional<QList<TMonitor>> list;
    return list;
}

// WorkArea stays empty here, which PrimaryWorkArea reads as the whole of Bounds.
QList<TMonitor> fromRects(const QList<QRect> &rects)
{
    QList<TMonitor> monitors;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        TMonitor m;
        m.Bounds = rects[i];
        m.Name = QStringLiteral("Monitor-%1").arg(i + 1);
        m.Primary = i == 0;
        monitors.append(m);
    }
    return monitors;
}

TMonitor fromScreen(QScreen *screen, bool primary, bool drawnInMemory)
{
    TMonitor m;
    m.Bounds = screen->geometry();
    m.WorkArea = screen->availableGeometry();
    m.Name = screen->name();
    m.Manufacturer = screen->manufacturer();
    m.Model = screen->model();
    m.Primary = primary;
    m.Virtual = drawnInMemory;
    return m;
}

} // namespace

QList<TMonitor> List()
{
    if (fixed())
        return *fixed();
    QList<TMonitor> monitors;
    // The cast also fails for a plain QCoreApplication, which has no screens to ask for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return monitors;
    // Qt tells of no screen on its own that it is virtual; the platforms
    // that draw into memory have nothing else.
    const QString platform = QGuiApplication::platformName();
    const bool inMemory = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        monitors.append(fromScreen(primary, true, inMemory));
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            monitors.append(fromScreen(screen, false, inMemory));
    return monitors;
}

QList<QRect> Rects()
{
    QList<QRect> rects;
    for (const TMonitor &m : List())
        rects.append(m.Bounds);
    return rects;
}

QRect PrimaryWorkArea()
{
    const QList<TMonitor> monitors = List();
    if (monitors.isEmpty())
        return QRect();
    // Goes by position, not by the Primary flag, so a fixed list must put its primary monitor
    // first.
    const TMonitor &primary = monitors.first();
    return primary.WorkArea.isEmpty() ? primary.Bounds : primary.WorkArea;
}

QRect HeldToDesktop(qint64 left, qint64 top, qint64 width, qint64 height)
{
    QRect desktop;
    // Uniting with the initial null rectangle gives the other one unchanged, so no first case is
    // needed.
    for (const QRect &r : Rects())
        desktop |= r;
    qint64 maxWidth = MaxWindowSide, maxHeight = MaxWindowSide;
    if (desktop.isValid()) {
        maxWidth = std::min<qint64>(maxWidth, desktop.width());
        maxHeight = std::min<qint64>(maxHeight, desktop.height());
    }
    // The size is settled before the position: w never exceeds the desktop's width, so the upper
    // bound below cannot fall under the lower one, as std::clamp requires. On a 1920 wide desktop
    // starting at 0, left 1800 and width 800 give left 1120.
    const qint64 w = std::clamp<qint64>(width, 1, maxWidth);
    const qint64 h = std::clamp<qint64>(height, 1, maxHeight);
    if (desktop.isValid()) {
        left = std::clamp<qint64>(left, desktop.left(), desktop.left() + desktop.width() - w);
        top = std::clamp<qint64>(top, desktop.top(), desktop.top() + desktop.height() - h);
    } else {
        left = std::clamp<qint64>(left, -MaxWindowSide, MaxWindowSide);
        top = std::clamp<qint64>(top, -MaxWindowSide, MaxWindowSide);
    }
    return QRect(int(left), int(top), int(w), int(h));
}

void SetFixed(std::optional<QList<QRect>> rects)
{
    fixed() = rects ? std::optional(fromRects(*rects)) : std::nullopt;
}

// The initializer saves the old list before the body overwrites it. Nested scopes must end in
// reverse order to restore correctly.
TScopedMonitors::TScopedMonitors(const QList<QRect> &rects) : m_previous(fixed())
{
    fixed() = fromRects(rects);
}

TScopedMonitors::TScopedMonitors(const QList<TMonitor> &monitors) : m_previous(fixed())
{
    fixed() = monitors;
}

TScopedMonitors::~TScopedMonitors()
{
    fixed() = m_previous;
}

} // namespace Monitors
