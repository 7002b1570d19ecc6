/*
 * Checks a text label that takes a highlight colour when the pointer enters and steps back to its
 * font colour on timer ticks after it leaves, together with its line layout, measuring, keyboard
 * click and rendered picture. A recording subclass gets enter and leave events sent straight to
 * it, its ticks come from direct DoTimer calls or from the event loop, and its overrides replace
 * font measuring and log the drawing calls. Colours handed to the label keep red in the low byte,
 * so 0x0000FF is red.
 */
#include "output/DIBFadeLabelMS.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// One drawing call of the label.
struct DrawCall
{
    QRect band;
    QColor color;
    QString line;
    // Memberwise equality lets a test compare the whole list of calls at once, so order, bands,
    // colours and text are all checked together.
    bool operator==(const DrawCall &) const = default;
};

// A label that records what it draws, can measure with fixed sizes (7 pixels
// per character, lines starting with "tall" 30 pixels high, others 10) and
// counts its fade ticks.
class TestLabel : public TDIBFadeLabelMS
{
public:
    void DoTimer() override
    {
        // The time is noted before the base class acts, so the tick that ends the fade is recorded
        // too.
        tickTimes.append(clock.elapsed());
        TDIBFadeLabelMS::DoTimer();
    }

    bool fixedSizes = true;
    QList<DrawCall> calls;
    QList<qint64> tickTimes;
    // Started by the test itself, before the fade begins; tickTimes are milliseconds since that
    // start.
    QElapsedTimer clock;

    void enter()
    {
        // sendEvent delivers synchronously, so the label has reacted when enter() returns, and no
        // window or real pointer is needed.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(this, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(this, &e);
    }

protected:
    QSize TextExtent(const QString &line, int flags) const override
    {
        // Tests of real glyph widths turn this off, because the fixed width depends on the
        // character count alone and ignores the flags.
        if (!fixedSizes)
            return TDIBFadeLabelMS::TextExtent(line, flags);
        return QSize(7 * int(line.size()), line.startsWith("tall") ? 30 : 10);
    }
    void DrawLine(QPainter &canvas, const QRect &band, int flags, const QString &line, const QColor &color) override
    {
        calls.append({band, color, line});
        TDIBFadeLabelMS::DrawLine(canvas, band, flags, line, color);
    }
};

QRect measure(TCustomDIBFadeLabelMS &label, QRect rect = QRect(0, 0, 200, 100))
{
    // CalcRect makes DoDrawText write the measured size into the rectangle; rect is a by-value
    // copy, so the caller's own stays as it was.
    label.DoDrawText(rect, TCustomDIBFadeLabelMS::CalcRect);
    return rect;
}

} // namespace

TEST(FadeLabel, FadeColours)
{
    using Colors = QList<TColor>;
    // The start colour is left out and the end colour is the last entry. Each channel moves by 255
    // / 10 = 25.5 a step: 25.5 gives 0x19, 51 gives 0x33, 76.5 gives 0x4C.
    EXPECT_EQ(TCustomDIBFadeLabelMS::MakeFadeColors(0x000000, 0xFFFFFF, 10),
              Colors({0x191919, 0x333333, 0x4C4C4C, 0x666666, 0x7F7F7F, 0x999999, 0xB2B2B2, 0xCCCCCC, 0xE5E5E5,
                      0xFFFFFF}));
    // Channels go their own ways, downwards too.
    EXPECT_EQ(TCustomDIBFadeLabelMS::MakeFadeColors(0x0000C8, 0x00000A, 7),
              Colors({172, 145, 118, 91, 64, 37, 10}));
    // Running sums are truncated.
    EXPECT_EQ(TCustomDIBFadeLabelMS::MakeFadeColors(0x000000, 0x000001, 3), Colors({0, 0, 1}));
    // Fewer than two steps give an empty table, so there is nothing to fade through.
    EXPECT_TRUE(TCustomDIBFadeLabelMS::MakeFadeColors(0, 0xFFFFFF, 1).isEmpty());
    EXPECT_TRUE(TCustomDIBFadeLabelMS::MakeFadeColors(0, 0xFFFFFF, 0).isEmpty());
}

TEST(FadeLabel, LeavingFadesBackStepByStep)
{
    TestLabel label;
    label.SetFontColor(0x000000);
    label.SetHighLighted(true);
    label.enter();
    EXPECT_EQ(label.CurrentColor(), 0xFFFFFFu);
    label.leave();
    EXPECT_TRUE(label.Fading());
    EXPECT_EQ(label.CurrentColor(), 0xFFFFFFu) << "the fade starts on the next tick";

    const QList<TColor> table = label.FadeColors();
    ASSERT_EQ(table.size(), 10);
    QList<TColor> shown;
    for (int i = 0; i < 10; ++i) {
        // Ticks are made by hand; no events are processed here, so the label's own timer cannot
        // add one.
        label.DoTimer();
        shown.append(label.CurrentColor());
    }
    // The table is walked from its end. The first tick shows table[9], which equals the highlight,
    // and the tenth shows the exact font colour in place of table[0].
    EXPECT_EQ(shown, QList<TColor>({table[9], table[8], table[7], table[6], table[5], table[4], table[3], table[2],
                                    table[1], 0x000000}));
    EXPECT_FALSE(label.Fading());

    // Coming back in the middle of a fade stops it at the highlight.
    label.leave();
    label.DoTimer();
    label.enter();
    EXPECT_FALSE(label.Fading());
    EXPECT_EQ(label.CurrentColor(), 0xFFFFFFu);
}

TEST(FadeLabel, FadeRunsOnItsTimer)
{
    TestLabel label;
    label.SetFontColor(0x102030);
    label.SetHighLighted(true);
    label.SetFrameCount(10);
    label.SetFrameDelay(50);
    label.enter();
    label.clock.start();
    label.leave();
    // The ten-second limit keeps a fade that never ends from hanging the run; the assertion below
    // then fails.
    while (label.Fading() && label.clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(label.Fading());
    ASSERT_EQ(label.tickTimes.size(), 10);
    // Ten ticks have nine gaps. Allowing 40 ms for each instead of 50 tolerates timer jitter, so
    // the least span is 360 ms.
    EXPECT_GE(label.tickTimes.last() - label.tickTimes.first(), 9 * 40) << "ticks come about 50 ms apart";
    EXPECT_EQ(label.CurrentColor(), 0x102030u);
}

TEST(FadeLabel, ShortFadesRestoreAtOnce)
{
    const struct
    {
        // One or no frame, or a zero delay, means no fade: leaving restores the font colour
        // without a tick. The last case never leaves the font colour at all.
        quint8 frames;
        quint32 delay;
        bool highLighted;
    } cases[] = {{1, 50, true}, {10, 0, true}, {0, 50, true}, {1, 50, false}};
    for (const auto &c : cases) {
        TestLabel label;
        label.SetFontColor(0x0000FF);
        label.SetHighLighted(c.highLighted);
        label.SetFrameCount(c.frames);
        label.SetFrameDelay(c.delay);
        label.enter();
        EXPECT_EQ(label.CurrentColor(), c.highLighted ? 0xFFFFFFu : 0x0000FFu);
        label.leave();
        EXPECT_FALSE(label.Fading()) << int(c.frames) << "/" << c.delay;
        EXPECT_EQ(label.CurrentColor(), 0x0000FFu) << int(c.frames) << "/" << c.delay;
    }
}

TEST(FadeLabel, FontChangeKeepsTheHighlightUnderThePointer)
{
    TestLabel label;
    label.SetHighLighted(true);
    label.SetFontColor(0x000000);
    label.enter();
    label.SetFontColor(0x00FF00);
    EXPECT_EQ(label.CurrentColor(), 0xFFFFFFu);
    // The table is rebuilt although the shown colour stays: from green to white its first entry is
    // now 0x19FF19.
    EXPECT_EQ(label.FadeColors().first(), TCustomDIBFadeLabelMS::MakeFadeColors(0x00FF00, 0xFFFFFF, 10).first());
    label.leave();
    // The fade begun by leave() has not ticked yet, and the new font colour still shows
    // immediately.
    label.SetFontColor(0x0000FF);
    EXPECT_EQ(label.CurrentColor(), 0x0000FFu);
}

TEST(FadeLabel, LinesAreDrawnInEqualBandsShadowFirst)
{
    TestLabel label;
    label.resize(100, 80);
    label.SetFontColor(0x0000FF);
    label.SetShadow(true);
    label.SetShadowShift(3);
    label.SetShadowColor(0x404040);
    label.SetCaption("ab\r\ntall\r\n");
    // The closing line break adds no empty third line.
    ASSERT_EQ(label.Lines().size(), 2);
    label.Image();

    const QColor red(255, 0, 0), grey(0x40, 0x40, 0x40);
    // Both bands take the height of the tallest line, 30, so "ab" gets 30 although it measures 10.
    // The shadow's band is moved by the shift but keeps its full width.
    EXPECT_EQ(label.calls, QList<DrawCall>({
                               {QRect(3, 3, 100, 30), grey, "ab"},
                               {QRect(0, 0, 100, 30), red, "ab"},
                               {QRect(3, 33, 100, 30), grey, "tall"},
                               {QRect(0, 30, 100, 30), red, "tall"},
                           }));

    // Disabled: white one pixel down and right, then grey; border insets.
    label.calls.clear();
    label.SetBorderWidth(5);
    label.setEnabled(false);
    label.Image();
    // The inset of 5 on both sides leaves 100 - 10 = 90 pixels. The shadow's own shift and colour
    // are not used while disabled.
    EXPECT_EQ(label.calls, QList<DrawCall>({
                               {QRect(6, 6, 90, 30), Qt::white, "ab"},
                               {QRect(5, 5, 90, 30), QColor(0x80, 0x80, 0x80), "ab"},
                               {QRect(6, 36, 90, 30), Qt::white, "tall"},
                               {QRect(5, 35, 90, 30), QColor(0x80, 0x80, 0x80), "tall"},
                           }));
}

TEST(FadeLabel, MeasuringAndLayout)
{
    TestLabel label;
    label.SetShadowShift(4);
    // QRect's bottomRight() is the last pixel inside, so one is added to get the outer edge.
    EXPECT_EQ(measure(label).bottomRight() + QPoint(1, 1), QPoint(4, 4)) << "empty text: the shadow shift";

    label.SetCaption("abc\nx");
    const QRect r = measure(label);
    EXPECT_EQ(r.left() + r.width(), 21 + 4);
    EXPECT_EQ(r.top() + r.height(), 20 + 4);

    // The border counts on both sides, so that an auto-sized label holds its text.
    label.SetBorderWidth(2);
    const QRect b = measure(label);
    EXPECT_EQ(b.left() + b.width(), 2 + 21 + 4 + 2);
    EXPECT_EQ(b.top() + b.height(), 2 + 20 + 4 + 2);
    label.SetAutoSize(true);
    EXPECT_EQ(label.size(), QSize(29, 28));
    label.SetCaption("tall one");
    EXPECT_EQ(label.size(), QSize(2 + 56 + 4 + 2, 2 + 30 + 4 + 2));

    const QRect client(0, 0, 100, 50);
    EXPECT_EQ(TCustomDIBFadeLabelMS::LayoutRect(client, tlTop, 20), client);
    EXPECT_EQ(TCustomDIBFadeLabelMS::LayoutRect(client, tlBottom, 20), QRect(0, 30, 100, 20));
    EXPECT_EQ(TCustomDIBFadeLabelMS::LayoutRect(client, tlCenter, 20), QRect(0, 15, 100, 20));
    // The client is shrunk by 14 at top and bottom, 50 - 28 = 22, one pixel more than the text
    // because the division truncates.
    EXPECT_EQ(TCustomDIBFadeLabelMS::LayoutRect(client, tlCenter, 21), QRect(0, 14, 100, 22)) << "d = -29 / 2 = -14";
    // Text higher than the client sticks out equally at both ends: (50 - 60) / 2 = -5.
    EXPECT_EQ(TCustomDIBFadeLabelMS::LayoutRect(client, tlCenter, 60), QRect(0, -5, 100, 60));
}

TEST(FadeLabel, AcceleratorCharacter)
{
    TestLabel label;
    label.fixedSizes = false;
    label.SetCaption("&&&Да");
    const int hidden = measure(label).width();
    label.SetShowAccelChar(false);
    EXPECT_GT(measure(label).width(), hidden) << "without accelerators every '&' is drawn";
    EXPECT_EQ(label.GetCaption(), "&&&Да");

    int clicks = 0;
    QObject::connect(&label, &TCustomDIBFadeLabelMS::clicked, [&] { ++clicks; });
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(&label, &space);
    EXPECT_EQ(clicks, 1);
}

TEST(FadeLabel, RendersIntoItsPicture)
{
    TDIBFadeLabelMS label;
    label.resize(120, 60);
    QFont font;
    font.setPixelSize(28);
    font.setBold(true);
    label.setFont(font);
    label.SetFontColor(0x0000FF);
    label.SetShadow(true);
    label.SetShadowShift(3);
    label.SetShadowColor(0xFF0000);
    label.SetCaption("HHH");

    const TImage32 &image = label.Image();
    ASSERT_EQ(image.Width(), 120);
    int red = 0, blue = 0, lowestInk = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const quint32 p = image.Pixel(x, y);
            // Only opaque, nearly pure pixels count, which leaves out blended glyph edges.
            if (Argb::alpha(p) == 255 && Argb::red(p) > 240 && Argb::blue(p) < 20)
                ++red;
            if (Argb::alpha(p) == 255 && Argb::blue(p) > 240 && Argb::red(p) < 20)
                ++blue;
            if (Argb::alpha(p) != 0)
                lowestInk = y;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20) << "the shadow shows beside the text";
    EXPECT_GT(lowestInk, 10);
    EXPECT_LT(lowestInk, 45) << "top layout: nothing near the bottom (rows are read top-down)";
    EXPECT_EQ(image.Pixel(119, 59), 0u) << "transparent background";

    label.SetTransparent(false);
    label.SetColor(0x00FF00);
    EXPECT_EQ(label.Image().Pixel(119, 59), 0xFF00FF00u);
    label.SetLayout(tlBottom);
    // With the text moved to the bottom, the background still fills the top corner.
    EXPECT_EQ(label.Image().Pixel(119, 0), 0xFF00FF00u);
}
