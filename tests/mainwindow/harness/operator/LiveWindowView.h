#pragma once
// What the live output window shows, as the congregation sees it once its
// fades have settled: whether it is on the screen at all, the text, page and
// reference lines of a shown slide, its slide and common backgrounds, the
// black screen, and the picture the X server holds for its place on the
// screen, with the places of the slide's texts and page arrows in it. The
// preview is taken the same way (its texts and the picture it draws), so that
// a show can be checked against what the operator saw.
//
// Whether a page arrow shows is read off the picture, in the arrow's own
// place, never off the arrow objects: a hidden object may still be drawn
// under a frozen picture, and a shown one may lie under the black screen.
// The strokes a text line beside it reaches into that place with are left
// out of it.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class TMainForm;
class TOutScreenSurface;
class TSlideForm;

// Where a surface lays out the parts of a slide, in its own pixels: the page
// arrows (previous, next), the quotations (first, second) and the reference
// lines (common, first, second). An empty rectangle: the template has no
// such object in the layout the surface uses.
struct TSlideRegions
{
    QRect Arrows[2];
    QRect Quotes[2];
    QRect Refers[3];
    // The quotations and reference lines that draw a shadow beside their
    // strokes. Its offset and blur are whole pixels rounded from a share of
    // the font height, so a small line can have one on the live window and
    // none at the preview's size.
    bool QuoteShadows[2] = {false, false};
    bool ReferShadows[3] = {false, false, false};
    // The quotations' font heights in pixels of the picture (0: none).
    double QuoteFontHeights[2] = {0, 0};
    // The colour the quotations and reference lines fill their strokes
    // with (0: no such line drawn).
    QRgb QuoteFills[2] = {0, 0};
    QRgb ReferFills[3] = {0, 0, 0};
    // Where the quotations and reference lines draw their strokes and
    // shadows (the pixels they touch are not transparent). A line that
    // reaches into a page arrow's place draws there what is no arrow.
    QImage TextStrokes;

    static TSlideRegions Of(const TOutScreenSurface &surface);
    // Every rectangle scaled from a surface of `from` pixels to one of `to`.
    TSlideRegions Scaled(const QSize &from, const QSize &to) const;
};

// The colour most of a picture's pixels have (a slide's background).
QRgb DominantColour(const QImage &picture);
// The share of a rectangle's pixels that stand clearly off `ground` (the
// strokes of a text or an arrow drawn over a plain background).
double InkShare(const QImage &picture, const QRect &rect, QRgb ground, int bar = 28);
// The share of a page arrow's place, less the pixels where `strokes` (a
// picture of the slide's lines at the same size) draws, that stands off
// `ground`.
double ArrowInk(const QImage &picture, const QRect &rect, QRgb ground, const QImage &strokes);
// A page arrow's place shows an arrow: enough of it stands off the ground
// where no line of the slide draws.
bool ArrowDrawn(const QImage &picture, const QRect &rect, QRgb ground, const QImage &strokes);

struct TLiveView
{
    // The window is mapped and not faded out.
    bool Shown = false;
    // A slide's text layer is up (an empty slide counts).
    bool TextShown = false;
    QString Quote, Quote2, ReferCommon, Refer1, Refer2;
    int Page = 0;
    int Pages = 0;
    int Black = 0;
    bool CommonShown = false;
    // The live window lays out a second translation beside the first.
    bool Parallel = false;
    // Fingerprints of the live background and of the common background.
    quint64 SlideBackground = 0;
    quint64 CommonBackground = 0;
    // The screen where the window lies, and where the window lays out the
    // parts of the slide (in the picture's pixels).
    QImage Screen;
    TSlideRegions Regions;
    // The page arrows the picture shows (previous, next).
    bool ArrowsDrawn[2] = {false, false};

    // "shown: …" lines for the log.
    QString Describe() const;
};

// What a surface holds of a slide (the preview's texts, for the same checks).
struct TSlideTexts
{
    QString Quote, Quote2, ReferCommon, Refer1, Refer2;
    int Page = 0;
    static TSlideTexts Of(const TOutScreenSurface &surface);
    bool operator==(const TSlideTexts &) const = default;
    // The same text, whatever page each shows.
    bool SameText(const TSlideTexts &other) const;
    QString Describe() const;
};

// The preview as the operator sees it: its texts, the picture it draws and
// where the parts of the slide lie in that picture.
struct TPreviewView
{
    TSlideTexts Texts;
    int Pages = 0;
    bool Parallel = false;
    QImage Picture;
    TSlideRegions Regions;
    bool ArrowsDrawn[2] = {false, false};
};

// A fingerprint of a picture's pixels (0 for none).
quint64 PictureFingerprint(const class TImage32 *picture);

// The live window shows a slide of this text (at any of its pages).
bool LiveHoldsText(const TLiveView &live, const TSlideTexts &texts);
// The live window holds the empty slide, shown or taken away by a hide: a
// page step brings it back.
bool LiveHoldsEmptySlide(const TLiveView &live);

// The live window as it shows now; `screenRect` is its place on the screen.
TLiveView CaptureLiveView(TMainForm &form, TSlideForm &live, const QRect &screenRect);
TPreviewView CapturePreview(TMainForm &form);

// What differs between two views, one line each; empty when the window shows
// the same: the slide's texts, page, backgrounds, the black screen and the
// common background, then the picture (the whole of it within a small share,
// the page arrows' places exactly, the reference lines' places within a
// small share of their own pixels).
QStringList LiveViewDifferences(const TLiveView &before, const TLiveView &after);
// Only the picture's part of it (two pictures of the same place).
QStringList PictureDifferences(const QImage &before, const QImage &after, const QList<QRect> &arrows,
                               const QList<QRect> &refers);
// The share of the two screen pictures' pixels that differ clearly (within a
// rectangle: of its pixels).
double ScreenDifference(const QImage &a, const QImage &b, const QRect &rect = QRect());


// The picture shows nothing but black (the black screen, or no window over
// the black desktop).
bool PictureBlack(const QImage &picture);
// The picture is plain: one colour over nearly all of it (and black bars
// beside a picture kept in its aspect), no text drawn.
bool PicturePlain(const QImage &picture, QRgb *colour = nullptr);
