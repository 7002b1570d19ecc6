#pragma once
// One slide surface without its window: the template's slide objects laid
// out on the surface, the five texts of a slide and their pages at the
// largest font that fits, the surface's copy of the text style, templates
// read from and written to their files, the fades, black screen, common
// background and object animations stepped by its animation timer, and the
// frame composed from all of it. The preview, the live output window and the
// template designer's canvas are surfaces; their widgets only show the
// composed frame and carry out what the surface decides for their window.
#include "core/RealTimerUnit.h"
#include "core/SlideParamsUnit.h"
#include "modules/EngineErrorUnit.h"
#include "output/DIBContainerUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/MonotonicClock.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QDomDocument;
class QPainter;
class TOutScreenSurface;

// What the surfaces use of the main window, which is built above this
// library. Null (OutScreenHost) until the main window exists; every use is
// checked. A surface shows no box itself: a template it cannot read is told
// to the host (EngineError), which shows it.
class TOutScreenHost : public TEngineErrorHost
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

    // The output controller shows the live window to fade the common
    // background in (it stops the text fade, hides the objects, shows the
    // window at the window level and starts the window fade-in).
    virtual void ShowSlideWindow() = 0;
    // A common background chosen while a crossfade ran: the main window loads
    // it into the live window's incoming picture and calls ChangeCommonBackGr.
    virtual void LoadPendingCommonBackground() = 0;
    // A switch of the common background waiting for the output to be idle,
    // and the state it asks for.
    virtual bool CommonBackGrSwitchPending() const = 0;
    virtual bool PendingCommonBackGr() const = 0;
    virtual void SetCommonBackGrSwitchPending(bool value) = 0;
    // The frame-rate label of the main window.
    virtual bool FrameRateVisible() const = 0;
    virtual void SetFrameRateText(const QString &text) = 0;

    // The live window's keys: Esc hides the slide, Up and Down step the
    // preview and the live slide a page back and forward.
    virtual void HideSlide() = 0;
    virtual void SlidePrevPage() = 0;
    virtual void SlideNextPage() = 0;
    // A mirror window closes: the main window docks its slide viewport back
    // into the preview area.
    virtual void DockSlideViewport() = 0;

    // The template designer's sample texts, in the loaded language.
    enum TSampleText { stQuote, stRefer, stQuote2, stRefer2, stShortRefer2 };
    virtual QString SampleText(TSampleText which) const = 0;
    // The main window's second picture list; item 0 is the background of
    // the designer's canvas.
    virtual TDIBImageList *ExtImageList() = 0;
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
// A template file larger than this is refused unread: templates are XML of a
// few KB, their pictures lie beside them.
constexpr qint64 TemplateFileMaxSize = qint64(16) * 1024 * 1024;
// A template the designer makes holds a few dozen objects: a file of more is
// refused before any of it is built (a document of 100,000 objects would
// cost minutes and a gigabyte before the window could show).
constexpr int TemplateMaxObjects = 1000;
// The name of the program's own template, and of the file it is written to.
inline const QString BuiltInSchemeName = QStringLiteral("Default");
enum TSchemeMessage { smCannotRead = 0, smErrorCaption = 1, smCannotSave = 2, smBadName = 3 };

// The timer that paces a surface's fades and animations, as the surface sees
// it: the live window's measuring timer, or a fake clock in tests.
class TAnimationTimer
{
public:
    virtual ~TAnimationTimer() = default;
    // Milliseconds the next step stands for: the measured interval.
    virtual float GetRealInterval() const = 0;
    // The next step uses the set interval (a fade or animation starts or stops).
    virtual void ResetRealInterval() = 0;
    virtual void SetInterval(int ms) = 0;
};

// The measuring timer of a window as a surface's animation timer.
class TRealTimerAnimation : public TAnimationTimer
{
public:
    explicit TRealTimerAnimation(TRealTimer &timer) : m_timer(timer) {}
    float GetRealInterval() const override { return m_timer.GetRealInterval(); }
    void ResetRealInterval() override { m_timer.ResetRealInterval(); }
    void SetInterval(int ms) override { m_timer.SetInterval(ms); }

private:
    TRealTimer &m_timer;
};

// Transition bits of a surface (FPhase).
enum TPhaseBits : int {
    phEntry = 0x01,          // entry animation: the window was not fully shown
    phCrossfade = 0x02,      // a change crossfades from the front to the back controls
    phUnderSnapShot = 0x04,  // a change switches at once under the frozen picture
    phChangeDone = 0x08,     // a change that needs no steps
    phTextFadeOut = 0x10,    // the text fades out
};

// States of the text and window fades.
enum TFadeState : int { fdIdle = 0, fdOut = 1, fdIn = 2 };
// States of the black screen.
enum TBlackState : int { bkNone = 0, bkFadingIn = 1, bkBlack = 2, bkFadingOut = 3 };
// States of the common background's crossfade.
enum TCrossfadeState : int { cfIdle = 0, cfIncoming = 1, cfTwinOut = 2 };

// The selection frame of the designer's canvas and its handles, in surface
// pixels: the frame takes the selected control's bounds, the handles sit on
// its corners, edges and centre.
enum TFrameHandle : int {
    fhTopLeft = 0,
    fhTop = 1,
    fhTopRight = 2,
    fhRight = 3,
    fhBottomRight = 4,
    fhBottom = 5,
    fhBottomLeft = 6,
    fhLeft = 7,
    fhCentre = 8,
};
constexpr int FrameHandleCount = 9;
// Side of an edge or corner handle and of the centre handle.
constexpr int FrameHandleSize = 5;
constexpr int FrameCentreSize = 9;

struct TSelectionFrame
{
    bool Visible = false;
    QRect Frame;
    // Top-left corner of each handle, by TFrameHandle.
    std::array<QPoint, FrameHandleCount> Handles{};
};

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
    // Destroys the object at the index with its controls; a selected object
    // is forgotten first (no event is raised).
    void DeleteObject(int index);
    // Every object's front control above the others in list order, so that
    // the drawing order follows the list; the frozen picture and a black
    // screen stay on top.
    void BringObjectsToFront();
    // Rebuilds dest's objects as copies of the template's objects (of this
    // surface's when scheme is null), with controls showing the template's
    // pictures (or `images`), and lays dest out.
    void CopyObjectsTo(TOutScreenSurface *dest, TDIBImageList *images, TAnimScheme *scheme);
    // Takes the preview's objects and parameter set when the main window
    // marked a template change as waiting.
    void SyncTemplateFromPreview(bool snapshot, bool placeAtRest);
    // 1 single, 2 the parallel (two-text) parameter set.
    void SetParamsVariant(int variant);
    // The parameter set the objects are laid out in: the parallel one only
    // while a second text stands beside the first. A slide whose second text
    // is empty (no such book, or no verse, in the second translation) is laid
    // out as one of a single translation, full width, with no empty column
    // and no second reference line. The designer's canvas shows the set it
    // edits.
    int LayoutVariant() const { return m_layoutVariant; }
    // Whether the objects are laid out as the texts ask.
    bool LayoutFitsTexts() const { return m_layoutVariant == wantedLayoutVariant(); }
    // The objects laid out again in the set the texts ask for when they are
    // not; true then.
    bool FitLayoutToTexts();

    // The control of the first object of the type in the chosen buffer
    // (false front, true back), with its index in pos (-1 when none) and the
    // object in *obj. FindNextObject goes on after pos.
    TSlideControl *FindObject(int type, int &pos, bool back, TOutScrObjCoord **obj = nullptr) const;
    TSlideControl *FindNextObject(int type, int &pos, bool back, TOutScrObjCoord **obj = nullptr) const;

    // --- style ----------------------------------------------------------------
    void ApplyQuoteColors(const TSlideParams *params);
    void ApplyReferColors(const TSlideParams *params);
    void SetReferColors(TColor text, TColor outline, TColor shadow);
    // The style's quotation and reference colours onto the buffer the text
    // operations work in, so that a running change keeps the old colours in front.
    void ApplyColorsToWorkingBuffer(const TSlideParams &params);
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
    const QString &SecondFontName() const { return m_secondFontName; }
    int SecondCharset() const { return m_secondCharset; }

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
    // The texts cut into pages again (the style, fonts or size changed) and
    // the page shown before shown again, or the last one when there are
    // fewer now.
    void RepaginateShown();
    // The reference texts fitted on one line each; the callers keep the
    // texts in FReferCommon, FRefer1 and FRefer2.
    int SetReferText(const QString &text);
    int SetRefer1Text(const QString &text);
    int SetRefer2Text(const QString &text);
    // The second quotation (FQuote2) paged and shown at page n.
    void ShowSecondQuote(int n);
    // The text of an object type laid out again from the surface's texts:
    // either quotation from page 0, or the reference of the type.
    void RedrawObjectText(int type);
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
    // DataFolder + "Templates/" + name, without a closing separator, and the
    // template's file; both empty for a name that cannot be a file name.
    static QString GetSchemeFolder(const QString &name);
    static QString GetSchemeFile(const QString &name);
    // The template's background picture name; empty when there is none.
    static QString ReadSchemeBackImg(const QString &name);
    // Names of all templates, without ".sch".
    static void ListSchemes(QStringList &list);
    // A templates folder that holds no template gets the program's own as
    // "Default", so that every style has objects to lay its text out in.
    // True when it was written. False when the folder holds a template, or
    // when the write failed: the folder is left as it was and *error names
    // the file and the reason (it stays empty otherwise).
    static bool InstallDefaultScheme(QString *error = nullptr);
    // The program's own template, held in memory, into the holder as
    // LoadScheme reads a file: for a data folder that holds no template (one
    // that could not take the file). False only when it does not read.
    bool LoadBuiltInScheme(TAnimScheme *holder);
    // Entries for template backgrounds in the main window's picture browser
    // and background list.
    static void InsertSchemeBackImages(TBackImageEntries *browser);
    static void AddSchemeBackImage(TBackImageEntries *box, TBackImageEntries *browser, const QString &name);
    static void SetSchemeBackImage(TBackImageEntries *box, TBackImageEntries *browser, const QString &name);
    // Whether LoadScheme tells the host of a file it cannot read; a caller
    // that loads one template for several modes turns it off and tells each
    // file once.
    bool ShowSchemeErrors = true;
    // While on, each template file is read once: a later LoadScheme of the
    // same template (for another mode) takes what the first one read, or
    // fails as it did. Turning it off forgets what was read.
    void ReadEachSchemeOnce(bool on);
    // Why the last LoadScheme failed, naming the file; empty after success.
    const QString &LastSchemeError() const { return m_lastSchemeError; }
    // Destroys the objects with their controls and empties the picture list.
    void ClearSchemeObjects(TListObj &objects, TDIBImageList *images);
    // The background image shows FBackImg from the template's folder, made
    // opaque; black when there is none or it cannot be read (without a
    // name it also takes the live window's size).
    void LoadSchemeBackground(const QString &name);
    // The background image shows the picture file at `path` (one the designer
    // holds for a template not saved yet), made opaque; black when it cannot
    // be read.
    void LoadBackgroundPicture(const QString &path);

    // --- the designer's canvas (FEditorMode) ----------------------------------------
    // An object is picked with the mouse, framed with eight size handles and
    // a centre handle, and resized or moved by dragging them; every change
    // goes into the object's active parameter set in percent of the surface.
    // Cursor points are screen positions.
    //
    // An object was selected (its list index), changed by a handle drag, or a
    // click selected nothing.
    std::function<void(int index)> OnSelect;
    std::function<void(TOutScrObjCoord *obj)> OnChanged;
    std::function<void()> OnDeselect;
    // Selects the object whose front control is `control`; null (the
    // container) selects none. True when an object was selected; its frame
    // shows only when it is enabled in the parameter set shown. Nothing
    // outside editor mode.
    bool SelectObjectAt(TSlideControl *control);
    void ClearSelection() { SelectObjectAt(nullptr); }
    TOutScrObjCoord *SelectedObject() const { return m_selected; }
    // Frame and handles around the control.
    void ShowSelectionFrame(TSlideControl *control);
    const TSelectionFrame &SelectionFrame() const { return m_frame; }
    // The hollow outline of a frame of that size: one pixel wide, each of
    // its four strips short of the frame's last column and row.
    static QRegion FrameRegion(int width, int height);
    // The topmost shown object control at the point (surface pixels); null
    // for the container, its background and the surface's own pictures.
    TSlideControl *ControlAt(const QPoint &point) const;
    // The drags' scale, percent per pixel, from the surface's size as it is
    // now (when its window is shown); kept when the surface is resized later.
    void PrepareEditing();
    // A handle drag: pressed (the handle's TFrameHandle and the cursor),
    // each move, released.
    void BeginHandleDrag(int handle, const QPoint &cursor);
    void DragHandle(const QPoint &cursor);
    void EndHandleDrag();
    int DraggedHandle() const { return m_draggedHandle; }
    // One step of a drag on the selected object: the size by the cursor's
    // move since the last step (sign +1 for the left and top handles, -1 for
    // the others), true when it changed; at 0.1 percent or at the surface's
    // edge the cursor is put back to the last step. Moves have no limits.
    bool ResizeObjectX(QPoint &cursor, float sign);
    bool ResizeObjectY(QPoint &cursor, float sign);
    void MoveObjectX(QPoint &cursor);
    void MoveObjectY(QPoint &cursor);
    // Lays the object out and draws it again after a change, puts the frame
    // around it and raises OnChanged.
    void UpdateObject(TOutScrObjCoord *obj);

    // --- object animation ---------------------------------------------------------
    // Every change of FPhase goes through here.
    void SetPhase(int bits);
    // Every object's crossfade back at its start, as a change begins.
    void ResetCrossfadeProgress();
    // Readies every object for its entry animation: objects without one are
    // put at rest, the others wait at their start. The preview, whose timer
    // never runs, keeps its objects at rest.
    void PrepareObjectsAnimation();
    void PrepareObject(TOutScrObjCoord *obj);
    void PrepareObjectBuffer(TOutScrObjCoord *obj, bool back);
    // The steps of one tick from the latest measured interval, so that an
    // animation keeps its length when ticks come late.
    void PrepareObjectRates(TOutScrObjCoord *obj);
    // Every object at its target, opacity and scale; the frozen picture and a
    // shown black screen over them, the common background under them.
    void PlaceObjectsAtRest();
    void StartObjectAnimation();
    void StopObjectAnimation();
    bool AnimationRunning() const { return m_animationRunning; }
    // One tick of the objects' animations; true when a phase ended in it.
    bool DoAnimationTick(TListObj &objects);
    // One step of an object's entry (true once it is finished) and of its
    // change of content (true once the new content is in front).
    bool AnimateObjectEntry(TOutScrObjCoord *obj);
    bool CrossfadeObject(TOutScrObjCoord *obj, bool instant);
    // The easing of the crossfades: trunc(sin(v / 255 x pi / 2) x 255).
    static int EaseSine(int v);
    // A page that waited for a running change: shown with a new crossfade.
    void ApplyPendingPage();
    // DoAnimationTick over the objects, guarded against nested calls.
    void AnimationStep();
    // The handler of the animation timer: steps fades and animations, holds
    // the thumbnail generators while anything moves, repaints and reports
    // the frame rate.
    void DIBTimerAnimation1Timer();
    // The timer's interval for a rate in ticks per second (truncated: 33 ms
    // at 30); a rate below 1 leaves the interval as it is.
    void SetTimersInterval(int hz);
    int TimerInterval() const { return m_timerInterval; }
    // The timer the steps take their interval from; null returns to the
    // surface's own, which gives the set interval.
    void SetAnimationTimer(TAnimationTimer *timer);
    TAnimationTimer &AnimationTimer() const { return *m_timer; }
    // "FPS = …Hz; …ms" for a frame time in milliseconds.
    static QString FrameRateText(double ms);

    // --- fades, black screen, common background -------------------------------------
    // Levels run from 0 to 1; an opacity is trunc(level x 255). Only the live
    // window's timer steps them; elsewhere only the immediate parts of the
    // operations below take effect.
    void StartTextFadeOut();
    void StartTextFadeIn();
    void StopTextFade();
    void StartWindowFadeIn();
    void StartWindowFadeOut();
    bool FadesRunning() const { return m_fadesRunning; }
    // The live window keeps its fades going (or restarts the stepping) when
    // it is asked to close and while the program waits for its fade-out.
    void SetFadesRunning(bool value) { m_fadesRunning = value; }
    // One step of every fade that runs, guarded against nested calls.
    void StepFades();

    // The visibility of the slide: with the common background shown (or a
    // black screen over a text that is not fading in) only the frozen
    // picture follows it, otherwise the whole window and its mirrors do.
    void SetSlideAlpha(int value);
    int SlideAlpha() const { return m_slideAlpha; }
    void SetSlideAlphaBlend(bool value);
    bool SlideAlphaBlend() const { return m_slideAlphaBlend; }
    void SetMirrorsAlpha(int value);
    void SetMirrorsAlphaBlend(bool value);
    int MirrorsAlpha() const { return m_mirrorsAlpha; }
    bool MirrorsAlphaBlend() const { return m_mirrorsAlphaBlend; }
    // Opacity of the placeholder over the main window's embedded mirror.
    int MirrorPlaceholderOpacity() const { return m_mirrorPlaceholderOpacity; }

    // Freezes the composed picture over everything but a black screen.
    void TakeSnapShot();
    void HideSnapShot();

    // The common background: item 2 of the main window's pictures, with a
    // twin that shows an incoming picture while it crossfades.
    void SetCommonBackGrVisible(bool value);
    bool CommonBackGrVisible() const { return m_commonBackGrVisible; }
    void SetCommonBackGrAlpha(int value);
    int CommonBackGrAlpha() const { return m_commonBackGrAlpha; }
    // The main window has put a new picture into the incoming item.
    void ChangeCommonBackGr();
    void FadeOutCommonBackGrTwin();
    void UpdateCommonBackGrCrossfade();
    void SwitchCommonBackGr(bool on, bool instant);
    // Takes a waiting switch of the common background once no change runs.
    void ApplyPendingCommonBackGr();
    // The picture the common background shows; by default item 2 of the
    // main window's pictures (the live window links it when shown).
    void LinkCommonBackGr(TDIBImageList *list, int index);

    void ShowBlackScreen();
    // mode 1: from hiding a slide, 2: from showing one.
    void HideBlackScreen(int mode);
    bool IsBlackScreenOn() const { return BlackState == bkFadingIn || BlackState == bkBlack; }
    bool IsBlackScreenActive() const { return BlackState != bkNone; }

    // The working pictures: 0 the frozen picture, 1 the incoming common
    // background, 2 the black screen; sized to the surface.
    TDIBImageList &DIBILCF() { return m_workPictures; }
    TDIBImageControl &DIBImageSnapShot() { return *m_snapShot; }
    TDIBImageControl &DIBImageCommonBackGr() { return *m_commonBackGr; }
    TDIBImageControl &DIBImageCommonBackGrDbl() { return *m_commonBackGrTwin; }
    TDIBImageControl &DIBImageBlackScreen() { return *m_blackScreen; }

    // --- the window, as the surface decides it --------------------------------------
    bool WindowVisible() const { return m_windowVisible; }
    void SetWindowVisible(bool value);
    // The window's own opacity (AlphaBlendValue) and whether it is applied.
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    bool AlphaBlend() const { return m_alphaBlend; }
    void SetAlphaBlendValue(int value);
    void SetAlphaBlend(bool value);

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
    // The live window: while it shows no slide (none shown yet, or the
    // slide hidden or going), laying its objects out again (a new size, a
    // new template) keeps them hidden, page arrows and all.
    bool FHideObjectsWithoutSlide = false;
    // A slide is shown, coming or changing, not going.
    bool ShowsSlide() const;
    // The live window after its objects were placed at rest again: nothing
    // without a slide, else the page arrows of the page it shows.
    void FitObjectsToSlide();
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

    // Fade levels (0..1) and states; the output controller also sets them.
    float TextLevel = 0;
    float WindowLevel = 0;
    int TextFadeState = fdIdle;
    int WindowFadeState = fdIdle;
    int BlackState = bkNone;
    float BlackLevel = 0;
    int CrossfadeState = cfIdle;
    float CrossfadeProgress = 0;
    // The main window keeps a newer common background until the running
    // crossfade ends.
    bool PendingAfterCrossfade = false;
    float SnapShotLevel = 0;
    float CommonBackGrLevel = 1;

protected:
    // Makes the surface's own size the given one (a window resizes itself).
    virtual void ResizeSurface(int width, int height);
    // The window carries out what the surface decided: shown or hidden, its
    // opacity, its mirrors' opacity.
    virtual void WindowVisibilityChanged() {}
    virtual void WindowAlphaChanged() {}
    virtual void MirrorsAlphaChanged() {}
    // Lets pending events through once (the end of a change does).
    virtual void ProcessPendingMessages();
    // The selection frame was shown, moved or hidden (SelectionFrame()).
    virtual void SelectionFrameChanged() {}
    // Puts the mouse cursor at a screen position, where the platform allows.
    virtual void MoveCursorTo(const QPoint &) {}

private:
    struct Fit;
    class SecondFontScope;

    // The buffer the text operations work in.
    bool WorkingBack() const;
    void RestyleObjectOfType(int type, bool back, const TFontParam *fp, float arrowHeightFrom);
    // The height of the first quotation's font in a buffer, which the page
    // arrows' outline and shadow follow (0 without a quotation).
    float QuoteFontHeight(bool back) const;
    void ApplyColorsTo(TSlideControl *control, TColor text, TColor outline, TColor shadow);
    void ApplyQuoteColorsTo(bool back, const TSlideParams &params);
    void ApplyReferColorsTo(bool back, TColor text, TColor outline, TColor shadow);

    int PaginateText(int type);
    int PaginateInto(const QString &text, TQuotePages &pages, TOutScrObjCoord *obj, TSlideControl *control);
    void FitPage(Fit &fit, QStringList &lines, int lo, int hi);
    void FitLongestLine(TOutScrObjCoord *obj, TSlideControl *control, TQuotePages &pages);
    bool ShowPageOf(int n, int type, TQuotePages &pages);
    bool ShowSecondPage(int n);
    void ApplyArrowStyle();
    void ShowPageArrows(int n, const TQuotePages &pages);
    // The arrows of page n of the slide's own pages (-1: none).
    void ShowSlidePageArrows(int n);
    int FitReferText(const QString &text, int type);
    static void Tokenize(const QString &text, QStringList &tokens);
    int PointsToPixels(int points) const;
    int wantedLayoutVariant() const;
    void applyLayoutVariant(int variant);

    // Fades and animation.
    float FadeStep(int timeMs) const;
    float CrossfadeStepNow() const;
    // Sets a fade's state and runs the fades from the set interval on.
    void StartFade(int &state, int value);
    void RunFades();
    void SendCommonBackGrToBack();
    void RaiseOverlays();
    void TakeIncomingCommonBackGr();
    // Whether the common background, shown, stands over the shown frozen
    // picture: a new common picture came in over it.
    bool CommonBackGrOverSnapShot() const;
    // Ends the frozen picture when the common background, whole and on top
    // of it, covers it.
    void DropCoveredSnapShot();
    void ResizeWorkPictures();

    std::shared_ptr<TImage32> LoadSchemeImage(TOutScrObjCoord *obj, TDIBImageList *images, const QString &name);

    TDIBImageContainer m_container;
    // The frozen picture, the common background and its twin, the black
    // screen: controls of the container beside the objects'.
    TDIBImageList m_workPictures;
    std::unique_ptr<TDIBImageControl> m_snapShot, m_commonBackGr, m_commonBackGrTwin, m_blackScreen;
    TImage32 m_snapShotScratch;
    TListObj m_objects;
    // The pictures of the surface's objects when a template is read without a list.
    TDIBImageList m_pictures;
    std::unique_ptr<TQuotePages> m_pages[2];
    // The second text's pages belong to the slide shown: false once a text
    // was paginated without the parallel layout, so that a layout taken
    // later (another page's template while the slide stays) does not read
    // an earlier slide's second pages as this one's.
    bool m_secondPagesCurrent = false;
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
    int m_layoutVariant = 1;
    QString m_renderTimeText;
    QString m_lastSchemeError;
    // LoadScheme's reading of a document it has read and checked.
    bool loadSchemeDocument(const QDomDocument &doc, TDIBImageList *images, const QString &name, TAnimScheme *holder);
    // The template files read while ReadEachSchemeOnce is on: by file, the
    // document (null when it could not be read) and why it could not.
    struct TSchemeReading
    {
        std::shared_ptr<const QDomDocument> Document;
        QString Error;
    };
    bool m_readEachSchemeOnce = false;
    std::map<QString, TSchemeReading> m_schemeReadings;

    std::unique_ptr<TAnimationTimer> m_ownTimer;
    TAnimationTimer *m_timer = nullptr;
    int m_timerInterval = 30;
    TIntervalTimer m_frameClock;
    bool m_fadesRunning = false;
    bool m_animationRunning = false;
    bool m_fadeStepping = false;
    bool m_animationStepping = false;
    int m_slideAlpha = 0;
    bool m_slideAlphaBlend = false;
    int m_mirrorsAlpha = 0;
    bool m_mirrorsAlphaBlend = false;
    int m_mirrorPlaceholderOpacity = 0;
    bool m_commonBackGrVisible = false;
    int m_commonBackGrAlpha = 0;
    bool m_windowVisible = false;
    int m_alphaBlendValue = 255;
    bool m_alphaBlend = false;

    // The designer's canvas.
    void HideSelectionFrame();
    // The selection without a frame and without events (its object goes).
    void ForgetSelection();
    // One axis of a resize step: `at` and `last` are the axis's coordinate
    // of the cursor and of the last step, `step` the percent per pixel with
    // the handle's sign.
    bool ResizeAxis(QPoint &cursor, int &at, int &last, float &size, float indention, float step);
    TOutScrObjCoord *m_selected = nullptr;
    TSelectionFrame m_frame;
    int m_draggedHandle = -1;
    QPoint m_lastCursor;
    float m_percentPerPixelX = 0, m_percentPerPixelY = 0;
};
