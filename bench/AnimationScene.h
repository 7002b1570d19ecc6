#pragma once
// The scene of the animation-tick benchmarks: a 1920x1080 live surface with a
// quotation fading in and two pictures moving in from the edges over a
// full-size background, or a change of page that crossfades under the fading
// frozen picture of the last slide; each tick is the timer's step and the
// frame the window then paints.
#include "output/OutScreenSurfaceUnit.h"
#include "tests/output/QuoteTexts.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A picture with some detail, so that nothing is drawn as one colour.
std::shared_ptr<TImage32> gradient(int w, int h)
{
    auto picture = std::make_shared<TImage32>(w, h);
    for (int y = 0; y < h; ++y) {
        quint32 *row = picture->ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = Argb::make(x * 255 / w, y * 255 / h, 96, 255);
    }
    return picture;
}

struct Scene
{
    Scene()
    {
        loadTestFonts();
        params->HideSlideTime = 1000;
        params->CrossfadeTime = 300;
        params->ShowCommonBackGr = false;
        scoped.host.images.Add(gradient(1920, 1080)); // preview background
        scoped.host.images.Add(gradient(1920, 1080)); // live background
        scoped.host.images.Add(gradient(1920, 1080)); // common background
        pictures.Add(gradient(480, 360));
        pictures.Add(gradient(480, 360));

        surface = std::make_unique<TOutScreenSurface>();
        TOutScreenSurface &s = *surface;
        s.Container().SetBackground(&scoped.host.images, 1);
        s.SetAnimationTimer(&timer);
        setUpStyle(s);
        s.Style.FontParam.ShadowOffset = 3;
        s.Style.FontParam.ShadowBlur = 2;
        s.Style.FontParam.ShadowOpacity = 160;
        s.FPageSubDivide = true;
        quote = addObject(s, {sotQuote1, 3, 3, 94, 60});
        left = addObject(s, {sotImage, 5, 5, 25, 33, 4}, &pictures);
        right = addObject(s, {sotImage, 5, 5, 25, 33, 5}, &pictures);
        setEntry(quote, 1);       // fades in
        setEntry(left, 4 | 1);    // from the left, fading in
        setEntry(right, 20 | 2);  // from the right, growing
        layOut(s, 1920, 1080);
        s.ShowQuote(makeQuotation(150), 0);
        frame = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    }

    static void setEntry(TOutScrObjCoord *obj, int fx)
    {
        for (TSpriteParam *p : {&obj->Params1(), &obj->Params2()}) {
            p->Animation = true;
            p->FX = fx;
            p->FromOpacity = 0;
            p->FromScale = 20;
            p->TimeLength = 1500;
            p->ShadowOffsetPerc = 3;
            p->ShadowOpacity = 128;
        }
    }

    // The window comes up with the slide: text fade and entry animations.
    void startEntry()
    {
        TOutScreenSurface &s = *surface;
        s.StopObjectAnimation();
        s.PrepareObjectsAnimation();
        s.TextLevel = 0;
        s.SetSlideAlpha(0);
        s.SetWindowVisible(true);
        s.SetPhase(phEntry);
        s.StartObjectAnimation();
        s.StartTextFadeIn();
    }

    // A shown slide turns its page under the frozen picture of the last one.
    void startChange()
    {
        TOutScreenSurface &s = *surface;
        s.StopObjectAnimation();
        s.PlaceObjectsAtRest();
        s.TextLevel = 1;
        s.SetSlideAlpha(255);
        s.HideSnapShot();
        s.SetPhase(phCrossfade);
        s.ShowPage(s.CurrentPage() == 0 ? 1 : 0);
        s.StartObjectAnimation();
    }

    // One timer tick and the window's painting of it.
    void tick(bool paint = true)
    {
        surface->DIBTimerAnimation1Timer();
        if (!paint)
            return;
        QPainter painter(&frame);
        surface->Paint(painter);
    }

    ScopedParams params;
    ScopedHost scoped;
    TFakeAnimationTimer timer;
    TDIBImageList pictures;
    std::unique_ptr<TOutScreenSurface> surface;
    TOutScrObjCoord *quote = nullptr, *left = nullptr, *right = nullptr;
    QImage frame;
};

// Ticks, starting the scene again (untimed) whenever its animation ended.
void runTicks(benchmark::State &state, void (Scene::*start)(), bool paint)
{
    Scene scene;
    (scene.*start)();
    for (auto _ : state) {
        if (!scene.surface->AnimationRunning()) {
            state.PauseTiming();
            (scene.*start)();
            state.ResumeTiming();
        }
        scene.tick(paint);
    }
}

} // namespace
