/*
 * Estimates the width a title bar needs from font metrics plus a fixed allowance, and widens a
 * window that falls short of it.
 */
#include "core/CaptionUnit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace {

// Icon, three buttons and the bar's margins of the common window managers.
constexpr int TitleBarExtras = 130;

} // namespace

int CaptionWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    // A font sized in pixels reports -1 points and is left as it is; 9 points become 10.
    if (font.pointSizeF() > 0 && font.pointSizeF() < 10)
        font.setPointSizeF(10);
    QString shown = title;
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.contains(program))
        shown += QStringLiteral(" \u2014 ") + program;
    return QFontMetrics(font).horizontalAdvance(shown) + TitleBarExtras;
}

void FitWidthToCaption(QWidget *window)
{
    if (!window)
        return;
    const int needed = CaptionWidth(window->windowTitle());
    // The maximum is raised first, since a fixed-width window would otherwise cap the later
    // resize.
    if (window->maximumWidth() < needed)
        window->setMaximumWidth(needed);
    if (window->minimumWidth() < needed)
        window->setMinimumWidth(needed);
    if (window->width() < needed)
        window->resize(needed, window->height());
}
