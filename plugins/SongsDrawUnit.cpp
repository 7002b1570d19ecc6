/*
 * Paints the rows of the song, part and result lists with the painter and palette the caller
 * passes. Each row function fills its background first, then draws text from left to right, with
 * drawText handing back the x where the next piece starts. Part text goes through
 * SongPartBlankLines, so its own line breaks do not show. DrawSongPartCard and SongPartCardHeight
 * share the same margins and bands, and a change in one has to be made in the other.
 */
#include "plugins/SongsDrawUnit.h"

#include "core/HighlightUnit.h"
#include "core/ListRowsUnit.h"
#include "core/TextUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

namespace {

// Rectangles given as left, top and the right and bottom edges past them.
QRect edges(int left, int top, int right, int bottom)
{
    // QRect's right() and bottom() name the last pixel inside, so callers add 1 to get the edge
    // past it: left 0 and width 100 give right() 99 and edge 100.
    return QRect(left, top, right - left, bottom - top);
}

void fillRow(QPainter &painter, const QRect &rect, bool selected, const QPalette &palette)
{
    // The Active colour group is named outright, so a row keeps its colours when its window loses
    // focus.
    painter.fillRect(rect, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
}

QColor textColor(bool selected, const QPalette &palette)
{
    return palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
}

// Text drawn with its top at `top` from x, on one line clipped at `right`;
// answers the x after it.
int drawText(QPainter &painter, int x, int top, int right, const QString &text)
{
    const QFontMetrics metrics(painter.font());
    painter.save();
    // qMax keeps the width from going negative when x is already past `right`. The clip is
    // intersected with the painter's own, so it can narrow that area but not widen it.
    painter.setClipRect(edges(x, top, qMax(right, x), top + metrics.height() + 1), Qt::IntersectClip);
    // QPainter takes the baseline as y, hence the ascent added to the top.
    painter.drawText(x, top + metrics.ascent(), text);
    painter.restore();
    // The full advance is returned even if the text was clipped, so the answer can lie beyond
    // `right`.
    return x + metrics.horizontalAdvance(text);
}

void setUnderline(QPainter &painter, bool underline)
{
    QFont font = painter.font();
    font.setUnderline(underline);
    painter.setFont(font);
}

} // namespace

QString SongPartBlankLines(const TSongChunk &part)
{
    return JoinLines(ModuleText::SplitLines(part.Text), QChar());
}

void DrawSongRow(QPainter &painter, const QRect &rect, const QString &text, bool selected, const QPalette &palette)
{
    fillRow(painter, rect, selected, palette);
    painter.setPen(textColor(selected, palette));
    QRect area = edges(rect.left() + 2, rect.top(), rect.right() + 1, rect.bottom() + 1);
    DrawHighlightedText(painter, area, text, {}, selected, 0);
}

void DrawSongPartLine(QPainter &painter, const QRect &rect, const TSongChunk &part, const QStringList &words,
                      bool selected, const QPalette &palette)
{
    fillRow(painter, rect, selected, palette);
    const int right = rect.right() + 1;
    // On a selected row the name gives up its own colour for the palette's highlighted text
    // colour, as the background is the highlight there.
    painter.setPen(selected ? textColor(true, palette) : TColorToQColor(OneLinePartNameColor));
    setUnderline(painter, true);
    const int x = drawText(painter, rect.left() + 4, rect.top() - 1, right - 4, part.Name);
    setUnderline(painter, false);
    painter.setPen(textColor(selected, palette));
    QRect tail = edges(x, rect.top() - 1, right, rect.bottom() + 1);
    DrawHighlightedText(painter, tail, QStringLiteral(" - ") + SongPartBlankLines(part), words, selected, 0);
}

void DrawSelectedCardGlyph(QPainter &painter, int x, int y)
{
    // Saving and restoring keeps the render hint, pen and brush from reaching what the card draws
    // next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 120, 0));
    // A triangle pointing right, 8 pixels wide and 10 high, its tip level with the middle of its
    // left side.
    painter.drawPolygon(QPolygon({QPoint(x + 4, y + 3), QPoint(x + 12, y + 8), QPoint(x + 4, y + 13)}));
    painter.restore();
}

void DrawSongPartCard(QPainter &painter, const QRect &rect, const TSongChunk &part, const QStringList &words,
                      bool selected, bool classified, TColor color, int itemHeight, const QPalette &palette)
{
    const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
    const int h = itemHeight;
    const TColor dark = DarkenColor(color, ChunkDarkenDivisor);
    // Selection comes before the tint: a selected card has the highlight as its body even when its
    // part is classified.
    const QColor body = selected     ? palette.color(QPalette::Active, QPalette::Highlight)
                        : classified ? TColorToQColor(LightenRGB(color, ChunkTintAmount))
                                     : palette.color(QPalette::Active, QPalette::Base);
    painter.fillRect(edges(l, t, r, b - h + 3), body);
    // The band is painted after the body because the body's fill starts at the same top.
    GradientFillRect(painter, color, dark, edges(l, t, r, t + h), true);

    QFont bold = painter.font();
    bold.setBold(true);
    // The bold font and white pen are for the name alone; the restore gives the body text the
    // painter's former font.
    painter.save();
    painter.setFont(bold);
    painter.setPen(Qt::white);
    drawText(painter, l + 4, t - 1, r, part.Name);
    painter.restore();

    if (selected)
        DrawSelectedCardGlyph(painter, 1, t + h);
    painter.setPen(textColor(selected, palette));
    // The text starts at 16 to clear the arrow, which is drawn at 1 and reaches x 13.
    QRect text = edges(16, t + h, r - 4, b + 1);
    DrawHighlightedText(painter, text, SongPartBlankLines(part), words, selected, h);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(TColorToQColor(dark));
    // For a row 80 high with itemHeight 20 the frame takes the first 62 pixel rows and leaves 18
    // below it.
    const QRect frame = edges(0, t, r, b - h + 2);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height,
    // hence the -1. The second rectangle for a selected card lies one pixel further in, making its
    // border two pixels thick.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (selected)
        painter.drawRect(frame.adjusted(1, 1, -2, -2));
}

int SongPartCardHeight(const TSongChunk &part, int clientWidth, int itemHeight, const QFontMetrics &metrics)
{
    // The 20 is the card's left margin of 16 plus 4 on the right, so the text is measured at the
    // width it is drawn in. One itemHeight is for the header band and one for the space below the
    // text: text 40 high with itemHeight 20 gives 80.
    return CalcTextHeight(SongPartBlankLines(part), clientWidth - 20, metrics) + 2 * itemHeight;
}

int DrawSongResultRow(QPainter &painter, const QRect &rect, int songNumber, const TSongChunk &part,
                      const QString &fontName, const QStringList &words, bool highlight, bool selected,
                      bool current, const QPalette &palette)
{
    // Selection wins over the mark of the current result.
    if (current && !selected)
        painter.fillRect(rect, TColorToQColor(SearchHighlightColor));
    else
        fillRow(painter, rect, selected, palette);
    const int right = rect.right() + 1;
    const int top = rect.top();
    const QColor plain = textColor(selected, palette);
    setUnderline(painter, true);
    painter.setPen(selected ? plain : TColorToQColor(SearchVerseNumberColor));
    int x = drawText(painter, rect.left() + 2, top, right, QStringLiteral("(%1)").arg(songNumber));
    painter.setPen(palette.color(QPalette::Active, QPalette::Text));
    x = drawText(painter, x, top, right, QStringLiteral(" : "));
    painter.setPen(selected ? plain : TColorToQColor(ResultPartNameColor));
    x = drawText(painter, x, top, right, part.Name);
    // The head's end is kept before the font family changes, as the underlined head is drawn and
    // measured in the painter's own font.
    const int head = x;
    setUnderline(painter, false);
    if (!fontName.isEmpty()) {
        QFont font = painter.font();
        font.setFamily(fontName);
        painter.setFont(font);
    }
    painter.setPen(plain);
    const QString tail = QStringLiteral(" - ") + SongPartBlankLines(part);
    if (highlight) {
        QRect area = edges(x, top - 1, right, rect.bottom() + 1);
        DrawHighlightedText(painter, area, tail, words, selected, 0);
    } else {
        drawText(painter, x, top, right, tail);
    }
    return head;
}
