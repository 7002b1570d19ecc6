#pragma once
// List rows that make the searched words stand out: a leading number ("12.")
// and every occurrence of the search words are drawn in a highlight colour,
// on one clipped line or wrapped word by word. Also the height of a
// word-wrapped text, which the rows are measured with.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QFontMetrics;
class QPainter;
class QRect;

// A run of characters of a text: start offset and length.
struct THighlightRange
{
    int Start = 0;
    int Length = 0;
    bool operator==(const THighlightRange &) const = default;
};

// Finds the occurrences of the words in the text, both compared lower-cased
// with Ё/ё read as Е/е: every occurrence of each word that does not overlap
// the previous one of the same word. With `allWords` the search stops at the
// first word that does not occur and the result is false; otherwise every
// word is searched and the result is true when one occurs. An empty word
// never occurs. The ranges come sorted by start; overlapping ones are merged,
// touching ones stay apart.
bool FindHighlightRanges(const QString &text, const QStringList &words, QList<THighlightRange> &ranges,
                         bool allWords);

// One piece of a row as it is drawn: its text, where its top-left corner goes
// and whether it takes the highlight colour.
struct THighlightRun
{
    QString Text;
    QPoint Pos;
    bool Highlighted = false;
    bool operator==(const THighlightRun &) const = default;
};

// The pieces DrawHighlightedText draws, with `textWidth` measuring a piece.
// A lineHeight of 0 keeps everything on the rectangle's top line; otherwise
// the row wraps word by word and every wrap moves rect's top down by lineHeight.
QList<THighlightRun> LayoutHighlightedText(QRect &rect, const QString &text, const QStringList &words, int lineHeight,
                                           const std::function<int(const QString &)> &textWidth);

// Draws a row of a search-result or song list with the painter's font and pen
// colour, on a clear background, each piece clipped to the rectangle: the
// highlight colour is the hot-tracking colour on a selected row and red
// otherwise. On return rect's top stands where the last wrap moved it.
void DrawHighlightedText(QPainter &painter, QRect &rect, const QString &text, const QStringList &words, bool selected,
                         int lineHeight);

// Height of the text word-wrapped at `width` (tabs expanded, '&' drawn as is).
int CalcTextHeight(const QString &text, int width, const QFontMetrics &metrics);
