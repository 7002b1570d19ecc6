#pragma once
// Slide surfaces for the tests: the style every kind starts with, objects
// placed by percent, and reading the composed frame.
#include "core/ParamsUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "output/cDIBSImage.h"
#include "tests/output/TestFonts.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>

// A settings store of its own while it lives.
class ScopedParams
{
public:
    ScopedParams() : m_saved(Params)
    {
        m_params = std::make_unique<TParams>(m_dir.path() + QStringLiteral("/Lumiscript.ini"), QSize(800, 600));
        Params = m_params.get();
    }
    ~ScopedParams() { Params = m_saved; }
    TParams *operator->() { return m_params.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TParams> m_params;
    TParams *m_saved;
};

// The main window as the surfaces see it.
class TFakeHost : public TOutScreenHost
{
public:
    TDIBImageList *MainImageList() override { return &images; }
    TOutScreenSurface *PreviewSurface() override { return preview; }
    bool SlideTemplatePending() const override { return pending; }
    void SetSlideTemplatePending(bool value) override { pending = value; }
    bool SelectedVerseRangesEmpty() const override { return rangesEmpty; }
    QSize LiveWindowSize() const override { return QSize(320, 240); }
    void ShowSlideWindow() override
    {
        ++slideWindowShows;
        if (onShowSlideWindow)
            onShowSlideWindow();
    }
    void LoadPendingCommonBackground() override
    {
        ++pendingBackgroundLoads;
        if (onLoadPendingCommonBackground)
            onLoadPendingCommonBackground();
    }
    bool CommonBackGrSwitchPending() const override { return switchPending; }
    bool PendingCommonBackGr() const override { return pendingCommonBackGr; }
    void SetCommonBackGrSwitchPending(bool value) override { switchPending = value; }
    bool FrameRateVisible() const override { return frameRateVisible; }
    void SetFrameRateText(const QString &text) override { frameRateText = text; }
    void HideSlide() override { ++hideSlides; }
    void SlidePrevPage() override { ++prevPages; }
    void SlideNextPage() override { ++nextPages; }
    void DockSlideViewport() override { ++docks; }
    QString SampleText(TSampleText which) const override { return samples.value(which); }
    TDIBImageList *ExtImageList() override { return &extImages; }
    void EngineError(const TEngineError &error) override { errors.append(error); }

    TDIBImageList images;
    TOutScreenSurface *preview = nullptr;
    bool pending = false;
    bool rangesEmpty = true;
    int slideWindowShows = 0;
    std::function<void()> onShowSlideWindow;
    int pendingBackgroundLoads = 0;
    std::function<void()> onLoadPendingCommonBackground;
    bool switchPending = false;
    bool pendingCommonBackGr = false;
    bool frameRateVisible = false;
    QString frameRateText;
    int hideSlides = 0, prevPages = 0, nextPages = 0, docks = 0;
    // The designer's sample texts, by TSampleText.
    QStringList samples = {QStringLiteral("16. Ибо так возлюбил Бог мир"), QStringLiteral("От Иоанна 3:16 "),
                           QStringLiteral("8. Ибо благодатью вы спасены"), QStringLiteral("К Ефесянам 2:8-9 "),
                           QStringLiteral("Еф.2:8-9")};
    TDIBImageList extImages;
    // What the surfaces told, in order.
    QList<TEngineError> errors;
    TFakeHost() { extImages.Add(); }
};

class ScopedHost
{
public:
    ScopedHost() : m_saved(OutScreenHost) { OutScreenHost = &host; }
    ~ScopedHost() { OutScreenHost = m_saved; }
    TFakeHost host;

private:
    TOutScreenHost *m_saved;
};

inline const QString SurfaceTestFamily = QStringLiteral("Liberation Sans");

// The controls every surface has besides its objects': the frozen picture,
// the common background and its twin, the black screen.
constexpr int SurfaceOwnControls = 4;

// The style a display kind starts with, in the test face.
inline TSlideParams defaultSlideStyle()
{
    TSlideParams s;
    s.fontminsize = 10;
    s.fontmaxsize = 15;
    s.textcolor = 0xFFFFFF;
    s.refercolor = 0xAFFFCF;
    s.outlinecolor = 0xFF0000;
    s.shadowcolor = 0x000000;
    s.outlineenable = true;
    s.shadowenable = true;
    s.FontParam.QuoteFontName = SurfaceTestFamily;
    s.FontParam.ReferFontName = SurfaceTestFamily;
    s.FontParam.QuoteLineInterval = 1.0f;
    s.FontParam.QuoteBold = true;
    s.FontParam.ReferUnderline = true;
    s.FontParam.QuoteOutLineWidth = 1.0f;
    return s;
}

struct ObjectPlace
{
    int type = sotQuote1;
    float x = 0, y = 0, width = 100, height = 100;
    int align = 0;
    bool enabled = true;
};

// Appends an object in both parameter sets and builds its controls.
inline TOutScrObjCoord *addObject(TOutScreenSurface &surface, const ObjectPlace &place,
                                  TDIBImageList *pictures = nullptr)
{
    TOutScrObjCoord *obj = surface.Objects().Add();
    TSpriteParam &p = obj->Params1();
    p.Type = place.type;
    p.IndentionX = place.x;
    p.IndentionY = place.y;
    p.Width = place.width;
    p.Height = place.height;
    p.Align = place.align;
    p.Enabled = place.enabled;
    p.Opacity = 255;
    p.Alignment = 2;
    p.Layout = 1;
    obj->Params2() = p;
    int index = 0;
    surface.BuildObjectControls(obj, pictures, false, index, QString());
    return obj;
}

// The test style and faces on a headless surface; objects come next.
inline void setUpStyle(TOutScreenSurface &surface)
{
    surface.Style = defaultSlideStyle();
    surface.SetQuoteFontName(SurfaceTestFamily);
    surface.SetReferFontName(SurfaceTestFamily);
    surface.SetSecondFontName(SurfaceTestFamily);
}

// The surface at its own size, standing for an output of the target size
// (the same by default), with its objects laid out.
inline void layOut(TOutScreenSurface &surface, int width, int height, int targetWidth = 0, int targetHeight = 0)
{
    surface.Embedded = true;
    surface.SetSurfaceSize(width, height);
    surface.SetOutputSize(targetWidth > 0 ? targetWidth : width, targetHeight > 0 ? targetHeight : height);
}

inline std::shared_ptr<TImage32> solid(int w, int h, quint32 argb)
{
    auto picture = std::make_shared<TImage32>(w, h);
    picture->Fill(argb);
    return picture;
}

// The pixel's colour within 2 per channel.
inline bool near(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) <= 2 && std::abs(qGreen(pixel) - g) <= 2 && std::abs(qBlue(pixel) - b) <= 2;
}

// An animation timer whose every tick stands for the interval the test gives.
class TFakeAnimationTimer : public TAnimationTimer
{
public:
    float GetRealInterval() const override { return interval; }
    void ResetRealInterval() override { ++resets; }
    void SetInterval(int ms) override { setInterval = ms; }

    float interval = 33;
    int resets = 0;
    int setInterval = -1;
};

// Whether the pixel differs from the black the frame starts with.
inline bool isInk(const QImage &frame, int x, int y)
{
    return (frame.pixel(x, y) & 0xFFFFFF) != 0;
}

// The smallest rectangle holding every pixel that is not black; empty when none.
inline QRect inkBounds(const QImage &frame)
{
    QRect r;
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < frame.width(); ++x)
            if (row[x] & 0xFFFFFF) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first >= 0)
            r |= QRect(first, y, last - first + 1, 1);
    }
    return r;
}
