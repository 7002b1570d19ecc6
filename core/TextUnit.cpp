#include "core/TextUnit.h"

namespace {

// Blanks and control characters, the way texts are trimmed throughout the program
// (a no-break space is text, not a blank).
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

template <class View, class Char>
qsizetype indexOfChar(View buffer, Char c, qsizetype length)
{
    const qsizetype n = qMin(length, buffer.size());
    for (qsizetype i = 0; i < n; ++i)
        if (buffer[i] == c)
            return i;
    return -1;
}

} // namespace

QString TrimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// "Scaron" and "scaron" stand for the letters Š and š.
const THtmlEntity HtmlEntities[8] = {
    {0x0020, "nbsp"}, {0x0160, "Scaron"}, {0x0161, "scaron"}, {0x0022, "bdquo"},
    {0x0022, "ldquo"}, {0x002D, "shy"},   {0x0022, "quot"},   {0x0000, ""},
};

QString BarsToLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String(" | "), QLatin1String("\r\n"));
    return out;
}

QString JoinLines(const QStringList &lines, QChar separator)
{
    const QString glue = separator.isNull() ? QStringLiteral(" ") : QLatin1Char(' ') + separator + QLatin1Char(' ');
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += glue;
        out += TrimBlanks(lines[i]);
    }
    return TrimBlanks(out);
}

QString JoinLinesWithBars(const QStringList &lines)
{
    return JoinLines(lines, QLatin1Char('|'));
}

QStringList SplitByString(const QString &text, const QString &separator)
{
    QStringList pieces;
    qsizetype pos = 0;
    if (!separator.isEmpty()) {
        for (qsizetype at; (at = text.indexOf(separator, pos)) >= 0; pos = at + separator.size())
            pieces.append(text.mid(pos, at - pos));
    }
    if (pos < text.size())
        pieces.append(text.mid(pos));
    return pieces;
}

QString StripTrailingLineBreak(const QString &text)
{
    if (!text.endsWith(QLatin1Char('\n')))
        return text;
    const qsizetype cut = text.endsWith(QLatin1String("\r\n")) ? 2 : 1;
    return text.left(text.size() - cut);
}

QString RemoveTabs(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\t'));
    return out;
}

QString ReplaceChar(const QString &text, QChar from, QChar to)
{
    QString out = text;
    out.replace(from, to);
    return out;
}

qsizetype IndexOfChar(QByteArrayView buffer, char c, qsizetype length)
{
    return indexOfChar(buffer, c, length);
}

qsizetype IndexOfChar(QStringView buffer, QChar c, qsizetype length)
{
    return indexOfChar(buffer, c, length);
}

QString ReplaceYo(const QString &text)
{
    QString out = text;
    out.replace(QChar(0x0401), QChar(0x0415)); // Ё -> Е
    out.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    return out;
}

QString NormalizeSearchText(const QString &text)
{
    QString out = ReplaceYo(text);
    for (QChar &c : out) {
        switch (c.unicode()) {
        case '!': case '\'': case ',': case '-': case '.': case ':': case ';': case '?': case '`': case '|':
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return out;
}

QString StripVerseNumber(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0 || point <= 0 || point > blank)
        return text;
    bool ok = false;
    const int number = text.left(point).toInt(&ok);
    if (!ok || number < 0)
        return text;
    return TrimBlanks(text.mid(point + 1));
}

QString ItalicTagsToParentheses(const QString &text)
{
    QString s = text;
    while (s.size() > 1 && s[s.size() - 2] == QLatin1Char('|'))
        s.chop(3);

    QString out;
    out.reserve(s.size() + 8);
    bool closePending = false; // a run ended; its ')' waits for the next text
    QString heldBlanks;        // blanks after that end, written with the ')'
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c == QLatin1Char('<')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('I')) {
                if (closePending) {
                    out += heldBlanks; // two runs with only blanks between become one
                    heldBlanks.clear();
                    closePending = false;
                } else {
                    out += QLatin1Char('(');
                }
            } else if (i + 2 < n && s[i + 1] == QLatin1Char('/') && s[i + 2] == QLatin1Char('I')) {
                closePending = true;
            }
            const qsizetype end = s.indexOf(QLatin1Char('>'), i + 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        ++i;
        if (c.unicode() < ' ')
            continue;
        if (c == QLatin1Char(' ')) {
            if (closePending)
                heldBlanks += c;
            else
                out += c;
            continue;
        }
        if (closePending) {
            out += QLatin1Char(')');
            out += heldBlanks;
            heldBlanks.clear();
            closePending = false;
        }
        out += c;
    }
    if (closePending)
        out += QLatin1Char(')');
    return out;
}

void BreakAtCapitals(QString &text)
{
    bool afterBreakable = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\n': case '\r': case ' ': case '!': case ',': case '-': case '.': case ':': case ';': case '?':
            afterBreakable = true;
            continue;
        default:
            break;
        }
        if (afterBreakable && c.toUpper() == c && text[i - 1] != QLatin1Char('\r') && text[i - 1] != QLatin1Char('\n')) {
            text.insert(i, QLatin1Char('\n'));
            ++i;
        }
        afterBreakable = false;
    }
}

QString ByteToHex(uchar value)
{
    static const char digits[] = "0123456789abcdef";
    const QChar out[2] = {QLatin1Char(digits[value >> 4]), QLatin1Char(digits[value & 15])};
    return QString(out, 2);
}

QString UrlEncode(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        const bool kept = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '~'
                          || b == '!' || b == '*' || b == '(' || b == ')' || b == '\'';
        if (kept)
            out += QLatin1Char(ch);
        else
            out += QLatin1Char('%') + ByteToHex(b).toUpper();
    }
    return out;
}

// The pivot is an index that follows its entry when the entry is exchanged,
// which compares exactly like holding the pivot value. The scans are held
// inside the range: with a comparison that contradicts itself they would
// otherwise leave it, touch entries outside it or never end.
void TextUnitDetail::QuickSortRange(qsizetype low, qsizetype high,
                                    const std::function<int(qsizetype, qsizetype)> &compare,
                                    const std::function<void(qsizetype, qsizetype)> &exchange)
{
    do {
        qsizetype i = low;
        qsizetype j = high;
        qsizetype pivot = (low + high) / 2;
        do {
            while (i < high && compare(i, pivot) < 0)
                ++i;
            while (j > low && compare(j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j) {
                    exchange(i, j);
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (low < j)
            QuickSortRange(low, j, compare, exchange);
        low = i;
    } while (low < high);
}

void SortStrings(qsizetype count, const std::function<int(qsizetype, qsizetype)> &compare,
                 const std::function<void(qsizetype, qsizetype)> &exchange)
{
    if (count > 1)
        TextUnitDetail::QuickSortRange(0, count - 1, compare, exchange);
}

void SortStrings(QStringList &list, const std::function<int(const QStringList &, qsizetype, qsizetype)> &compare)
{
    SortStrings(
        list.size(), [&](qsizetype a, qsizetype b) { return compare(list, a, b); },
        [&](qsizetype a, qsizetype b) { list.swapItemsAt(a, b); });
}
