#pragma once
// What the live output window shows, as the congregation sees it once its
// fades have settled: whether it is on the screen at all, the text, page and
// reference lines of a shown slide, its slide and common backgrounds, the
// black screen, the page arrows, and the picture the X server holds for its
// place on the screen. Two views are compared field by field.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class TMainForm;
class TOutScreenForm;
class TSlideForm;

struct TLiveView
{
    // The window is mapped and not faded out.
    bool Shown = false;
    // A slide's text layer is up (an empty slide counts).
    bool TextShown = false;
    QString Quote, Quote2, ReferCommon, Refer1, Refer2;
    int Page = 0;
    int Pages = 0;
    bool PrevArrow = false, NextArrow = false;
    int Black = 0;
    bool CommonShown = false;
    // Fingerprints of the live background and of the common background.
    quint64 SlideBackground = 0;
    quint64 CommonBackground = 0;
    // The screen where the window lies.
    QImage Screen;

    // "shown: …" lines for the log.
    QString Describe() const;
};

// What a surface holds of a slide (the preview's texts, for the same checks).
struct TSlideTexts
{
    QString Quote, Quote2, ReferCommon, Refer1, Refer2;
    int Page = 0;
    static TSlideTexts Of(const TOutScreenForm &surface);
    bool operator==(const TSlideTexts &) const = default;
    QString Describe() const;
};

// A fingerprint of a picture's pixels (0 for none).
quint64 PictureFingerprint(const class TImage32 *picture);

// The live window as it shows now; `screenRect` is its place on the screen.
TLiveView CaptureLiveView(TMainForm &form, TSlideForm &live, const QRect &screenRect);

// What differs between two views, one line each; empty when the window shows
// the same. With `restyled` the pixels may differ (a settings change may
// draw the same slide anew), everything else may not.
QStringList LiveViewDifferences(const TLiveView &before, const TLiveView &after, bool restyled);
// The share of the two screen pictures' pixels that differ clearly.
double ScreenDifference(const QImage &a, const QImage &b);
