// Object animation on a surface stepped by a fake clock: entry animations,
// changes of content, the timer's tick and its interval.
#include "output/OutScreenSurfaceUnit.h"
#include "tests/output/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Entry
{
    int fx = 0;
    int delay = 0;
    int timeLength = 264;
    bool animation = true;
    int fromOpacity = 0;
    float fromScale = 0;
    float moveFromX = 0, moveFromY = 0;
};

class ObjectAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadTestFonts());
        params->CrossfadeTime = 100;
        params->HideSlideTime = 1000;
        params->ShowCommonBackGr = false;
        pictures.Add(solid(2, 2, 0xFFFF0000));
        setUpStyle(surface);
        surface.SetAnimationTimer(&timer);
        surface.Embedded = true;
        surface.SetSurfaceSize(400, 200);
    }

    // A picture 40 x 20 whose target place is (100.5, 50.5).
    TOutScrObjCoord *addPicture(const Entry &e)
    {
        TOutScrObjCoord *obj = addObject(surface, {sotImage, 25, 25, 10, 10}, &pictures);
        for (TSpriteParam *p : {&obj->Params1(), &obj->Params2()}) {
            p->Animation = e.animation;
            p->FX = e.fx;
            p->Delay = e.delay;
            p->TimeLength = e.timeLength;
            p->FromOpacity = e.fromOpacity;
            p->FromScale = e.fromScale;
            p->MoveFromX = e.moveFromX;
            p->MoveFromY = e.moveFromY;
        }
        return obj;
    }

    // The text object whose content changes.
    TOutScrObjCoord *addQuote(float height = 30) { return addObject(surface, {sotQuote1, 0, 0, 100, height}); }

    void prepare()
    {
        surface.CalcFontSizeLimits();
        surface.LayoutObjects();
        surface.PrepareObjectsAnimation();
    }

    // Ticks until the animation stops; the tick count, or -1 past the limit.
    int ticksUntilStill(int limit = 200)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            surface.DIBTimerAnimation1Timer();
            if (!surface.AnimationRunning())
                return tick;
        }
        return -1;
    }

    QString frontText(TOutScrObjCoord *obj) const { return obj->Front()->AggText()->Caption(); }

    ScopedParams params;
    ScopedHost scoped;
    TFakeAnimationTimer timer;
    TDIBImageList pictures;
    TOutScreenSurface surface;
};

} // namespace

TEST_F(ObjectAnimation, TimerIntervalIsTheTruncatedPeriodOfTheRate)
{
    const struct
    {
        int hz, ms;
    } cases[] = {{30, 33}, {60, 16}, {1, 1000}, {7, 142}, {0, 142}, {-5, 142}};
    for (const auto &c : cases) {
        surface.SetTimersInterval(c.hz);
        EXPECT_EQ(surface.TimerInterval(), c.ms) << c.hz;
        EXPECT_EQ(timer.setInterval, c.ms) << c.hz;
    }
    // Without a window's timer every step stands for the set interval.
    TOutScreenSurface plain;
    plain.SetTimersInterval(30);
    EXPECT_EQ(plain.AnimationTimer().GetRealInterval(), 33.0f);
}

TEST_F(ObjectAnimation, EaseSine)
{
    const struct
    {
        int v, eased;
    } cases[] = {{0, 0}, {64, 97}, {128, 180}, {255, 255}, {-3, 0}, {300, 255}};
    for (const auto &c : cases)
        EXPECT_EQ(TOutScreenSurface::EaseSine(c.v), c.eased) << c.v;
}

TEST_F(ObjectAnimation, DelayOf500KeepsTheObjectStillFor16TicksOf33Ms)
{
    timer.interval = 33;
    TOutScrObjCoord *obj = addPicture({.fx = 4, .delay = 500});
    prepare();
    TSlideControl *front = obj->Front();
    ASSERT_EQ(front->Left(), -40); // waits left of the surface
    EXPECT_TRUE(front->Visible());
    surface.SetPhase(phEntry);
    surface.StartObjectAnimation();

    for (int tick = 1; tick <= 16; ++tick) {
        surface.DIBTimerAnimation1Timer();
        EXPECT_EQ(obj->EntryProgress, 0.0f) << tick;
        EXPECT_EQ(front->Left(), -40) << tick;
    }
    surface.DIBTimerAnimation1Timer(); // 17: the entry starts from its start point
    EXPECT_GT(obj->EntryProgress, 0.0f);
    surface.DIBTimerAnimation1Timer();
    EXPECT_GT(front->Left(), -40);
    EXPECT_LT(front->Left(), 100);

    EXPECT_GT(ticksUntilStill(), 0);
    EXPECT_EQ(front->Left(), 100);
    EXPECT_EQ(front->Top(), 50);
    EXPECT_EQ(surface.FPhase, 0);
}

// The entry lasts TimeLength whatever the ticks: late ticks take larger steps.
// The last tick puts the object at rest and ends the phase.
TEST_F(ObjectAnimation, EntryEndsAfterItsTimeLength)
{
    const struct
    {
        Entry entry;
        float interval;
        int ticks;
    } cases[] = {
        {{.fx = 4, .timeLength = 264}, 33, 9},   // steps of 1/8
        {{.fx = 4, .timeLength = 264}, 66, 5},   // late ticks: steps of 1/4
        {{.fx = 4, .timeLength = 264}, 500, 2},  // one tick outlasts the whole entry
        {{.fx = 4, .timeLength = 0}, 33, 2},     // no time: one step
        {{.fx = 0, .delay = 500}, 33, 1},        // nothing to play: at rest at once
        {{.fx = 4, .animation = false}, 33, 1},  // no entry animation
    };
    for (const auto &c : cases) {
        surface.Objects().Clear();
        timer.interval = c.interval;
        TOutScrObjCoord *obj = addPicture(c.entry);
        prepare();
        surface.SetPhase(phEntry);
        surface.StartObjectAnimation();
        EXPECT_EQ(ticksUntilStill(), c.ticks) << c.interval << " " << c.entry.timeLength;
        EXPECT_EQ(surface.FPhase, 0);
        EXPECT_EQ(obj->Front()->Left(), 100);
        EXPECT_TRUE(obj->Front()->Visible());
        EXPECT_FALSE(obj->Back()->Visible());
    }
}

TEST_F(ObjectAnimation, EntryStartsFromTheEdgeItsCodeNames)
{
    const struct
    {
        Entry entry;
        int left, top, opacity;
        float scale;
    } cases[] = {
        {{.fx = 4}, -40, 50, 255, 100},
        {{.fx = 8}, -40, -20, 255, 100},
        {{.fx = 12}, 100, -20, 255, 100},
        {{.fx = 16}, 400, -20, 255, 100},
        {{.fx = 20}, 400, 50, 255, 100},
        {{.fx = 24}, 400, 200, 255, 100},
        {{.fx = 28}, 100, 200, 255, 100},
        {{.fx = 32}, -40, 200, 255, 100},
        // A free start point in percent of the surface.
        {{.fx = 36, .moveFromX = 50, .moveFromY = -10}, 200, -20, 255, 100},
        {{.fx = 40}, 100, 50, 255, 100}, // no such edge
        {{.fx = 1 | 20, .fromOpacity = 40}, 400, 50, 40, 100},
        {{.fx = 2, .fromScale = 30}, 100, 50, 255, 30},
    };
    for (const auto &c : cases) {
        surface.Objects().Clear();
        TOutScrObjCoord *obj = addPicture(c.entry);
        prepare();
        const TSlideControl *front = obj->Front();
        EXPECT_EQ(front->Left(), c.left) << c.entry.fx;
        EXPECT_EQ(front->Top(), c.top) << c.entry.fx;
        EXPECT_EQ(front->Opacity(), c.opacity) << c.entry.fx;
        EXPECT_EQ(front->Scale(), c.scale) << c.entry.fx;
        EXPECT_TRUE(front->Visible());
        EXPECT_FALSE(obj->Back()->Visible());

        // Half-way the move is eased (sin of a quarter turn), opacity and
        // scale go straight; the back control goes along.
        timer.interval = 132; // steps of 1/2
        surface.SetPhase(phEntry);
        surface.StartObjectAnimation();
        surface.DIBTimerAnimation1Timer();
        surface.DIBTimerAnimation1Timer();
        const double eased = std::sin(std::numbers::pi / 4);
        EXPECT_EQ(front->Left(), int(eased * (100.5 - c.left) + c.left)) << c.entry.fx;
        EXPECT_EQ(front->Opacity(), (c.opacity + 255) / 2) << c.entry.fx;
        EXPECT_EQ(front->Scale(), (c.scale + 100) / 2) << c.entry.fx;
        EXPECT_EQ(obj->Back()->Left(), front->Left());
        EXPECT_EQ(obj->Back()->Opacity(), front->Opacity());
        ticksUntilStill();
        timer.interval = 33;
    }
}

// A free-text object has no control; every phase ends all the same.
TEST_F(ObjectAnimation, EveryPhaseEndsAlsoWithAFreeTextObject)
{
    addObject(surface, {sotText, 0, 0, 50, 50});
    addPicture({.fx = 4});
    addQuote();
    prepare();
    surface.ShowQuote(QStringLiteral("Слово"), 0);
    for (int phase : {int(phEntry), int(phCrossfade), int(phUnderSnapShot), int(phEntry | phCrossfade),
                      int(phChangeDone), 0}) {
        prepare();
        surface.SetPhase(phase);
        surface.StartObjectAnimation();
        EXPECT_GT(ticksUntilStill(), 0) << phase;
        EXPECT_EQ(surface.FPhase, 0) << phase;
    }
}

// A change while the slide is shown: the new page, prepared in the back
// controls, crossfades in; the old one goes out.
TEST_F(ObjectAnimation, ChangeCrossfadesToTheNewPage)
{
    TOutScrObjCoord *quote = addQuote();
    prepare();
    surface.ShowQuote(QStringLiteral("Первая"), 0);
    surface.TextLevel = 1;
    TSlideControl *old = quote->Front();

    surface.SetPhase(phCrossfade);
    surface.ShowQuote(QStringLiteral("Вторая"), 0); // into the back controls
    TSlideControl *incoming = quote->Back();
    EXPECT_EQ(incoming->AggText()->Caption(), QStringLiteral("Вторая\r\n"));
    EXPECT_EQ(frontText(quote), QStringLiteral("Первая\r\n"));
    surface.StartObjectAnimation();

    int lastIn = -1, lastOut = 256;
    for (int tick = 0; tick < 3; ++tick) {
        surface.DIBTimerAnimation1Timer();
        EXPECT_GT(incoming->Opacity(), lastIn);
        EXPECT_LT(old->Opacity(), lastOut);
        EXPECT_TRUE(incoming->Visible());
        lastIn = incoming->Opacity();
        lastOut = old->Opacity();
    }
    EXPECT_GT(ticksUntilStill(), 0);
    EXPECT_EQ(quote->Front(), incoming);
    EXPECT_EQ(incoming->Opacity(), 255);
    EXPECT_FALSE(old->Visible());
    EXPECT_EQ(surface.FPhase, 0);
}

// A page asked for while a change runs waits, and is then shown with a
// crossfade of its own.
TEST_F(ObjectAnimation, PageChangeDuringACrossfadeWaitsForIt)
{
    TOutScrObjCoord *quote = addQuote(12); // one line a page
    prepare();
    surface.FPageSubDivide = true;
    surface.ShowQuote(QStringLiteral("один | два | три"), 0);
    ASSERT_EQ(surface.QuotePages().Count, 3);
    surface.TextLevel = 1;

    surface.SetPhase(phCrossfade);
    ASSERT_TRUE(surface.ShowPage(1));
    surface.StartObjectAnimation();
    surface.DIBTimerAnimation1Timer();
    surface.FTextPending = true; // what the controller does while a change runs
    EXPECT_FALSE(surface.ShowPage(2));

    int ticks = 0;
    while (surface.FTextPending && ++ticks < 50)
        surface.DIBTimerAnimation1Timer();
    EXPECT_EQ(frontText(quote), QStringLiteral("два\r\n")); // the first change ended
    EXPECT_TRUE(surface.FPhase & phCrossfade);                 // and the next one runs
    EXPECT_TRUE(surface.AnimationRunning());
    EXPECT_GT(ticksUntilStill(), 1);
    EXPECT_EQ(frontText(quote), QStringLiteral("три\r\n"));
    EXPECT_EQ(surface.CurrentPage(), 2);
}

// Without a crossfade time the new page goes straight into the shown
// controls; no kind of change may swap the old page back in.
TEST_F(ObjectAnimation, ChangeWithoutCrossfadeTimeShowsTheNewPage)
{
    params->CrossfadeTime = 0;
    TOutScrObjCoord *quote = addQuote();
    prepare();
    surface.ShowQuote(QStringLiteral("Первая"), 0);
    surface.TextLevel = 1;
    for (int phase : {int(phCrossfade), int(phUnderSnapShot), int(phCrossfade)}) {
        const QString text = QStringLiteral("Слово %1").arg(phase);
        surface.SetPhase(phase);
        surface.ShowQuote(text, 0);
        surface.StartObjectAnimation();
        EXPECT_EQ(ticksUntilStill(), 1) << phase;
        EXPECT_EQ(frontText(quote), text + QStringLiteral("\r\n")) << phase;
        EXPECT_TRUE(quote->Front()->Visible()) << phase;
    }
}

// Under the frozen picture the objects switch at once; the change lasts
// until the picture has faded away over CrossfadeTime.
TEST_F(ObjectAnimation, ChangeUnderTheSnapShotEndsWhenItHasFaded)
{
    TOutScrObjCoord *quote = addQuote();
    prepare();
    surface.ShowQuote(QStringLiteral("Первая"), 0);
    surface.TextLevel = 1;
    surface.TakeSnapShot();
    surface.SetPhase(phUnderSnapShot);
    surface.ShowQuote(QStringLiteral("Вторая"), 0);
    surface.StartObjectAnimation();

    surface.DIBTimerAnimation1Timer();
    EXPECT_EQ(frontText(quote), QStringLiteral("Вторая\r\n"));
    EXPECT_TRUE(quote->Front()->Visible());
    EXPECT_EQ(surface.DIBImageSnapShot().Opacity(), int((1 - 0.33f) * 255));
    EXPECT_EQ(ticksUntilStill(), 3); // 100 ms in steps of 33
    EXPECT_FALSE(surface.DIBImageSnapShot().Visible());
    EXPECT_EQ(surface.SnapShotLevel, 0.0f);
}

// The tick holds the thumbnail generators while anything moves, lets them
// go when idle, and reports the frame rate on busy ticks.
TEST_F(ObjectAnimation, TimerTickHoldsThumbnailsWhileBusyAndReportsTheRate)
{
    scoped.host.frameRateVisible = true;
    addPicture({.fx = 4});
    prepare();
    params->PauseThumbnails();

    surface.DIBTimerAnimation1Timer();
    EXPECT_FALSE(params->ThumbsPaused);
    EXPECT_TRUE(scoped.host.frameRateText.isEmpty()); // idle ticks report nothing

    surface.SetPhase(phEntry);
    surface.StartObjectAnimation();
    surface.DIBTimerAnimation1Timer();
    EXPECT_TRUE(params->ThumbsPaused);
    EXPECT_TRUE(scoped.host.frameRateText.startsWith(QStringLiteral("FPS = ")));
    ticksUntilStill();
    EXPECT_TRUE(params->ThumbsPaused);
    surface.DIBTimerAnimation1Timer();
    EXPECT_FALSE(params->ThumbsPaused);

    const struct
    {
        double ms;
        const char *text;
    } cases[] = {{33.33, "FPS =  30Hz; 33.33ms"}, {20, "FPS =  50Hz; 20.00ms"}, {2, "FPS = 500Hz; 2.00ms"},
                 {0.5, "FPS = 2000Hz; 0.50ms"}};
    for (const auto &c : cases)
        EXPECT_EQ(TOutScreenSurface::FrameRateText(c.ms), QLatin1String(c.text));
}

namespace {

// A surface whose message processing at the end of a change runs the
// animation step again, as a timer tick arriving then would.
class TReenteringSurface : public TOutScreenSurface
{
protected:
    void ProcessPendingMessages() override { AnimationStep(); }
};

} // namespace

TEST_F(ObjectAnimation, NestedAnimationStepReturnsAtOnce)
{
    TReenteringSurface s;
    setUpStyle(s);
    s.SetAnimationTimer(&timer);
    layOut(s, 400, 200);
    addObject(s, {sotQuote1, 0, 0, 100, 30});
    s.LayoutObjects();
    s.PrepareObjectsAnimation();
    s.ShowQuote(QStringLiteral("Первая"), 0);
    s.TextLevel = 1;
    s.SetPhase(phCrossfade);
    s.StartObjectAnimation();
    for (int tick = 0; tick < 10 && s.AnimationRunning(); ++tick)
        s.DIBTimerAnimation1Timer();
    ASSERT_FALSE(s.AnimationRunning());
    // The end of the change stopped the animation once; a nested step would
    // have ended it again.
    const int resets = timer.resets;
    s.StartObjectAnimation();
    s.SetPhase(phCrossfade);
    for (int tick = 0; tick < 10 && s.AnimationRunning(); ++tick)
        s.DIBTimerAnimation1Timer();
    EXPECT_EQ(timer.resets - resets, 2); // started, stopped
}
