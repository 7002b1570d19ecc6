/*
 * Paints one row at a time of the verse, class and book lists, taking every decision from its
 * arguments and keeping nothing between calls. Each drawing function fills the background first,
 * because the fill would wipe out red lines and text painted before it. Some red lines fall a
 * pixel outside the row's own rectangle, so two neighbouring rows draw the same line and it
 * survives whichever is painted last. The painter's pen is left changed on return; a caller that
 * needs it must save and restore the painter.
 */
#include "core/ListRowsUnit.h"

#include "core/HighlightUnit.h"

#include <QPainter>
#include <QPalette>

namespace {

const QColor Red(255, 0, 0);

void horizontalLine(QPainter &painter, const QRect &rect, int y)
{
    painter.drawLine(rect.left(), y, rect.right(), y);
}

QColor complement(const QColor &c)
{
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

// The colours the platform prepares for a row: highlight for a selected
// row, the list's own otherwise.
void fillRow(QPainter &painter, const QRect &rect, bool selected, const QPalette &palette)
{
    painter.fillRect(rect, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
}

void drawRowText(QPainter &painter, const QRect &rect, const QString &text, const QColor &color)
{
    painter.setPen(color);
    // The text starts two pixels in; the width is held at 0 so that a row narrower than that gives
    // no negative rectangle.
    painter.drawText(QRect(rect.left() + 2, rect.top(), qMax(rect.width() - 2, 0), rect.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

} // namespace

void DrawVerseRow(QPainter &painter, const QRect &rect, const QString &text, const TVerseRowState &state,
                  const QPalette &palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    // All four conditions are needed: with a single selected verse the caret row looks like any
    // selected row.
    const bool inverted = state.Caret && state.Selected && state.SelCount > 1 && state.VersSubDivide;
    QColor brush;
    QColor ink;
    if (inverted) {
        brush = complement(highlight);
        // Complementing twice gives the highlight colour back: highlight (0, 120, 215) makes the
        // brush (255, 135, 40) and the ink (0, 120, 215).
        ink = complement(brush);
    } else if (state.Selected) {
        brush = highlight;
        ink = palette.color(QPalette::Active, QPalette::HighlightedText);
    } else {
        // Index counts from 0, so the grey falls on the second, fourth and sixth row.
        brush = state.Grid && state.Index % 2 == 1 ? TColorToQColor(GridGrayColor)
                                                   : palette.color(QPalette::Active, QPalette::Base);
        ink = palette.color(QPalette::Active, QPalette::Text);
    }
    painter.fillRect(rect, brush);

    if (state.TenLines) {
        painter.setPen(Red);
        // Row 9, the tenth verse, draws its bottom line and row 10 its top line, which together
        // make a line two pixels thick.
        if ((state.Index + 1) % 10 == 0)
            horizontalLine(painter, rect, rect.bottom());
        // Row 0 also divides by 10 without remainder and must be left out, or the list would begin
        // with a red line.
        if (state.Index > 0 && state.Index % 10 == 0)
            horizontalLine(painter, rect, rect.top());
    }

    // The pen may still be red from the lines above.
    painter.setPen(ink);
    QRect textRect(rect.left() + 2, rect.top(), qMax(rect.width() - 2, 0), rect.height());
    DrawHighlightedText(painter, textRect, text, state.Words, state.Selected, state.LineHeight);
}

void DrawClassRow(QPainter &painter, const QRect &rect, const QString &text, int index, int count, bool selected,
                  const QPalette &palette)
{
    fillRow(painter, rect, selected, palette);
    drawRowText(painter, rect, text,
                palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setPen(Red);
    if (index == 0 && count > 1) {
        horizontalLine(painter, rect, rect.bottom());
        // One below bottom() is the first pixel line of row 1, whose own fill covers it; that is
        // why row 1 draws both lines again.
        horizontalLine(painter, rect, rect.bottom() + 1);
    }
    // No test of count here: a row 1 exists only when there is more than one row.
    if (index == 1) {
        horizontalLine(painter, rect, rect.top() - 1);
        horizontalLine(painter, rect, rect.top());
    }
}

void DrawBookRow(QPainter &painter, const QRect &rect, const QString &text, bool hasBook, bool selected,
                 bool firstOfGroup, bool lastOfGroup, const QPalette &palette)
{
    fillRow(painter, rect, selected, palette);
    // A missing book stays red even when selected, over the highlight background.
    const QColor ink = !hasBook  ? Red
                       : selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                  : palette.color(QPalette::Active, QPalette::Text);
    painter.setPen(Red);
    if (firstOfGroup)
        horizontalLine(painter, rect, rect.top());
    // The second of these lines lies in the next row; when that row begins a group, its own top
    // line restores it after its fill.
    if (lastOfGroup) {
        horizontalLine(painter, rect, rect.bottom());
        horizontalLine(painter, rect, rect.bottom() + 1);
    }
    drawRowText(painter, rect, text, ink);
}
