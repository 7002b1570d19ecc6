#pragma once
// The slide- and common-background choices of the main window: the hidden
// list that models the slide backgrounds (each row the file's name, owning the
// picture's full path), the two pickers with their items, the scan of the
// picture folders that fills them, the look-ups of a picture among them, the
// style panel's background controls with the pictures they show, and what a
// pick does: the page's mode keeps its slide background, the common
// background goes to the live window.
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/OutScreenSurfaceUnit.h"
#include "platform/Image32.h"

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QListWidget;
class QWidget;
class TDIBImageList;
class TLocalize;
class TParams;
class TPluginFrame;
class TPluginParams;
class TThumbnail;

// Row data of the background list: the picture's full path (empty for the
// head entry of a template without own background file).
inline constexpr int BackgroundPathRole = Qt::UserRole;

// The background list as entries of template backgrounds.
class TListBackImages : public TBackImageEntries
{
public:
    explicit TListBackImages(QListWidget *list) : m_list(list) {}
    int Count() const override;
    void Delete(int index) override;
    void Move(int from, int to) override;
    void Add(const QString &text, const QString &path) override;
    void SetEntry(int index, const QString &text, const QString &path) override;

private:
    QListWidget *m_list;
};

// A picker's items as entries of template backgrounds; the caller holds the
// picker's lock.
class TPickerBackImages : public TBackImageEntries
{
public:
    explicit TPickerBackImages(TDIBFlowImages *picker) : m_picker(picker) {}
    int Count() const override;
    void Delete(int index) override;
    void Move(int from, int to) override;
    void Add(const QString &text, const QString &path) override;
    void SetEntry(int index, const QString &text, const QString &path) override;

private:
    TDIBFlowImages *m_picker;
};

// Who keeps the slide background of the page shown: the mode's style stores
// its file; a plug-in page's frame keeps the picture, the Bible and Text
// pages an entry of the window's pictures. No style: a page without mode.
struct TPageBackgroundOwner
{
    TPluginParams *Style = nullptr;
    TPluginFrame *Frame = nullptr;
    int Entry = -1;
};

// The page in front as its slide background goes: the Bible page, the Text
// page, or another (a plug-in page the host names by its frame).
enum TBackgroundPage { bpOther, bpBible, bpText };

// The main window as the choices see it: the page in front, the plug-in
// pages, and the live window.
class TBackgroundHost
{
public:
    virtual ~TBackgroundHost() = default;
    // The plug-in page in front (null: none), else which page is.
    virtual TPluginFrame *ShownFrame() const = 0;
    virtual TBackgroundPage ShownPage() const = 0;
    // The style of the Bible or the Text page (null without one).
    virtual TPluginParams *PageStyle(TBackgroundPage page) const = 0;
    // The plug-in pages' frames.
    virtual QList<TPluginFrame *> Frames() const = 0;
    // The live window forgets the background it got last (the pictures were
    // scanned anew), is pointed at the window's pictures, and shows the slide
    // background of the index with the aspect lock.
    virtual void ForgetLiveBackground() = 0;
    virtual void LinkLiveBackgrounds() = 0;
    virtual void ShowLiveBackground(int index, bool aspectLock) = 0;
};

// What the choices use of the main window to apply a pick.
struct TBackgroundParts
{
    // The window's pictures: the preview's, the live window's, the common
    // background's, the Bible and Text pages' entries, of so many.
    TDIBImageList *Pictures = nullptr;
    int PreviewEntry = 0;
    int LiveEntry = 1;
    int CommonEntry = 2;
    int BibleEntry = 3;
    int TextEntry = 4;
    int EntryCount = 5;
    // The pickers open at this widget's bottom-right corner, as windows of `Window`.
    QWidget *Window = nullptr;
    QWidget *PickerAnchor = nullptr;
    // The live window's output size.
    std::function<QSize()> LiveSize;
    // The window's handlers of the pickers: a key a picker hands on, its
    // refresh button, a picture picked in either, a double click in the
    // slide picker.
    std::function<void(int &key, Qt::KeyboardModifiers shift)> PickerKeyDown;
    std::function<void()> PickerRefresh;
    std::function<void(const QString &fileName, int index)> SlidePicked;
    std::function<void(const QString &fileName, int index)> CommonPicked;
    std::function<void()> SlidePickerDblClick;
    // The window's handlers of the background controls: the two pictures,
    // the aspect and copy buttons, the common background's switch (on click,
    // or on press when the settings act on press), the list's double click
    // and its popup item.
    std::function<void()> SlidePictureClick;
    std::function<void()> CommonPictureClick;
    std::function<void()> SlideAspectClick;
    std::function<void()> CommonAspectClick;
    std::function<void()> SlideToCommonClick;
    std::function<void()> CommonToSlideClick;
    std::function<void()> CommonSwitchToggle;
    std::function<void()> ListDblClick;
    std::function<void()> MediumThumbnailsClick;
};

// The slide background last handed to the live window: the slide picker's
// index and the style's aspect switch.
struct TAppliedSlideBackground
{
    int Index = -1;
    bool AspectLock = false;
};

// The choices: the background list and the two pickers, rebuilt together,
// and the background controls that show them. Every change of the pickers'
// items is made under their locks, which the caller holds for the whole
// rebuild (their repaint threads read the items).
class TBackgroundChoices
{
public:
    // Choices without controls but the list.
    TBackgroundChoices(QListWidget *list, TDIBFlowImages *slidePicker, TDIBFlowImages *commonPicker)
        : m_list(list), m_slidePicker(slidePicker), m_commonPicker(commonPicker)
    {
        m_controls.LBBackGrFiles = list;
    }
    // The window's choices of the style panel's background controls: the
    // pickers "DIBFISlideBG" and "DIBFICommonBG" made as objects of `owner`,
    // which frees them.
    TBackgroundChoices(const TBackgroundControls &controls, QObject *owner);

    // The pickers' own handlers: the thumbnails of the caches as their
    // pictures (in their repaint threads), hidden when they lose activation;
    // and the window's handlers of the parts.
    void BindPickers();
    // The pickers themselves (the form factory hands out their windows).
    TDIBFlowImages *SlidePicker() const { return m_slidePicker; }
    TDIBFlowImages *CommonPicker() const { return m_commonPicker; }
    // The pickers' windows made as windows of `window`, with room for 2 x 3
    // pictures or the sizes the settings kept; each window then goes to
    // `made` (the keys it keeps).
    void CreatePickerWindows(QWidget *window, const TParams *params, const std::function<void(QWidget *)> &made);
    // The pickers' sizes as the operator left them, for the next start.
    void StorePickerBounds(TParams &params) const;
    // The pickers' windows in the loaded language (their pictures' names
    // left alone), and their titles.
    void LocalizePickers(TLocalize &localize) const;
    void SetPickerTitles(const QString &slide, const QString &common);
    // The window's parts; the picks below need them.
    void Bind(TBackgroundParts parts) { m_parts = std::move(parts); }
    // The window that shows the pages and the live window; the scan and
    // the page's picture need it.
    void SetHost(std::unique_ptr<TBackgroundHost> host);
    // The window's parts and host bound, and the pickers and controls with
    // them.
    void Attach(TBackgroundParts parts, std::unique_ptr<TBackgroundHost> host);
    // The controls' pictures (the copy arrows; the aspect buttons as the
    // styles have them; the common background's switch on) and the
    // operator's steps on them to the window's handlers of the parts.
    void BindControls();
    // The buttons whose hints the window shows as balloons: the common
    // background's switch with the aspect and copy buttons, and the two
    // pictures (their balloons follow the mouse).
    QList<QWidget *> HintButtons() const;
    QList<QWidget *> PictureButtons() const;

    // The list, both pickers and the discovered picture subfolders emptied;
    // every style's template background at the head of the common picker, the
    // template `scheme`'s at the head of the list and of the slide picker
    // (in the list too when the template has no own background file: then
    // without a path, so that one index names one picture in both).
    void Begin(TParams *params, const QString &scheme);
    // The pictures of one folder and, depth first, of its subfolders; a
    // subfolder with pictures that is neither a picture folder nor known yet
    // becomes a discovered picture subfolder of `params` (as spelt on disk).
    void ScanPictureFolder(const QString &folder, TParams *params);
    // The pickers lay out their grids again.
    void End();
    // Begin, `scan` (which adds the folders) and End, all under the pickers'
    // locks, while their repaint threads wait.
    void Rebuild(TParams *params, const QString &scheme, const std::function<void()> &scan);
    // The choices rebuilt from the templates and the settings' picture
    // folders, and every page's and the common background chosen and
    // loaded: the current style's picture selected; the Bible and Text
    // styles and each plug-in page's frame told their picture's index and
    // aspect lock (a pick of the same picture with the lock turned is new);
    // the stored pictures that are found loaded into the pages' entries and
    // frames; the page's own picture behind the preview. Coming up the
    // window's pictures get their entries and the live window its first
    // background; later the thumbnails are made again, the buttons show the
    // pickers' choices and the live window forgets its last background.
    void ScanFolders(bool startup);
    // The list's row and the slide picker's item of the index; the common
    // picker's item of the settings' common background (none without
    // settings).
    void SelectSlideBackground(int index);
    void SelectCommonBackground(const TParams *params);

    // The path of a list row; empty out of range.
    QString RowPath(int row) const;
    // The first list row with a path, or -1.
    int FirstPathRow() const;

    // The current style's aspect lock of the slide background, and the
    // common background's.
    static bool SlideAspectLocked();
    static bool CommonAspectLocked();

    // The style's background as an index of the slide picker: 0 for its
    // template's own background, else the picker's entry of its picture. A
    // style that has never stored a background takes, at start-up, the first
    // entry with a picture, which it stores; any other scan, and a stored
    // choice (black too), leave the choice as it is. -1 when its picture is
    // not offered.
    int ModeBackgroundIndex(TPluginParams *style, bool startup) const;
    // The template's background at the head of the background list and the
    // slide picker; with the settings given, every style's template entry at
    // the head of the common picker is renewed too, and the picker and its
    // button name the stored common choice again, wherever it now stands.
    void ShowSchemeBackImages(const QString &scheme, const TParams *common);
    // A template switched to: its background selected (its own picture, or
    // black without one) and taken over by the page, on the button too.
    void ApplySchemeBackground(const QString &scheme);
    // The slide background of the page in front shown: the list's and the
    // picker's row of the index its style or frame keeps, the preview's
    // picture and the button.
    void ShowPageBackground();
    // The list's selection taken over by the page (the head entry of a
    // template without own background stands for black).
    void ApplyListSelection();

    // Loads the file, scaled to the live window's size, into the picture;
    // false (the picture unchanged) when it cannot.
    bool LoadLivePicture(const QString &fileName, bool aspectLock, TImage32 &picture) const;
    // The same into an entry of the window's pictures.
    bool LoadPicture(int entry, const QString &fileName, bool aspectLock);
    // The preview's entry shows the picture, or black at the live window's
    // size without one.
    void ShowPreviewBackground(const TImage32 *picture);
    // Who keeps the slide background of the page in front.
    TPageBackgroundOwner PageOwner() const;
    // The page's stored slide background; null when it has none (a frame
    // without one, an entry nothing was loaded into).
    const TImage32 *PageBackground() const;
    // The preview's entry shows the file (black for the head entry without
    // one) and the page's mode keeps it when it is not its background yet.
    void TakePageBackground(const QString &fileName, int index);
    // The page's stored index forgotten, so that the next selection is taken
    // over whatever it had.
    void ForgetPageBackground();

    // A slide background picked: the button, the preview and the page's own
    // picture take it; the live window gets it with the next show.
    void ApplySlideBackground(const QString &fileName, int index);
    // A common background picked: stored, and loaded into the live window at
    // once or, while it crossfades its common background, when that ends.
    void ApplyCommonBackground(const QString &fileName, int index);
    // The common background loaded into the live window's incoming picture
    // and changed to (without a live window: into the window's entry).
    void LoadCommonBackground(const QString &fileName);
    // The one that waited for the crossfade to end.
    void LoadPendingCommonBackground();
    // The slide background the live window gets with a show: the slide
    // picker's choice with the style's aspect switch, recorded as handed
    // over; and forgotten (a page change), so that the next show hands it
    // over whatever it was.
    void ShowOnLiveWindow();
    void ForgetAppliedSlideBackground();
    // The slide picker's choice (the list's row) is the background the live
    // window got last, with the aspect switch changed since: a double click
    // on it does not show the slide again.
    bool PickerChangesOnlyAspect() const;
    bool ListChangesOnlyAspect() const;
    // The slide picker closed by a double click on its choice (what the
    // closing brings handled): true when the slide is to be shown, that is
    // unless only the aspect switch changed since the live window got it.
    bool CloseSlidePickerForShow();
    // The aspect buttons show the locked or unlocked picture.
    void ShowSlideAspect();
    void ShowCommonAspect();
    // The aspect lock switched and the picture loaded again with it.
    void ToggleSlideAspect();
    void ToggleCommonAspect();
    // The one choice taken over by the other picker (copy buttons); nothing
    // when the picture is not among the other's items.
    void CopySlideToCommon();
    void CopyCommonToSlide();
    // The picker opened with its bottom-right corner at the anchor's; the
    // slide picker closed.
    void OpenSlidePicker();
    void OpenCommonPicker();
    void HideSlidePicker();
    // The picker's choice on its background button, letterboxed with the
    // aspect lock.
    void ShowSlideThumbnail(bool aspectLock);
    void ShowCommonThumbnail(bool aspectLock);
    // A thumbnail of a cache has been made: the list and the pickers
    // repaint, and a button whose picture it is shows it.
    void ThumbnailArrived(TThumbnail *cache, int index);
    // The common background's switch shows it on or off.
    void ShowCommonSwitch(bool on);
    // The list's popup item shows the settings' choice of medium
    // thumbnails; the operator's switch of it goes into the settings and is
    // written at once.
    void ShowMediumThumbnailsChoice(bool medium);
    void StoreMediumThumbnailsChoice();
    // The list's row: the slide background selected.
    int SelectedListRow() const;
    // The list emptied (the window closing).
    void ClearList();

private:
    friend class BackgroundChoicesProbe;

    void addPicture(const QString &name, const QString &path);
    void openPicker(TDIBFlowImages *picker);
    bool changesOnlyAspect(int index) const;

    // The background controls; m_list is their list.
    TBackgroundControls m_controls;
    QListWidget *m_list;
    TDIBFlowImages *m_slidePicker;
    TDIBFlowImages *m_commonPicker;

    // The common picker's index of the common background.
    int m_commonBgIndex = -1;
    // A common background waiting for the live window's crossfade to end.
    QString m_pendingCommonBgFile;
    // The slide background last handed to the live window.
    TAppliedSlideBackground m_slideBgApplied;
    // Pictures of the background buttons: the common background's switch 0
    // off and 1 on, the aspect buttons 2 unlocked and 3 locked.
    QList<QIcon> m_buttonPictures;

    TBackgroundParts m_parts;
    std::unique_ptr<TBackgroundHost> m_host;
};

// The ".jpg" files of a folder (any letter case, hidden ones too) in
// case-insensitive name order, and its subfolders in the same order, links to
// folders left out. `folder` ends with '/'; names come without it.
QStringList PictureFilesOf(const QString &folder);
QStringList SubfoldersOf(const QString &folder);

// The stored picture's file is there. One that is not (its folder missing at
// this start) is not loaded, and nothing is said: a folder that is not there
// offers no pictures.
bool StoredPictureFound(const QString &fileName);

// The style's settings section holds its slide background: the operator's
// choice, black (an empty name) included.
bool StoredBackgroundChoice(const TPluginParams &style);

// The index of the first picker item whose file name equals the path without
// regard to letter case, else -1.
int FindPickerImage(const TDIBFlowImages &picker, const QString &path);
// A picker item's file; empty out of range.
QString PickerItemFile(const TDIBFlowImages &picker, int index);

// The item's thumbnail on the button (index -1: the picker's selection),
// letterboxed on black with the aspect lock, stretched without; a blank
// (black) picture for an item without one (the black head entry); no
// picture at all when the picker names none.
void ShowButtonThumbnail(QAbstractButton *button, const TDIBFlowImages &picker, int index, bool aspectLock);
// Picture `index` of the list onto the button; nothing out of range.
void SetButtonPicture(const QList<QIcon> &list, int index, QAbstractButton *button);

// The picture a background button shows of a thumbnail with the aspect lock
// on: width x height of opaque black with the thumbnail stretched into the
// centred box that keeps its aspect.
TImage32 LetterboxedThumbnail(const TImage32 &thumbnail, int width, int height);

// The button's face cleared: a picture of its present face size (1 x 1
// without one) of zeros, which the button shows as black.
void ClearButtonPicture(QAbstractButton *button);
