/*
 * Pins the exact results of the text helpers: line joining and splitting, placeholder filling,
 * search normalization, verse and song clean-up, URL escaping and sorting. Most tests are tables
 * of input and expected output, run in a loop that names the failing input. The sorting tests use
 * random keys instead, so they compare with std::sort or check order and content. Many rows hold
 * edge cases that callers may depend on, such as blanks kept or a trailing separator dropped.
 */
#include "core/TextUnit.h"
#include "platform/CodePage.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Makes line breaks and tabs visible, so that a failure message stays on one line and shows which
// kind of break the input had.
std::string show(const QString &text)
{
    QString t = text;
    t.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
    return t.toStdString();
}

// A text and what a transformation makes of it.
struct TextCase
{
    QString text, result;
};

template <class Transform>
void expectEach(std::initializer_list<TextCase> cases, Transform transform)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(transform(c.text), c.result) << show(c.text);
}
} // namespace

TEST(HtmlEntities, NamesCodesAndEndMark)
{
    const struct { const char *name; char16_t code; } expected[] = {
        {"nbsp", u' '}, {"Scaron", u'Š'}, {"scaron", u'š'}, {"bdquo", u'"'},
        {"ldquo", u'"'}, {"shy", u'-'},   {"quot", u'"'},   {"", 0},
    };
    // Rows are compared by position, so reordering the table fails here too. The eighth row, an
    // empty name with code 0, is the end mark.
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(HtmlEntities[i].Name, expected[i].name) << i;
        EXPECT_EQ(HtmlEntities[i].Code, expected[i].code) << i;
    }
}

TEST(TextLines, BarsToLineBreaks)
{
    // A bar counts only with a blank on both sides. In "a | | b" the first match uses up the blank
    // before the second bar, which therefore stays.
    expectEach(
        {
            {"a | b | c", "a\r\nb\r\nc"},
            {" | ", "\r\n"},
            {"a|b", "a|b"},
            {"a |b", "a |b"},
            {"a| b", "a| b"},
            {"a | | b", "a\r\n| b"},
            {"", ""},
        },
        BarsToLineBreaks);
}

TEST(TextLines, JoinLines)
{
    // Lines are trimmed first and joined with a blank on each side of the separator; a null
    // separator leaves one blank. The ends of the result carry no blanks either: "" and "b" give
    // "| b". QString::trimmed would also remove a no-break space, so it cannot do this trimming
    // alone.
    const struct { QStringList lines; QChar separator; QString result; } cases[] = {
        {{"first", "", "last"}, '|', "first |  | last"},
        {{"  a  ", "\tb\r\n"}, '|', "a | b"},
        {{"a", "b"}, QChar(), "a b"},
        {{"a", "", "b"}, QChar(), "a  b"},
        {{"", "b"}, '|', "| b"},
        {{"a", ""}, '|', "a |"},
        {{"only"}, '|', "only"},
        {{}, '|', ""},
        {{QString(QChar(0x00A0)) + "nbsp"}, '|', QString(QChar(0x00A0)) + "nbsp"}, // a no-break space is text
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinLines(c.lines, c.separator), c.result) << show(c.lines.join('/'));
    EXPECT_EQ(JoinLinesWithBars({"one ", " two", "three"}), "one | two | three");
}

TEST(TextLines, SplitByString)
{
    // A separator at the very end closes the last piece and opens no new one, so "a,b," has two
    // pieces and "a,b,," three. Empty text gives no pieces at all, while an empty separator gives
    // the text whole.
    const struct { QString text, separator; QStringList pieces; } cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a,b,,", ",", {"a", "b", ""}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {"title@%line 1@%line 2@%", "@%", {"title", "line 1", "line 2"}},
        {"a#$#b##$#c", "#$#", {"a", "b#", "c"}},
        {"abc", "", {"abc"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitByString(c.text, c.separator), c.pieces) << show(c.text) << " / " << show(c.separator);
}

TEST(TextLines, StripTrailingLineBreak)
{
    // At most one break is taken, and CR LF counts as one; a CR alone is not a break.
    expectEach(
        {
            {"\n", ""}, {"\r\n", ""}, {"", ""},
            {"text\r\n", "text"},
            {"text\n", "text"}, // a bare LF takes nothing else with it
            {"a\r\nb\r\n\r\n", "a\r\nb\r\n"},
            {"text", "text"}, {"text\r", "text\r"},
        },
        StripTrailingLineBreak);
}

// A value from outside (a path) may hold "%s" itself: it goes in as it is.
TEST(TextLines, FillPlaceholders)
{
    const struct
    {
        const char *text;
        QStringList values;
        const char *filled;
    } cases[] = {
        {"Файл: %s\nПричина: %s", {"/home/u/100%s dir/a.lmm", "Read-only file system"},
         "Файл: /home/u/100%s dir/a.lmm\nПричина: Read-only file system"},
        {"Файл: %s\nПричина: %s", {"%s%s", "%s"}, "Файл: %s%s\nПричина: %s"},
        {"%s и %s", {"один"}, "один и %s"},
        {"нет меток", {"x"}, "нет меток"},
        {"%s", {}, "%s"},
        {"%%s%", {"x"}, "%x%"},
        {"", {"x"}, ""},
    };
    // Values fill the marks from left to right. Marks without a value stay, surplus values are
    // ignored, and inserted text is not searched again.
    for (const auto &c : cases)
        EXPECT_EQ(FillPlaceholders(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.filled)) << c.text;
}

TEST(TextChars, TabsCharsAndIndexOfChar)
{
    EXPECT_EQ(RemoveTabs("\ta\tb\t\t"), "ab");
    EXPECT_EQ(ReplaceChar("C:\\Modules\\a:b", ':', '_'), "C_\\Modules\\a_b");

    const QByteArray buffer("ab\0c\0", 5);
    // The last argument is how many characters to look at, not a start position. The character at
    // 3 is out of reach for a count of 3, and a count of 100 stops at the end of the data.
    EXPECT_EQ(IndexOfChar(buffer, 'c', 5), 3); // past a 0 byte
    EXPECT_EQ(IndexOfChar(buffer, '\0', 5), 2);
    EXPECT_EQ(IndexOfChar(buffer, 'c', 3), -1);
    EXPECT_EQ(IndexOfChar(buffer, 'c', 100), 3);
    EXPECT_EQ(IndexOfChar(buffer, 'z', 5), -1);
    EXPECT_EQ(IndexOfChar(QStringView(u"стих<p>"), QChar('<'), 7), 4);
    EXPECT_EQ(IndexOfChar(QStringView(u"стих<p>"), QChar('<'), 4), -1);
}

TEST(TextSearch, ReplaceYoAndNormalizeSearchText)
{
    EXPECT_EQ(ReplaceYo("Ёлка, ёж и Е"), "Елка, еж и Е");
    const QString text = "Ёж! 'Мир', - да. Так: да; нет? `x` | y";
    const QString normalized = NormalizeSearchText(text);
    EXPECT_EQ(normalized, "Еж   Мир     да  Так  да  нет   x    y");
    // Each sign becomes exactly one blank, so a position found in the normalized text is valid in
    // the original as well.
    EXPECT_EQ(normalized.size(), text.size());
    EXPECT_EQ(normalized.indexOf("нет"), text.indexOf("нет"));
}

TEST(VerseText, StripVerseNumber)
{
    // The number must be plain digits that fit an int, ended by a point that comes before the
    // first blank. Anything else leaves the text as it is, which is why 99999999999 stays. Zero is
    // accepted, and blanks around the remaining text go.
    expectEach(
        {
            {"12. In the beginning", "In the beginning"},
            {"1.   Text  ", "Text"},
            {"0. Text", "Text"},
            {"3.14 rest", "14 rest"},      // cut at the first point
            {"12.Text and more", "Text and more"},
            {"12 Text", "12 Text"},        // no point before the blank
            {"12.Text", "12.Text"},        // no blank at all
            {".5 Text", ".5 Text"},        // nothing before the point
            {"a. Text", "a. Text"},
            {"1 2. Text", "1 2. Text"},
            {"-1. Text", "-1. Text"},
            {"99999999999. Text", "99999999999. Text"},
            {"", ""},
        },
        StripVerseNumber);
}

TEST(VerseText, ItalicTagsToParentheses)
{
    // The closing parenthesis is held back until more text shows whether another italic part
    // follows: in the first row "</I> <I>" joins two words in one pair. When plain text follows,
    // it goes before the blanks that were waiting. Trailing blanks and bars are dropped, and line
    // breaks and tabs vanish without leaving a blank.
    expectEach(
        {
            {"<I>one</I> <I>two</I> three", "(one two) three"},
            {"<I>a</I><I>b</I>", "(ab)"},
            {"word <I>end</I>", "word (end)"},
            {"word <I>end</I>   ", "word (end)"},
            {"<I>x</I>  <br> y", "(x)   y"},         // a dropped tag keeps the close waiting
            {"<I>a</I> <b>b</b>", "(a) b"},
            {"a <b>bold</b> c", "a bold c"},
            {"<i>lower</i> case", "lower case"},     // only capital I marks italics
            {"<I>open", "(open"},
            {"a | b | ", "a | b"},
            {"a | b |  | ", "a | b"},
            {"|x", ""},
            {"a\r\nb\tc", "abc"},
            {"x <unclosed", "x "},
            {"", ""},
        },
        ItalicTagsToParentheses);
}

TEST(SongText, BreakAtCapitals)
{
    // The first character never gets a break before it, and a run of signs such as "?!" gets a
    // single break after it, not one per sign.
    const struct { QString text, result; } cases[] = {
        {"one. Two", "one. \nTwo"},
        {"one, 2", "one, \n2"},
        {"Да. Нет! Ещё", "Да. \nНет! \nЕщё"},
        {"one two", "one two"},
        {"One", "One"},
        {"a.\r\nB", "a.\r\nB"},          // a line break is there already
        {"a. - B", "a. - \nB"},
        {"a (b", "a \n(b"},              // signs count as capitals
        {"a.B", "a.\nB"},
        {"a?!C", "a?!\nC"},
        {"A B C", "A \nB \nC"},
    };
    for (const auto &c : cases) {
        // BreakAtCapitals changes its argument in place, so it works on a copy of the constant
        // row.
        QString text = c.text;
        BreakAtCapitals(text);
        EXPECT_EQ(text, c.result) << show(c.text);
    }
}

TEST(UrlEncode, KeptCharactersAndEscapes)
{
    // The input is bytes, so the caller's encoding decides the result: the same letter is %DF in
    // cp1251 and %D0%AF in UTF-8. A blank becomes %20, not a plus sign, and "-", "." and "_" are
    // escaped too.
    const struct { QByteArray bytes; QString result; } cases[] = {
        {"ab c", "ab%20c"},            // letters keep their case
        {"AZaz09", "AZaz09"},
        {"~!*()'", "~!*()'"},
        {"-._", "%2D%2E%5F"},
        {"\xDF", "%DF"},               // Я in cp1251
        {QByteArray("a\0b", 3), "a%00b"},
        {"\n<BR>", "%0A%3CBR%3E"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlEncode(c.bytes), c.result) << c.bytes.toStdString();
    EXPECT_EQ(UrlEncode(CodePage::encode("Я")), "%DF");
    EXPECT_EQ(UrlEncode(QString("Я ja").toUtf8()), "%D0%AF%20ja");
    EXPECT_EQ(ByteToHex(0x00), "00");
    // Lower case here, while the escapes made by UrlEncode use upper case.
    EXPECT_EQ(ByteToHex(0x0a), "0a");
    EXPECT_EQ(ByteToHex(0xDF), "df");
}

namespace {
int compareInts(int a, int b)
{
    // Comparing instead of subtracting keeps the sign right for operands whose difference would
    // overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::vector<int> randomInts(int n, int range)
{
    // Values run from 0 to range - 1, so range must be at least 1. The global generator is seeded
    // anew in each run, so a failure may not repeat.
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(int(QRandomGenerator::global()->bounded(range)));
    return v;
}
} // namespace

TEST(Sorting, SortStringsMovesObjectsAlong)
{
    for (int n : {0, 1, 2, 3, 10, 200}) {
        // From n = 3 on there are fewer possible values than keys, so duplicates are certain: 3
        // keys share 2 values. The + 1 keeps the range valid for n = 0.
        const std::vector<int> keys = randomInts(n, n / 2 + 1); // duplicates included
        QStringList names;
        std::vector<int> objects;
        for (int i = 0; i < n; ++i) {
            names.append(QString::number(keys[i]));
            objects.push_back(keys[i]);
        }
        // The sort sees only positions; both callbacks work on the current state of the lists. The
        // swap must move name and object together, or the two would drift apart.
        SortStrings(
            names.size(), [&](qsizetype a, qsizetype b) { return compareInts(names[a].toInt(), names[b].toInt()); },
            [&](qsizetype a, qsizetype b) {
                names.swapItemsAt(a, b);
                std::swap(objects[a], objects[b]);
            });
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(names[i].toInt(), sorted[i]) << n;
            EXPECT_EQ(objects[i], sorted[i]) << n;
        }
    }

    QStringList words{"Пётр", "анна", "Борис", "Анна"};
    SortStrings(words, [](const QStringList &l, qsizetype a, qsizetype b) {
        return QString::compare(l[a], l[b], Qt::CaseInsensitive);
    });
    EXPECT_EQ(words.mid(2), (QStringList{"Борис", "Пётр"}));
    // "анна" and "Анна" compare equal here, so their order is left open and only their equality is
    // checked.
    EXPECT_EQ(words[0].compare(words[1], Qt::CaseInsensitive), 0);
}

TEST(Sorting, QuickSortListRangesAndBadInput)
{
    // Both bounds are inclusive: positions 2 to 7 are sorted, and the two elements on either side
    // keep their places.
    QList<int> list{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    QuickSortList(list, 2, 7, compareInts);
    EXPECT_EQ(list, (QList<int>{9, 8, 2, 3, 4, 5, 6, 7, 1, 0}));
    QuickSortList(list, 0, list.size() - 1, compareInts);
    EXPECT_EQ(list, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    const std::vector<int> keys = randomInts(500, 50);
    QList<int> big(keys.begin(), keys.end());
    QuickSortList(big, 0, big.size() - 1, compareInts);
    EXPECT_TRUE(std::is_sorted(big.begin(), big.end()));

    QList<int> empty;
    // An upper bound of -1 is the natural "size - 1" of an empty list and must not raise an error.
    QuickSortList(empty, 0, -1, compareInts);
    EXPECT_THROW(QuickSortList(list, 0, 10, compareInts), EListError);
    EXPECT_THROW(QuickSortList(list, -1, 3, compareInts), EListError);

    // A comparison that contradicts itself ends, loses nothing and stays in the range.
    QList<int> noisy{5, 4, 3, 2, 1, 0, 6, 7};
    // The comparison answers -1, 0 or 1 at random, so no order can be expected afterwards.
    QuickSortList(noisy, 1, 5, [](int, int) { return int(QRandomGenerator::global()->bounded(3)) - 1; });
    EXPECT_EQ(noisy.first(), 5);
    EXPECT_EQ(noisy.mid(6), (QList<int>{6, 7}));
    QList<int> middle = noisy.mid(1, 5);
    // Sorting the result properly shows that the range still holds the same five values, none lost
    // or doubled.
    std::sort(middle.begin(), middle.end());
    EXPECT_EQ(middle, (QList<int>{0, 1, 2, 3, 4}));
}
