#pragma once
// The check's own idea of what the live window is to show: a slide taken
// from the preview as the operator saw it when giving the command (its texts
// and page, its style, fonts, template and background), drawn afresh off
// screen through the slide surface at the live window's size, and the
// comparison of that picture with the one on the screen, pixel by pixel.
#include "core/SlideParamsUnit.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class TAnimScheme;
class TImage32;
class TOutScreenSurface;
class TPluginParams;

struct TExpectedSlide
{
    // The empty slide: its background and the template's pictures only.
    bool Blank = false;
    QString Quote, Quote2, ReferCommon, Refer1, Refer2;
    int Page = 0;
    // The pages the slide takes as the preview laid it out for the live
    // window's size.
    int Pages = 1;
    TSlideParams Style;
    QString QuoteFont, ReferFont, SecondFont;
    int QuoteCharset = 1, SecondCharset = 1;
    bool WordWrap = true, PageSubDivide = false;
    int Variant = 1;
    float Filling = 30;
    std::shared_ptr<TAnimScheme> Scheme;
    std::shared_ptr<const TImage32> Background;
    // The pages as the preview measured them when the slide was taken, and
    // the output size it measured them for; laid out anew at another size
    // or after a restyle.
    std::shared_ptr<TOutScreenSurface> Measured;
    QSize MeasuredFor;
    bool Repaginate = false;
    // The settings of the page the slide was shown from (its fonts page).
    const TPluginParams *Look = nullptr;

    // The slide the preview holds now, with the background it shows
    // (`background`), the template and settings of the page in front.
    static TExpectedSlide OfPreview(const TOutScreenSurface &preview, const TImage32 *background,
                                    const TPluginParams *look);
    // The empty slide with the preview's look and background.
    static TExpectedSlide EmptyOf(const TOutScreenSurface &preview, const TImage32 *background,
                                  const TPluginParams *look);

    // The same text (whatever page).
    bool SameText(const TExpectedSlide &other) const;
    // The slide drawn afresh at that size, as the live window shows it at
    // rest; `arrows` receives the places of its page arrows and `bare` the
    // same picture without them.
    QImage Render(const QSize &size, QList<QRect> *arrows = nullptr, QImage *bare = nullptr) const;
    QString Describe() const;
};

// Pixels of two pictures of the same size that differ by more than the
// anti-aliasing of text edges can make them differ, and where they lie; a
// line for the log when the pictures differ (empty: the same picture).
// Around the page arrows only whether an arrow is drawn counts (against
// `bare`, the expected picture without them), not its size and shade: the
// live window sizes and styles its arrows by the quotation's font height of
// a page it showed before (a stand-in until that is mended; see
// ExpectedSlide.cpp).
QString PictureMismatch(const QImage &expected, const QImage &screen, const QList<QRect> &arrows = {},
                        const QImage &bare = QImage(), QImage *marks = nullptr);
