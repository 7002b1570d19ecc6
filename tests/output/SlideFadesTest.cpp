// The fades of a surface stepped by a fake clock: the text and window fades,
// the black screen, the frozen picture and the common background.
#include "output/OutScreenSurfaceUnit.h"
#include "output/OutScreenUnit.h"
#include "tests/output/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr quint32 GreenArgb = 0xFF00FF00, BlueArgb = 0xFF0000FF, RedArgb = 0xFFFF0000, GreyArgb = 0xFF808080;

class SurfaceFades : public ::testing::Test
{
protected:
    SurfaceFades()
    {
        // The main window's pictures: preview and live background, common background.
        scoped.host.images.Add(solid(4, 4, GreyArgb));
        scoped.host.images.Add(solid(4, 4, GreyArgb));
        scoped.host.images.Add(solid(4, 4, GreenArgb));
        surface = std::make_unique<TOutScreenSurface>();
        surface->SetAnimationTimer(&timer);
        layOut(*surface, 100, 50);
        // What the output controller does to show the window for the
        // common background.
        scoped.host.onShowSlideWindow = [this] {
            surface->StopTextFade();
            surface->HideObjects();
            surface->SetAlphaBlend(true);
            surface->SetAlphaBlendValue(int(surface->WindowLevel * 255));
            surface->SetWindowVisible(true);
            surface->StartWindowFadeIn();
        };
        params->HideSlideTime = 1000;
        params->CrossfadeTime = 100;
        params->ShowCommonBackGr = false;
    }

    // A slide fully shown on a visible window.
    void showSlide()
    {
        surface->HideSnapShot();
        surface->SetWindowVisible(true);
        surface->TextLevel = 1;
        surface->WindowLevel = 1;
        surface->SetSlideAlpha(255);
        surface->SetSlideAlphaBlend(false);
    }

    // What the output controller does to hide a shown slide.
    void hideSlide()
    {
        surface->HideBlackScreen(1);
        surface->TakeSnapShot();
        surface->HideObjects();
        surface->SetSlideAlphaBlend(true);
        surface->SetCommonBackGrVisible(params->ShowCommonBackGr);
        surface->SetPhase(0);
        if (params->ShowCommonBackGr) {
            surface->TextLevel = 1;
            surface->SetSlideAlpha(255);
        }
        surface->StartTextFadeOut();
    }

    // Ticks until no fade runs; the count, or -1 past the limit.
    int ticksUntilFadesEnd(int limit = 500)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            surface->DIBTimerAnimation1Timer();
            if (!surface->FadesRunning())
                return tick;
        }
        return -1;
    }

    QRgb pixel() const { return surface->ComposeFrame().pixel(50, 25); }

    ScopedParams params;
    ScopedHost scoped;
    TFakeAnimationTimer timer;
    std::unique_ptr<TOutScreenSurface> surface;
};

} // namespace

// A hide time of 0 ends the hiding in its first tick and divides by nothing.
TEST_F(SurfaceFades, HidingTakesHideSlideTime)
{
    const struct
    {
        int hideTime;
        bool showCommon;
        int ticks;
    } cases[] = {{1000, false, 31}, {0, false, 1}, {-5, false, 1}, {1000, true, 31}, {0, true, 1}};
    for (const auto &c : cases) {
        params->HideSlideTime = c.hideTime;
        params->ShowCommonBackGr = c.showCommon;
        surface->CommonBackGrLevel = 0; // the entry faded the common background away
        surface->SetCommonBackGrAlpha(0);
        showSlide();
        hideSlide();
        ASSERT_TRUE(surface->FPhase & phTextFadeOut);

        int tick = 0;
        int lastAlpha = 256;
        while (surface->FadesRunning() && ++tick < 100) {
            surface->DIBTimerAnimation1Timer();
            EXPECT_FALSE(std::isnan(surface->TextLevel));
            EXPECT_LT(surface->SlideAlpha(), lastAlpha);
            lastAlpha = surface->SlideAlpha();
            if (!c.showCommon && surface->FadesRunning()) {
                EXPECT_EQ(surface->AlphaBlendValue(), int(surface->TextLevel * 255));
            }
        }
        EXPECT_EQ(tick, c.ticks) << c.hideTime << c.showCommon;
        EXPECT_EQ(surface->SlideAlpha(), 0);
        EXPECT_EQ(surface->TextLevel, 0.0f);
        EXPECT_EQ(surface->FPhase, 0);
        EXPECT_EQ(surface->WindowVisible(), c.showCommon);
        if (c.showCommon) {
            // The frozen slide faded away over the common background, which came up.
            EXPECT_FALSE(surface->DIBImageSnapShot().Visible());
            EXPECT_EQ(surface->CommonBackGrAlpha(), 255);
            EXPECT_TRUE(surface->DIBImageCommonBackGr().Visible());
        }
    }
}

TEST_F(SurfaceFades, TextFadesInToAnOpaqueWindow)
{
    surface->SetWindowVisible(true);
    surface->SetSlideAlpha(0);
    const int resets = timer.resets;
    surface->StartTextFadeIn();
    surface->DIBTimerAnimation1Timer();
    EXPECT_EQ(surface->SlideAlpha(), int(0.033f * 255));
    EXPECT_TRUE(surface->AlphaBlend());
    EXPECT_EQ(surface->MirrorsAlpha(), surface->SlideAlpha());
    EXPECT_EQ(surface->MirrorPlaceholderOpacity(), 255 - surface->SlideAlpha());
    EXPECT_EQ(ticksUntilFadesEnd(), 30);
    EXPECT_EQ(surface->SlideAlpha(), 255);
    EXPECT_EQ(surface->AlphaBlendValue(), 255);
    EXPECT_FALSE(surface->AlphaBlend());
    EXPECT_FALSE(surface->SlideAlphaBlend());
    EXPECT_EQ(surface->WindowLevel, 1.0f);
    EXPECT_EQ(timer.resets - resets, 2); // the start and the end use the set interval
}

// The black screen over a slide fades in over CrossfadeTime; over nothing
// (text level 0) it is complete at once and the window comes up to show it.
TEST_F(SurfaceFades, BlackScreenFadesOnlyOverAShownSlide)
{
    const struct
    {
        float textLevel;
        bool showCommon;
        int crossfadeTime;
        int ticks; // until black; 0: at once
    } cases[] = {{0, false, 100, 0}, {1, false, 100, 4}, {1, false, 0, 1}, {0, true, 100, 4}, {1, true, 0, 1}};
    for (const auto &c : cases) {
        params->ShowCommonBackGr = c.showCommon;
        params->CrossfadeTime = c.crossfadeTime;
        surface->HideBlackScreen(2);
        ticksUntilFadesEnd();
        surface->TextLevel = c.textLevel;
        surface->WindowLevel = c.textLevel;
        scoped.host.slideWindowShows = 0;

        surface->ShowBlackScreen();
        EXPECT_TRUE(surface->IsBlackScreenOn());
        EXPECT_TRUE(surface->DIBImageBlackScreen().Visible());
        EXPECT_EQ(surface->Container().Controls().last(), &surface->DIBImageBlackScreen());
        int tick = 0;
        while (surface->BlackState != bkBlack && ++tick < 50)
            surface->DIBTimerAnimation1Timer();
        EXPECT_EQ(tick, c.ticks) << c.textLevel << c.showCommon << c.crossfadeTime;
        EXPECT_EQ(surface->BlackLevel, 1.0f);
        EXPECT_EQ(surface->DIBImageBlackScreen().Opacity(), 255);
        // Over nothing the window is brought up to fade in the black.
        EXPECT_EQ(scoped.host.slideWindowShows, !c.showCommon && c.textLevel == 0 ? 1 : 0);
        surface->ShowBlackScreen(); // already on: nothing
        EXPECT_EQ(surface->BlackState, bkBlack);
    }
}

// A show given while the black screen comes up stops the text's fade only:
// the black goes on coming up (and going away) to its end.
TEST_F(SurfaceFades, AShowDuringTheBlackScreensFadeLetsItEnd)
{
    for (const bool fadingOut : {false, true}) {
        surface->HideBlackScreen(2);
        ticksUntilFadesEnd();
        showSlide();
        surface->ShowBlackScreen();
        if (fadingOut) {
            ticksUntilFadesEnd();
            surface->HideBlackScreen(0);
        }
        surface->DIBTimerAnimation1Timer();
        ASSERT_EQ(surface->BlackState, fadingOut ? bkFadingOut : bkFadingIn);

        surface->StopTextFade();
        EXPECT_TRUE(surface->FadesRunning()) << fadingOut;
        EXPECT_GT(ticksUntilFadesEnd(), 0) << fadingOut;
        EXPECT_EQ(surface->BlackState, fadingOut ? bkNone : bkBlack) << fadingOut;
        EXPECT_EQ(surface->DIBImageBlackScreen().Opacity(), fadingOut ? 0 : 255) << fadingOut;
        // With nothing else fading the text's stop stops the timer's work.
        surface->StopTextFade();
        EXPECT_FALSE(surface->FadesRunning());
    }
}

// The black screen given while a slide just shown fades in: the slide goes on
// coming in under it, and the window comes up with the black, instead of
// being taken for an empty window brought up for the black (which stopped
// the slide's fade and left no slide under the black).
TEST_F(SurfaceFades, BlackScreenOverASlideComingInLetsItCome)
{
    for (const int ticksBefore : {0, 2}) {
        surface->HideBlackScreen(2);
        ticksUntilFadesEnd();
        surface->SetWindowVisible(true);
        surface->TextLevel = 0;
        surface->WindowLevel = 0;
        surface->SetSlideAlpha(0);
        surface->SetSlideAlphaBlend(true);
        surface->StartTextFadeIn();
        for (int tick = 0; tick < ticksBefore; ++tick)
            surface->DIBTimerAnimation1Timer();
        scoped.host.slideWindowShows = 0;

        surface->ShowBlackScreen();
        EXPECT_EQ(surface->TextFadeState, fdIn) << ticksBefore;
        EXPECT_EQ(scoped.host.slideWindowShows, 0) << ticksBefore;
        EXPECT_GT(ticksUntilFadesEnd(), 0) << ticksBefore;
        EXPECT_EQ(surface->TextLevel, 1.0f) << ticksBefore;
        EXPECT_EQ(surface->BlackState, bkBlack) << ticksBefore;
        EXPECT_EQ(surface->AlphaBlendValue(), 255) << ticksBefore;
    }
}

TEST_F(SurfaceFades, BlackScreenEndsAtOnceOnlyWhenASlideIsHidden)
{
    const struct
    {
        int mode;
        float textLevel;
        bool showCommon;
        bool fades;
    } cases[] = {
        {1, 1, false, false}, // the window's own fade takes it away
        {1, 0, false, false},
        {2, 1, false, true},
        {2, 0, false, true},
        {1, 1, true, true},
    };
    for (const auto &c : cases) {
        params->ShowCommonBackGr = c.showCommon;
        surface->TextLevel = 0;
        surface->ShowBlackScreen();
        ticksUntilFadesEnd();
        ASSERT_EQ(surface->BlackState, bkBlack);
        surface->TextLevel = c.textLevel;
        surface->WindowLevel = 1;

        surface->HideBlackScreen(c.mode);
        EXPECT_FALSE(surface->IsBlackScreenOn());
        EXPECT_EQ(surface->IsBlackScreenActive(), c.fades) << c.mode << c.textLevel << c.showCommon;
        if (!c.fades) {
            EXPECT_EQ(surface->BlackLevel, 0.0f);
            continue;
        }
        EXPECT_EQ(surface->BlackState, bkFadingOut);
        surface->DIBTimerAnimation1Timer();
        EXPECT_EQ(surface->DIBImageBlackScreen().Opacity(), int((1 - 0.33f) * 255));
        int tick = 1;
        while (surface->IsBlackScreenActive() && ++tick < 50)
            surface->DIBTimerAnimation1Timer();
        EXPECT_EQ(tick, 4);
        EXPECT_FALSE(surface->DIBImageBlackScreen().Visible());
    }
}

// A new common background crossfades in over CrossfadeTime through the twin;
// at its end the main window's picture is the new one.
TEST_F(SurfaceFades, CommonBackgroundCrossfadesToANewPicture)
{
    const struct
    {
        int alpha;
        int crossfadeTime;
        int ticks; // 0: taken at once
        int oldOpacityMidway;
    } cases[] = {{255, 100, 4, 255}, {128, 100, 4, int((1 - 0.33f) * 128)}, {255, 0, 1, -1}, {0, 100, 0, -1}};
    for (const auto &c : cases) {
        *scoped.host.images.Item(2) = *solid(4, 4, GreenArgb);
        *surface->DIBILCF().Item(1) = *solid(4, 4, BlueArgb);
        params->CrossfadeTime = c.crossfadeTime;
        surface->SetCommonBackGrVisible(true);
        surface->SetCommonBackGrAlpha(c.alpha);

        surface->ChangeCommonBackGr();
        if (c.ticks == 0) {
            EXPECT_FALSE(surface->FadesRunning());
            EXPECT_EQ(scoped.host.images.Item(2)->Pixel(0, 0), BlueArgb);
            continue;
        }
        EXPECT_EQ(surface->CrossfadeState, cfIncoming);
        EXPECT_TRUE(surface->DIBImageCommonBackGrDbl().Visible());
        if (c.ticks > 1) {
            surface->DIBTimerAnimation1Timer();
            EXPECT_EQ(surface->DIBImageCommonBackGr().Opacity(), c.oldOpacityMidway);
            EXPECT_EQ(surface->DIBImageCommonBackGrDbl().Opacity(), int(0.33f * c.alpha));
            if (c.alpha == 255) { // the old picture stays opaque under the twin
                EXPECT_TRUE(near(pixel(), 0, 255 - 84, 84));
            }
            EXPECT_EQ(scoped.host.images.Item(2)->Pixel(0, 0), GreenArgb);
        }
        EXPECT_EQ(ticksUntilFadesEnd() + (c.ticks > 1 ? 1 : 0), c.ticks);
        EXPECT_EQ(surface->CrossfadeState, cfIdle);
        EXPECT_EQ(scoped.host.images.Item(2)->Pixel(0, 0), BlueArgb);
        EXPECT_FALSE(surface->DIBImageCommonBackGrDbl().Visible());
        EXPECT_EQ(surface->DIBImageCommonBackGr().Opacity(), c.alpha);
        if (c.alpha == 255) {
            EXPECT_TRUE(near(pixel(), 0, 0, 255));
        }
    }
}

// A picture chosen while a crossfade runs is loaded when that one ends, and
// crossfades in turn.
TEST_F(SurfaceFades, CommonBackgroundArrivingDuringACrossfadeWaitsForIt)
{
    scoped.host.onLoadPendingCommonBackground = [this] {
        *surface->DIBILCF().Item(1) = *solid(4, 4, RedArgb);
        surface->ChangeCommonBackGr();
    };
    *surface->DIBILCF().Item(1) = *solid(4, 4, BlueArgb);
    surface->SetCommonBackGrVisible(true);
    surface->SetCommonBackGrAlpha(255);
    surface->ChangeCommonBackGr();
    surface->DIBTimerAnimation1Timer();
    surface->PendingAfterCrossfade = true; // the main window keeps the new one

    int tick = 1;
    while (scoped.host.pendingBackgroundLoads == 0 && ++tick < 50)
        surface->DIBTimerAnimation1Timer();
    EXPECT_EQ(tick, 4);
    EXPECT_EQ(scoped.host.images.Item(2)->Pixel(0, 0), BlueArgb);
    EXPECT_EQ(surface->CrossfadeState, cfIncoming);
    EXPECT_EQ(surface->CrossfadeProgress, 0.0f);
    EXPECT_FALSE(surface->PendingAfterCrossfade);
    EXPECT_EQ(ticksUntilFadesEnd(), 4);
    EXPECT_EQ(scoped.host.images.Item(2)->Pixel(0, 0), RedArgb);
    EXPECT_EQ(scoped.host.pendingBackgroundLoads, 1);
}

// A new common picture crossfading in over the frozen picture covers it for
// good: a template copied to the window (its overlays raised again), while
// the picture comes in or once it is in, leaves the screen as it was, and the
// fade ends on the new picture. A template pick freezes the window first,
// under a common picture already coming in when nothing was frozen before.
TEST_F(SurfaceFades, CommonPictureOverTheFrozenPictureStaysOnTop)
{
    const struct
    {
        int landsAfterTicks; // -1: once the fade has ended
        bool picked;
        bool frozen;
    } cases[] = {{-1, false, true}, {1, false, true}, {2, true, true}, {1, true, false}};
    params->ShowCommonBackGr = true;
    surface->WindowLevel = 1;
    surface->SetWindowVisible(true);
    surface->SetCommonBackGrVisible(true);
    surface->SetCommonBackGrAlpha(255);
    TOutScreenSurface preview;
    layOut(preview, 100, 50);
    const auto copyTemplate = [&](bool picked) {
        if (picked)
            surface->TakeSnapShot();
        preview.CopyObjectsTo(surface.get(), nullptr, nullptr);
        surface->PlaceObjectsAtRest();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.landsAfterTicks << ' ' << c.frozen);
        // The window frozen on red, or not, the old common picture green.
        surface->HideSnapShot();
        if (c.frozen) {
            *scoped.host.images.Item(2) = *solid(4, 4, RedArgb);
            surface->TakeSnapShot();
        }
        *scoped.host.images.Item(2) = *solid(4, 4, GreenArgb);
        ASSERT_TRUE(c.frozen ? near(pixel(), 255, 0, 0) : near(pixel(), 0, 255, 0));
        *surface->DIBILCF().Item(1) = *solid(4, 4, BlueArgb);
        surface->ChangeCommonBackGr();
        for (int tick = 0; tick < c.landsAfterTicks; ++tick)
            surface->DIBTimerAnimation1Timer();
        if (c.landsAfterTicks > 0) {
            const QRgb before = pixel();
            ASSERT_FALSE(near(before, 255, 0, 0));
            copyTemplate(c.picked);
            EXPECT_EQ(pixel(), before);
        }
        ASSERT_GT(ticksUntilFadesEnd(), 0);
        EXPECT_TRUE(near(pixel(), 0, 0, 255));

        copyTemplate(c.picked);
        EXPECT_TRUE(near(pixel(), 0, 0, 255));
    }
}

// The frozen picture covers the objects but not a black screen, which is
// left out of it.
TEST_F(SurfaceFades, SnapShotFreezesTheFrameWithoutTheBlackScreen)
{
    TDIBImageList pictures;
    pictures.Add(solid(2, 2, RedArgb));
    TOutScrObjCoord *obj = addObject(*surface, {sotImage, 0, 0, 100, 100}, &pictures);
    surface->LayoutObjects();
    surface->PlaceObjectsAtRest();
    surface->WindowLevel = 1; // the window is up: black at once
    surface->ShowBlackScreen();
    ASSERT_TRUE(near(pixel(), 0, 0, 0));

    surface->TakeSnapShot();
    EXPECT_TRUE(near(surface->DIBILCF().Item(0)->Pixel(50, 25), 255, 0, 0));
    const QList<TSlideControl *> &order = surface->Container().Controls();
    EXPECT_EQ(order.last(), &surface->DIBImageBlackScreen());
    EXPECT_GT(order.indexOf(&surface->DIBImageSnapShot()), order.indexOf(obj->Front()));
    EXPECT_EQ(surface->SnapShotLevel, 1.0f);

    // Already opaque: a second picture is not taken.
    surface->HideBlackScreen(1);
    surface->DIBImageBlackScreen().SetVisible(false);
    obj->Front()->SetVisible(false);
    surface->TakeSnapShot();
    EXPECT_TRUE(near(pixel(), 255, 0, 0));
    surface->HideSnapShot();
    EXPECT_TRUE(near(pixel(), 128, 128, 128));
    EXPECT_EQ(surface->SnapShotLevel, 0.0f);
}

// With the common background shown, the slide's visibility moves only the
// frozen picture; otherwise the window and its mirrors follow it.
TEST_F(SurfaceFades, SlideAlphaMovesTheWindowOrOnlyTheFrozenPicture)
{
    params->ShowCommonBackGr = false;
    surface->SetCommonBackGrVisible(true);
    surface->SetSlideAlpha(100);
    EXPECT_EQ(surface->AlphaBlendValue(), 100);
    EXPECT_EQ(surface->MirrorsAlpha(), 100);
    EXPECT_EQ(surface->MirrorPlaceholderOpacity(), 155);
    EXPECT_FALSE(surface->CommonBackGrVisible());
    surface->SetSlideAlphaBlend(false);
    EXPECT_FALSE(surface->MirrorsAlphaBlend());
    EXPECT_EQ(surface->MirrorPlaceholderOpacity(), 0);

    params->ShowCommonBackGr = true;
    surface->SetAlphaBlendValue(255);
    surface->TakeSnapShot();
    surface->SetSlideAlpha(60);
    EXPECT_EQ(surface->AlphaBlendValue(), 255);
    EXPECT_EQ(surface->DIBImageSnapShot().Opacity(), 60);
    surface->SetSlideAlphaBlend(true); // no window fade runs: the window stays opaque
    EXPECT_FALSE(surface->AlphaBlend());
    surface->SetSlideAlpha(0);
    EXPECT_FALSE(surface->DIBImageSnapShot().Visible());
}

// The common background switched off while the slide is hidden fades the
// window out; a switch asked for during a transition waits for its end.
TEST_F(SurfaceFades, CommonBackgroundSwitchWaitsForTheTransition)
{
    params->ShowCommonBackGr = true;
    surface->SetWindowVisible(true);
    surface->WindowLevel = 1;
    scoped.host.switchPending = true;
    scoped.host.pendingCommonBackGr = false;
    surface->SetPhase(phEntry);
    surface->ApplyPendingCommonBackGr();
    EXPECT_TRUE(scoped.host.switchPending);
    EXPECT_TRUE(params->ShowCommonBackGr);

    surface->SetPhase(0);
    surface->ApplyPendingCommonBackGr();
    EXPECT_FALSE(scoped.host.switchPending);
    EXPECT_FALSE(params->ShowCommonBackGr);
    EXPECT_EQ(surface->WindowFadeState, fdOut);
    EXPECT_EQ(ticksUntilFadesEnd(), 31);
    EXPECT_FALSE(surface->WindowVisible());
    EXPECT_EQ(surface->MirrorsAlpha(), 0);

    // Switched on again over an empty window: it comes up at once with the
    // common background, and fades in.
    scoped.host.switchPending = true;
    scoped.host.pendingCommonBackGr = true;
    surface->ApplyPendingCommonBackGr();
    EXPECT_TRUE(surface->WindowVisible());
    EXPECT_TRUE(surface->CommonBackGrVisible());
    EXPECT_EQ(surface->CommonBackGrAlpha(), 255);
    EXPECT_EQ(ticksUntilFadesEnd(), 31);
    EXPECT_EQ(surface->AlphaBlendValue(), 255);
}

// Black taken away and given again over an empty window, before the window's
// fade-out took a step or while it runs: the window comes back up and stays
// black, instead of fading out and leaving the projector on the desktop
// while the black screen counts as on. The common background switched off
// and on again the same way stays too.
TEST_F(SurfaceFades, BlackAgainWhileTheWindowFadesOutKeepsItBlack)
{
    for (const bool common : {false, true}) {
        for (const int ticksBetween : {0, 1, 10}) {
            SCOPED_TRACE(testing::Message() << (common ? "common background " : "black ") << ticksBetween);
            params->ShowCommonBackGr = common;
            surface->SetWindowVisible(true);
            surface->WindowLevel = 1;
            surface->TextLevel = 0;
            surface->SetSlideAlpha(0);
            surface->SetAlphaBlendValue(255);
            surface->SetAlphaBlend(false);
            if (common) {
                surface->SetCommonBackGrAlpha(255);
                surface->SetCommonBackGrVisible(true);
                scoped.host.switchPending = true;
                scoped.host.pendingCommonBackGr = false;
                surface->ApplyPendingCommonBackGr();
            } else {
                surface->ShowBlackScreen();
                ASSERT_EQ(surface->BlackState, bkBlack);
                surface->HideBlackScreen(0);
            }
            ASSERT_EQ(surface->WindowFadeState, fdOut);
            for (int tick = 0; tick < ticksBetween; ++tick)
                surface->DIBTimerAnimation1Timer();

            if (common) {
                scoped.host.switchPending = true;
                scoped.host.pendingCommonBackGr = true;
                surface->ApplyPendingCommonBackGr();
            } else {
                surface->ShowBlackScreen();
            }
            EXPECT_GT(ticksUntilFadesEnd(), 0);
            EXPECT_TRUE(surface->WindowVisible());
            EXPECT_EQ(surface->WindowLevel, 1.0f);
            EXPECT_EQ(surface->AlphaBlendValue(), 255);
            EXPECT_FALSE(surface->AlphaBlend());
            // Still no slide on it: one shown next comes in by its own fade.
            EXPECT_EQ(surface->SlideAlpha(), 0);
            EXPECT_EQ(surface->TextLevel, 0.0f);
            if (common) {
                EXPECT_TRUE(params->ShowCommonBackGr);
                EXPECT_TRUE(surface->CommonBackGrVisible());
            } else {
                EXPECT_EQ(surface->BlackState, bkBlack);
                EXPECT_TRUE(surface->DIBImageBlackScreen().Visible());
                EXPECT_EQ(pixel(), 0xFF000000);
                surface->HideBlackScreen(0);
                ticksUntilFadesEnd();
            }
        }
    }
}

// A step reached again from inside itself (a call that lets messages
// through) returns at once.
TEST_F(SurfaceFades, NestedFadeStepReturnsAtOnce)
{
    scoped.host.onLoadPendingCommonBackground = [this] {
        surface->ChangeCommonBackGr();
        surface->StepFades();
    };
    surface->SetCommonBackGrVisible(true);
    surface->SetCommonBackGrAlpha(255);
    surface->ChangeCommonBackGr();
    surface->PendingAfterCrossfade = true;
    ticksUntilFadesEnd(4);
    EXPECT_EQ(scoped.host.pendingBackgroundLoads, 1);
    EXPECT_EQ(surface->CrossfadeState, cfIncoming);
    EXPECT_EQ(surface->CrossfadeProgress, 0.0f);
}

// A surface with a window of its own shows the decisions on that window; an
// embedded one (the preview) is shown by its parent whatever they are.
TEST_F(SurfaceFades, WindowOfItsOwnTakesVisibilityAndOpacity)
{
    TOutScreenForm window;
    window.show();
    window.SetAlphaBlendValue(102);
    window.SetAlphaBlend(true);
    EXPECT_NEAR(window.windowOpacity(), 0.4, 0.01);
    window.SetAlphaBlend(false);
    EXPECT_EQ(window.windowOpacity(), 1.0);
    window.SetWindowVisible(false);
    EXPECT_FALSE(window.isVisible());
    window.show(); // shown from outside: the surface knows it
    EXPECT_TRUE(window.WindowVisible());

    QWidget parent;
    TOutScreenForm embedded(&parent);
    parent.show();
    embedded.SetWindowVisible(true);
    embedded.SetWindowVisible(false);
    embedded.SetAlphaBlend(true);
    EXPECT_TRUE(embedded.isVisible());
}
