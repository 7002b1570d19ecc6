#pragma once
// How the rows of the navigation lists look, whichever page shows them: the
// verse rows (one clipped line or word-wrapped, the grey grid, the lines of
// every tenth verse, the inverted caret of a multi-selection, the highlighted
// words), the class rows and the book rows with the red lines that part their
// groups, and the colours of a search result row.
#include "core/ColorUnit.h"

#include <QString>
#include <QStringList>

class QPainter;
class QPalette;
class QRect;

// The light grey of every second row with the grid switched on.
inline constexpr TColor GridGrayColor = 15987699;
// The background of the result row last put into the preview (BGR 0xF0E0E0).
inline constexpr TColor SearchHighlightColor = 15786208;
// The colour of the verse number in a result's label (BGR 0x00007F).
inline constexpr TColor SearchVerseNumberColor = 127;

// What decides the look of a verse row.
struct TVerseRowState
{
    int Index = 0;
    // The row is selected.
    bool Selected = false;
    // The row is the list's caret (its focused verse).
    bool Caret = false;
    // Verses selected in the list.
    int SelCount = 0;
    // The preview shows the selected verses one by one.
    bool VersSubDivide = false;
    bool Grid = false;
    bool TenLines = false;
    // 0 one clipped line; else the text wraps, a line this high.
    int LineHeight = 0;
    // Words drawn in the highlight colour.
    QStringList Words;
};

// A verse row: background (the caret of a multi-selection shown one by one
// in the complement of the highlight colour, selected rows in the highlight
// colour, odd rows grey with the grid on), the red line under every tenth
// verse and over the one after it, and the text two pixels in with its verse
// number and words highlighted.
void DrawVerseRow(QPainter &painter, const QRect &rect, const QString &text, const TVerseRowState &state,
                  const QPalette &palette);
// A class row; the whole-module row 0 is set apart from the groups below it
// by a double red line when there are groups.
void DrawClassRow(QPainter &painter, const QRect &rect, const QString &text, int index, int count, bool selected,
                  const QPalette &palette);
// A book row; a row without a book is red. A red line over the first book of
// a group and a double one under the last book of a group part the groups of
// the whole-module list.
void DrawBookRow(QPainter &painter, const QRect &rect, const QString &text, bool hasBook, bool selected,
                 bool firstOfGroup, bool lastOfGroup, const QPalette &palette);
