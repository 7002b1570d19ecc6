#include "output/cDIBSImage.h"
#include "tests/output/TestFonts.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const QString Family = QStringLiteral("Liberation Sans");

// Records where the layout puts each line, and draws it.
class TRecordingText : public TDIBImagesText
{
public:
    struct Call
    {
        int x, y;
        QString line;
    };
    std::vector<Call> calls;

protected:
    void AggTextOut(int x, int y, const QString &line) override
    {
        calls.push_back({x, y, line});
        TDIBImagesText::AggTextOut(x, y, line);
    }
};

// An element of w x h pixels with the test font at character height 70 px
// (cell 78 px), styled by `style` inside one batch.
void setUp(TCustomDIBImagesText &text, int w, int h, const std::function<void(TCustomDIBImagesText &)> &style = {})
{
    text.BeginUpdateParameters();
    text.SetBounds(0, 0, w, h);
    text.SetSyncDIBSizes(true);
    text.AggFont().SetName(Family);
    text.AggFont().SetHeight(-70);
    if (style)
        style(text);
    text.EndUpdateParameters();
}

quint32 alphaAt(const TImage32 &image, int x, int y)
{
    return image.Contains(x, y) ? Argb::alpha(image.Pixel(x, y)) : 0;
}

} // namespace

class TextElement : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(loadTestFonts()); }
};

// ---------------------------------------------------------------------------
// The font

TEST_F(TextElement, FontDefaultsAndClamps)
{
    TAggFont font;
    EXPECT_EQ(font.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(font.Size(), 100);
    EXPECT_EQ(font.Height(), -133.0f);
    EXPECT_EQ(font.Color(), 0xFFFFFFu);
    EXPECT_EQ(font.OutlineColor(), 0xFF0000u);
    EXPECT_EQ(font.OutlineWidth(), 1.0f);
    EXPECT_EQ(font.OutlineSplit(), 1.0f);
    EXPECT_EQ(font.ShadowOffset(), 2);
    EXPECT_EQ(font.ShadowOpacity(), 127u);
    EXPECT_EQ(font.ShadowBlur(), 0);

    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.SetShadowOpacity(300);
    EXPECT_EQ(font.ShadowOpacity(), 255u);
    font.SetShadowBlur(-4);
    EXPECT_EQ(font.ShadowBlur(), 0);  // already 0: no change
    font.SetShadowBlur(1000);         // kept; the blur itself stops at radius 254
    EXPECT_EQ(font.ShadowBlur(), 1000);
    font.SetHeight(-70.6f);
    EXPECT_EQ(font.TFont::Height(), -70);
    font.SetHeight(-70.2f);  // same integer height, still a change
    EXPECT_EQ(changes, 4);
    font.SetShadowOpacity(255);
    EXPECT_EQ(changes, 4);
}

TEST_F(TextElement, AssignCopiesTheBaseFontAndOnlyTheOutlineColour)
{
    TAggFont source;
    source.SetName(Family);
    source.SetSize(20);
    source.SetStyle(fsBold | fsItalic);
    source.SetColor(0x123456);
    source.SetOutlineColor(0x00FF00);
    source.SetOutlineWidth(5);
    source.SetShadowOffset(9);

    TAggFont target;
    target.Assign(source);
    EXPECT_EQ(target.Name(), Family);
    EXPECT_EQ(target.TFont::Height(), source.TFont::Height());
    EXPECT_EQ(target.Style(), TFontStyles(fsBold | fsItalic));
    EXPECT_EQ(target.Color(), 0x123456u);
    EXPECT_EQ(target.OutlineColor(), 0x00FF00u);
    EXPECT_EQ(target.OutlineWidth(), 1.0f);
    EXPECT_EQ(target.ShadowOffset(), 2);

    TFont plain;
    plain.SetColor(0x0000FF);
    target.Assign(plain);
    EXPECT_EQ(target.Color(), 0x0000FFu);
    EXPECT_EQ(target.OutlineColor(), 0x00FF00u);
}

// A measuring font that takes another font's height and then its own float
// height again must measure at the float height, not keep the copied one.
TEST_F(TextElement, FloatHeightFollowsTheBaseHeight)
{
    TAggFont font;
    font.SetHeight(-50.5f);
    EXPECT_EQ(font.Height(), -50.5f);
    TFont other;
    other.SetHeight(-11);
    font.Assign(other);
    EXPECT_EQ(font.Height(), -11.0f);
    font.SetHeight(-50.5f);
    EXPECT_EQ(font.Height(), -50.5f);
    EXPECT_EQ(font.TFont::Height(), -50);
    font.SetSize(8);
    EXPECT_EQ(font.Height(), -11.0f);

    TDIBImagesText element;
    element.AggFont().SetName(Family);
    element.AggFont().SetHeight(-70);
    const float pitch = element.TextHeight1();
    element.AggFont().Assign(other);
    element.AggFont().SetHeight(-70);
    EXPECT_EQ(element.TextHeight1(), pitch);
}

TEST_F(TextElement, SurplusOfOutlineAndShadow)
{
    TDIBImagesText text;
    struct Case
    {
        float width, split;
        int offset, blur, surplus;
    };
    for (const Case c : {Case{2.6f, 1, 0, 0, 6}, Case{2.0f, 1, 4, 3, 11}, Case{0, 1, 2, 0, 2}, Case{1.2f, 0.5f, 0, 5, 7}}) {
        text.AggFont().SetOutlineWidth(c.width);
        text.AggFont().SetOutlineSplit(c.split);
        text.AggFont().SetShadowOffset(c.offset);
        text.AggFont().SetShadowBlur(c.blur);
        EXPECT_EQ(text.GetSurPlusSize(), c.surplus) << c.width << " " << c.offset << " " << c.blur;
    }
}

TEST_F(TextElement, AnsiTextInTheFontsCodePage)
{
    TDIBImagesText text;
    text.AggFont().SetCharset(RUSSIAN_CHARSET);
    EXPECT_EQ(text.AnsiToWide(QByteArray("\xC0\xE1", 2)), QString::fromUtf8("Аб"));
    text.AggFont().SetCharset(ANSI_CHARSET);
    EXPECT_EQ(text.AnsiToWide(QByteArray("\xC0", 1)), QString(QChar(0x00C0)));
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(TextElement, MeasuresLinesWithTheFontCell)
{
    TDIBImagesText text;
    setUp(text, 400, 300);
    EXPECT_EQ(text.TextHeight1(), 78.0f);
    EXPECT_EQ(text.TextHeight1({QStringLiteral("a"), QStringLiteral("b")}), 156.0f);
    // A trailing empty line does not count.
    EXPECT_EQ(text.TextHeight1({QStringLiteral("a"), QStringLiteral("b"), QString()}), 156.0f);
    EXPECT_EQ(text.TextWidth(QString()), 0);
    const int ab = text.TextWidth(QStringLiteral("AB"));
    EXPECT_GT(text.TextWidth(QStringLiteral("A B")), ab);  // a space adds its advance
    EXPECT_EQ(text.TextWidth(QString::fromUtf8("A\u4E2DB")), ab);  // a character without a glyph adds nothing
    EXPECT_EQ(text.TextExtent({QStringLiteral("AB"), QStringLiteral("A B")}),
              QSizeF(text.TextWidth(QStringLiteral("A B")), 156));
}

TEST_F(TextElement, BottomLayoutLeavesRoomForOutlineAndShadow)
{
    TRecordingText text;
    setUp(text, 600, 300, [](TCustomDIBImagesText &t) {
        t.SetLayout(tlBottom);
        t.AggFont().SetOutlineWidth(2.6f);
        t.AggFont().SetShadowOffset(4);
        t.AggFont().SetShadowBlur(2);
        t.SetCaption(QString::fromUtf8("Слово\r\nБожие"));
    });
    // 300 - two cells (156) - surplus 6 - outline margin 3
    ASSERT_EQ(text.calls.size(), 2u);
    EXPECT_EQ(text.calls[0].y, 135);
    EXPECT_EQ(text.calls[1].y, 213);
    EXPECT_EQ(text.calls[0].x, 3);
}

TEST_F(TextElement, LineIntervalSpacesTheLines)
{
    TRecordingText text;
    setUp(text, 600, 400, [](TCustomDIBImagesText &t) {
        t.SetLineInterval(1.5f);
        t.SetCaption(QStringLiteral("a\nb\nc"));
    });
    ASSERT_EQ(text.calls.size(), 3u);
    // Outline 1 px: margin trunc(1 + 0.5) = 1; then 78 * i * 1.5 rounded.
    EXPECT_EQ(text.calls[0].y, 1);
    EXPECT_EQ(text.calls[1].y, 118);
    EXPECT_EQ(text.calls[2].y, 235);
}

TEST_F(TextElement, CentredLinesCentreInTheWidestAndTheBlockInTheImage)
{
    TRecordingText text;
    setUp(text, 800, 400, [](TCustomDIBImagesText &t) {
        t.SetAlignment(taCenter);
        t.SetLayout(tlCenter);
        t.AggFont().SetShadowOffset(6);
        t.SetCaption(QString::fromUtf8("Широкая строка текста\r\nузкая\r\n\r\n"));
    });
    ASSERT_EQ(text.calls.size(), 3u);  // the empty third line takes its place but draws nothing
    EXPECT_EQ(text.Lines().size(), 3);
    const int wide = text.TextWidth(text.Lines()[0]);
    const int narrow = text.TextWidth(text.Lines()[1]);
    const int blockX = (800 - wide - 6) / 2;
    EXPECT_EQ(text.calls[0].x, blockX);
    EXPECT_EQ(text.calls[1].x, int((wide - narrow) * 0.5 + blockX));
    // The block is two lines high: (400 - 156 - 6) / 2.
    EXPECT_EQ(text.calls[0].y, 119);
    EXPECT_EQ(text.calls[2].y, 119 + 2 * 78);
}

// ---------------------------------------------------------------------------
// When it renders

TEST_F(TextElement, RendersOnlyWhenSomethingChanged)
{
    TDIBImagesText text;
    setUp(text, 300, 100, [](TCustomDIBImagesText &t) { t.SetCaption(QStringLiteral("Text")); });
    const int renders = text.RenderCount();
    EXPECT_EQ(renders, 1);  // the whole batch once

    text.SetCaption(QStringLiteral("Text"));
    text.SetLines({QStringLiteral("Text")});
    EXPECT_EQ(text.Caption(), QStringLiteral("Text\r\n"));
    EXPECT_EQ(text.RenderCount(), renders);

    text.SetCaption(QStringLiteral("Other"));
    EXPECT_EQ(text.RenderCount(), renders + 1);

    // A font change waits for the next painting (or the end of a batch).
    text.AggFont().SetColor(0x00FFFF);
    EXPECT_EQ(text.RenderCount(), renders + 1);
    text.ApplyPendingFontChange();
    EXPECT_EQ(text.RenderCount(), renders + 2);

    text.BeginUpdateParameters();
    text.SetCaption(QStringLiteral("One"));
    text.SetAlignment(taRightJustify);
    text.SetLineInterval(2);
    text.AggFont().SetOutlineWidth(3);
    text.AggFont().SetShadowBlur(4);
    EXPECT_EQ(text.RenderCount(), renders + 2);
    text.EndUpdateParameters();
    EXPECT_EQ(text.RenderCount(), renders + 3);

    // An unbalanced end does not block later renderings.
    text.EndUpdateParameters();
    text.SetCaption(QStringLiteral("Two"));
    EXPECT_EQ(text.RenderCount(), renders + 5);
}

// Animations move, fade and scale elements on every tick: the picture stays.
TEST_F(TextElement, MovingFadingAndScalingRenderNothing)
{
    TDIBImagesText text;
    setUp(text, 300, 100, [](TCustomDIBImagesText &t) {
        t.SetAutoSize(true);
        t.SetCaption(QStringLiteral("Text"));
    });
    const int renders = text.RenderCount();
    const QSize size(text.Width(), text.Height());
    text.SetPosition(40, -20);
    text.SetOpacity(100);
    text.SetScale(60);
    EXPECT_EQ(text.Left(), 40);
    EXPECT_EQ(text.Top(), -20);
    EXPECT_EQ(QSize(text.Width(), text.Height()), size);
    EXPECT_EQ(text.RenderCount(), renders);
}

TEST_F(TextElement, AutoSizeWithoutTextOrPictureKeepsTheSize)
{
    TDIBImagesText text;
    setUp(text, 120, 80);
    text.SetAutoSize(true);
    EXPECT_EQ(text.DIBWidth(), 120);
    EXPECT_EQ(text.DIBHeight(), 80);
    text.SetCaption(QStringLiteral("Wide text"));
    EXPECT_GT(text.DIBWidth(), 120);  // now the text decides
    EXPECT_EQ(text.Width(), text.DIBWidth());
}

// ---------------------------------------------------------------------------
// What it draws

// Two lines of Cyrillic text with outline and shadow: the face is untouched by
// the outline, the outline lies around it, the shadow is the face's alpha
// moved by the offset, and the two lines are two bands of text.
TEST_F(TextElement, OutlineAroundTheFaceAndShadowMovedByTheOffset)
{
    const QString caption = QString::fromUtf8("Свет во тьме\r\nсветит");
    const int W = 700, H = 220;
    auto style = [&](float outline, int offset, int blur, unsigned opacity) {
        return [=](TCustomDIBImagesText &t) {
            t.SetCaption(caption);
            t.SetAlignment(taCenter);  // the outline's margin does not move centred text
            t.SetLayout(tlCenter);
            t.AggFont().SetColor(0xFFFFFF);
            t.AggFont().SetOutlineColor(0xFF0000);  // blue
            t.AggFont().SetShadowColor(0x00FF00);   // green
            t.AggFont().SetOutlineWidth(outline);
            t.AggFont().SetShadowOffset(offset);
            t.AggFont().SetShadowBlur(blur);
            t.AggFont().SetShadowOpacity(opacity);
        };
    };
    // All three with the same offset: it takes room from the centred layout.
    TDIBImagesText faceOnly, outlined, shadowed;
    setUp(faceOnly, W, H, style(0, 6, 0, 0));
    setUp(outlined, W, H, style(3, 6, 0, 0));
    setUp(shadowed, W, H, style(3, 6, 0, 200));
    const TImage32 &face = faceOnly.OutputImage();
    const TImage32 &out = outlined.OutputImage();
    const TImage32 &shadow = shadowed.OutputImage();

    int inside = 0, outline = 0, farOutline = 0, shadowPixels = 0;
    std::vector<int> rowsWithText;
    for (int y = 0; y < H; ++y) {
        bool rowHasText = false;
        for (int x = 0; x < W; ++x) {
            const quint32 f = face.Pixel(x, y);
            const quint32 o = out.Pixel(x, y);
            rowHasText = rowHasText || Argb::alpha(f) > 0;
            if (Argb::alpha(f) == 255) {
                // Inside a letter the outline never shows. (A full cover
                // blended over a neighbour's outline leaves 254 of 255.)
                ASSERT_EQ(Argb::alpha(o), 255u) << x << "," << y;
                ASSERT_GE(Argb::red(o), 254u) << x << "," << y;
                ASSERT_GE(Argb::green(o), 254u) << x << "," << y;
                ++inside;
            }
            if (o == Argb::make(0, 0, 255, 255)) {
                // Pure outline: outside the letters (a cover of 1 does not show
                // over it), within 3 px (plus the edge pixel) of one.
                ASSERT_LE(Argb::alpha(f), 1u) << x << "," << y;
                int distance = 5;  // to the nearest pixel with some face, at most 4
                for (int dy = -4; dy <= 4; ++dy)
                    for (int dx = -4; dx <= 4; ++dx)
                        if (alphaAt(face, x + dx, y + dy) > 0)
                            distance = std::min(distance, std::max(std::abs(dx), std::abs(dy)));
                ASSERT_LE(distance, 4) << x << "," << y;
                farOutline += distance >= 2;
                ++outline;
            }
            // Where neither face nor outline is, only the shadow can be: the
            // outlined text's alpha from 6 px up and left, times 200 / 256.
            if (Argb::alpha(o) == 0) {
                const quint32 s = shadow.Pixel(x, y);
                const quint32 source = alphaAt(out, x - 6, y - 6);
                if (source == 255) {
                    ASSERT_EQ(s, Argb::make(0, 255, 0, 200)) << x << "," << y;
                    ++shadowPixels;
                } else if (source == 0) {
                    ASSERT_EQ(Argb::alpha(s), 0u) << x << "," << y;
                }
            }
        }
        if (rowHasText)
            rowsWithText.push_back(y);
    }
    EXPECT_GT(inside, 2000);
    EXPECT_GT(outline, 1000);
    // The whole width lies outside: a 3 px outline still fully covers pixels
    // two away from the letters (half of it outside would not).
    EXPECT_GT(farOutline, 300);
    EXPECT_GT(shadowPixels, 500);
    // Two bands of rows: a gap between the lines.
    ASSERT_FALSE(rowsWithText.empty());
    int bands = 1;
    for (size_t i = 1; i < rowsWithText.size(); ++i)
        bands += rowsWithText[i] != rowsWithText[i - 1] + 1;
    EXPECT_EQ(bands, 2);
}

// The visible shadow for each offset and blur is the face's alpha moved by the
// offset, scaled by the opacity and blurred; with no blur and no positive
// offset there is none. Compared where the face does not cover it.
TEST_F(TextElement, ShadowPlacementByOffsetAndBlur)
{
    struct Case
    {
        int offset, blur;
    };
    const unsigned opacity = 200;
    for (const Case c : {Case{6, 0}, Case{6, 3}, Case{0, 5}, Case{-3, 2}, Case{-3, 0}, Case{0, 0}}) {
        auto style = [&](unsigned shadowOpacity) {
            return [=](TCustomDIBImagesText &t) {
                t.SetCaption(QString::fromUtf8("Жизнь"));
                t.SetAlignment(taCenter);
                t.SetLayout(tlCenter);
                t.AggFont().SetOutlineWidth(0);
                t.AggFont().SetShadowColor(0x00FF00);
                t.AggFont().SetShadowOpacity(shadowOpacity);
                t.AggFont().SetShadowOffset(c.offset);
                t.AggFont().SetShadowBlur(c.blur);
            };
        };
        TDIBImagesText faceOnly, shadowed;
        setUp(faceOnly, 320, 140, style(0));
        setUp(shadowed, 320, 140, style(opacity));
        const TImage32 &face = faceOnly.OutputImage();
        const TImage32 &image = shadowed.OutputImage();

        TImage32 expected(face.Width(), face.Height());
        expected.Fill(Argb::make(0, 255, 0, 0));
        if (c.offset > 0 || c.blur > 0) {
            for (int y = 0; y < face.Height(); ++y)
                for (int x = 0; x < face.Width(); ++x)
                    if (const quint32 a = Argb::alpha(face.Pixel(x, y)); a && expected.Contains(x + c.offset, y + c.offset))
                        expected.SetPixel(x + c.offset, y + c.offset, Argb::make(0, 255, 0, (a * opacity + 255) >> 8));
            ShadowBlur(expected, c.blur);
        }
        int shown = 0;
        for (int y = 0; y < face.Height(); ++y) {
            for (int x = 0; x < face.Width(); ++x) {
                if (Argb::alpha(face.Pixel(x, y)) != 0)
                    continue;
                ASSERT_EQ(image.Pixel(x, y), expected.Pixel(x, y)) << c.offset << "/" << c.blur << " at " << x << "," << y;
                shown += Argb::alpha(image.Pixel(x, y)) > 0;
            }
        }
        EXPECT_EQ(shown > 0, c.offset > 0 || c.blur > 0) << c.offset << "/" << c.blur;
    }
}

TEST_F(TextElement, LineStopsAtTheFirstCharacterWithoutAGlyph)
{
    TDIBImagesText whole, cut;
    setUp(whole, 300, 100, [](TCustomDIBImagesText &t) { t.SetCaption(QString::fromUtf8("A\u4E2DB")); });
    setUp(cut, 300, 100, [](TCustomDIBImagesText &t) { t.SetCaption(QStringLiteral("A")); });
    const TImage32 &a = whole.OutputImage(), &b = cut.OutputImage();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
}

// A space has no outline: it only moves the pen. Drawn with an outline or
// without, "A B" is "A" and "B" at their places, and blanks draw nothing.
TEST_F(TextElement, GlyphsWithoutAnOutlineOnlyMoveThePen)
{
    for (float outline : {0.0f, 3.0f}) {
        const auto style = [outline](const QString &caption) {
            return [outline, caption](TCustomDIBImagesText &t) {
                t.AggFont().SetOutlineWidth(outline);
                t.SetAlignment(taLeftJustify);
                t.SetCaption(caption);
            };
        };
        TDIBImagesText blanks, spaced, a;
        setUp(blanks, 300, 100, style(QStringLiteral("   ")));
        setUp(spaced, 300, 100, style(QStringLiteral("A B")));
        setUp(a, 300, 100, style(QStringLiteral("A")));
        int drawn = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                drawn += alphaAt(blanks.OutputImage(), x, y) != 0;
        EXPECT_EQ(drawn, 0) << outline;
        const int aWidth = a.TextWidth(QStringLiteral("A"));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < aWidth; ++x)
                ASSERT_EQ(spaced.OutputImage().Pixel(x, y), a.OutputImage().Pixel(x, y)) << x << "," << y;
    }
}

TEST_F(TextElement, UnderlineRunsUnderTheWholeLine)
{
    TDIBImagesText text;
    setUp(text, 400, 100, [](TCustomDIBImagesText &t) {
        t.SetCaption(QStringLiteral("a b c"));
        t.AggFont().SetStyle(fsUnderline);
        t.AggFont().SetOutlineWidth(0);
        t.AggFont().SetShadowOffset(0);
    });
    const TImage32 &image = text.OutputImage();
    const int width = text.TextWidth(QStringLiteral("a b c"));
    // Below the baseline (ascent 63) the underline covers the whole run,
    // spaces included.
    int fullRows = 0;
    for (int y = 63; y < 78; ++y) {
        bool full = true;
        for (int x = 2; x < width - 2; ++x)
            full = full && Argb::alpha(image.Pixel(x, y)) == 255;
        fullRows += full;
    }
    EXPECT_GE(fullRows, 1);
}

TEST_F(TextElement, LinkedPictureGetsItsOwnShadow)
{
    auto picture = std::make_shared<TImage32>(20, 20);
    picture->Fill(Argb::make(255, 0, 0, 255));
    TDIBImagesText text;
    setUp(text, 100, 100, [&](TCustomDIBImagesText &t) {
        t.AggFont().SetShadowOffset(4);
        t.AggFont().SetShadowOpacity(255);
        t.AggFont().SetShadowColor(0x000000);
        t.SetPicture(picture);
    });
    const TImage32 &layer = text.PictureLayer();
    ASSERT_EQ(layer.Width(), 24);
    ASSERT_EQ(layer.Height(), 24);
    EXPECT_EQ(layer.Pixel(0, 0), Argb::make(255, 0, 0, 255));
    EXPECT_EQ(layer.Pixel(22, 22), Argb::make(0, 0, 0, 255));
    EXPECT_EQ(Argb::alpha(layer.Pixel(22, 1)), 0u);
    // The output shows the picture under the (empty) text.
    EXPECT_EQ(text.OutputImage().Pixel(5, 5), Argb::make(255, 0, 0, 255));
}

TEST_F(TextElement, PaintingComposesTheOutputAtTheControlsPlace)
{
    TDIBImagesText text;
    setUp(text, 200, 90, [](TCustomDIBImagesText &t) { t.SetCaption(QStringLiteral("Hi")); });
    text.SetBounds(30, 10, 200, 90);

    auto paint = [&](float scale) {
        QImage surface(300, 120, QImage::Format_ARGB32);
        surface.fill(Qt::transparent);
        text.SetScale(scale);
        QPainter painter(&surface);
        text.Paint(painter);
        return surface;
    };
    const QImage blank = paint(0);
    EXPECT_EQ(blank.pixel(60, 40), 0u);
    bool anything = false;
    for (int y = 0; y < 120 && !anything; ++y)
        for (int x = 0; x < 300 && !anything; ++x)
            anything = blank.pixel(x, y) != 0;
    EXPECT_FALSE(anything);

    const QImage shown = paint(100);
    const TImage32 &output = text.OutputImage();
    for (int y = 0; y < 90; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(shown.pixel(30 + x, 10 + y), output.Pixel(x, y)) << x << "," << y;
}

// The layers come back from the pool with only what the last rendering drew
// on them cleared: a long text, then a short one in other colours and a
// shadow elsewhere, must give what a fresh element gives.
TEST_F(TextElement, RenderingAgainEqualsAFreshRendering)
{
    auto style = [](int shadow, TColor color, int blur) {
        return [=](TCustomDIBImagesText &t) {
            t.SetAlignment(taCenter);
            t.SetLayout(tlCenter);
            t.AggFont().SetOutlineWidth(2.1f);
            t.AggFont().SetShadowOffset(shadow);
            t.AggFont().SetShadowBlur(blur);
            t.AggFont().SetShadowOpacity(200);
            t.AggFont().SetColor(color);
        };
    };
    const QString longText = QStringLiteral("Long first line\r\nand a second one\r\nand a third");
    const QString shortText = QStringLiteral("Short");
    struct Step
    {
        QString caption;
        int shadow;
        TColor color;
        int blur;
    };
    const Step steps[] = {
        {longText, 4, 0xFFFFFF, 6}, {shortText, 4, 0xFFFFFF, 6}, {longText, 9, 0xFFFFFF, 2},
        {shortText, 0, 0x00FFFF, 0}, {longText, 3, 0x00FFFF, 0}, {shortText, 2, 0xFFFFFF, 12},
    };
    TDIBImagesText reused;
    for (const Step &step : steps) {
        setUp(reused, 700, 300, [&](TCustomDIBImagesText &t) {
            style(step.shadow, step.color, step.blur)(t);
            t.SetCaption(step.caption);
        });
        TDIBImagesText fresh;
        setUp(fresh, 700, 300, [&](TCustomDIBImagesText &t) {
            style(step.shadow, step.color, step.blur)(t);
            t.SetCaption(step.caption);
        });
        const TImage32 &a = reused.OutputImage(), &b = fresh.OutputImage();
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        ASSERT_EQ(0, std::memcmp(a.Bits(), b.Bits(), size_t(a.Width()) * a.Height() * 4)) << step.caption.toStdString();
    }
}

// Upright at its own size the output is blended straight into the frame, as
// Qt blends it: the same pixels as Qt's own drawing (clipping makes the
// painter take Qt's way); with an opacity, at most one step apart.
TEST_F(TextElement, DirectPaintingGivesQtsPixels)
{
    TDIBImagesText text;
    setUp(text, 200, 90, [](TCustomDIBImagesText &t) {
        t.SetCaption(QStringLiteral("Hi!"));
        t.AggFont().SetShadowOffset(3);
        t.AggFont().SetShadowBlur(4);
    });
    text.SetBounds(30, 10, 200, 90);
    for (int opacity : {255, 200, 77}) {
        text.SetOpacity(opacity);
        auto paint = [&](bool clip) {
            QImage frame(300, 120, QImage::Format_ARGB32_Premultiplied);
            frame.fill(QColor(40, 90, 160, 230));
            QPainter painter(&frame);
            if (opacity != 255)
                painter.setOpacity(0.9);
            if (clip)
                painter.setClipRect(frame.rect());
            text.Paint(painter);
            return frame;
        };
        const QImage direct = paint(false), viaQt = paint(true);
        if (opacity == 255) {
            EXPECT_EQ(direct, viaQt);
            continue;
        }
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                for (int shift : {0, 8, 16, 24})
                    ASSERT_LE(std::abs(int((direct.pixel(x, y) >> shift) & 0xFF) -
                                       int((viaQt.pixel(x, y) >> shift) & 0xFF)),
                              1)
                        << opacity << " at " << x << "," << y;
    }
}
