#pragma once
// The preview and the live output window as the main window prepares them
// before a show: one template (a quotation, the common reference and both
// page arrows) in the test style, the preview measuring pages at the live
// window's size, and a quotation of exactly two pages; the live window's
// timer stepped by the test. Shared by the live window tests, the main
// window's slide command tests and the screenshot harness.
#include "output/SlideFormUnit.h"
#include "tests/output/QuoteTexts.h"
#include "tests/output/SurfaceTestSupport.h"

#include <functional>

inline const QString LiveTestReference = QStringLiteral("От Иоанна 3:16");

inline void addSlideTemplate(TOutScreenSurface &surface)
{
    addObject(surface, {sotQuote1, 5, 5, 88, 75});
    addObject(surface, {sotReferCommon, 5, 84, 88, 11});
    addObject(surface, {sotPrevPage, 94, 4, 4, 7});
    addObject(surface, {sotNextPage, 94, 88, 4, 7});
}

// The preview, a quarter of the live window's size, measures for an output
// of width x height; the live window takes its template and the style.
inline void prepareLiveScene(TOutScreenSurface &preview, TSlideForm &live, int width, int height)
{
    setUpStyle(preview);
    preview.FPreviewMode = true;
    preview.FPageSubDivide = true;
    addSlideTemplate(preview);
    layOut(preview, width / 4, height / 4, width, height);
    setUpStyle(live);
    live.FPageSubDivide = true;
    preview.CopyObjectsTo(&live, nullptr, nullptr);
}

// Puts the shortest quotation that takes two pages into the preview, with
// its reference, and returns it (empty when none does).
inline QString showTwoPageQuotation(TOutScreenSurface &preview)
{
    for (int words = 10; words <= 400; words += 2) {
        const QString text = makeQuotation(words);
        preview.ShowQuote(text, 0);
        if (preview.QuotePages().Count == 2) {
            preview.FReferCommon = LiveTestReference;
            preview.SetReferText(LiveTestReference);
            return text;
        }
        if (preview.QuotePages().Count > 2)
            break;
    }
    return QString();
}

// The lines the live window shows in front for an object type.
inline QStringList frontLines(TOutScreenSurface &surface, int type)
{
    int pos;
    TSlideControl *c = surface.FindObject(type, pos, false);
    return c && c->AggText() ? c->AggText()->Lines() : QStringList();
}

// Ticks of the live window's animation timer until done() holds; their
// count, or -1 past the limit.
inline int ticksUntil(TSlideForm &live, const std::function<bool()> &done, int limit = 300)
{
    for (int tick = 1; tick <= limit; ++tick) {
        live.DIBTimerAnimation1Timer();
        if (done())
            return tick;
    }
    return -1;
}

// Ticks until no fade and no animation runs.
inline int ticksUntilIdle(TSlideForm &live)
{
    return ticksUntil(live, [&live] { return !live.FadesRunning() && !live.AnimationRunning(); });
}
