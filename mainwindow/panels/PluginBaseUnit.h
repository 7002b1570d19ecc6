#pragma once
// The base frame of every plug-in page, the host it is given and the list of
// registered frames. The main window knows a plug-in only through this class:
// it calls the virtual operations below, and a frame reaches the main window,
// its preview and its journal and plan lists back only through the host
// services of the class, which go to its TPluginHost.
#include "core/ClassesListUnit.h"
#include "core/ControlClassesUnit.h"
#include "modules/CharIndexUnit.h"
#include "modules/PluginModulesUnit.h"
#include "output/DIBContainerUnit.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class TJournalElement;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QRect;
class QXmlStreamWriter;
class TCacheModule;
class TImage32;
class TPluginFrame;
class TPluginParams;
struct TJournalItem;

// The host panels a plug-in page shows (bits of TPluginFrame::FPageFlags).
enum TPluginPageFlags : int {
    ppModuleBar = 1,   // the whole bar below the pages
    ppModuleTabs = 2,  // the module tab strip
    ppSearch = 4,      // the search box
    ppFastInput = 8,   // the reference quick input
};

// The host list a plug-in list operation is about.
enum TPluginListKind : int {
    lkJournal = 0,  // LBHistoryPlug
    lkPlan = 1,     // LBPlanPlug
};

// The list the user last worked in on a plug-in page (FFocusSource).
enum TPluginFocusSource : int {
    pfsNone = 0,
    pfsItems = 0,  // the page's own item list
    pfsJournal = 1,
    pfsSearch = 2,  // the page's search results
    pfsPlan = 3,
};

// What a plug-in frame uses of the main window: the preview, the slide
// commands, the wheel, the journal and plan lists a plug-in page shows, the
// module tabs, the search box and the module reading. The main window hands
// itself to every frame it gives a page (TPluginFrame::SetHost); a frame
// without a host reaches none of it, and a test of a frame alone hands it a
// fake. `list` is a TPluginListKind throughout.
class TPluginHost
{
public:
    virtual ~TPluginHost() = default;

    // --- pages ------------------------------------------------------------------
    // The frame whose page is shown; null on the Bible and Text pages.
    virtual const TPluginFrame *ShownFrame() const = 0;
    // The window is switching pages (the page change runs).
    virtual bool IsPageSwitching() const = 0;
    // Switches to the page of `frame`; nothing for a frame without one.
    virtual void ShowFramePage(TPluginFrame *frame) = 0;

    // --- the preview ------------------------------------------------------------
    // It exists from the window's first show on.
    virtual bool HasPreview() const = 0;
    // The lines of that page of the preview's pagination; none without it.
    virtual QStringList PreviewPageLines(int page) const = 0;
    // The preview's quotation, paginated with its own word wrap or, given,
    // with `wordWrap` for this once.
    virtual void SetPreviewQuote(const QString &text, std::optional<bool> wordWrap) = 0;
    virtual void ShowPreviewPage(int page) = 0;
    // The common reference line, fitted.
    virtual void SetPreviewCaption(const QString &caption) = 0;
    virtual void SetPreviewQuoteFont(const QString &fontName) = 0;
    // The quotation's and the reference's charset.
    virtual void SetPreviewCharset(int charset) = 0;
    // The alignment of the next text in the preview's style (0 the template's).
    virtual void SetPreviewAlign(int align) = 0;
    // The next show takes the whole preview and records a journal entry.
    virtual void MarkPreviewDirty(bool dirty) = 0;

    // --- slide commands and keys -----------------------------------------------------
    virtual void ShowPreviewSlide() = 0;
    // direction 0 back, 1 on; target 0 the preview, 1 with the live window,
    // 2 the live window only while it shows a slide.
    virtual void StepSlidePage(int direction, int target) = 0;
    // The main window's navigation keys for `frame`'s lists.
    virtual void FrameNavigationKey(int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame) = 0;

    // --- the mouse wheel --------------------------------------------------------------
    // The control the wheel scrolls (null none), and its lines per notch.
    virtual QObject *WheelTarget() const = 0;
    virtual void SetWheelTarget(QObject *control) = 0;
    virtual void SetWheelLines(int lines) = 0;

    // --- the journal and plan lists of a plug-in page ------------------------------------
    virtual void FocusPlugList(int list) = 0;
    virtual int PlugListCount(int list) const = 0;
    // -1: no row selected.
    virtual void SelectPlugListRow(int list, int row) = 0;
    // The list's row count and selected row, repainted.
    virtual void SetPlugListRows(int list, int count, int row) = 0;

    // --- module tabs, search and modules ---------------------------------------------
    virtual int ModuleTabCount() const = 0;
    virtual void SelectModuleTab(int index) = 0;
    virtual void FillFrameModuleTabs(const TClassesList<TModuleItem> &modules, int index, int secondIndex) = 0;
    // The text of the main window's search box.
    virtual QString SearchBoxText() const = 0;
    // The search toggle on or off; it calls back the shown frame's
    // ShowSearchPanel or HideSearchPanel.
    virtual void ShowFrameSearchResults() = 0;
    virtual void HideFrameSearchResults() = 0;
    // A current word index starts the module's search thread, anything else
    // marks it for the index builder.
    virtual void StartSearchOf(TModuleItem *module) = 0;
    virtual bool ReadModuleFolder(TModuleItem *module) = 0;
    virtual void StopIndexBuilder() = 0;
    virtual void WakeIndexBuilder() = 0;

    // --- the rest ------------------------------------------------------------------------
    // The screen position the plug-ins place their dialogs from.
    virtual QPoint DialogOrigin() const = 0;
    // Registers and translates a message table under `section` of the main window.
    virtual void LocalizeFrameMessages(const QString &section, QStringList *table) = 0;
    virtual void SetFrameListFontSize(QAbstractItemView *list, int step) = 0;
};

// A frame, so that the language files key its controls "<frame>-><control>".
class TPluginFrame : public TFrame, public TPluginModules
{
    Q_OBJECT
public:
    explicit TPluginFrame(QWidget *parent = nullptr);
    ~TPluginFrame() override;

    // --- designed contents -------------------------------------------------
    // Parent of everything the plug-in shows.
    QFrame *PluginPanel = nullptr;
    // 16 x 16, hidden; the base does not use it.
    QLabel *PlugImage = nullptr;
    // The popup of the main window's module tabs shows the items of this
    // menu while the page is shown; the plug-in adds its module commands.
    QMenu *PMModulesTabs = nullptr;
    // Image 0: the page's slide background.
    TDIBImageList DIBILBase;
    // Its items are copied into the main window's settings menu.
    QMenu *PMMainMenuSett = nullptr;
    // Image 0: the page's icon; the other images belong to PMMainMenuSett's items.
    QList<QIcon> PngILMainMenuSett;

    // --- fields ---------------------------------------------------------------
    // Hits of the current module, copied from the last result delivered.
    QList<TReferenceEx> FSearchResults;
    int FSearchResultCount = 0;
    // Words to highlight in the plug-in's lists: the main window's search
    // words (set at installation), replaced by a delivered result's words.
    // Not owned.
    QStringList *FSearchWords = nullptr;
    // The plug-in's name: the section of its display style, the name of its
    // journal in history and plan files, the name the main window finds it by.
    QString FPluginName;
    // Whether the page-division, verse-division, linking and word-wrap
    // switches are enabled while the page is shown.
    bool FAllowPageSubDivide = true;
    bool FAllowVersSubDivide = true;
    bool FAllowLinkSlides = true;
    bool FAllowWordWrap = true;
    // Non-zero: the module tabs allow a second selected tab on this page.
    quint8 FSecondTabMode = 0;
    // TPluginPageFlags: the host panels the page shows.
    int FPageFlags = 0;
    // Set by the host: re-applies the host's page state (module tabs, lists,
    // template, backgrounds) after the plug-in changed its module, view mode
    // or its module's attributes.
    std::function<void()> FOnPageRefresh;
    // Current and second module in FModules; -1 none. The catalogue sets -2
    // to make the page choose its module again.
    int FModuleIndex = -1;
    int FSecondModuleIndex = -1;
    // Set by the main window when it gives the frame its page.
    TCacheModule *FModuleStore = nullptr;
    // TPluginFocusSource.
    int FFocusSource = pfsNone;
    // The page's slide background in the host's background list; -1 none.
    int FBackgroundIndex = -1;
    quint8 FBackgroundAspect = 0;
    // The plug-in's display style and settings; not owned.
    TPluginParams *FParams = nullptr;

    // --- virtual operations -----------------------------------------------------
    // `list` is a TPluginListKind throughout.

    // Makes module `index` of FModules current (second: the parallel one, -1
    // none); false refuses the change.
    virtual bool SelectModule(int index) = 0;
    virtual bool SelectSecondModule(int index) = 0;
    // The page's slide template was applied to the preview: the preview
    // takes the font and charset of module `index` (FModuleIndex). Nothing
    // in the base.
    virtual void ApplyModuleFont(int index);
    // The plug-in's own navigation and reference of a journal entry.
    virtual void GoToItem(TJournalItem *item) = 0;
    virtual void GetCurrentReference(TJournalItem *item) = 0;
    // With false once at installation (first set-up from FParams included),
    // with true after every language change.
    virtual void Localize(bool languageOnly) = 0;
    // The host has switched to the page.
    virtual void PageActivated() = 0;
    // No caller; kept empty.
    virtual void ReservedHook1();
    // The main window is closing: false keeps the program running (unsaved
    // work the user wants to keep).
    virtual bool CanClose();
    // Before the settings dialog opens; false cancels the dialog.
    virtual bool SaveOrRevert() = 0;
    // Enter while the page is shown and neither host list has the focus;
    // true when handled.
    virtual bool HandleEnterKey() = 0;
    // Enter in the search box when nothing else handled it.
    virtual bool FocusFirstSearchResult() = 0;
    // Ctrl+S.
    virtual bool HandleSaveKey() = 0;
    // A page step went before the preview's first page (past its last): the
    // item before (after) the current one becomes current and its text is
    // returned in text; at either end the same item's text. The base leaves
    // text as the caller gave it.
    virtual QString &PrevItemText(QString &text);
    virtual QString &NextItemText(QString &text);
    // The plug-in's own use.
    virtual void GetCurrentItem(QString &caption, QString &text, int &align) = 0;
    // The current item's caption, for the preview's reference line after a
    // page step. The base leaves it as given.
    virtual QString &GetCurrentCaption(QString &caption);
    // The hotkey MainWin on the page.
    virtual void FocusItemList() = 0;
    // The hotkeys FastInputBook, FastInputChapter, FastInputVers. Nothing in the base.
    virtual void OnFastInputBook();
    virtual void OnFastInputChapter();
    virtual void OnFastInputVers();
    // The container kind of the modules this frame takes (TModuleKind); -1 none.
    virtual int GetModuleKind();
    // The main window's list font size changed (points above 8).
    virtual void ApplyListFontSize(int step);
    // Journal and plan: after a show that changed the preview (lkJournal),
    // clearing, deleting (the result is the row to select next), the row
    // count and selected row of the host list.
    virtual void AddCurrentToList(int list) = 0;
    virtual void ClearList(int list) = 0;
    virtual int DeleteListItem(int list, int index) = 0;
    virtual int GetListCount(int list) = 0;
    virtual int GetListIndex(int list) = 0;
    // The width of a row's clickable head as last drawn; a click on it opens the item.
    virtual int GetItemHeadWidth(int list, int index) = 0;
    // A row of a host list: its head in rect (ownColours false only for the
    // selected row of the focused list, which keeps the selection colours),
    // then the rest in the rectangle after the head.
    virtual void DrawItemHead(QPainter &canvas, QRect &rect, int list, int index, bool ownColours) = 0;
    virtual void DrawItemTail(QPainter &canvas, QRect &rect, int list, int index) = 0;
    // A click on a row: the row into the preview.
    virtual void PreviewListItem(int list, int index) = 0;
    // Enter, "&Перейти", a click on a row's head, a double click: the row's place opened.
    virtual bool OpenListItem(int list, int index) = 0;
    // After a double-clicked row was shown.
    virtual bool ListItemShown(int list, int index) = 0;
    virtual QString &GetItemHint(int list, int index, QString &hint) = 0;
    // Before every show and page step: the frame puts its current selection
    // into the preview. Nothing in the base.
    virtual void CommitSelection(bool commit);
    // The plan files' mask ("*.lpls") and the plug-in's name.
    virtual QString &GetPlanFileMask(QString &mask) = 0;
    virtual QString &GetPluginName(QString &name) = 0;
    // The plug-in's own use.
    virtual void OpenSearchResult(bool focusItems) = 0;
    // While the host writes a history or plan file: entry `index` as the
    // attributes (and children) of an "Item" element the host has opened and
    // closes. While it reads one: an entry from an "Item" element of the
    // frame's journal, appended; false when the element does not read as an
    // entry (error says why): nothing is taken and the host reports the file
    // as damaged.
    virtual void WriteListItem(QXmlStreamWriter &item, int list, int index) = 0;
    virtual bool ReadListItem(const TJournalElement &item, int list, QString &error) = 0;
    // Plan entry up and down.
    virtual void ExchangeListItems(int list, int index1, int index2) = 0;
    // lkJournal: LBHistoryPlug loses its selected row, lkPlan: LBPlanPlug;
    // other values nothing.
    virtual void ClearHostListSelection(int list);
    // The host's search on this page: the page shows the results of its
    // current module in a panel of its own. The host shows and hides that
    // panel with its toggle, asks whether it is shown, says that a search
    // began, that the search text was emptied (and the page left), and hands
    // over each delivered result with the words to highlight and the count
    // caption; the references are values, the frame's to copy.
    virtual void ShowSearchPanel() = 0;
    virtual void HideSearchPanel() = 0;
    virtual bool IsSearchPanelVisible() = 0;
    virtual void SearchStarted() = 0;
    virtual void ClearSearchResults() = 0;
    virtual void SetSearchResults(const TReferenceList &results, const QStringList &words, const QString &caption) = 0;
    // The frame's own way to the host's toggle: the host shows (hides) the
    // results, which calls back ShowSearchPanel (HideSearchPanel).
    virtual void ShowSearchResults();
    virtual void HideSearchResults();
    // After the plug-in saved a module: a current word index starts the
    // module's search thread, anything else sends it to the index builder.
    virtual void StartModuleSearch(TModuleItem *module);
    // The page's slide background: image 0 of DIBILBase; setting copies the
    // picture with its size.
    virtual std::shared_ptr<TImage32> GetBackground();
    virtual void SetBackground(const TImage32 &picture);
    // Shift+Up or Shift+Down on the page: the frame's selection grows or
    // shrinks as the frame chooses.
    virtual void ExtendSelection();
    // No caller; kept empty.
    virtual void ReservedHook2();
    // Adds the content of a module file of the frame's kind to one of its own
    // modules (the user chooses which); false when nothing was taken.
    virtual bool ImportFromFile(const QString &path) = 0;

    // --- host services ------------------------------------------------------------
    // The main window gives the host when it gives the frame its page.
    void SetHost(TPluginHost *host) { m_host = host; }
    TPluginHost *Host() const { return m_host; }
    // Those marked guarded do nothing and answer false while the preview does
    // not exist or the frame's page is not the one shown.

    // The lines of that page of the preview's pagination (not guarded).
    QStringList GetPreviewPageLines(int page) const;
    // Guarded: the preview's text, paginated with the word wrap given for
    // this once (the preview's own afterwards), or with the preview's own.
    bool SetPreviewTextWrap(const QString &text, bool wordWrap);
    bool SetPreviewText(const QString &text);
    // Guarded: that page shown.
    bool SetPreviewPage(int page);
    // Guarded: the preview's common reference line, fitted.
    bool SetPreviewCaption(const QString &caption);
    // Guarded: the preview's quotation font; "" the style's QuoteFontName.
    bool SetPreviewFont(const QString &fontName);
    // Guarded: the preview's quotation and reference charset.
    bool SetPreviewCharset(int charset);
    // The alignment of the next text in the preview's style and in FParams':
    // 0 the template's, 1 left, 2 right, 3 centre.
    void SetPreviewAlign(int align);
    // The next show takes the whole preview and records a journal entry.
    void SetPreviewDirty(bool dirty);
    // The control the main window's mouse wheel scrolls, and its lines per notch.
    void SetWheelControl(QObject *control);
    QObject *GetWheelControl() const;
    void SetWheelStep(int lines);
    void FocusHostPlan();
    void FocusHostJournal();
    // Selected row of LBHistoryPlug; below -1 or not below the row count: nothing.
    void SetHostJournalIndex(int index);
    // That tab of the module tabs selected, when it exists.
    void SelectModuleTab(int index);
    void ShowSlide();
    // Where the plug-in places its dialogs: the screen position of the main
    // window's control panel.
    QPoint &GetDialogOrigin(QPoint &origin) const;
    // direction 0 back, 1 on; target 0 the preview, 1 with the live window,
    // 2 the live window only while it shows a slide.
    void StepPage(int direction, int target);
    void NavigationKeyDown(int &key, Qt::KeyboardModifiers shift);
    // LBPlanPlug's rows and selected row from GetListCount and GetListIndex.
    void RefreshHostPlan();
    // The module tabs from FModules, FModuleIndex and FSecondModuleIndex.
    void RefreshModuleTabs();
    // Registers and translates a message table of the frame under
    // "<frame>-><tableName>" of the main window.
    void LocalizeMessages(QStringList *table, const QString &tableName);
    QString &GetHostSearchText(QString &text) const;
    bool ParseModuleFolder(TModuleItem *module);
    // The index builder reads FModules without a lock: it is stopped before
    // the frame adds or removes a module and woken again afterwards.
    void StopIndexBuilder();
    void WakeIndexBuilder();
    // A loader's splash with its second bar, and its end.
    void ShowLoadSplash();
    void HideLoadSplash();
    // The host switches to this frame's page.
    void ShowPluginPage();
    bool IsPageSwitching() const;
    // The dialog brought to the front with the main window while it is open;
    // a dialog clears only itself (null: none).
    static void SetTopDialog(QWidget *dialog);
    static void ClearTopDialog(QWidget *dialog);
    void SetListFontSize(QAbstractItemView *list, int step);
    // Texts of the main window a page shows where the Bible page shows them,
    // in the interface's language: the one row of a search without hits, the
    // count caption of a search ("(<count> <matches>)"), and the first line
    // and the caption of the box about a text file that does not open.
    static QString NothingFoundText();
    static QString SearchCountCaption(int count);
    static QString TextFileNotOpenedText();
    static QString ErrorCaptionText();

protected:
    // The frame's page is the one shown and the preview exists.
    bool HostReady() const;
    // The frame's hint is its page's caption ("&Песни"), not a hint to show
    // over the controls of the page that have none of their own.
    bool event(QEvent *event) override;

private:
    void InitFrame();
    TPluginHost *m_host = nullptr;
};

// The registered frames in registration order; frame i is shown on page i + 2
// of the main window. Null until the first registration.
extern TClassesList<TPluginFrame> *PluginFrameList;

// Creates PluginFrameList when it does not exist yet.
void InitPluginFrameList();
// A plug-in unit's registration: the frame joins PluginFrameList. Without a
// list it says so, frees the frame and answers false.
bool RegisterPluginFrame(TPluginFrame *frame);
// At program end: frees the list with the frames no main window has
// installed (an installed frame belongs to its page, which frees it and takes
// it out of the list).
void ReleasePluginFrameList();
