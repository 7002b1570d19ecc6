#pragma once
// Small text transformations shared by the subsystems: the named HTML entities
// of book files, search normalisation, verse numbers and italic tags of verse
// texts, the " | " line convention of slide texts, splitting and joining, tab
// and character replacement, URL encoding and two quicksorts that take the
// caller's comparison.
#include "platform/Exceptions.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// A named HTML entity of book files and the character it stands for.
struct THtmlEntity
{
    char16_t Code;
    const char *Name;
};

// The entities book files may hold, ended by an entry with code 0 and an empty name.
extern const THtmlEntity HtmlEntities[8];

// The named character references of HTML ("amp", "lt", "laquo", "mdash",
// "eacute", ...) and the characters they stand for. Book files written for
// web browsers use any of them; the entries of HtmlEntities take precedence.
constexpr int HtmlCharacterReferenceCount = 253;
extern const THtmlEntity HtmlCharacterReferences[HtmlCharacterReferenceCount];

// Blanks and control characters (every unit up to U+0020) cut at both ends, the
// way texts are trimmed throughout the program (a no-break space is text).
QString TrimBlanks(const QString &text);

// Every " | " replaced by CR LF; a bar without a blank on both sides stays.
QString BarsToLineBreaks(const QString &text);

// The lines, each trimmed of blanks and control characters, joined by a blank,
// the separator and a blank (a single blank when the separator is 0); the
// result is trimmed. An empty line keeps the separators on both of its sides.
QString JoinLines(const QStringList &lines, QChar separator);
// The lines joined by " | ".
QString JoinLinesWithBars(const QStringList &lines);

// The pieces before each separator, empty ones included, then the rest after
// the last separator when it is not empty. An empty separator splits nothing.
QStringList SplitByString(const QString &text, const QString &separator);

// The text with its "%s" marks replaced by the values in order, in one pass
// over the text itself: a value that holds "%s" (a path from outside) is put
// in as it is and never taken for a mark. Marks beyond the values stay.
QString FillPlaceholders(const QString &text, const QStringList &values);

// Removes a final LF, and a CR right before it.
QString StripTrailingLineBreak(const QString &text);

QString RemoveTabs(const QString &text);
QString ReplaceChar(const QString &text, QChar from, QChar to);

// Index of the first `c` within the first `length` units of the buffer (a 0
// does not end the search), or -1.
qsizetype IndexOfChar(QByteArrayView buffer, char c, qsizetype length);
qsizetype IndexOfChar(QStringView buffer, QChar c, qsizetype length);

// Ё becomes Е and ё becomes е.
QString ReplaceYo(const QString &text);
// ReplaceYo, and each of ! ' , - . : ; ? ` | becomes a blank. The length stays,
// so positions found in the result hold in the text.
QString NormalizeSearchText(const QString &text);
// The words of a typed text as the lists hold them: lower case, Ё as Е,
// the signs of the search text as blanks; no empty word.
QStringList QuickInputWords(const QString &text);
// Every word lies somewhere in the row's text (lower-cased, normalised the same way).
bool RowHoldsWords(const QString &rowText, const QStringList &words);

// Removes a leading verse number ("12. Text" gives "Text"): the part before
// the first point must be a non-negative integer and a blank must follow the
// point somewhere. Other texts come back unchanged.
QString StripVerseNumber(const QString &text);

// A verse text with HTML-like tags turned into plain text: trailing " | "
// separators and control characters go, every tag is dropped, italic runs
// (<I> … </I>) are put in parentheses, and two runs with only blanks between
// them become one.
QString ItalicTagsToParentheses(const QString &text);

// Starts a new line (LF) at every character that equals its own upper case
// (capitals, digits, signs) and follows a blank, a line break or one of
// ! , - . : ; ? — unless a line break stands right before it.
void BreakAtCapitals(QString &text);

// Two lower-case hexadecimal digits.
QString ByteToHex(uchar value);

// Digits, ASCII letters and ~ ! * ( ) ' are kept; every other byte becomes
// "%" and two upper-case hexadecimal digits. The caller encodes the text in
// the character set the receiver expects.
QString UrlEncode(QByteArrayView bytes);

// Sorts the entries 0..count-1 of a list through a comparison of two indices
// (negative, 0 or positive) and an exchange of two entries, so that a list
// with associated objects moves them along. Quicksort with the middle index as
// pivot; the pivot index follows its entry when that is exchanged. Not stable.
void SortStrings(qsizetype count, const std::function<int(qsizetype, qsizetype)> &compare,
                 const std::function<void(qsizetype, qsizetype)> &exchange);
// The same on a string list.
void SortStrings(QStringList &list, const std::function<int(const QStringList &, qsizetype, qsizetype)> &compare);

namespace TextUnitDetail {
// Quicksort of the index range low..high; no scan leaves the range.
void QuickSortRange(qsizetype low, qsizetype high,
                    const std::function<int(qsizetype, qsizetype)> &compare,
                    const std::function<void(qsizetype, qsizetype)> &exchange);
} // namespace TextUnitDetail

// Sorts list[low..high] in place with a comparison of two items (negative, 0
// or positive): quicksort with the middle item as pivot. Nothing outside the
// range is touched, even by a comparison that contradicts itself. Not stable.
template <class T, class Compare>
void QuickSortList(QList<T> &list, qsizetype low, qsizetype high, Compare compare)
{
    if (low >= high)
        return;
    if (low < 0)
        throw EListError::outOfBounds(low);
    if (high >= list.size())
        throw EListError::outOfBounds(high);
    TextUnitDetail::QuickSortRange(
        low, high, [&](qsizetype a, qsizetype b) { return compare(list.at(a), list.at(b)); },
        [&](qsizetype a, qsizetype b) { list.swapItemsAt(a, b); });
}

// The whole list sorted with QuickSortList; an empty list is left alone.
template <class T, class Compare>
void QuickSortWholeList(QList<T> &list, Compare compare)
{
    if (!list.isEmpty())
        QuickSortList(list, 0, list.size() - 1, compare);
}
