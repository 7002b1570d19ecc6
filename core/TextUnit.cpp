/*
 * Turns texts into other texts without keeping any state: apart from two constant tables, each
 * result depends on the arguments alone. BreakAtCapitals and the sorts work in place, while the
 * other functions leave their input as it was. The search helpers form a chain: typed words and
 * row texts both pass through lower-casing and NormalizeSearchText, which itself starts with
 * ReplaceYo, so the two sides can be compared directly. JoinLines and BarsToLineBreaks are near
 * opposites around the " | " convention. Both SortStrings forms end in QuickSortRange, which knows
 * entries by index only and leaves comparing and moving them to the caller's functions.
 */
#include "core/TextUnit.h"

namespace {

// Blanks and control characters, the way texts are trimmed throughout the program
// (a no-break space is text, not a blank).
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

// One search serves both byte and UTF-16 buffers; the public overloads below only fix the types.
template <class View, class Char>
qsizetype indexOfChar(View buffer, Char c, qsizetype length)
{
    // A length beyond the buffer is cut to its size, and a zero or negative one makes the loop run
    // not at all, which gives -1.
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
    // The lower bound is what the first loop left, so a text of blanks alone stops here with to
    // equal to from and comes back empty.
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// "Scaron" and "scaron" stand for the letters Š and š.
const THtmlEntity HtmlEntities[8] = {
    {0x0020, "nbsp"}, {0x0160, "Scaron"}, {0x0161, "scaron"}, {0x0022, "bdquo"},
    {0x0022, "ldquo"}, {0x002D, "shy"},   {0x0022, "quot"},   {0x0000, ""},
};

// Sorted by character; the names are those of HTML 4, and "apos".
const THtmlEntity HtmlCharacterReferences[HtmlCharacterReferenceCount] = {
    {0x0022, "quot"}, {0x0026, "amp"}, {0x0027, "apos"}, {0x003C, "lt"}, {0x003E, "gt"}, {0x00A0, "nbsp"},
    {0x00A1, "iexcl"}, {0x00A2, "cent"}, {0x00A3, "pound"}, {0x00A4, "curren"}, {0x00A5, "yen"}, {0x00A6, "brvbar"},
    {0x00A7, "sect"}, {0x00A8, "uml"}, {0x00A9, "copy"}, {0x00AA, "ordf"}, {0x00AB, "laquo"}, {0x00AC, "not"},
    {0x00AD, "shy"}, {0x00AE, "reg"}, {0x00AF, "macr"}, {0x00B0, "deg"}, {0x00B1, "plusmn"}, {0x00B2, "sup2"},
    {0x00B3, "sup3"}, {0x00B4, "acute"}, {0x00B5, "micro"}, {0x00B6, "para"}, {0x00B7, "middot"}, {0x00B8, "cedil"},
    {0x00B9, "sup1"}, {0x00BA, "ordm"}, {0x00BB, "raquo"}, {0x00BC, "frac14"}, {0x00BD, "frac12"}, {0x00BE, "frac34"},
    {0x00BF, "iquest"}, {0x00C0, "Agrave"}, {0x00C1, "Aacute"}, {0x00C2, "Acirc"}, {0x00C3, "Atilde"},
    {0x00C4, "Auml"}, {0x00C5, "Aring"}, {0x00C6, "AElig"}, {0x00C7, "Ccedil"}, {0x00C8, "Egrave"},
    {0x00C9, "Eacute"}, {0x00CA, "Ecirc"}, {0x00CB, "Euml"}, {0x00CC, "Igrave"}, {0x00CD, "Iacute"},
    {0x00CE, "Icirc"}, {0x00CF, "Iuml"}, {0x00D0, "ETH"}, {0x00D1, "Ntilde"}, {0x00D2, "Ograve"}, {0x00D3, "Oacute"},
    {0x00D4, "Ocirc"}, {0x00D5, "Otilde"}, {0x00D6, "Ouml"}, {0x00D7, "times"}, {0x00D8, "Oslash"},
    {0x00D9, "Ugrave"}, {0x00DA, "Uacute"}, {0x00DB, "Ucirc"}, {0x00DC, "Uuml"}, {0x00DD, "Yacute"},
    {0x00DE, "THORN"}, {0x00DF, "szlig"}, {0x00E0, "agrave"}, {0x00E1, "aacute"}, {0x00E2, "acirc"},
    {0x00E3, "atilde"}, {0x00E4, "auml"}, {0x00E5, "aring"}, {0x00E6, "aelig"}, {0x00E7, "ccedil"},
    {0x00E8, "egrave"}, {0x00E9, "eacute"}, {0x00EA, "ecirc"}, {0x00EB, "euml"}, {0x00EC, "igrave"},
    {0x00ED, "iacute"}, {0x00EE, "icirc"}, {0x00EF, "iuml"}, {0x00F0, "eth"}, {0x00F1, "ntilde"}, {0x00F2, "ograve"},
    {0x00F3, "oacute"}, {0x00F4, "ocirc"}, {0x00F5, "otilde"}, {0x00F6, "ouml"}, {0x00F7, "divide"},
    {0x00F8, "oslash"}, {0x00F9, "ugrave"}, {0x00FA, "uacute"}, {0x00FB, "ucirc"}, {0x00FC, "uuml"},
    {0x00FD, "yacute"}, {0x00FE, "thorn"}, {0x00FF, "yuml"}, {0x0152, "OElig"}, {0x0153, "oelig"}, {0x0160, "Scaron"},
    {0x0161, "scaron"}, {0x0178, "Yuml"}, {0x0192, "fnof"}, {0x02C6, "circ"}, {0x02DC, "tilde"}, {0x0391, "Alpha"},
    {0x0392, "Beta"}, {0x0393, "Gamma"}, {0x0394, "Delta"}, {0x0395, "Epsilon"}, {0x0396, "Zeta"}, {0x0397, "Eta"},
    {0x0398, "Theta"}, {0x0399, "Iota"}, {0x039A, "Kappa"}, {0x039B, "Lambda"}, {0x039C, "Mu"}, {0x039D, "Nu"},
    {0x039E, "Xi"}, {0x039F, "Omicron"}, {0x03A0, "Pi"}, {0x03A1, "Rho"}, {0x03A3, "Sigma"}, {0x03A4, "Tau"},
    {0x03A5, "Upsilon"}, {0x03A6, "Phi"}, {0x03A7, "Chi"}, {0x03A8, "Psi"}, {0x03A9, "Omega"}, {0x03B1, "alpha"},
    {0x03B2, "beta"}, {0x03B3, "gamma"}, {0x03B4, "delta"}, {0x03B5, "epsilon"}, {0x03B6, "zeta"}, {0x03B7, "eta"},
    {0x03B8, "theta"}, {0x03B9, "iota"}, {0x03BA, "kappa"}, {0x03BB, "lambda"}, {0x03BC, "mu"}, {0x03BD, "nu"},
    {0x03BE, "xi"}, {0x03BF, "omicron"}, {0x03C0, "pi"}, {0x03C1, "rho"}, {0x03C2, "sigmaf"}, {0x03C3, "sigma"},
    {0x03C4, "tau"}, {0x03C5, "upsilon"}, {0x03C6, "phi"}, {0x03C7, "chi"}, {0x03C8, "psi"}, {0x03C9, "omega"},
    {0x03D1, "thetasym"}, {0x03D2, "upsih"}, {0x03D6, "piv"}, {0x2002, "ensp"}, {0x2003, "emsp"}, {0x2009, "thinsp"},
    {0x200C, "zwnj"}, {0x200D, "zwj"}, {0x200E, "lrm"}, {0x200F, "rlm"}, {0x2013, "ndash"}, {0x2014, "mdash"},
    {0x2018, "lsquo"}, {0x2019, "rsquo"}, {0x201A, "sbquo"}, {0x201C, "ldquo"}, {0x201D, "rdquo"}, {0x201E, "bdquo"},
    {0x2020, "dagger"}, {0x2021, "Dagger"}, {0x2022, "bull"}, {0x2026, "hellip"}, {0x2030, "permil"},
    {0x2032, "prime"}, {0x2033, "Prime"}, {0x2039, "lsaquo"}, {0x203A, "rsaquo"}, {0x203E, "oline"},
    {0x2044, "frasl"}, {0x20AC, "euro"}, {0x2111, "image"}, {0x2118, "weierp"}, {0x211C, "real"}, {0x2122, "trade"},
    {0x2135, "alefsym"}, {0x2190, "larr"}, {0x2191, "uarr"}, {0x2192, "rarr"}, {0x2193, "darr"}, {0x2194, "harr"},
    {0x21B5, "crarr"}, {0x21D0, "lArr"}, {0x21D1, "uArr"}, {0x21D2, "rArr"}, {0x21D3, "dArr"}, {0x21D4, "hArr"},
    {0x2200, "forall"}, {0x2202, "part"}, {0x2203, "exist"}, {0x2205, "empty"}, {0x2207, "nabla"}, {0x2208, "isin"},
    {0x2209, "notin"}, {0x220B, "ni"}, {0x220F, "prod"}, {0x2211, "sum"}, {0x2212, "minus"}, {0x2217, "lowast"},
    {0x221A, "radic"}, {0x221D, "prop"}, {0x221E, "infin"}, {0x2220, "ang"}, {0x2227, "and"}, {0x2228, "or"},
    {0x2229, "cap"}, {0x222A, "cup"}, {0x222B, "int"}, {0x2234, "there4"}, {0x223C, "sim"}, {0x2245, "cong"},
    {0x2248, "asymp"}, {0x2260, "ne"}, {0x2261, "equiv"}, {0x2264, "le"}, {0x2265, "ge"}, {0x2282, "sub"},
    {0x2283, "sup"}, {0x2284, "nsub"}, {0x2286, "sube"}, {0x2287, "supe"}, {0x2295, "oplus"}, {0x2297, "otimes"},
    {0x22A5, "perp"}, {0x22C5, "sdot"}, {0x2308, "lceil"}, {0x2309, "rceil"}, {0x230A, "lfloor"}, {0x230B, "rfloor"},
    {0x2329, "lang"}, {0x232A, "rang"}, {0x25CA, "loz"}, {0x2660, "spades"}, {0x2663, "clubs"}, {0x2665, "hearts"},
    {0x2666, "diams"},
};

QString BarsToLineBreaks(const QString &text)
{
    QString out = text;
    // Matches do not overlap, so two bars cannot share a blank: "a | | b" becomes "a", a line
    // break and "| b".
    out.replace(QLatin1String(" | "), QLatin1String("\r\n"));
    return out;
}

QString JoinLines(const QStringList &lines, QChar separator)
{
    // The lines "a", "" and "b" joined with a bar give "a |  | b", with two blanks in the middle,
    // so BarsToLineBreaks finds both separators again.
    const QString glue = separator.isNull() ? QStringLiteral(" ") : QLatin1Char(' ') + separator + QLatin1Char(' ');
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += glue;
        out += TrimBlanks(lines[i]);
    }
    // This trim also reaches the glue at the ends: an empty first line followed by "a" gives "|
    // a", a bar that BarsToLineBreaks no longer takes for a separator.
    return TrimBlanks(out);
}

QString JoinLinesWithBars(const QStringList &lines)
{
    return JoinLines(lines, QLatin1Char('|'));
}

// "a,,b," split at "," gives "a", "" and "b"; an empty text gives an empty list.
QStringList SplitByString(const QString &text, const QString &separator)
{
    QStringList pieces;
    qsizetype pos = 0;
    // An empty separator would be found at pos again and again without moving it forward, so the
    // loop would not end.
    if (!separator.isEmpty()) {
        for (qsizetype at; (at = text.indexOf(separator, pos)) >= 0; pos = at + separator.size())
            pieces.append(text.mid(pos, at - pos));
    }
    if (pos < text.size())
        pieces.append(text.mid(pos));
    return pieces;
}

// "%s of %s" with the values "%s" and "5" gives "%s of 5", because the search goes on in the
// original text and not in the result.
QString FillPlaceholders(const QString &text, const QStringList &values)
{
    const QLatin1String mark("%s");
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(mark, from);
        // No mark is left, so the remaining values are dropped.
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += value;
        from = at + mark.size();
    }
    // Adds what follows the last filled mark, or the whole text when nothing was filled.
    result += QStringView(text).mid(from);
    return result;
}

QString StripTrailingLineBreak(const QString &text)
{
    if (!text.endsWith(QLatin1Char('\n')))
        return text;
    // Just one line break goes: "a" with two LFs keeps the first. A CR without an LF after it was
    // already returned untouched above.
    const qsizetype cut = text.endsWith(QLatin1String("\r\n")) ? 2 : 1;
    return text.left(text.size() - cut);
}

QString RemoveTabs(const QString &text)
{
    QString out = text;
    // Nothing takes the place of a tab, so the texts on both sides of it run together.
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
    // Each letter is one unit exchanged for one unit, which NormalizeSearchText needs to keep its
    // positions.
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

// "Ёлка, 5:3" gives "елка", "5" and "3". The blank is the only separator, so a tab stays inside
// its word.
QStringList QuickInputWords(const QString &text)
{
    return NormalizeSearchText(text.toLower()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The words must come from QuickInputWords or be prepared alike: the row holds no ё or comma after
// normalising, so a raw word with one could not match. Order does not matter, parts of words
// count, and an empty list matches each row.
bool RowHoldsWords(const QString &rowText, const QStringList &words)
{
    const QString row = NormalizeSearchText(rowText.toLower());
    for (const QString &word : words)
        if (!row.contains(word))
            return false;
    return true;
}

QString StripVerseNumber(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A point at position 0 or no point at all leaves no number to read. A blank before the point
    // means that the point belongs to later text, as in "See ch. 5".
    if (blank < 0 || point <= 0 || point > blank)
        return text;
    bool ok = false;
    const int number = text.left(point).toInt(&ok);
    // Letters before the point or a number too large for an int clear ok, so such a text stays
    // whole.
    if (!ok || number < 0)
        return text;
    return TrimBlanks(text.mid(point + 1));
}

QString ItalicTagsToParentheses(const QString &text)
{
    QString s = text;
    // The bar of a closing " | " is the last unit but one. Repeating the cut handles empty lines
    // at the end: "a |  | " shrinks to "a | " and then to "a".
    while (s.size() > 1 && s[s.size() - 2] == QLatin1Char('|'))
        s.chop(3);

    QString out;
    out.reserve(s.size() + 8);
    bool closePending = false; // a run ended; its ')' waits for the next text
    QString heldBlanks;        // blanks after that end, written with the ')'
    const qsizetype n = s.size();
    // The loop has no step of its own, since a tag moves i past its end while a plain character
    // moves it by one.
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c == QLatin1Char('<')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('I')) {
                // "<I>a</I> <I>b</I>" gives "(a b)": the bracket still open from the first run
                // serves the second, and the held blank goes inside it.
                if (closePending) {
                    out += heldBlanks; // two runs with only blanks between become one
                    heldBlanks.clear();
                    closePending = false;
                } else {
                    out += QLatin1Char('(');
                }
            } else if (i + 2 < n && s[i + 1] == QLatin1Char('/') && s[i + 2] == QLatin1Char('I')) {
                // Writing the bracket now would be too early, because another italic run may
                // follow and join this one.
                closePending = true;
            }
            const qsizetype end = s.indexOf(QLatin1Char('>'), i + 1);
            // A tag without ">" swallows the rest of the text.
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
        // Visible text proves that the run is over. The bracket goes before the held blanks, so
        // "<I>a</I> b" gives "(a) b".
        if (closePending) {
            out += QLatin1Char(')');
            out += heldBlanks;
            heldBlanks.clear();
            closePending = false;
        }
        out += c;
    }
    // The text ended while the bracket was waiting; blanks held after the run are dropped.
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
        // The flag is set only after an earlier character, so i is at least 1 here and text[i - 1]
        // exists. "Hello World, a 5" gets breaks before "World" and "5", but none before "Hello".
        if (afterBreakable && c.toUpper() == c && text[i - 1] != QLatin1Char('\r') && text[i - 1] != QLatin1Char('\n')) {
            text.insert(i, QLatin1Char('\n'));
            // The insertion moved the character to i + 1; without this step the loop would look at
            // it a second time.
            ++i;
        }
        afterBreakable = false;
    }
}

QString ByteToHex(uchar value)
{
    static const char digits[] = "0123456789abcdef";
    // The high half comes first: 0xAF gives 10 and 15, hence "af".
    const QChar out[2] = {QLatin1Char(digits[value >> 4]), QLatin1Char(digits[value & 15])};
    return QString(out, 2);
}

QString UrlEncode(QByteArrayView bytes)
{
    QString out;
    // Three units for each byte is the longest possible result.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        // The hyphen, the point and the underscore are not in this set, so "a-b" becomes "a%2Db",
        // and a blank becomes "%20".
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
            // Stopping at entries equal to the pivot, too, lets equal entries change places, which
            // is why the order among them is not kept.
            while (i < high && compare(i, pivot) < 0)
                ++i;
            while (j > low && compare(j, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j) {
                    exchange(i, j);
                    // With 3, 1, 2 the pivot is index 1, holding 1. Exchanging 0 and 1 moves that
                    // value to index 0, and pivot must follow, or later comparisons would use the
                    // 3.
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                }
                // Both indices move even when they met on one entry; otherwise the inner loop
                // would not end.
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion and the right part by the next turn of the outer
        // loop, with low moved up to i.
        if (low < j)
            QuickSortRange(low, j, compare, exchange);
        low = i;
    } while (low < high);
}

void SortStrings(qsizetype count, const std::function<int(qsizetype, qsizetype)> &compare,
                 const std::function<void(qsizetype, qsizetype)> &exchange)
{
    // With no entries the upper index would be -1, and a single entry needs no comparison.
    if (count > 1)
        TextUnitDetail::QuickSortRange(0, count - 1, compare, exchange);
}

void SortStrings(QStringList &list, const std::function<int(const QStringList &, qsizetype, qsizetype)> &compare)
{
    // The comparison sees the list as it stands in the middle of the sort, so an index names an
    // entry only during that one call.
    SortStrings(
        list.size(), [&](qsizetype a, qsizetype b) { return compare(list, a, b); },
        [&](qsizetype a, qsizetype b) { list.swapItemsAt(a, b); });
}
