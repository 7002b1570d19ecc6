#pragma once
// One slide surface without its window: the template's slide objects laid
// out on the surface, the five texts of a slide and their pages at the
// largest font that fits, the surface's copy of the text style, templates
// read from and written to their files, and the frame composed from all of
// it. The preview, the live output window and the template designer's canvas
// are surfaces; their widgets only show the composed frame.
#include "core/SlideParamsUnit.h"
#include "output/DIBContainerUnit.h"
#include "output/SlideObjectsUnit.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QPainter;
class TOutScreenSurface;

// What the surfaces use of the main window, which is built above this
// library. Null (OutScreenHost) until the main window exists; every use is
// checked.
class TOutScreenHost
{
public:
    virtual ~TOutScreenHost() = default;
    // The main window's pictures: 0 preview background, 1 live background,
    // 2 common background.
    virtual TDIBImageList *MainImageList() = 0;
    // The main window's preview surface; null until it is first shown.
    virtual TOutScreenSurface *PreviewSurface() = 0;
    // Set when a template was applied to the preview while the live window
    // was busy.
    virtual bool SlideTemplatePending() const = 0;
    virtual void SetSlideTemplatePending(bool value) = 0;
    // The current verse selection holds no ranges.
    virtual bool SelectedVerseRangesEmpty() const = 0;
    // Width and height of the live output window.
    virtual QSize LiveWindowSize() const = 0;
};
extern TOutScreenHost *OutScreenHost;

// The entries of a picture browser or of the background list box: a text and
// a picture path each.
class TBackImageEntries
{
public:
    virtual ~TBackImageEntries() = default;
    virtual int Count() const = 0;
    virtual void Delete(int index) = 0;
    virtual void Move(int from, int to) = 0;
    virtual void Add(const QString &text, const QString &path) = 0;
    virtual void SetEntry(int index, const QString &text, const QString &path) = 0;
};

// Localisable texts of the template files, ended by "ENDOFMESSAGES".
extern QStringList SchemeMessages;
enum TSchemeMessage { smCannotRead = 0, smErrorCaption = 1, smCannotSave = 2, smBadName = 3 };

// The pages of one text: a fixed store of 1024 pages.
struct TQuotePages
{
    static constexpr int Capacity = 1024;
    std::array<QStringList, Capacity> Lines;
    std::array<int, Capacity> FirstToken{};
    std::array<int, Capacity> TokenCount{};
    // Font heights in pixels (negative: character height): the one this
    // surface shows the page at, and the one it was measured at (the target size).
    std::array<float, Capacity> DisplayHeight{};
    std::array<float, Capacity> MeasureHeight{};
    int Count = 0;
};

class TOutScreenSurface
{
public:
    TOutScreenSurface();
    TOutScreenSurface(const TOutScreenSurface &) = delete;
    TOutScreenSurface &operator=(const TOutScreenSurface &) = delete;
    virtual ~TOutScreenSurface();

    // --- size ---------------------------------------------------------------
    // The surface's own size in pixels (its window's client size).
    int Width() const { return m_container.Width(); }
    int Height() const { return m_container.Height(); }
    // A new own size: the objects are laid out again.
    void SetSurfaceSize(int width, int height);
    // The size of the output the surface stands for (its own size until one
    // is given). A surface that is not embedded in another window takes that
    // size as its own.
    void SetOutputSize(int width, int height);
    int TargetWidth() const { return m_targetWidth > 0 ? m_targetWidth : Width(); }
    int TargetHeight() const { return m_targetHeight > 0 ? m_targetHeight : Height(); }
    // Sized by its parent window (the preview, the designer's canvas).
    bool Embedded = false;

    // Quotation font limits in points from the style and the target height.
    void CalcFontSizeLimits();
    int FontSizeMin() const { return m_fontSizeMin; }
    int FontSizeMax() const { return m_fontSizeMax; }

    void LayoutObjects();
    void LayoutObject(TOutScrObjCoord *obj);
    void HideObjects();
    // Readies the objects for the next entry; without entry animations they
    // go straight to rest.
    void PrepareObjectsAnimation();
    void PlaceObjectsAtRest();

    // --- objects --------------------------------------------------------------
    TListObj &Objects() { return m_objects; }
    TDIBImageContainer &Container() { return m_container; }
    const TDIBImageContainer &Container() const { return m_container; }

    // A control for the object's active type (null for free text and unknown
    // types). A picture object with loadImage appends its picture, read from
    // the template's folder, to `images` and sets imageIndex to it; without,
    // it shows item imageIndex, which then advances by one.
    std::unique_ptr<TSlideControl> CreateObjectControl(TOutScrObjCoord *obj, TDIBImageList *images, bool loadImage,
                                                       int &imageIndex, const QString &templateName);
    // Both controls of an object, showing the same picture; names unnamed
    // objects, sets the crossfade flags, hides the front control of a disabled object.
    void BuildObjectControls(TOutScrObjCoord *obj, TDIBImageList *images, bool loadImage, int &pictureIndex,
                             const QString &templateName);
    // Rebuilds dest's objects as copies of the template's objects (of this
    // surface's when scheme is null), with controls showing the template's
    // pictures (or `images`), and lays dest out.
    void CopyObjectsTo(TOutScreenSurface *dest, TDIBImageList *images, TAnimScheme *scheme);
    // Takes the preview's objects and parameter set when the main window
    // marked a template change as waiting.
    void SyncTemplateFromPreview(bool snapshot, bool placeAtRest);
    // 1 single, 2 the parallel (two-text) parameter set.
    void SetParamsVariant(int variant);

    // The control of the first object of the type in the chosen buffer
    // (false front, true back), with its index in pos (-1 when none) and the
    // object in *obj. FindNextObject goes on after pos.
    TSlideControl *FindObject(int type, int &pos, bool back, TOutScrObjCoord **obj = nullptr) const;
    TSlideControl *FindNextObject(int type, int &pos, bool back, TOutScrObjCoord **obj = nullptr) const;

    // --- style ----------------------------------------------------------------
    void ApplyQuoteColors(const TSlideParams *params);
    void ApplyReferColors(const TSlideParams *params);
    void SetReferColors(TColor text, TColor outline, TColor shadow);
    void ApplyFontParam(const TFontParam *fp);
    // Styles a text element for font height h (percent sizes of outline and
    // shadow, font switches, alignment); fp null means the surface's own.
    void ApplyObjectStyle(TOutScrObjCoord *obj, TSlideControl *control, const TFontParam *fp, float h);
    // Stored only; they reach the controls when text is laid out.
    void SetQuoteFontName(const QString &name) { m_quoteFontName = name; }
    void SetReferFontName(const QString &name) { m_referFontName = name; }
    void SetQuoteCharset(int charset) { m_quoteCharset = charset; }
    void SetSecondFontName(const QString &name) { m_secondFontName = name; }
    void SetSecondCharset(int charset) { m_secondCharset = charset; }
    const QString &QuoteFontName() const { return m_quoteFontName; }
    const QString &ReferFontName() const { return m_referFontName; }
    int QuoteCharset() const { return m_quoteCharset; }

    // --- texts and pages ------------------------------------------------------
    void ShowQuote(const QString &text, int page);
    // type 0: the quotation (page becomes the current page), 6: the second.
    void SetObjectText(const QString &text, int page, int type);
    // Pages the quotation (and in parameter set 2 the second one); the larger
    // page count.
    int PaginateQuote();
    int PaginateSecond();
    // Shows page n (from 0) with its arrows; false when no page was shown.
    bool ShowPage(int n);
    // The reference texts fitted on one line each; the callers keep the
    // texts in FReferCommon, FRefer1 and FRefer2.
    int SetReferText(const QString &text);
    int SetRefer1Text(const QString &text);
    int SetRefer2Text(const QString &text);
    // The pages as this surface measured them, for a surface of the target size.
    void CopyPagesTo(TOutScreenSurface *dest) const;
    int CurrentPage() const { return m_currentPage; }
    const TQuotePages &QuotePages() const { return *m_pages[0]; }
    const TQuotePages &SecondPages() const { return *m_pages[1]; }
    // The rendering time of the last page shown, "%8.2f" milliseconds.
    const QString &RenderTimeText() const { return m_renderTimeText; }

    // --- templates ------------------------------------------------------------
    // Writes the template file from the style, FBackImg and the objects.
    // Raises EFileError when the name cannot be a file name or the file
    // cannot be written (the old file then stays).
    void SaveScheme(const QString &name);
    // Reads a template onto this surface (images receives the pictures), or
    // into a holder (no controls). False when the file is missing, not a
    // template or not readable XML; the last two leave everything as it was
    // and report the file.
    bool LoadScheme(TDIBImageList *images, const QString &name, TAnimScheme *holder);
    bool LoadSchemeAndLayout(TDIBImageList *images, const QString &name, TAnimScheme *holder);
    // DataFolder + "Templates/" + name, without a closing separator.
    static QString GetSchemeFolder(const QString &name);
    // The template's background picture name; empty when there is none.
    static QString ReadSchemeBackImg(const QString &name);
    // Names of all templates, without ".sch".
    static void ListSchemes(QStringList &list);
    // Entries for template backgrounds in the main window's picture browser
    // and background list.
    static void InsertSchemeBackImages(TBackImageEntries *browser);
    static void AddSchemeBackImage(TBackImageEntries *box, TBackImageEntries *browser, const QString &name);
    static void SetSchemeBackImage(TBackImageEntries *box, TBackImageEntries *browser, const QString &name);
    // Why the last LoadScheme failed, naming the file; empty after success.
    const QString &LastSchemeError() const { return m_lastSchemeError; }

    // --- frame ----------------------------------------------------------------
    void Paint(QPainter &painter) const { m_container.Paint(painter); }
    QImage ComposeFrame() const { return m_container.ComposeFrame(); }

    // --- state the callers read and set ----------------------------------------
    QString FQuote, FReferCommon, FRefer1, FQuote2, FRefer2;
    TSlideParams Style;
    // Widow-page threshold in percent, from the settings.
    float percentfillingpage = 30;
    // The main window's preview: measures at the target size, no back buffer.
    bool FPreviewMode = false;
    // The designer's canvas: both page arrows always show.
    bool FEditorMode = false;
    // A quotation may be split into pages at the smallest font.
    bool FPageSubDivide = false;
    bool FWordWrap = true;
    // Transition bits; above 1 a change is entering into the back buffer.
    int FPhase = 0;
    // The template's background picture name.
    QString FBackImg;
    // A page display waits for a running change to end.
    bool FTextPending = false;
    int FPendingPage = 0;
    int ParamsVariant() const { return m_paramsVariant; }

protected:
    // Makes the surface's own size the given one (a window resizes itself).
    virtual void ResizeSurface(int width, int height);

private:
    struct Fit;
    class SecondFontScope;

    // The buffer the text operations work in.
    bool WorkingBack() const;
    void RestyleObjectOfType(int type, bool back, const TFontParam *fp, int arrowHeightFrom);
    void ApplyColorsTo(TSlideControl *control, TColor text, TColor outline, TColor shadow);

    int PaginateText(int type);
    int PaginateInto(const QString &text, TQuotePages &pages, TOutScrObjCoord *obj, TSlideControl *control);
    void FitPage(Fit &fit, QStringList &lines, int lo, int hi);
    void FitLongestLine(TOutScrObjCoord *obj, TSlideControl *control, TQuotePages &pages);
    bool ShowPageOf(int n, int type, TQuotePages &pages);
    bool ShowSecondPage(int n);
    void ApplyArrowStyle();
    void ShowPageArrows(int n, const TQuotePages &pages);
    int FitReferText(const QString &text, int type);
    static void Tokenize(const QString &text, QStringList &tokens);
    int PointsToPixels(int points) const;

    void ClearSchemeObjects(TListObj &objects, TDIBImageList *images);
    std::shared_ptr<TImage32> LoadSchemeImage(TOutScrObjCoord *obj, TDIBImageList *images, const QString &name);
    void LoadSchemeBackground(const QString &name);

    TDIBImageContainer m_container;
    TListObj m_objects;
    // The pictures of the surface's objects when a template is read without a list.
    TDIBImageList m_pictures;
    std::unique_ptr<TQuotePages> m_pages[2];
    // The hidden measuring canvas: widths and heights with the element's face.
    std::unique_ptr<TDIBImagesText> m_canvas;
    QStringList m_referLines, m_quoteTokens, m_referTokens;
    int m_nextToken = 0;

    QString m_quoteFontName, m_referFontName, m_secondFontName;
    int m_quoteCharset = 1, m_secondCharset = 1;
    int m_fontSizeMin = 0, m_fontSizeMax = 0;
    int m_targetWidth = 0, m_targetHeight = 0;
    int m_currentPage = 0;
    int m_paramsVariant = 1;
    QString m_renderTimeText;
    QString m_lastSchemeError;
};
