/*
 * Turns a plug-in page's flags and focus source into values the main window can use, builds and
 * counts plan filter entries, and draws a list row. For a row it sets the background, colours and
 * font, while the frame supplies the content in two steps, first the head and then the tail.
 */
#include "mainwindow/PluginHostUnit.h"

#include "core/ColorUnit.h"
#include "mainwindow/PluginBaseUnit.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

TPageBars PluginPageBars(int pageFlags)
{
    TPageBars bars;
    bars.Bar = pageFlags & ppModuleBar;
    bars.Tabs = pageFlags & ppModuleTabs;
    bars.Search = pageFlags & ppSearch;
    // The splitter needs neighbours on both sides, so either flag alone leaves it off.
    bars.Splitter = bars.Tabs && bars.Search;
    bars.FastInput = pageFlags & ppFastInput;
    return bars;
}

// The new entry starts with a bar, so the filter passed in must already hold one.
QString AppendPlanFilter(const QString &filter, const QString &pluginName, const QString &mask)
{
    return filter + QStringLiteral("|Lumiscript Plan File - ") + pluginName + QStringLiteral(" (") + mask +
           QStringLiteral(")|") + mask;
}

int PlanFilterEntryCount(const QString &filter)
{
    // Each entry has one bar inside it and one before the next: 3 bars give (3 + 1) / 2 = 2
    // entries, and one more entry makes 5 bars and 3.
    return filter.isEmpty() ? 0 : int(filter.count(QLatin1Char('|')) + 1) / 2;
}

int FocusSourceListKind(int focusSource)
{
    switch (focusSource) {
    case pfsJournal:
        return lkJournal;
    case pfsPlan:
        return lkPlan;
    default:
        return -1;
    }
}

void DrawPluginListRow(QPainter &painter, const QRect &row, TPluginFrame &frame, int list, int index, bool selected,
                       bool listFocused, const QPalette &palette, const QString &fontName)
{
    painter.save();
    const QPen pen = painter.pen();
    const QFont kept = painter.font();
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    if (selected && listFocused) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (selected) {
        background = TColorToQColor(LightenColor(QColorToTColor(palette.color(QPalette::Highlight)), 0.8f));
    }
    painter.fillRect(row, background);
    painter.setPen(text);
    QFont font = kept;
    font.setFamily(fontName);
    font.setUnderline(true);
    painter.setFont(font);
    QRect rect = row.adjusted(2, 0, 0, 0);
    frame.DrawItemHead(painter, rect, list, index, !(selected && listFocused));

    // Measured from the row again, not from the head's rectangle: a head 40 wide puts the tail 42
    // pixels in.
    rect = row.adjusted(frame.GetItemHeadWidth(list, index) + 2, 0, 0, 0);
    font.setUnderline(kept.underline());
    painter.setFont(font);
    // Set again in case the frame drew the head in colours of its own.
    painter.setPen(text);
    frame.DrawItemTail(painter, rect, list, index);
    painter.setPen(pen);
    painter.setFont(kept);
    painter.restore();
}
