#include "modules/ModuleTextUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "tests/output/QuoteTexts.h"
#include "tests/output/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every word of the pages in order, line breaks left out.
QStringList pagedWords(const TQuotePages &pages)
{
    QStringList all;
    for (int i = 0; i < pages.Count; ++i)
        for (const QString &line : pages.Lines[i])
            all += words(line);
    return all;
}

QString joinBars(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | "));
}

// Cell height plus internal leading of the bold test face at a pixel height:
// the line pitch the pagination works with.
int linePitch(int pixels)
{
    TDIBImagesText ruler;
    ruler.AggFont().SetName(SurfaceTestFamily);
    ruler.AggFont().SetStyle(fsBold);
    ruler.AggFont().SetHeight(float(-pixels));
    return int(ruler.TextHeight1()) + ruler.AggFont().TextMetric.tmInternalLeading;
}

// A 1000 x 1000 surface whose quotation object holds exactly three lines
// of the test face at its one size (minimum = maximum = 51 px), with neither
// outline nor shadow, so that page breaks can be counted.
class ThreeLinePages
{
public:
    explicit ThreeLinePages(int pagesOfArrows = 1)
    {
        setUpStyle(surface);
        surface.Style.fontminsize = 5;
        surface.Style.fontmaxsize = 5;
        surface.Style.outlineenable = false;
        surface.Style.shadowenable = false;
        surface.FPageSubDivide = true;
        const float height = float(linePitch(51)) * 3.5f / 10.0f; // percent of 1000 px
        quote = addObject(surface, {sotQuote1, 0, 0, 100, height});
        for (int i = 0; i < pagesOfArrows; ++i) {
            prev.push_back(addObject(surface, {sotPrevPage, 2, 90, 5, 5}));
            next.push_back(addObject(surface, {sotNextPage, 90, 90, 5, 5}));
        }
        layOut(surface, 1000, 1000);
    }

    bool visible(const std::vector<TOutScrObjCoord *> &arrows) const
    {
        bool any = false;
        for (TOutScrObjCoord *a : arrows) {
            EXPECT_EQ(a->Front()->Visible(), arrows.front()->Front()->Visible());
            any = a->Front()->Visible();
        }
        return any;
    }

    TOutScreenSurface surface;
    TOutScrObjCoord *quote = nullptr;
    std::vector<TOutScrObjCoord *> prev, next;
};

} // namespace

class Pagination : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(loadTestFonts()); }
};

TEST_F(Pagination, BarWordsBreakLines)
{
    struct Case
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("A | B"), {QStringLiteral("A"), QStringLiteral("B")}},
        {QStringLiteral("A | | B"), {QStringLiteral("A"), QString(), QStringLiteral("B")}},
        {QStringLiteral("A\nB | C"), {QStringLiteral("A B"), QStringLiteral("C")}},
        {QStringLiteral("  A B  "), {QStringLiteral("A B")}},
    };
    TOutScreenSurface s;
    setUpStyle(s);
    addObject(s, {sotQuote1, 0, 0, 100, 100});
    layOut(s, 1920, 1080);
    for (const Case &c : cases) {
        s.ShowQuote(c.text, 0);
        ASSERT_EQ(s.QuotePages().Count, 1) << c.text.toStdString();
        EXPECT_EQ(s.QuotePages().Lines[0], c.lines) << c.text.toStdString();
    }
    // An empty text is one page without lines.
    s.ShowQuote(QStringLiteral("  "), 0);
    EXPECT_EQ(s.QuotePages().Count, 1);
    EXPECT_TRUE(s.QuotePages().Lines[0].isEmpty());
}

TEST_F(Pagination, ShortTextTakesTheLargestSize)
{
    TOutScreenSurface s;
    setUpStyle(s);
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 3, 3, 94, 80});
    layOut(s, 1920, 1080);
    // 15 % of 1080 px is 162 px, 122 points, which are 163 px again.
    EXPECT_EQ(s.FontSizeMin(), 81);
    EXPECT_EQ(s.FontSizeMax(), 122);
    s.ShowQuote(QStringLiteral("Ибо так возлюбил Бог мир"), 0);
    ASSERT_EQ(s.QuotePages().Count, 1);
    EXPECT_EQ(s.QuotePages().MeasureHeight[0], -163.0f);
    EXPECT_EQ(quote->Front()->AggText()->AggFont().Height(), -163.0f);
    EXPECT_EQ(quote->Front()->AggText()->Lines(),
              QStringList({QStringLiteral("Ибо так возлюбил"), QStringLiteral("Бог мир")}));
}

// The halving search must land on the largest height at which the text fits,
// checked against a plain greedy line fill tried at that height and one
// pixel above (no outline or shadow, so the whole object is the area).
TEST_F(Pagination, FindsTheLargestFittingHeight)
{
    TOutScreenSurface s;
    setUpStyle(s);
    s.Style.outlineenable = false;
    s.Style.shadowenable = false;
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 3, 3, 94, 80});
    layOut(s, 1920, 1080);
    const int objectWidth = quote->Front()->Width(), objectHeight = quote->Front()->Height();

    TDIBImagesText ruler;
    ruler.AggFont().SetName(SurfaceTestFamily);
    ruler.AggFont().SetStyle(fsBold);
    const auto fitsAt = [&](const QStringList &text, int pixels) {
        ruler.AggFont().SetHeight(float(-pixels));
        const int pitch = int(ruler.TextHeight1()) + ruler.AggFont().TextMetric.tmInternalLeading;
        const int space = ruler.TextWidth(QStringLiteral(" "));
        int lines = 1, width = -1;
        for (const QString &word : text) {
            const int w = ruler.TextWidth(word);
            if (w > objectWidth)
                return false;
            if (width < 0)
                width = w;
            else if (width + space + w <= objectWidth)
                width += space + w;
            else {
                ++lines;
                width = w;
            }
        }
        return lines * pitch <= objectHeight;
    };

    for (int count : {3, 12, 40, 90, 160}) {
        const QString text = makeQuotation(count);
        s.ShowQuote(text, 0);
        ASSERT_EQ(s.QuotePages().Count, 1) << count;
        const int h = int(-s.QuotePages().MeasureHeight[0]);
        EXPECT_TRUE(fitsAt(words(text), h)) << count << " words at " << h;
        if (h < 163) {
            EXPECT_FALSE(fitsAt(words(text), h + 1)) << count << " words at " << h + 1;
        }
    }
}

TEST_F(Pagination, WithoutPageSplitALongTextStaysOnOnePage)
{
    TOutScreenSurface s;
    setUpStyle(s);
    addObject(s, {sotQuote1, 3, 3, 94, 80});
    layOut(s, 1920, 1080);
    s.FPageSubDivide = false;
    const QString text = makeQuotation(300);
    s.ShowQuote(text, 0);
    ASSERT_EQ(s.QuotePages().Count, 1);
    EXPECT_GT(s.QuotePages().MeasureHeight[0], -108.0f); // below the 10 % minimum
    EXPECT_EQ(pagedWords(s.QuotePages()), words(text));
}

TEST_F(Pagination, NearlyEmptyLastPageJoinsThePageBefore)
{
    const QString nine = QStringLiteral("ааааааааа"), three = QStringLiteral("ааа");
    const QString text = joinBars({nine, nine, nine, nine, nine, nine, three});
    struct Case
    {
        float percentfillingpage;
        int pages;
    } cases[] = {{20, 2}, {5, 3}};
    for (const Case &c : cases) {
        ThreeLinePages f;
        f.surface.percentfillingpage = c.percentfillingpage;
        f.surface.ShowQuote(text, 0);
        const TQuotePages &pages = f.surface.QuotePages();
        ASSERT_EQ(pages.Count, c.pages) << c.percentfillingpage;
        EXPECT_EQ(pages.Lines[0], QStringList({nine, nine, nine}));
        if (c.pages == 3) {
            // A page never starts with the line break that ended the one before.
            EXPECT_EQ(pages.Lines[1], QStringList({nine, nine, nine}));
            EXPECT_EQ(pages.Lines[2], QStringList({three}));
            EXPECT_EQ(pages.MeasureHeight[2], -51.0f);
        } else {
            // Third page (10 % of the characters) merged below the minimum size.
            EXPECT_EQ(pages.Lines[1], QStringList({nine, nine, nine, three}));
            EXPECT_GT(pages.MeasureHeight[1], -51.0f);
            EXPECT_EQ(pages.FirstToken[1], 6);
            EXPECT_EQ(pages.TokenCount[1], 7);
        }
    }
}

TEST_F(Pagination, ShowPageAndItsArrows)
{
    ThreeLinePages f(2); // two arrows of each kind: both follow the page
    const QString a = QStringLiteral("первая"), b = QStringLiteral("вторая"), c = QStringLiteral("третья");
    f.surface.ShowQuote(joinBars({a, a, a, b, b, b, c, c, c}), 1);
    ASSERT_EQ(f.surface.QuotePages().Count, 3);
    EXPECT_EQ(f.surface.CurrentPage(), 1);
    TDIBImagesText *quote = f.quote->Front()->AggText();

    struct Case
    {
        int page;
        bool shown;
        QString caption;
        bool prev, next;
        int current;
    } cases[] = {
        {0, true, joinBars({a, a, a}), false, true, 0},
        {1, true, joinBars({b, b, b}), true, true, 1},
        {2, true, joinBars({c, c, c}), true, false, 2},
        // Past the end the last page shows, the current page stays, no arrows.
        {7, true, joinBars({c, c, c}), false, false, 2},
        {-1, false, joinBars({c, c, c}), false, false, 2},
    };
    // While a change is still running a page only waits to be shown.
    f.surface.FTextPending = true;
    EXPECT_FALSE(f.surface.ShowPage(2));
    EXPECT_EQ(f.surface.FPendingPage, 2);
    EXPECT_EQ(f.surface.CurrentPage(), 1);
    f.surface.FTextPending = false;

    for (const Case &k : cases) {
        EXPECT_EQ(f.surface.ShowPage(k.page), k.shown) << k.page;
        EXPECT_EQ(quote->Caption(), ModuleText::JoinLinesCrLf(k.caption.split(QStringLiteral(" | ")))) << k.page;
        EXPECT_EQ(f.visible(f.prev), k.prev) << k.page;
        EXPECT_EQ(f.visible(f.next), k.next) << k.page;
        EXPECT_EQ(f.surface.CurrentPage(), k.current) << k.page;
    }
}

TEST_F(Pagination, ArrowsFollowTheLongerTextInTheParallelSet)
{
    ThreeLinePages f;
    TOutScrObjCoord *second = addObject(f.surface, {sotQuote2, 0, 50, 100, f.quote->Params1().Height});
    // Both quotations keep parameter set 1: the parallel set is the
    // surface's, the objects have no second set of their own.
    f.surface.SetParamsVariant(2);
    f.surface.CalcFontSizeLimits();
    f.surface.LayoutObjects();
    f.surface.PrepareObjectsAnimation();
    const QString w = QStringLiteral("слово");
    f.surface.FQuote2 = joinBars({w, w, w, w, w, w, w, w}); // three pages
    f.surface.ShowQuote(joinBars({w, w, w, w, w}), 0);       // two pages
    ASSERT_EQ(f.surface.QuotePages().Count, 2);
    ASSERT_EQ(f.surface.SecondPages().Count, 3);
    EXPECT_TRUE(f.surface.ShowPage(1));
    EXPECT_TRUE(f.visible(f.prev));
    EXPECT_TRUE(f.visible(f.next));
    EXPECT_EQ(second->Front()->AggText()->Lines(), QStringList({w, w, w}));
    EXPECT_TRUE(f.surface.ShowPage(2)); // only the second text has a third page
    EXPECT_FALSE(f.visible(f.next));

    // A slide of one page shown alone (a song's part), then the parallel
    // layout taken again while it stays (the Bible page's template): the
    // second pages left from the earlier slide give it no arrows.
    f.surface.SetParamsVariant(1);
    f.surface.ShowQuote(w, 0);
    ASSERT_EQ(f.surface.QuotePages().Count, 1);
    f.surface.SetParamsVariant(2);
    f.surface.FHideObjectsWithoutSlide = true;
    f.surface.TextLevel = 255;
    f.surface.FitObjectsToSlide();
    EXPECT_FALSE(f.visible(f.prev));
    EXPECT_FALSE(f.visible(f.next));
}

// The live window takes a slide's pages from the preview: where the second
// text takes more pages than the first, its arrows follow the second text's
// pages there too (the live window, which had not laid out a second text
// itself, showed no arrow where the preview showed one).
TEST_F(Pagination, CopiedSecondPagesBringTheirArrows)
{
    ThreeLinePages preview, live;
    const QString w = QStringLiteral("слово");
    for (ThreeLinePages *f : {&preview, &live}) {
        addObject(f->surface, {sotQuote2, 0, 50, 100, f->quote->Params1().Height});
        f->surface.SetParamsVariant(2);
        f->surface.CalcFontSizeLimits();
        f->surface.LayoutObjects();
        f->surface.PrepareObjectsAnimation();
    }
    // The live window showed a slide of one text alone before.
    live.surface.SetParamsVariant(1);
    live.surface.ShowQuote(w, 0);
    live.surface.SetParamsVariant(2);
    preview.surface.FQuote2 = joinBars({w, w, w, w, w, w, w, w}); // three pages
    preview.surface.ShowQuote(w, 0);                               // one page
    ASSERT_EQ(preview.surface.QuotePages().Count, 1);
    ASSERT_EQ(preview.surface.SecondPages().Count, 3);
    ASSERT_TRUE(preview.visible(preview.next));

    live.surface.FQuote = preview.surface.FQuote;
    live.surface.FQuote2 = preview.surface.FQuote2;
    // As the output controller does: laid out for the two texts it takes.
    live.surface.FitLayoutToTexts();
    preview.surface.CopyPagesTo(&live.surface);
    const struct
    {
        int page;
        bool prev, next;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto &k : cases) {
        EXPECT_TRUE(live.surface.ShowPage(k.page)) << k.page;
        EXPECT_EQ(live.visible(live.prev), k.prev) << k.page;
        EXPECT_EQ(live.visible(live.next), k.next) << k.page;
    }
}

// A line taller than the object even at the smallest size, and every word
// wider than it: every page still takes its first line, here one word, so
// the text ends after as many pages as it has words.
TEST_F(Pagination, TooTallLinesStillMoveOn)
{
    TOutScreenSurface s;
    setUpStyle(s);
    s.FPageSubDivide = true;
    addObject(s, {sotQuote1, 0, 0, 5, 2});
    layOut(s, 1000, 1000);
    const QString text = QStringLiteral("один два три четыре пять шесть");
    s.ShowQuote(text, 0);
    EXPECT_EQ(s.QuotePages().Count, 6);
    EXPECT_EQ(pagedWords(s.QuotePages()), words(text));
}

TEST_F(Pagination, WithoutWordWrapLinesStayWhole)
{
    TOutScreenSurface s;
    setUpStyle(s);
    addObject(s, {sotQuote1, 0, 0, 40, 90});
    layOut(s, 1000, 1000);
    s.FWordWrap = false;
    const QStringList lines = {QStringLiteral("Слава в вышних Богу"), QStringLiteral("и на земле мир"),
                               QStringLiteral("в человеках благоволение")};
    s.ShowQuote(joinBars(lines), 0);
    ASSERT_EQ(s.QuotePages().Count, 1);
    EXPECT_EQ(s.QuotePages().Lines[0], lines);
}

TEST_F(Pagination, ReferenceIsFittedOnOneLine)
{
    TOutScreenSurface s;
    setUpStyle(s);
    addObject(s, {sotQuote1, 0, 0, 100, 80}); // the size limits come with it
    TOutScrObjCoord *refer = addObject(s, {sotReferCommon, 50, 85, 30, 10});
    layOut(s, 1000, 1000);
    TDIBImagesText *e = refer->Front()->AggText();

    // The line's pitch (cell height and internal leading) stays within the
    // object's 100 px less 5 %, 98 px, and one pixel more would not.
    TDIBImagesText ruler;
    ruler.AggFont().SetName(SurfaceTestFamily);
    const auto pitch = [&](int pixels) {
        ruler.AggFont().SetHeight(float(-pixels));
        return int(ruler.TextHeight1()) + ruler.AggFont().TextMetric.tmInternalLeading;
    };
    const QString shortRef = QStringLiteral("Ин.3:16");
    const QString longRef = QStringLiteral("От Иоанна святое благовествование 3:16-21 ");
    const int tallest = s.SetReferText(shortRef);
    EXPECT_LE(pitch(tallest), 98);
    EXPECT_GT(pitch(tallest + 1), 98);
    EXPECT_EQ(e->Caption(), shortRef + QStringLiteral("\r\n"));
    const int fitted = s.SetReferText(longRef);
    EXPECT_LT(fitted, tallest);
    EXPECT_GT(fitted, 10);
    EXPECT_EQ(e->Lines(), QStringList({longRef}));
    EXPECT_LE(e->TextWidth(longRef), refer->Front()->Width());
    EXPECT_EQ(s.SetReferText(QStringLiteral("  ")), 0);
    EXPECT_TRUE(e->Lines().isEmpty());
}

// The preview measures at the live output's size and shows the pages
// scaled down; the live window takes the pages as measured.
TEST_F(Pagination, PreviewPagesCopiedToTheLiveSurface)
{
    TOutScreenSurface preview, live;
    for (TOutScreenSurface *s : {&preview, &live}) {
        setUpStyle(*s);
        s->FPageSubDivide = true;
        addObject(*s, {sotQuote1, 3, 3, 94, 80});
    }
    preview.FPreviewMode = true;
    layOut(preview, 480, 270, 1920, 1080);
    layOut(live, 1920, 1080);
    preview.ShowQuote(makeQuotation(120), 0);
    const TQuotePages &pages = preview.QuotePages();
    ASSERT_GE(pages.Count, 2);
    for (int i = 0; i < pages.Count; ++i) {
        // A quarter of the size, or a little smaller where a line would not fit.
        EXPECT_GE(pages.DisplayHeight[i], pages.MeasureHeight[i] / 4) << i;
        EXPECT_LT(pages.DisplayHeight[i], pages.MeasureHeight[i] / 4 + 3) << i;
    }

    preview.CopyPagesTo(&live);
    ASSERT_EQ(live.QuotePages().Count, pages.Count);
    for (int i = 0; i < pages.Count; ++i) {
        EXPECT_EQ(live.QuotePages().Lines[i], pages.Lines[i]);
        EXPECT_EQ(live.QuotePages().DisplayHeight[i], pages.MeasureHeight[i]);
    }
    EXPECT_TRUE(live.ShowPage(1));
    EXPECT_EQ(live.Objects().Items(0)->Front()->AggText()->Lines(), pages.Lines[1]);
}

// The preview breaks its lines where the live window breaks them laying
// out the same text itself (as a restyle does): a preview that scaled its
// own rounded object size and the outline's surplus broke lines a word
// earlier, so a restyle re-wrapped the live slide that the show had copied.
TEST_F(Pagination, ThePreviewBreaksLinesWhereTheLiveWindowDoes)
{
    struct Case
    {
        int previewWidth, previewHeight, liveWidth, liveHeight;
        float outline;
        int words;
    };
    const Case cases[] = {
        {320, 180, 640, 360, 1.0f, 14},  {320, 180, 640, 360, 4.0f, 30},   {480, 270, 1920, 1080, 4.0f, 60},
        {400, 300, 1024, 768, 2.0f, 45}, {333, 187, 1280, 720, 3.0f, 120},
    };
    for (const Case &c : cases) {
        TOutScreenSurface preview, live;
        for (TOutScreenSurface *s : {&preview, &live}) {
            setUpStyle(*s);
            s->Style.FontParam.QuoteOutLineWidth = c.outline;
            s->FPageSubDivide = true;
            addObject(*s, {sotQuote1, 3, 3, 94, 80});
        }
        preview.FPreviewMode = true;
        layOut(preview, c.previewWidth, c.previewHeight, c.liveWidth, c.liveHeight);
        layOut(live, c.liveWidth, c.liveHeight);
        const QString text = makeQuotation(c.words);
        preview.ShowQuote(text, 0);
        live.ShowQuote(text, 0);
        const TQuotePages &shown = preview.QuotePages();
        const TQuotePages &own = live.QuotePages();
        const QString where = QStringLiteral("%1x%2 outline %3, %4 words")
                                  .arg(c.liveWidth)
                                  .arg(c.liveHeight)
                                  .arg(double(c.outline))
                                  .arg(c.words);
        ASSERT_EQ(shown.Count, own.Count) << where.toStdString();
        for (int i = 0; i < own.Count; ++i) {
            EXPECT_EQ(shown.Lines[i], own.Lines[i]) << where.toStdString() << ", page " << i;
            EXPECT_EQ(shown.MeasureHeight[i], own.MeasureHeight[i]) << where.toStdString() << ", page " << i;
        }
    }
}

// A whole chapter on a 1920 x 1080 output: every page but the last at the
// smallest size (the rest never fits at a larger one), every word once, and
// every page drawn inside the object's rectangle without touching its edges
// (a clipped line would).
TEST_F(Pagination, ChapterPagesStayInsideTheObject)
{
    TOutScreenSurface s;
    setUpStyle(s);
    s.FPageSubDivide = true;
    s.Style.FontParam.ShadowOffset = 3;
    s.Style.FontParam.ShadowBlur = 2;
    s.Style.FontParam.ShadowOpacity = 200;
    s.Style.shadowcolor = 0x808080;
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 3, 3, 94, 80});
    layOut(s, 1920, 1080);
    const QString chapter = makeQuotation(800);
    s.ShowQuote(chapter, 0);

    const TQuotePages &pages = s.QuotePages();
    ASSERT_GT(pages.Count, 10);
    EXPECT_EQ(pagedWords(pages), words(chapter));
    for (int i = 0; i + 1 < pages.Count; ++i)
        EXPECT_EQ(pages.MeasureHeight[i], -108.0f) << i;
    EXPECT_GE(pages.MeasureHeight[pages.Count - 1], -163.0f);

    const TSlideControl *c = quote->Front();
    const QRect object(c->Left(), c->Top(), c->Width(), c->Height());
    const QRect inner = object.adjusted(1, 1, -1, -1);
    for (int i = 0; i < pages.Count; ++i) {
        ASSERT_TRUE(s.ShowPage(i));
        const QRect ink = inkBounds(s.ComposeFrame());
        ASSERT_FALSE(ink.isEmpty()) << i;
        EXPECT_TRUE(inner.contains(ink)) << "page " << i << " ink " << ink.x() << "," << ink.y() << " "
                                         << ink.width() << "x" << ink.height();
    }
}

// Font limits are percent of the output height and come from the settings
// file as they stand: "fontmaxsize=2147483647" overflowed the search and the
// font engine. They are held to the surface before any arithmetic.
TEST_F(Pagination, FontLimitsBeyondTheSurfaceAreHeldToIt)
{
    const struct
    {
        qint32 min, max;
        int minPixels, maxPixels;
    } cases[] = {
        {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 0, 360},
        {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max(), 360, 360},
        {-5, 250, 0, 360},
        {10, 15, 36, 54},
    };
    for (const auto &c : cases) {
        TOutScreenSurface s;
        setUpStyle(s);
        s.Style.fontminsize = c.min;
        s.Style.fontmaxsize = c.max;
        EXPECT_EQ(s.Style.FontMinPixelHeight(360), c.minPixels) << c.min;
        EXPECT_EQ(s.Style.FontMaxPixelHeight(360), c.maxPixels) << c.max;
        TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 100, 100});
        layOut(s, 640, 360);
        s.ShowQuote(QStringLiteral("Ибо так возлюбил Бог мир, что отдал Сына Своего"), 0);
        ASSERT_GE(s.QuotePages().Count, 1);
        EXPECT_LE(-quote->Front()->AggText()->AggFont().Height(), 361.0f) << c.max;
        EXPECT_GE(-quote->Front()->AggText()->AggFont().Height(), 1.0f) << c.max;
    }
}
