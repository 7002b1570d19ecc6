#include "platform/MonitorsUnit.h"

#include <QGuiApplication>
#include <QScreen>

namespace Monitors {

namespace {

std::optional<QList<QRect>> &fixed()
{
    static std::optional<QList<QRect>> list;
    return list;
}

} // namespace

QList<QRect> Rects()
{
    if (fixed())
        return *fixed();
    QList<QRect> rects;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return rects;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        rects.append(primary->geometry());
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            rects.append(screen->geometry());
    return rects;
}

void SetFixed(std::optional<QList<QRect>> rects)
{
    fixed() = std::move(rects);
}

TScopedMonitors::TScopedMonitors(const QList<QRect> &rects) : m_previous(fixed())
{
    fixed() = rects;
}

TScopedMonitors::~TScopedMonitors()
{
    fixed() = m_previous;
}

} // namespace Monitors
