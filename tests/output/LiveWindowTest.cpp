// The live output window driven by its controller with a fake clock: placing
// it on its monitor, showing, paging and hiding a quotation, a hide asked for
// while a show is under way, the mirrors following its opacity, taking the
// preview's background, its keys and its refusal to close.
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScrControlUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/output/LiveTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr quint32 Blue = 0xFF0000FF, Grey = 0xFF808080, Green = 0xFF00FF00, Red = 0xFFFF0000;

class LiveWindow : public ::testing::Test
{
protected:
    LiveWindow() : monitors({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}) {}

    void SetUp() override
    {
        ASSERT_TRUE(loadTestFonts());
        // The main window's pictures: preview background, live background,
        // common background.
        scoped.host.images.Add(solid(4, 4, Blue));
        scoped.host.images.Add(solid(4, 4, Grey));
        scoped.host.images.Add(solid(4, 4, Green));
        params->ShowCommonBackGr = false;
        params->HideSlideTime = 1000;
        params->CrossfadeTime = 100;
        params->CustomWidth = 320;
        params->CustomHeight = 180;

        live = std::make_unique<TSlideForm>();
        // Ticks come from the test, each standing for 33 ms.
        live->DIBTimerAnimation1().SetEnabled(false);
        live->SetAnimationTimer(&clock);
        control = std::make_unique<TOutScrControl>(live.get());
        control->SetMainWindow(&mainWindow);
        control->LinkBackGrImages();
        control->SetOutputGeometry(800, 600, 0);
        prepareLiveScene(preview, *live, 320, 180);
        quote = showTwoPageQuotation(preview);
        ASSERT_FALSE(quote.isEmpty());
    }

    void TearDown() override
    {
        control.reset();
        live.reset();
    }

    int ticksUntil(const std::function<bool()> &done, int limit = 300) { return ::ticksUntil(*live, done, limit); }
    int ticksUntilIdle() { return ::ticksUntilIdle(*live); }

    // A show as the main window gives it: the live picture frozen first for
    // the background, then the preview's text and reference.
    void put(const QString &text, const QString &reference)
    {
        preview.ShowQuote(text, 0);
        preview.FReferCommon = reference;
        preview.SetReferText(reference);
        ASSERT_EQ(control->ShowBackGrImage(0, false), std::nullopt);
        control->ShowSlide(&preview);
    }

    quint32 picture(int index) const { return scoped.host.images.Item(index)->Pixel(0, 0); }

    Monitors::TScopedMonitors monitors;
    ScopedParams params;
    ScopedHost scoped;
    TFakeAnimationTimer clock;
    QWidget mainWindow;
    TOutScreenSurface preview;
    std::unique_ptr<TSlideForm> live;
    std::unique_ptr<TOutScrControl> control;
    QString quote;
};

TEST_F(LiveWindow, PlacedOnItsMonitorTheCustomRectangleOrCentredOnTheFirst)
{
    params->CustomWidth = 800;
    params->CustomHeight = 600;
    struct Case
    {
        int monitor;
        QRect expected;
    } cases[] = {
        // Monitor 3 of two: the default size in the middle of the first one.
        {3, QRect(560, 240, 800, 600)},
        {2, QRect(1920, 0, 1280, 1024)},
        {1, QRect(0, 0, 1920, 1080)},
        // 0 and below: the custom rectangle, 0, 0, 800 x 600 by default.
        {0, QRect(0, 0, 800, 600)},
        {-1, QRect(0, 0, 800, 600)},
    };
    for (const Case &c : cases) {
        control->SetOutputGeometry(800, 600, c.monitor);
        EXPECT_EQ(live->geometry(), c.expected) << c.monitor;
        EXPECT_EQ(QSize(live->TargetWidth(), live->TargetHeight()), c.expected.size()) << c.monitor;
        EXPECT_EQ(QPoint(live->RememberedLeft, live->RememberedTop), c.expected.topLeft()) << c.monitor;
    }

    // The same monitor number and count again: nothing happens.
    params->CustomLeft = 100;
    params->CustomTop = 50;
    params->CustomWidth = 640;
    params->CustomHeight = 480;
    control->PlaceOnMonitor();
    control->SetOutputGeometry(800, 600, -1);
    EXPECT_EQ(live->geometry(), QRect(0, 0, 800, 600));

    // A monitor more: placed anew.
    const Monitors::TScopedMonitors three({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024), QRect(0, 1080, 1024, 768)});
    control->PlaceOnMonitor();
    EXPECT_EQ(live->geometry(), QRect(100, 50, 640, 480));
}

// A settings file may hold any numbers: the live window is never larger than
// what the monitors show (a 65535 x 65535 window took more than 4 GB).
TEST_F(LiveWindow, SizesFromTheSettingsAreHeldToTheDesktop)
{
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    struct Case
    {
        int monitor;
        int left, top, width, height; // custom rectangle, or the default size for monitor 5
        QRect expected;
    } cases[] = {
        // The desktop is 3200 x 1080: 1920 x 1080 and 1280 x 1024 beside it.
        {5, 0, 0, 65535, 65535, QRect(0, 0, 3200, 1080)},
        {5, 0, 0, Max, 100, QRect(0, 490, 3200, 100)},
        {5, 0, 0, -5, 0, QRect(959, 539, 1, 1)},
        {0, 100, 50, 65535, 65535, QRect(0, 0, 3200, 1080)},
        {0, -5000, 2000, 640, 480, QRect(0, 600, 640, 480)},
        {0, Max, Min, Max, Max, QRect(0, 0, 3200, 1080)},
        {0, 3000, 10, 640, 480, QRect(2560, 10, 640, 480)},
    };
    for (const Case &c : cases) {
        params->CustomLeft = c.left;
        params->CustomTop = c.top;
        params->CustomWidth = c.width;
        params->CustomHeight = c.height;
        control->SetOutputGeometry(800, 600, 1);
        control->SetOutputGeometry(c.width, c.height, c.monitor);
        EXPECT_EQ(live->geometry(), c.expected) << c.monitor << " " << c.width << " x " << c.height;
        EXPECT_EQ(QSize(live->TargetWidth(), live->TargetHeight()), c.expected.size());
    }

    // Without monitors only the sides are held.
    const Monitors::TScopedMonitors none(QList<QRect>{});
    EXPECT_EQ(Monitors::HeldToDesktop(-20, 30, 65535, 0), QRect(-20, 30, Monitors::MaxWindowSide, 1));
}

TEST_F(LiveWindow, ShowFadesInTurnsThePageAndHideFadesOut)
{
    control->ShowSlide(&preview);
    EXPECT_TRUE(live->isVisible());
    EXPECT_TRUE(live->WindowVisible());
    EXPECT_EQ(live->TextFadeState, fdIn);
    EXPECT_TRUE(live->AlphaBlend());
    EXPECT_EQ(live->AlphaBlendValue(), 0);
    // The first show takes the preview's background.
    EXPECT_EQ(picture(1), Blue);
    EXPECT_FALSE(live->PendingBackGr);

    // 1000 ms of fade at 33 ms a tick.
    const int ticks = ticksUntilIdle();
    EXPECT_GE(ticks, 30);
    EXPECT_LE(ticks, 32);
    EXPECT_EQ(live->SlideAlpha(), 255);
    EXPECT_FALSE(live->AlphaBlend());
    ASSERT_EQ(live->QuotePages().Count, 2);
    EXPECT_EQ(frontLines(*live, sotQuote1), preview.QuotePages().Lines[0]);
    EXPECT_EQ(frontLines(*live, sotReferCommon), QStringList({LiveTestReference}));
    EXPECT_EQ(live->ComposeFrame().pixel(1, 1), QRgb(Blue));

    // The next page crossfades in over CrossfadeTime.
    control->ShowPage(1);
    EXPECT_NE(ticksUntilIdle(), -1);
    EXPECT_EQ(frontLines(*live, sotQuote1), preview.QuotePages().Lines[1]);
    EXPECT_EQ(live->FPhase, 0);

    // An empty slide in its place.
    control->ShowBlankSlide();
    EXPECT_NE(ticksUntilIdle(), -1);
    EXPECT_TRUE(frontLines(*live, sotQuote1).isEmpty());
    EXPECT_TRUE(frontLines(*live, sotReferCommon).isEmpty());

    control->HideSlide();
    const int hideTicks = ticksUntil([this] { return !live->isVisible(); });
    EXPECT_GE(hideTicks, 30);
    EXPECT_LE(hideTicks, 32);
    EXPECT_FALSE(live->WindowVisible());
    EXPECT_FALSE(live->FadesRunning());
}

namespace {

// Calls `run` when `watched` receives an event of `type`, before it does.
class TEventHook : public QObject
{
public:
    TEventHook(QObject *watched, QEvent::Type type, std::function<void()> run)
        : m_type(type), m_run(std::move(run))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type && m_run)
            std::exchange(m_run, nullptr)();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_run;
};

} // namespace

// A hide that arrives while a show is still under way (here from the live
// window's show event, sent inside it) waits for the show and is carried out
// right after it. Nothing waiting in the event loop runs inside the show: a
// hide posted before it comes after it.
TEST_F(LiveWindow, AHideDuringAShowIsCarriedOutWhenTheShowEnds)
{
    bool busyWhenAsked = false, fadingOutAtOnce = true;
    ASSERT_FALSE(live->isVisible());
    TEventHook hook(live.get(), QEvent::Show, [&] {
        busyWhenAsked = control->OutputBusy();
        control->HideSlide();
        fadingOutAtOnce = live->TextFadeState == fdOut;
    });
    bool postedRan = false, postedRanInside = false;
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            postedRan = true;
            postedRanInside = control->OutputBusy();
        },
        Qt::QueuedConnection);
    control->ShowSlide(&preview);

    EXPECT_FALSE(postedRan) << "an event ran inside the show";
    EXPECT_TRUE(busyWhenAsked);
    EXPECT_FALSE(fadingOutAtOnce);
    EXPECT_FALSE(control->OutputBusy());
    EXPECT_FALSE(control->HidePending());
    EXPECT_EQ(live->TextFadeState, fdOut);
    EXPECT_FALSE(live->AnimationRunning());
    EXPECT_NE(ticksUntil([this] { return !live->isVisible(); }), -1);
    QCoreApplication::sendPostedEvents(&context);
    EXPECT_TRUE(postedRan);
    EXPECT_FALSE(postedRanInside);

    // The next hide, with no show running, acts at once.
    control->ShowSlide(&preview);
    ticksUntilIdle();
    control->HideSlide();
    EXPECT_EQ(live->TextFadeState, fdOut);
}

// A show given while the last one still changes the picture (as the main
// window gives it: the live picture frozen first for the background) ends
// whole: the text under its own reference, nothing frozen left over it;
// while the window fades in as well as over a slide at rest.
TEST_F(LiveWindow, AShowGivenWhileTheLastStillChangesEndsWhole)
{
    const QString second = QStringLiteral("Второй стих"), third = QStringLiteral("Третий стих");
    for (bool atRest : {false, true})
        for (int between : {0, 1}) {
            control->HideSlide();
            ticksUntilIdle();
            put(quote, LiveTestReference);
            if (atRest) {
                ticksUntilIdle();
            } else {
                // The objects have come in; the text is still fading in.
                ticksUntil([this] { return live->FPhase == 0; });
                ASSERT_EQ(live->TextFadeState, fdIn);
            }
            put(second, QStringLiteral("От Иоанна 3:17"));
            ticksUntil([] { return false; }, between);
            put(third, QStringLiteral("От Иоанна 3:18"));
            ASSERT_NE(ticksUntilIdle(), -1);
            const std::string what = (atRest ? "at rest, " : "fading in, ") + std::to_string(between) + " tick(s)";
            EXPECT_EQ(frontLines(*live, sotQuote1), QStringList({third})) << what;
            EXPECT_EQ(frontLines(*live, sotReferCommon), QStringList({QStringLiteral("От Иоанна 3:18")})) << what;
            EXPECT_FALSE(live->DIBImageSnapShot().Visible() && live->DIBImageSnapShot().Opacity() > 0) << what;
            EXPECT_EQ(live->SlideAlpha(), 255) << what;
        }
}

// A show given while the last change comes to rest (a second click of a
// presentation clicker waiting in the event loop then) runs once the tick
// that ends the change has returned, never inside it, and still comes in
// whole: its text under its reference, nothing left waiting on a window
// that stands still. Each show is given as the main window gives it, the
// live picture frozen first for the background.
TEST_F(LiveWindow, AShowGivenAsTheLastChangeEndsComesInWhole)
{
    put(QStringLiteral("Первый стих"), QStringLiteral("От Матфея 5:3"));
    ASSERT_NE(ticksUntilIdle(), -1);
    put(QStringLiteral("Второй стих"), QStringLiteral("От Матфея 5:4"));
    QObject context;
    bool given = false;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            given = true;
            put(QStringLiteral("Третий стих"), QStringLiteral("От Матфея 5:5"));
        },
        Qt::QueuedConnection);
    ASSERT_NE(ticksUntil([this] { return live->FPhase == 0; }), -1);
    EXPECT_FALSE(given) << "the click ran inside a tick";
    QCoreApplication::sendPostedEvents(&context);
    ASSERT_TRUE(given);
    ASSERT_NE(ticksUntilIdle(), -1);
    EXPECT_EQ(live->FQuote, QStringLiteral("Третий стих"));
    EXPECT_FALSE(live->FTextPending);
    EXPECT_EQ(frontLines(*live, sotQuote1), QStringList({QStringLiteral("Третий стих")}));
    EXPECT_EQ(frontLines(*live, sotReferCommon), QStringList({QStringLiteral("От Матфея 5:5")}));
    EXPECT_EQ(live->SlideAlpha(), 255);
}

// A show that catches a hide (at once, or while the text fades out; with the
// common background on and off) brings the slide back whole and leaves the
// window at rest: no fade-out stays behind in its phase, for which a
// template waiting for the change to end would wait past the next show.
TEST_F(LiveWindow, AShowThatCatchesAHideLeavesTheWindowAtRest)
{
    for (bool common : {false, true})
        for (int between : {0, 3}) {
            params->ShowCommonBackGr = common;
            control->ShowSlide(&preview);
            ASSERT_NE(ticksUntilIdle(), -1);
            control->HideSlide();
            ticksUntil([] { return false; }, between);
            control->ShowSlide(&preview);
            ASSERT_NE(ticksUntilIdle(), -1);
            const std::string what = "common background " + std::to_string(common) + ", " +
                                     std::to_string(between) + " tick(s) between";
            EXPECT_EQ(live->FPhase, 0) << what;
            EXPECT_EQ(live->SlideAlpha(), 255) << what;
            EXPECT_EQ(frontLines(*live, sotQuote1), preview.QuotePages().Lines[0]) << what;
            control->HideSlide();
            ASSERT_NE(ticksUntilIdle(), -1);
        }
}

// The second reference line is the preview's whatever the slide: a slide
// whose second translation has no such book takes the line of the slide
// before away.
TEST_F(LiveWindow, TheSecondReferenceLineIsAlwaysTheShownSlides)
{
    addObject(preview, {sotRefer2, 5, 70, 88, 10});
    preview.CopyObjectsTo(live.get(), nullptr, nullptr);
    const auto show = [this](const QString &second) {
        preview.FRefer2 = second;
        preview.SetRefer2Text(second);
        control->ShowSlide(&preview);
        ticksUntilIdle();
    };
    show(QStringLiteral("Ester 8:9"));
    EXPECT_EQ(frontLines(*live, sotRefer2), QStringList({QStringLiteral("Ester 8:9")}));
    show(QString());
    EXPECT_TRUE(frontLines(*live, sotRefer2).isEmpty()) << frontLines(*live, sotRefer2).join('|').toStdString();
}

// Laid out again (a new size, a new template) while it shows no slide, the
// live window keeps every object hidden, the page arrows too: before the
// first slide and after a hidden one, on the common background as without;
// while it shows one, only the arrows of the pages it has.
TEST_F(LiveWindow, WithoutASlideItsObjectsStayHiddenWhenLaidOutAgain)
{
    const auto shown = [this] {
        QStringList types;
        for (int type : {int(sotQuote1), int(sotReferCommon), int(sotPrevPage), int(sotNextPage)}) {
            int pos;
            if (TSlideControl *c = live->FindObject(type, pos, false); c && c->Visible())
                types.append(QString::number(type));
        }
        return types;
    };
    const auto layOutAgain = [this](int width) {
        live->SetOutputSize(width, width * 9 / 16);
        preview.CopyObjectsTo(live.get(), nullptr, nullptr);
        live->PlaceObjectsAtRest();
    };
    for (bool common : {false, true}) {
        params->ShowCommonBackGr = common;
        layOutAgain(400);
        EXPECT_EQ(shown(), QStringList()) << "before a slide, common background " << common;

        // A slide of two pages: the arrow to its second page alone, also
        // from the template's new objects.
        control->ShowSlide(&preview);
        ticksUntilIdle();
        ASSERT_EQ(shown(), (QStringList{QString::number(sotQuote1), QString::number(sotReferCommon),
                                        QString::number(sotNextPage)}));
        layOutAgain(320);
        EXPECT_TRUE(shown().contains(QString::number(sotNextPage)));
        EXPECT_FALSE(shown().contains(QString::number(sotPrevPage)));

        control->HideSlide();
        ticksUntilIdle();
        layOutAgain(480);
        EXPECT_EQ(shown(), QStringList()) << "after a hidden slide, common background " << common;
    }
}

// Restyled, the slide keeps its texts, its page and its reference, lays its
// text out in the style as it is now, and leaves a black screen black.
TEST_F(LiveWindow, ARestyledSlideKeepsItsTextsAndItsPage)
{
    control->ShowSlide(&preview);
    ticksUntilIdle();
    control->ShowPage(1);
    ticksUntilIdle();
    ASSERT_EQ(live->CurrentPage(), 1);
    const float smallest = live->QuotePages().DisplayHeight[0];
    // A larger smallest size: the text laid out larger, the slide still at its second page.
    live->Style.fontminsize += 4;
    live->CalcFontSizeLimits();
    control->RestyleSlide();
    ticksUntilIdle();
    EXPECT_EQ(live->FQuote, quote);
    EXPECT_LT(live->QuotePages().DisplayHeight[0], smallest) << "a larger (negative) height";
    EXPECT_EQ(live->CurrentPage(), 1);
    EXPECT_EQ(frontLines(*live, sotQuote1), live->QuotePages().Lines[1]);
    EXPECT_EQ(frontLines(*live, sotReferCommon), QStringList({LiveTestReference}));

    live->ShowBlackScreen();
    ticksUntilIdle();
    ASSERT_EQ(live->BlackState, bkBlack);
    control->RestyleSlide();
    ticksUntilIdle();
    EXPECT_EQ(live->BlackState, bkBlack);
}

// The black screen covers everything until it is taken away: a slide shown,
// paged or hidden under it and a new common background come in unseen, the
// window stays opaque meanwhile; taken away, it shows what lies under it.
TEST_F(LiveWindow, UnderTheBlackScreenEveryCommandLeavesTheWindowBlackUntilItIsTakenAway)
{
    // The window comes up for the black screen as the main window has it come up.
    scoped.host.onShowSlideWindow = [this] { control->ShowSlideWindow(); };
    *live->DIBILCF().Item(1) = *solid(4, 4, Red);
    for (const bool showCommon : {false, true}) {
        SCOPED_TRACE(showCommon ? "common background on" : "common background off");
        params->ShowCommonBackGr = showCommon;
        live->ShowBlackScreen();
        ASSERT_GE(ticksUntilIdle(), 0);
        ASSERT_EQ(live->BlackState, bkBlack);
        const auto black = [&] {
            const QImage frame = live->ComposeFrame();
            const bool opaque = !live->AlphaBlend() || live->AlphaBlendValue() == 255;
            return live->WindowVisible() && opaque && live->BlackState == bkBlack &&
                   frame.pixel(frame.width() / 2, frame.height() / 2) == 0xFF000000u &&
                   frame.pixel(3, 3) == 0xFF000000u;
        };
        const std::function<void()> commands[] = {
            [&] { control->ShowSlide(&preview); },
            [&] { control->ShowPage(1); },
            [&] { live->ChangeCommonBackGr(); },
            [&] { control->HideSlide(); },
            [&] { control->ShowBlankSlide(); },
            [&] { control->ShowSlide(&preview); },
        };
        int step = 0;
        for (const auto &command : commands) {
            SCOPED_TRACE(step++);
            command();
            bool stayed = black();
            EXPECT_GE(ticksUntil([&] {
                          stayed = stayed && black();
                          return !live->FadesRunning() && !live->AnimationRunning();
                      }),
                      0);
            EXPECT_TRUE(stayed);
        }
        // Taken away: the slide shown last is there.
        live->HideBlackScreen(0);
        ASSERT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(live->BlackState, bkNone);
        EXPECT_FALSE(live->DIBImageBlackScreen().Visible());
        EXPECT_EQ(live->FQuote, quote);
        EXPECT_EQ(live->TextLevel, 1.0f);
        EXPECT_TRUE(!live->AlphaBlend() || live->AlphaBlendValue() == 255);
        control->HideSlide();
        ASSERT_GE(ticksUntilIdle(), 0);
    }
}

TEST_F(LiveWindow, ASlideShownAndHiddenWhileTheBlackComesUpOverNothingIsGone)
{
    // Nothing on the screen: the black screen brings the window up, and a
    // show and a hide given before it is up leave no slide under the black,
    // nor once the black is taken away.
    scoped.host.onShowSlideWindow = [this] { control->ShowSlideWindow(); };
    live->ShowBlackScreen();
    control->ShowSlide(&preview);
    control->HideSlide();
    ASSERT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->BlackState, bkBlack);
    EXPECT_EQ(live->TextLevel, 0.0f);
    live->HideBlackScreen(0);
    ASSERT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(live->BlackState, bkNone);
    EXPECT_EQ(live->TextLevel, 0.0f);
}

// The black screen on with no slide under it (it came up over nothing, or
// the slide under it was hidden), then a show, and the black taken away
// before the show's fade has come far, or at once: the slide comes in under
// the black and is what the window shows once the black is gone, the black
// fading from it as from a slide at rest. A window whose text is still
// coming in is no empty window to take away with the black.
TEST_F(LiveWindow, ASlideShownUnderABlackOverNothingShowsWhenTheBlackGoes)
{
    scoped.host.onShowSlideWindow = [this] { control->ShowSlideWindow(); };
    const std::function<void()> blackOverNothing[] = {
        [&] { live->ShowBlackScreen(); },
        [&] {
            control->ShowSlide(&preview);
            ticksUntilIdle();
            live->ShowBlackScreen();
            ticksUntilIdle();
            control->HideSlide();
        },
        [&] {
            // An empty slide, the black and a hide given together.
            control->ShowBlankSlide();
            ticksUntil([] { return false; }, 1);
            live->ShowBlackScreen();
            control->HideSlide();
        },
    };
    for (const bool showCommon : {false, true})
        for (int how = 0; how < int(std::size(blackOverNothing)); ++how)
            for (const int shows : {1, 2})
                for (const int between : {0, 1, 3}) {
                    const std::string what = "common background " + std::to_string(showCommon) + ", black way " +
                                             std::to_string(how) + ", " + std::to_string(shows) + " show(s), " +
                                             std::to_string(between) + " tick(s) before the black goes";
                    SCOPED_TRACE(what);
                    params->ShowCommonBackGr = showCommon;
                    blackOverNothing[how]();
                    ASSERT_GE(ticksUntilIdle(), 0);
                    ASSERT_EQ(live->BlackState, bkBlack);
                    ASSERT_EQ(live->TextLevel, 0.0f);
                    for (int i = 0; i < shows; ++i)
                        control->ShowSlide(&preview);
                    ticksUntil([] { return false; }, between);
                    const auto opaque = [&] {
                        return live->WindowVisible() && (!live->AlphaBlend() || live->AlphaBlendValue() == 255);
                    };
                    ASSERT_TRUE(opaque());
                    live->HideBlackScreen(0);
                    // From the black straight to the slide: the window never
                    // lets the desktop through meanwhile.
                    bool stayedOpaque = opaque();
                    ASSERT_GE(ticksUntil([&] {
                                  stayedOpaque = stayedOpaque && opaque();
                                  return !live->FadesRunning() && !live->AnimationRunning();
                              }),
                              0);
                    EXPECT_TRUE(stayedOpaque);
                    EXPECT_EQ(live->BlackState, bkNone);
                    EXPECT_FALSE(live->DIBImageBlackScreen().Visible());
                    EXPECT_TRUE(live->isVisible());
                    EXPECT_TRUE(live->WindowVisible());
                    EXPECT_TRUE(!live->AlphaBlend() || live->AlphaBlendValue() == 255);
                    EXPECT_EQ(live->TextLevel, 1.0f);
                    EXPECT_EQ(live->SlideAlpha(), 255);
                    EXPECT_EQ(frontLines(*live, sotQuote1), preview.QuotePages().Lines[0]);
                    EXPECT_EQ(frontLines(*live, sotReferCommon), QStringList({LiveTestReference}));
                    EXPECT_EQ(live->ComposeFrame().pixel(1, 1), QRgb(Blue));
                    control->HideSlide();
                    ASSERT_GE(ticksUntilIdle(), 0);
                }
}

TEST_F(LiveWindow, MirrorsFollowTheLiveWindowsOpacityAndVisibility)
{
    TDoubleSlideForm monitorMirror;
    monitorMirror.MirrorIndex = 0;
    monitorMirror.SetSource(live.get());
    QWidget previewArea;
    TDoubleSlideForm embedded(&previewArea);
    embedded.SetSource(live.get());
    embedded.SetPlaceholderVisible(true);
    ASSERT_FALSE(embedded.isWindow());
    ASSERT_TRUE(monitorMirror.isWindow());

    const auto follow = [&] {
        // The placeholder shows exactly as much as the live window does not.
        const int alpha = live->AlphaBlend() ? live->AlphaBlendValue() : 255;
        EXPECT_EQ(embedded.PlaceholderOpacity(), 255 - alpha);
        EXPECT_EQ(monitorMirror.AlphaBlend(), live->AlphaBlend());
        if (live->AlphaBlend()) {
            EXPECT_EQ(monitorMirror.AlphaBlendValue(), live->AlphaBlendValue());
        }
    };

    control->ShowSlide(&preview);
    EXPECT_TRUE(monitorMirror.isVisible());
    EXPECT_EQ(embedded.PlaceholderOpacity(), 255);
    int halfWay = -1;
    ticksUntil([&] {
        follow();
        if (halfWay < 0 && live->AlphaBlendValue() >= 128)
            halfWay = embedded.PlaceholderOpacity();
        return !live->FadesRunning();
    });
    EXPECT_GT(halfWay, 100);
    EXPECT_LE(halfWay, 127);
    EXPECT_EQ(embedded.PlaceholderOpacity(), 0);

    control->HideSlide();
    ticksUntil([&] {
        follow();
        return !live->isVisible();
    });
    EXPECT_EQ(embedded.PlaceholderOpacity(), 255);
    EXPECT_EQ(monitorMirror.AlphaBlendValue(), 0);
    // Hiding the live window hides the monitor mirrors, not the embedded one.
    EXPECT_FALSE(monitorMirror.isVisible());
    EXPECT_FALSE(embedded.isHidden());
}

TEST_F(LiveWindow, BackgroundCopiedOncePerPictureAndAgainAfterAFailure)
{
    const auto setPreview = [&](quint32 argb) { scoped.host.images.Item(0)->Fill(argb); };
    // The controller shows no box: a failure comes back to the caller.
    ScopedMessageBoxRecorder boxes;
    const auto show = [&](int index, bool flag) {
        const std::optional<QString> failure = control->ShowBackGrImage(index, flag);
        EXPECT_EQ(failure, std::nullopt) << failure.value_or(QString()).toStdString();
    };

    // Index 0 always copies.
    setPreview(Red);
    show(0, false);
    EXPECT_EQ(picture(1), Red);
    setPreview(Green);
    show(0, false);
    EXPECT_EQ(picture(1), Green);

    // Another index twice with the same flag copies once.
    setPreview(Blue);
    show(5, true);
    EXPECT_EQ(picture(1), Blue);
    setPreview(Red);
    show(5, true);
    EXPECT_EQ(picture(1), Blue);
    show(5, false);
    EXPECT_EQ(picture(1), Red);

    // A copy that fails gives its reason and is not taken as done: the same
    // request copies once the picture is there.
    scoped.host.images.Clear();
    scoped.host.images.Add(solid(4, 4, Grey));
    EXPECT_EQ(control->ShowBackGrImage(7, true), std::optional<QString>("List index out of bounds (1)"));
    scoped.host.images.Add(solid(4, 4, Blue));
    show(7, true);
    EXPECT_EQ(picture(1), Grey);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Over a shown slide the picture is frozen first.
    control->ShowSlide(&preview);
    ticksUntilIdle();
    EXPECT_FALSE(live->DIBImageSnapShot().Visible());
    show(8, true);
    EXPECT_TRUE(live->DIBImageSnapShot().Visible());
    EXPECT_EQ(live->DIBImageSnapShot().Opacity(), 255);
}

TEST_F(LiveWindow, KeysGoToTheMainWindowAndTheWindowCannotBeClosed)
{
    struct Case
    {
        Qt::Key key;
        int TFakeHost::*counter;
    } cases[] = {
        {Qt::Key_Escape, &TFakeHost::hideSlides},
        {Qt::Key_Up, &TFakeHost::prevPages},
        {Qt::Key_Down, &TFakeHost::nextPages},
    };
    for (const Case &c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        press.ignore();
        QApplication::sendEvent(live.get(), &press);
        EXPECT_TRUE(press.isAccepted()) << c.key;
        EXPECT_EQ(scoped.host.*c.counter, 1) << c.key;
    }
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(live.get(), &other);
    EXPECT_EQ(scoped.host.hideSlides + scoped.host.prevPages + scoped.host.nextPages, 3);

    // Space gives the main window the focus.
    mainWindow.show();
    control->ShowSlide(&preview);
    ticksUntilIdle();
    live->ActivateSlideWindow();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return live->isActiveWindow(); }, 5000));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(live.get(), &space);
    EXPECT_TRUE(ProcessMessagesUntil([&] { return mainWindow.isActiveWindow(); }, 5000));

    // Alt+F4 and the like leave the window open.
    EXPECT_FALSE(live->close());
    EXPECT_TRUE(live->isVisible());
}

// With the main window kept in front the live window lies below it; without,
// the live window comes to the front and is the active window after a show.
TEST_F(LiveWindow, WithoutTheMainWindowInFrontTheLiveWindowIsActiveAfterAShow)
{
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return mainWindow.isActiveWindow(); }, 5000));
    params->SetMainformForeground = false;
    control->ShowSlide(&preview);
    EXPECT_TRUE(ProcessMessagesUntil([&] { return live->isActiveWindow(); }, 5000));

    params->SetMainformForeground = true;
    control->ShowPage(1);
    EXPECT_TRUE(ProcessMessagesUntil([&] { return mainWindow.isActiveWindow(); }, 5000));
}

// Closing the program: the hide runs on the window's own timer while the wait
// keeps dispatching, and returns once the fade is over.
TEST_F(LiveWindow, HideSlideAndWaitReturnsWhenTheFadeOutHasEnded)
{
    control->ShowSlide(&preview);
    ticksUntilIdle();
    ASSERT_TRUE(live->isVisible());
    clock.interval = 250;
    live->DIBTimerAnimation1().SetInterval(10);
    live->DIBTimerAnimation1().SetEnabled(true);
    control->HideSlideAndWait();
    live->DIBTimerAnimation1().SetEnabled(false);
    EXPECT_FALSE(live->FadesRunning());
    EXPECT_FALSE(live->AnimationRunning());
    EXPECT_FALSE(live->isVisible());
    EXPECT_EQ(live->TextLevel, 0);

    // With the common background the whole window goes too; the setting stays.
    params->ShowCommonBackGr = true;
    control->ShowSlide(&preview);
    ticksUntilIdle();
    live->DIBTimerAnimation1().SetEnabled(true);
    control->HideSlideAndWait();
    live->DIBTimerAnimation1().SetEnabled(false);
    EXPECT_FALSE(live->isVisible());
    EXPECT_TRUE(params->ShowCommonBackGr);
}

TEST_F(LiveWindow, TheAnimationRateIsAppliedOnlyWhenItChanges)
{
    control->SetAnimTimerFreq(60);
    EXPECT_EQ(live->TimerInterval(), 16);
    live->SetTimersInterval(30);
    control->SetAnimTimerFreq(60);
    EXPECT_EQ(live->TimerInterval(), 33);
    control->SetAnimTimerFreq(25);
    EXPECT_EQ(live->TimerInterval(), 40);
}

} // namespace

// A show, a hide and a blank slide given one after the other while the show
// still changes the slide (directly, or as events that run once the tick
// ending that change has returned) leave the empty slide: only its background on the
// screen, nothing of the verse, neither in the objects in front nor in a
// frozen picture left standing over them.
TEST_F(LiveWindow, ABlankSlideAfterAHideThatCutAShowShortShowsOnlyItsBackground)
{
    for (const bool common : {false, true})
        for (const bool asEvents : {false, true})
            for (const int ticks : {0, 1, 2, 3, 8}) {
                const std::string what = std::string(common ? "common background, " : "") +
                                         (asEvents ? "as events, " : "directly, ") + std::to_string(ticks) + " tick(s)";
                params->ShowCommonBackGr = common;
                put(QStringLiteral("Первый стих"), QStringLiteral("От Матфея 5:3"));
                ASSERT_NE(ticksUntilIdle(), -1) << what;
                put(quote, LiveTestReference);
                ticksUntil([] { return false; }, ticks);
                const auto hideAndBlank = [this] {
                    control->HideSlide();
                    control->ShowBlankSlide();
                };
                if (asEvents)
                    QMetaObject::invokeMethod(qApp, hideAndBlank, Qt::QueuedConnection);
                else
                    hideAndBlank();
                ASSERT_NE(ticksUntilIdle(), -1) << what;
                QCoreApplication::processEvents();
                ASSERT_NE(ticksUntilIdle(), -1) << what;

                EXPECT_TRUE(live->FQuote.isEmpty()) << what;
                EXPECT_TRUE(frontLines(*live, sotQuote1).isEmpty()) << what;
                EXPECT_FALSE(live->DIBImageSnapShot().Visible() && live->DIBImageSnapShot().Opacity() > 0) << what;
                EXPECT_TRUE(live->WindowVisible()) << what;
                const QImage frame = live->ComposeFrame();
                QSet<QRgb> colours;
                for (int y = 0; y < frame.height(); y += 2)
                    for (int x = 0; x < frame.width(); x += 2)
                        colours.insert(frame.pixel(x, y));
                EXPECT_EQ(colours.size(), 1) << what;
                control->HideSlide();
                ASSERT_NE(ticksUntilIdle(), -1) << what;
            }
}
