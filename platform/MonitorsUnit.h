#pragma once
// The monitors of the desktop as the output placement sees them: one
// rectangle per monitor in desktop pixels, the primary monitor first (monitor
// 0), the others in the order the window system lists them. Tests and tools
// fix the list so that placement does not depend on the machine.
#include <QList>
#include <QRect>

#include <optional>

namespace Monitors {

// The fixed list when one is set, else the screens of the running application
// (none without a GUI application).
QList<QRect> Rects();
inline int Count()
{
    return int(Rects().size());
}

// A fixed list in place of the machine's; nullopt returns to the machine's.
void SetFixed(std::optional<QList<QRect>> rects);

// Fixes the list while it lives and restores the previous one after.
class TScopedMonitors
{
public:
    explicit TScopedMonitors(const QList<QRect> &rects);
    ~TScopedMonitors();
    TScopedMonitors(const TScopedMonitors &) = delete;
    TScopedMonitors &operator=(const TScopedMonitors &) = delete;

private:
    std::optional<QList<QRect>> m_previous;
};

} // namespace Monitors
