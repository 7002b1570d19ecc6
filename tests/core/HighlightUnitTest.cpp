/*
 * Checks the highlighting of search words in a text in four stages: finding the character ranges,
 * cutting the text into positioned runs, painting those runs and measuring the height of wrapped
 * text. The range tests compare start and length pairs. The layout tests pass in a fixed-width
 * measuring function, so their expected coordinates can be worked out by hand and don't depend on
 * a font. Painting and height use real font metrics, so those tests check pixel colours and bounds
 * instead of exact pictures.
 */
#include "core/HighlightUnit.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

namespace {

using Ranges = QList<THighlightRange>;

// Every character 10 pixels wide, so that positions can be read off the text.
int tenPerChar(const QString &s)
{
    return int(s.size()) * 10;
}

THighlightRun plain(const QString &text, int x, int y)
{
    return {text, QPoint(x, y), false};
}

THighlightRun marked(const QString &text, int x, int y)
{
    return {text, QPoint(x, y), true};
}

} // namespace

// GoogleTest finds PrintTo through the namespace of its argument, so both overloads stand outside
// the unnamed namespace. Without them a failed comparison of runs or ranges would print raw bytes.
void PrintTo(const THighlightRun &r, std::ostream *os)
{
    *os << (r.Highlighted ? "*" : "") << '"' << r.Text.toStdString() << "\"@" << r.Pos.x() << ',' << r.Pos.y();
}

void PrintTo(const THighlightRange &r, std::ostream *os)
{
    *os << '(' << r.Start << ',' << r.Length << ')';
}

TEST(Highlight, FindRangesFoldsCaseAndYo)
{
    // Ranges are start and length in characters. In "Бог и БОГ" the second match starts at 6,
    // after three letters, a space, "и" and a space. In "abcdef", "abc" covers 0 to 3 and "cde"
    // covers 2 to 5, so they merge into {0, 5} whatever the order of the words.
    const struct
    {
        QString text;
        QStringList words;
        Ranges ranges;
    } cases[] = {
        {"Бог и БОГ", {"бог"}, {{0, 3}, {6, 3}}},
        {"Ёлка и ёж", {"елка", "ЁЖ"}, {{0, 4}, {7, 2}}},
        {"abcabc", {"bc"}, {{1, 2}, {4, 2}}},
        // A word and its prefix overlap: one range.
        {"благословение", {"благо", "благослов"}, {{0, 9}}},
        {"abcdef", {"cde", "abc"}, {{0, 5}}},
        // Ranges that only touch stay apart, also for repeats of one word.
        {"abcdef", {"abc", "def"}, {{0, 3}, {3, 3}}},
        {"aaaa", {"aa"}, {{0, 2}, {2, 2}}},
    };
    for (const auto &c : cases) {
        Ranges ranges;
        EXPECT_TRUE(FindHighlightRanges(c.text, c.words, ranges, true)) << c.text.toStdString();
        EXPECT_EQ(ranges, c.ranges) << c.text.toStdString();
    }
}

TEST(Highlight, AllAndAnyMode)
{
    // One list serves all the calls below, so a call has to replace what an earlier one left: the
    // last check expects an empty list right after {0, 1} was stored.
    Ranges ranges;
    EXPECT_FALSE(FindHighlightRanges("и сказал Бог", {"бог", "свет"}, ranges, true));
    EXPECT_TRUE(ranges.isEmpty());
    EXPECT_TRUE(FindHighlightRanges("и сказал Бог", {"свет", "бог"}, ranges, false));
    EXPECT_EQ(ranges, Ranges({{9, 3}}));
    EXPECT_FALSE(FindHighlightRanges("и сказал Бог", {"свет"}, ranges, false));

    // An empty word never occurs.
    EXPECT_FALSE(FindHighlightRanges("abc", {"", "a"}, ranges, true));
    EXPECT_TRUE(FindHighlightRanges("abc", {"", "a"}, ranges, false));
    EXPECT_EQ(ranges, Ranges({{0, 1}}));
    // No words at all: everything (nothing) occurs.
    EXPECT_TRUE(FindHighlightRanges("abc", {}, ranges, true));
    EXPECT_TRUE(ranges.isEmpty());
}

TEST(Highlight, LeadingNumberStandsOutWhateverTheWords)
{
    // The rectangle starts at x = 5, so "12." takes 5 to 35 and the next run begins at 35. The
    // number must open the text and be digits with an optional point: a minus sign, a letter or a
    // space in front makes the whole text plain.
    const struct
    {
        QString text;
        QStringList words;
        QList<THighlightRun> runs;
    } cases[] = {
        {"12. Ибо так", {"нет"}, {marked("12.", 5, 7), plain(" Ибо так", 35, 7)}},
        {"12 Ибо", {}, {marked("12", 5, 7), plain(" Ибо", 25, 7)}},
        {"7.", {}, {marked("7.", 5, 7)}},
        {"-1. Ибо", {}, {plain("-1. Ибо", 5, 7)}},
        {"12a. Ибо", {}, {plain("12a. Ибо", 5, 7)}},
        {" 12. Ибо", {}, {plain(" 12. Ибо", 5, 7)}},
        {"12. Бог есть любовь", {"бог", "любовь"},
         {marked("12.", 5, 7), plain(" ", 35, 7), marked("Бог", 45, 7), plain(" есть ", 75, 7),
          marked("любовь", 135, 7)}},
        // One word missing: the rest is plain.
        {"12. Бог есть любовь", {"бог", "мир"}, {marked("12.", 5, 7), plain(" Бог есть любовь", 35, 7)}},
    };
    for (const auto &c : cases) {
        // Built anew for each case because the layout takes the rectangle by reference and may
        // move its top. The line height of 0 passed below keeps the text on one line, and plain
        // text stays one run, spaces included.
        QRect rect(5, 7, 300, 20);
        EXPECT_EQ(LayoutHighlightedText(rect, c.text, c.words, 0, tenPerChar), c.runs) << c.text.toStdString();
        EXPECT_EQ(rect.top(), 7) << "one line leaves the rectangle where it was";
    }
}

TEST(Highlight, WrapsWordByWordAndMovesTheTop)
{
    QRect rect(0, 0, 100, 60);
    // "aaa" ends at 30, the space at 40, "bxb" at 70 and the next space at 80. "ccc" would end at
    // 110, past the width of 100, so it starts again at x = 0 one line height lower. The top ends
    // up at 20, the line of the last run.
    const QList<THighlightRun> runs = LayoutHighlightedText(rect, "aaa bxb ccc d", {"b"}, 20, tenPerChar);
    EXPECT_EQ(runs, QList<THighlightRun>({plain("aaa", 0, 0), plain(" ", 30, 0), marked("b", 40, 0),
                                          plain("x", 50, 0), marked("b", 60, 0), plain(" ", 70, 0),
                                          plain("ccc", 0, 20), plain(" ", 30, 20), plain("d", 40, 20)}));
    EXPECT_EQ(rect.top(), 20);
    EXPECT_EQ(rect.bottom(), 59) << "only the top moves";

    // When not every word occurs, the words are disregarded.
    rect = QRect(0, 0, 100, 60);
    // Had "zzz" been ignored, "bxb" would be split into three runs as above.
    EXPECT_EQ(LayoutHighlightedText(rect, "aaa bxb", {"b", "zzz"}, 20, tenPerChar),
              QList<THighlightRun>({plain("aaa", 0, 0), plain(" ", 30, 0), plain("bxb", 40, 0)}));

    // A word longer than the whole line stays on the line it starts, and so
    // does the number in front of the text.
    rect = QRect(0, 0, 50, 60);
    // "abcdefgh" is 80 wide on a line of 50 but already stands at the line start, so moving it
    // would gain nothing. The space after it no longer fits and opens the second line, which puts
    // "ij" at 10.
    EXPECT_EQ(LayoutHighlightedText(rect, "abcdefgh ij", {}, 20, tenPerChar),
              QList<THighlightRun>({plain("abcdefgh", 0, 0), plain(" ", 0, 20), plain("ij", 10, 20)}));
    rect = QRect(0, 0, 50, 60);
    // After "1." and the space the position is 30, and "abcde" needs 50 more, so it wraps. On the
    // new line it fills the width of 50 exactly, which still counts as fitting.
    EXPECT_EQ(LayoutHighlightedText(rect, "1. abcde", {}, 20, tenPerChar),
              QList<THighlightRun>({marked("1.", 0, 0), plain(" ", 20, 0), plain("abcde", 0, 20)}));
    EXPECT_EQ(rect.top(), 20);
}

TEST(Highlight, DrawsTheNumberInRedAndTheRestInThePenColour)
{
    QImage image(200, 30, QImage::Format_RGB32);
    // A new QImage has undefined content, so without the fill stray pixels could be counted as red
    // or dark.
    image.fill(Qt::white);
    QFont font;
    font.setPixelSize(18);
    // Measured with the same font the painter gets, as this width is the border between the red
    // and the dark half of the count.
    const int numberWidth = QFontMetrics(font).horizontalAdvance("12.");
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        QRect rect(0, 0, 200, 30);
        DrawHighlightedText(painter, rect, "12. ab", {}, false, 0);
    }
    int redLeft = 0, redRight = 0, darkRight = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Both thresholds leave out the blended pixels at glyph edges, so only clearly red or
            // clearly dark ones are counted.
            const bool red = c.red() > 200 && c.green() < 100 && c.blue() < 100;
            const bool dark = c.red() < 80 && c.green() < 80 && c.blue() < 80;
            (x < numberWidth ? redLeft : redRight) += red;
            darkRight += dark && x >= numberWidth;
        }
    // The number of pixels depends on the installed font, so a lower bound is enough here, while
    // red to the right of the number must be absent altogether.
    EXPECT_GT(redLeft, 10);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(darkRight, 10);
}

TEST(Highlight, CalcTextHeightCountsWrappedLines)
{
    QFont font;
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const int one = CalcTextHeight("alpha beta", 1000, metrics);
    EXPECT_EQ(one, metrics.height());
    // Wide enough for "alpha" but not for "alpha beta", which forces exactly one break: the height
    // must reach two lines and stay below three.
    const int narrow = metrics.horizontalAdvance("alpha") + 2;
    EXPECT_GE(CalcTextHeight("alpha beta", narrow, metrics), 2 * metrics.height());
    EXPECT_LT(CalcTextHeight("alpha beta", narrow, metrics), 3 * metrics.height());
    EXPECT_EQ(CalcTextHeight("a&b", 1000, metrics), one) << "'&' is text, not a mnemonic";
}
