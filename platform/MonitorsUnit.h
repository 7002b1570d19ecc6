#pragma once
// The monitors of the desktop as the output placement and the settings see
// them: per monitor its rectangle in desktop pixels and what the window system
// tells of it, the primary monitor first (monitor 0), the others in the order
// the window system lists them. Tests and tools fix the list so that placement
// does not depend on the machine.
#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace Monitors {

struct TMonitor
{
    QRect Bounds;
    // The window system's name of the screen: the output the monitor hangs
    // on ("HDMI-1").
    QString Name;
    // The monitor's maker and model as it reports them; empty when unknown.
    QString Manufacturer;
    QString Model;
    bool Primary = false;
    // A screen no monitor shows: the platform draws into memory (offscreen).
    bool Virtual = false;
    // The part of Bounds windows may use (without the desktop's panels and
    // docks); an empty one stands for Bounds.
    QRect WorkArea;
};

// The fixed list when one is set, else the screens of the running application
// (none without a GUI application).
QList<TMonitor> List();
// Their rectangles.
QList<QRect> Rects();
// The work area of the primary monitor (monitor 0); empty without monitors.
QRect PrimaryWorkArea();
inline int Count()
{
    return int(Rects().size());
}

// The largest side of an output window: beyond it no monitor shows anything
// and its pictures would take gigabytes.
constexpr int MaxWindowSide = 16384;

// A window rectangle from the settings held to what the monitors can show: at
// least 1 x 1, no larger than the box around every monitor nor MaxWindowSide
// a side, and moved to lie within that box. Without monitors only the sides
// are held. Worked out in 64 bits, so any numbers a settings file holds will do.
QRect HeldToDesktop(qint64 left, qint64 top, qint64 width, qint64 height);

// A fixed list in place of the machine's; nullopt returns to the machine's.
// Given as rectangles, monitor 0 is the primary one, monitor i is named
// "Monitor-<i + 1>" and its work area is the whole rectangle.
void SetFixed(std::optional<QList<QRect>> rects);

// Fixes the list while it lives and restores the previous one after.
class TScopedMonitors
{
public:
    explicit TScopedMonitors(const QList<QRect> &rects);
    explicit TScopedMonitors(const QList<TMonitor> &monitors);
    ~TScopedMonitors();
    TScopedMonitors(const TScopedMonitors &) = delete;
    TScopedMonitors &operator=(const TScopedMonitors &) = delete;

private:
    std::optional<QList<TMonitor>> m_previous;
};

} // namespace Monitors
