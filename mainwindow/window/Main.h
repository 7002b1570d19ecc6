#pragma once
// mainwindow/window/: the operator's main window itself, TMainForm and the
// one global MainForm, with its handlers in Main*.cpp (one concern a file),
// the slide command queue, the hosts it makes, its shell, place, pages and
// menu, and the records a quote travels in; its panels, settings dialog,
// lists, keys and install steps have the folders beside this one. The window
// holds the pages with the navigation lists, the module bar with search and
// quick input, history and plan, style, template and backgrounds, the preview
// with the slide buttons and the menu, from the start-up to the stored place.
//
// It reads the modules through its folder reader (TWindowModuleReader, which
// shows what the reading reports), keeps the module catalogue (its Bible
// modules and those it hands the plug-in pages), owns the index builder,
// installs modules dropped on it, and makes from its parts the hosts of the
// index builder, slide surfaces, plug-in pages and settings (TWindow*Host).
#include "core/ClassesListUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/install/BundledFontsUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"
#include "mainwindow/install/IndexHostUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/window/OutputHostUnit.h"
#include "mainwindow/window/PagesUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/panels/QuickInputUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/window/QuoteUnit.h"
#include "mainwindow/settings/SettingsHostUnit.h"
#include "mainwindow/panels/TextStyleUnit.h"
#include "mainwindow/window/TopDialogUnit.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "mainwindow/install/WindowModuleReaderUnit.h"
#include "mainwindow/window/WindowPlaceUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QIcon>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QResizeEvent;
class QFontMetrics;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPainter;
class QSplitter;
class QStyleOptionViewItem;
class QTabWidget;
class QToolButton;
class TBackgroundChoices;
class TBalloonHint;
class TCoolTabSet;
class TDIBFlowImages;
class TDoubleSlideForm;
class TJournalPanel;
struct TJournalListRole;
class TKeyDispatcher;
class TModuleTabs;
class TNavListBox;
class TOutScrControl;
class TOutScreenForm;
class TPreviewArea;
class TSearchHost;
class TSearchPanel;
class TSlideCommandQueue;
class TTextPage;
class TVerseListDisplay;
class TStylePanel;
class TThumbnail;
class TVirtualListBox;
struct TLiveSettings;
struct TSettingsHold;

// The parts of the window the translation editor takes besides the window
// itself: its background choices and the settings dialog's host.
struct TWindowTranslatedParts
{
    TBackgroundChoices *Backgrounds = nullptr;
    TSettingsHost *Settings = nullptr;
};

class TMainForm : public QMainWindow, public TCommandTarget
{
    Q_OBJECT
public:
    // Where the current quote came from (QuoteSource).
    enum TQuoteSource { qsVerseList = 0, qsHistory = 1, qsSearch = 2, qsPlan = 3 };
    // Pictures of DIBImageListMain.
    enum TMainImage { miPreviewBackground = 0, miLiveBackground = 1, miCommonBackground = 2,
                      miBibleBackground = 3, miTextBackground = 4, miCount = 5 };

    // The window with its controls and message tables; the start-up then runs
    // FormCreate (CreateMainForm does both).
    explicit TMainForm(QWidget *parent = nullptr);
    // FormDestroy (when FormCreate ran), then the window's records.
    ~TMainForm() override;

    // --- lifecycle --------------------------------------------------------------
    // The window's creation: styles, settings, the catalogue, the pages and
    // the modules, the fallback when no module opens, the search threads, the
    // first list entries, history and plan. Once.
    void FormCreate();
    // Applies the settings (inside FormCreate); an error of the output window's
    // part shows a box and the rest goes on.
    void ApplySettings();
    // Every non-spontaneous show: the live window placed, the class list
    // filled, and at the first show the preview, its template and the first
    // verse; then the end of start-up is posted.
    void FormShow();
    // Every plug-in page may close; the first that refuses keeps the program.
    bool FormCloseQuery();
    // Hides the window and the live output, then ends the program.
    void FormClose();
    // Stores geometry, module indexes and panel sizes in the settings, writes
    // history and plan, stops the index builder and frees what the window holds.
    void FormDestroy();
    // The application became active: with a dialog open that must stay on
    // top, the window and then that dialog come to the front.
    void OnAppActivate();
    // A later start on the same data folder asks for the running program:
    // the window comes to the front (out of its minimised state), with a
    // dialog that must stay on top over it. Nothing while closing.
    void BringToFront();

    // The menu item, action or control of that name (objectName), or null.
    QAction *FindMenuItem(const QString &name) const;
    QAction *FindAction(const QString &name) const;

    // --- start-up pieces ------------------------------------------------------
    // Puts the texts of the message tables where the modules read them (the
    // class names, the container reader's box); again after a language change.
    void ApplyMessageTexts();
    // Registers the window's message tables with the language engine (their
    // loaded texts replace the built-in ones) and applies them to the texts
    // derived from them: the viewport tabs, the picker titles, the class list.
    void LocalizeMainTexts();
    // Ties the rows of HotKeyParams to their actions, menu items and buttons.
    void BindHotKeyParams();
    // The keys of the "HotKeys" settings (a row's built-in key when it has
    // none) onto the rows' actions and menu items, and at the end of their
    // buttons' hints. Again after OK in the settings dialog and a language change.
    void ApplyHotKeys();
    // The settings dialog on its module paths page; its modal result.
    int OpenPathsSettings();
    // The first entry of every navigation list that has none selected.
    void SelectFirstItems();
    // Builds the language menu from the language files.
    void BuildLanguageMenu();
    // The template list refilled with the template names, the current style's chosen.
    void FillTemplateBox();
    // Every style's template loaded into its holder.
    void LoadModeTemplates();
    // The current style's template put onto the preview (and, unless told
    // otherwise, the live window), with the style itself when asked.
    void ApplyTemplate(bool withStyle, bool toLiveWindow = true);
    // The preview sized to the output's aspect inside PreviewPanel.
    void FitPreview();
    // The style controls filled from the current style.
    void SyncStyleControls();
    // Shows the common-background setting on its switch (its picture) and
    // queues UM_SHOWCOMMONBACKGR among the slide commands.
    void SyncCommonBackGrButton(bool show);
    // UM_SHOWCOMMONBACKGR in its turn: the live window takes the switch,
    // unless it is changing its text (it takes it when the change ends).
    void ApplyCommonBackGrSwitch();

    // --- the live output window --------------------------------------------------
    // The places where the live output window, its controller and its mirrors
    // join the window; each does nothing while there is no live window.
    // The output controller bound to the live window (construction).
    void BindOutputControl();
    // Places the live window on its monitor, with its page filling and
    // animation rate (settings applied).
    void ApplyOutputSettings();
    // The live window's background picture linked to the main picture list.
    void LinkLiveBackgrounds();
    // The mirror output windows of the settings.
    void CreateMirrorForms();
    // The current style copied into the live window, which is placed on its
    // monitor again; the preview then measures at the live window's output
    // size (showing its page anew when that changed). At every show, before
    // a slide goes to the live window and after the settings dialog.
    void SyncOutputPlacement();
    // The template's objects put onto the live window too, or waiting in
    // SlideUpdatePending while it changes its text. They are put at rest
    // when the live window shows text, or always with atRest.
    void ApplyTemplateToLiveWindow(bool atRest = false);
    // The mirror of the live picture inside PreviewPanel (first show).
    void CreateSlideViewport();
    // The hosts made of the window's parts (construction): the index
    // builder's, the slide surfaces' and the settings dialog's.
    void BindHosts();
    // The mirror windows pointed at the live picture.
    void UpdateMirrorSources();
    // Closing: the live window hides with its fade, and is waited for.
    void HideLiveWindowAndWait();
    // End of the run: the controller and the embedded mirror go.
    void ReleaseOutputControl();
    // Thumbnails: the finished-picture handler (first show).
    void BindThumbnails();
    // A thumbnail of a cache has been made (GUI thread): the pickers and,
    // when it is their picture, the background buttons show it.
    void ThumbnailImgLoad(TThumbnail *sender, int index);

    // --- slide and common backgrounds (MainBackgrounds.cpp) ------------------------
    // The choices rebuilt from the templates and picture folders, every mode's
    // and the common background selected and loaded (start-up: anew).
    void ScanPictureFolders(bool startup);
    // The list's selection taken over by the page; the slide shown unless the
    // live window has that background with the other aspect lock.
    void LBBackGrFilesClick();
    void LBBackGrFilesDblClick();
    // A slide or a common background picked.
    void ApplySlideBackground(const QString &fileName, int index);
    void ApplyCommonBackground(const QString &fileName, int index);
    // The aspect buttons show the locked or unlocked picture.
    void UpdateSlideBgAspectButton();
    void UpdateCommonBgAspectButton();
    // The button's picker opens at Panel2's bottom-right corner.
    void PngSBSelSlideBgClick();
    void PngSBSelCommonBgClick();
    // The pickers' events.
    void DIBFISlideBGSelectImage(const QString &fileName, int index);
    void DIBFICommonBGSelectImage(const QString &fileName, int index);
    void DIBFISlideBGDblClick();
    // Keys a picker leaves go to the window's key dispatcher.
    void DIBFICommonBGKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DIBFIRefresh();
    // The copy buttons: the one choice taken over by the other picker.
    void PSBSlideBgToCommonBgClick();
    void PSBCommonBgToSlideBgClick();
    // The aspect buttons switch the lock and load the picture again with it.
    void PSBSelSlideBgAspectRatioClick();
    void PSBSelCommonBgAspectRatioClick();
    // The background list's popup item "showbgrimgmedium".
    void NShowBGrImgMediumClick();
    // The slide and background buttons' hints as the window's balloon.
    void PSBPrewievPrevMouseEnter(QWidget *button, const QPoint &pos);
    void SBShowOutScrMouseEnter(QWidget *button, const QPoint &pos);
    void PngSBSelSlideBgMouseMove(QWidget *button, const QPoint &pos);
    void PSBPrewievPrevMouseLeave();
    void PngSBSelSlideBgMouseLeave();

    // --- quote texts ---------------------------------------------------------------
    // The module of the first translation, or null.
    const TModuleItem *CurrentModule() const;
    // The selected rows' verses taken from another translation's chapter
    // (rows past its end left out); empty for a null chapter.
    QString JoinSelectedVersesOf(const TChapter *chapter) const;
    // The second translation's text for the verse list's selection in its
    // book: the verses of the selected chapter joined (shown together), or the
    // caret's verse; empty when the book lacks the chapter or verse.
    QString SecondVerseText(const TBook *book) const;
    // Reference lines (kind 0 common, 1 first, 2 second translation) of a
    // search hit and of a stored quote. secondIndex: a module of BibleModules,
    // -2 the second translation selected now, -1 none.
    QString HitReference(int secondIndex, int kind, const TReference &hit);
    QString QuoteReference(const TQuote *quote, int secondIndex, int kind, int pageVerse = -1);
    // The second translation's book for the quote (without one, for the
    // list the quote came from): its full name, or its first abbreviation in
    // parentheses; empty when there is none.
    QString SecondBookName(int secondIndex, const TQuote *quote, bool full);
    // The book of module moduleIndex that matches the quote's book (without
    // a quote: the book of the list the current quote came from); null when
    // there is no such module, book or match.
    TBook *FindSecondBook(int moduleIndex, const TQuote *quote);
    // The selection on the clipboard (VersesClipboardText).
    void CopyVersesToClipboard();

    // --- slide commands ------------------------------------------------------------
    // The slide buttons: a click posts the button's command unless
    // "showversbypressdown" is set; a press of any mouse button posts it
    // only when it is set.
    void SBSlideCtrlClick(QToolButton *button);
    void SBSlideCtrlMouseDown(QToolButton *button);
    // The preview (refreshed from where its quote came from) onto the live
    // window; the focus stays with the main window or goes to the live one
    // as "SetMainformForeground" says; a changed preview is recorded.
    void ShowSlide();
    // The live window shows the slide with every text empty.
    void ShowBlankSlide();
    // The black screen of the live window on, or back from black.
    void SwitchBlackScreen();
    // A page back (direction 0) or forward (1): target 0 the preview only,
    // 1 the preview and the live window, 2 the live window too only while it
    // shows a slide. Past the preview's first or last page the quote itself
    // moves (the previous or next verse, the plug-in's item), except on the
    // Text page.
    void StepPage(int direction, int target);
    void PreviewPrevPage();
    void PreviewNextPage();
    // Before every show and live page turn: the live window on its monitor
    // with the current style, the preview measuring at its size, the slide
    // background, and the preview's fonts and charsets.
    void PushStyleToSlide();
    // The Bible quote taken again from the list it came from (QuoteSource,
    // back to the verse list once a row was taken), with the module's or the
    // Bible style's fonts.
    void RefreshFromQuoteSource(bool commit);
    // Each true when the list had a row to take (the lists went to its place).
    bool TakeSearchResult(bool commit);
    bool TakeHistoryItem(bool commit);
    bool TakePlanItem(bool commit);

    // --- verse stepping -------------------------------------------------------------
    // The verse list steps to the next (previous) verse: to the next verse of
    // the selection shown one by one, past the joined selection, across
    // chapter and book ends, never past the ends of the class's book list.
    // text becomes the quote's text (the same again when nothing moved);
    // PreviewDirty is set when the selection moved.
    void NextVerseText(QString &text);
    void PrevVerseText(QString &text);
    // The next (previous) chapter, at the book's end the first (last) chapter
    // of the next (previous) book; the chapter click runs. True when it moved.
    bool NextChapter();
    bool PrevChapter();
    // The next (previous) row of the book list with its book click; true when it moved.
    bool NextBook();
    bool PrevBook();

    // --- quick input ------------------------------------------------------------------
    // The reference in the quick-input box into the quote (see the free
    // ParseReference): the current translation's books, the class and book
    // selected now for an unknown book. True when it names a place.
    bool ParseReference(const QString &text, TQuote *quote);
    // A parsed reference's chapter and verse are in its book.
    bool ReferenceResolves(const TQuote &quote);
    // The quick-input edits' handlers: the reference box, the book, chapter
    // and verse edits; a change from the operator moves the lists.
    void EFastInputChange();
    void EFastInputKeyPress(QChar &key);
    void EBookFastInputChange();
    void EChaptFastInputChange();
    void EChaptFastInputKeyPress(QChar &key);
    void EVersFastInputChange();
    // The verse and the book edit.
    void EVersFastInputKeyPress(QLineEdit *edit, QChar &key);
    // Verse edit, search box and reference box: Up and Down page as on the
    // verse list, the edit keeping the focus. The key becomes 0 when handled.
    void EVersFastInputKeyDown(QLineEdit *edit, int &key, Qt::KeyboardModifiers shift);
    void EVersFastInputExit();
    // An edit of the quick input or the search box takes or loses the focus.
    void ESearchEnter(QLineEdit *edit);
    void ESearchExit(QLineEdit *edit);
    // The reference box has the focus on the Bible page and is red: what the
    // lists hold is not what was typed, so nothing is shown from it (the
    // balloon is shown again instead).
    bool RefuseShowFromQuickInput();

    // --- module tabs -------------------------------------------------------------------
    // The handlers of CTSBooks and PUBooks (construction).
    void BindModuleTabs();
    // Before the first translation changes to `newTab`: on a plug-in page the
    // frame chooses; on the Bible and Text pages another module folder loads
    // its lists and keeps the place, a module that cannot be loaded is refused
    // and the previous one reloaded.
    void TSBooks_Change(int newTab, bool &allowChange);
    // Before the second translation changes (-1 none).
    void CTSBooksChangeSecond(int newTab, bool &allowChange);
    // The module's names in a balloon under the hovered tab; hidden again
    // when the mouse leaves it.
    void CTSBooksMouseOnTab(int tab, int x, int y);
    void CTSBooksMouseTabLive();
    // The wheel scrolls the tabs while the mouse is over them.
    void CTSBooksMouseMove();
    void PUBooksPopup();
    void N_LongNameClick();
    void N_ShortNameClick();
    // PUBooks with the plug-in's module menu (null on the Bible and Text pages).
    void RebuildModuleMenu(QMenu *pluginMenu);

    // --- second translation and template layout ----------------------------------
    // The layout variant of a surface for a second translation: 1 single
    // (secondIndex -1), 2 parallel.
    static int ParallelVariant(int secondIndex) { return secondIndex < 0 ? 1 : 2; }
    // The preview switched to that variant; false without a preview or when
    // it has it already.
    bool SetPreviewVariant(int variant);
    // The second tab selected (-1 cleared): both surfaces take the layout,
    // the preview at once, the live window when its text change ends. False
    // while the tabs are filled or when the layout stays as it was.
    bool SetSecondTranslation(int secondIndex);
    // The preview's second text, its font and the reference lines for the
    // second translation (Bible page only); with repaginate the quote is
    // shown again from its first page.
    void ShowSecondText(int secondIndex, bool repaginate);
    // The second translation's text of a stored quote in its book: the
    // quote's runs joined when verses are not shown one by one, else its
    // verse; empty without the book, chapter or verse.
    QString SecondRangesText(const TBook *book, const TQuote *quote) const;
    // The second translation's text of the quote, or without one of the
    // place the current quote came from (QuoteSource); empty for -1.
    QString SecondQuoteText(int secondIndex, const TQuote *quote);
    // The quote of the selected history (QuoteSource 1) or plan (3) row, and
    // the selected search hit (2); null without a selected row.
    const TQuote *SelectedStoredQuote() const;
    const TReferenceEx *SelectedSearchHit() const;
    // The preview's second text in the module's own font when it asks for
    // one, else the style's quotation font, with the module's charset.
    void ApplySecondModuleFont(int index);

    // --- preview and slide viewports ---------------------------------------------
    // The preview area with the window as its host (construction): the
    // viewport strips and PMSelViewport bound to its steps, the slide
    // buttons to SBSlideCtrlClick and SBSlideCtrlMouseDown.
    TPreviewArea *createPreviewArea();
    // The slide viewport into Panel42 beside the preview ("RealViewportPos" 1),
    // and back into the preview area (0).
    void NUnDocSlideViewportClick();
    void NDocSlideViewportClick();

    // --- the mode's text style (the style panel edits it) ---------------------------
    // The style panel given its host, the extended font settings popup bound
    // (construction; the panel's Unbind lets go).
    void BindStyleControls();
    // The colour buttons: the dialog, and on OK the colour in the preview.
    void SBTextColorClick();
    void SBReferColorClick();
    void SBOutLineColorClick();
    void SBShadowColorClick();
    // The switches. Outline, shadow, linked navigation and word wrap wait for
    // the next written change of the style (or the exit); page and verse
    // subdivision are written at once. Each but the first two then runs the
    // verses action, except while the style controls are synchronised.
    void CBOutLineActiveClick();
    void CBShadowActiveClick();
    void CBVersSubDivClick();
    void CBLinkSlidesClick();
    void CBWordWrapClick();
    // The active style's font part onto the preview and the live window.
    void ApplyFontParamToSurfaces();
    // The active style's block into the preview (laid out and shown again
    // unless synchronising) and the live window, with their font size limits.
    void ApplyStyleToSurfaces();
    // The hint of a colour button or switch as a balloon at the mouse.
    void SBTextColorMouseMove(QWidget *control, const QPoint &pos);
    void SBTextColorMouseLeave();
    // The extended font settings popup opened above the colour panel while
    // the button is down, closed when it comes up.
    void PngSBOpenFontExtSettClick();
    void PngSBOpenFontExtSettMouseEnter();
    void PngSBOpenFontExtSettMouseLeave();

    // --- the mode's slide template ------------------------------------------------
    // The active mode switched to the chosen template: its objects, outline
    // and shadow on the preview, the live window and in the style.
    void CBAnimSchemeChange();
    void CBAnimSchemeCloseUp();
    // The active template saved with the current style under a name asked
    // for, with its pictures, and switched to.
    void PngSBOpenFontSettSaveAsClick();

    // --- history and plan -------------------------------------------------------------
    // The panel's context menus and its host, which binds the lists'
    // handlers, and the verse list's context menu (construction).
    void BindJournalLists();
    // What the live window has just shown goes into the active mode's history
    // (nothing while a journal row is being shown).
    void AddShownToHistory();
    // An entry added to the active page's history or plan (AddQuoteItem).
    void AddToHistory(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                      const QString &fontName, int charset);
    void AddToPlan(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                   const QString &fontName, int charset);
    // The common add rule: a given entry, or a new one of the current
    // translations and book, takes the font, texts and runs and is appended
    // to the Bible or Text list of the active page unless it repeats the
    // last row; a history then keeps its last HistoryCapacity rows. The list
    // is scrolled to its end without a current row.
    void AddQuoteItem(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                      bool toPlan, const QString &fontName, int charset, std::unique_ptr<TQuote> entry);
    // Empties a history or plan list of any mode (a plug-in's through its frame).
    void ClearJournalList(QAbstractItemView *list);
    // The history or plan list of the active page.
    QAbstractItemView *CurrentHistoryList() const;
    QAbstractItemView *CurrentPlanList() const;

    // The journal files. The history and the default plan of the data
    // folder; a plan file of one journal (all with an empty name). A file
    // that cannot be written is reported and the old one stays; a damaged one
    // is reported by name, nothing is taken from it and a copy of it is kept.
    void SaveHistory();
    void SavePlan(const QString &fileName, const QString &journalName);
    void LoadHistory();
    void LoadPlan(const QString &fileName, const QString &journalName);

    // The window's part of the lists' mouse and keys (the panel takes them
    // first, see MainHandlerMap.h): a press ended, Enter on a row.
    void LBHistoryBibleMouseUp();
    void LBHistoryTextKeyPress(QChar &key);
    // "&Добавить в План" of the verse list's and the search results' menus.
    void MIAddToPlanClick();
    void N12Click();
    // The plan key: the active page's plan list with a current row, clicked.
    void ReactionOnF2Execute(QObject *sender = nullptr) override;

    // --- plan toolbar and plan files ----------------------------------------------------
    // Delete, up and down from the list's current row.
    void UpdatePlanButtons(QAbstractItemView *list);
    // The name of the active page's journal in plan files. The toolbar's
    // commands are the panel's own (MainHandlerMap.h).
    QString CurrentJournalName() const;

    // --- Text page ----------------------------------------------------------------------
    // The edits, buttons and the verse list's "copy to the Text page" (construction).
    void BindTextPage();
    // The preview takes the header + " " as its reference line, and the body's
    // trimmed lines joined with " | " at its last page; the add button
    // follows whether there is any text. Called directly after code fills the edits.
    void ETextHeaderChange();
    void MTextChange();
    void SBAddTextToPlanClick();
    void SBClearTextClick();
    // The verse list's current row and reference to the Text page, shown.
    void MICopyToTextClick();
    // No list scrolls with the wheel over the edits.
    void ETextHeaderMouseMove();
    void MTextMouseMove();

    // --- keyboard actions ---------------------------------------------------------------
    // The handlers of ActionList bound to its actions and menu items, from
    // the command table (construction). Each handler takes the action that
    // ran it; a plug-in page hands most of them to its frame.
    void BindKeyboardActions();
    // Enter, by the control that has the focus: show, open a journal row,
    // search again, or go on to the next quick-input edit.
    void ReactionOnEnterExecute(QObject *sender) override;
    // This window, or one that hands its keys to it (the live window, the
    // background pickers).
    bool KeysComeHere(const QWidget *window) const;
    // The show command's slide command posted; the verse list takes the focus.
    void ReactionOnF5Execute(QObject *sender) override;
    void ReactionOnEscExecute(QObject *sender) override;
    void ReactionOnBlackScreenExecute(QObject *sender) override;
    void ReactionOnShowBlankSlideExecute(QObject *sender) override;
    // The search box, the reference box, the book, chapter and verse edits
    // take the focus (a plug-in frame's own on its page).
    void ReactionOnF3Execute(QObject *sender) override;
    void ReactionOnF4Execute(QObject *sender) override;
    void ReactionOnFastInputBookExecute(QObject *sender) override;
    void ReactionOnFastInputChapterExecute(QObject *sender) override;
    void ReactionOnFastInputVersExecute(QObject *sender) override;
    // A plug-in page's save key.
    void ReactionOnCtrlSExecute(QObject *sender) override;
    // The search results shown or hidden where the page has a search box.
    void ReactionOnCtrlF3Execute(QObject *sender) override;
    // Tab (Shift+Tab with shift) from the focused control to the one TabMap
    // names; false when the map names none that can take the focus.
    bool DialogKey(bool shift);

    // --- common background switch and screenshot ---------------------------------------
    // The common background on or off (its button, N30, ReactionOnF9); while
    // the live window changes its text the switch waits for the change to end.
    void ToggleCommonBackGr(QObject *sender = nullptr) override;
    // The live window's picture into a JPEG file of "screenshotfolder" (not re-entered).
    void ReactionOnF11Execute(QObject *sender = nullptr) override;

    // --- window shell --------------------------------------------------------------------
    // The wheel routing, the page control's mouse moves, the splitters' least
    // sizes and the resize rules (construction).
    void BindWindowShell();
    // The wheel over any control of the window: Wheel's control scrolls (a
    // list by its step in rows, the tab strip by a tab); true when handled.
    bool FormMouseWheelUp();
    bool FormMouseWheelDown();
    // The mouse over the page control: no wheel target.
    void VMouseMove();
    // The class list keeps four rows.
    void FormResize();
    // After start-up: the bottom strip's change of width goes to the search panel.
    void Panel_MudulesSearchResize(int oldWidth);
    // The Bible page's column sizes and class list height into the Bible
    // style (not while the settings are applied).
    void Panel5Resize();
    void Panel7Resize();
    void Panel10Resize();
    void Panel6Resize();
    // The verses action (F6): the page's main list takes the focus and the
    // preview is built again from its current item.
    void ReactionOnF6Execute(QObject *sender = nullptr) override;

    // --- quotes -----------------------------------------------------------------
    // The current rows of the four lists into the quote (class row 0 resolved
    // to its branch when the book can be found).
    void CaptureQuotePosition(TQuote &quote);
    // The same with the verse runs of the selection, so that going back to
    // it selects the same verses.
    void CapturePlaceWithVerses(TQuote &quote);
    // Against the current first translation; see ResolveFlatBook / FlattenQuoteBook.
    TBook *ResolveFlatBook(TQuote &quote);
    TBook *FlattenQuoteBook(TQuote &quote);
    // The verse list's selection as runs (see RowsToRanges).
    void SelectionToRanges(TVersRangeList &ranges);
    // Selects the runs in the verse list, the caret on the first run's first
    // verse; nothing for no runs or more runs than verses.
    void RangesToSelection(const TVersRangeList *ranges);
    // The verse numbers of the selection ("2-4,7", with "(4)" for the caret's
    // verse when several are shown one by one).
    QString SelectionRangesText() const;
    // A reference line of the selection: 0 common, 1 first, 2 second translation.
    QString SelectionReference(int kind);
    void UpdateReferenceLines();
    void FitReferenceLines();
    // The selected verses joined by " | ".
    QString JoinSelectedVerses() const;

    // --- list handlers -------------------------------------------------------------
    void LBClassClick();
    void LBBookClick();
    void LBChapterClick();
    void LBVerseClick();
    void CBPageSubDivClick();
    // The verse selection into the preview (the verse click's last step):
    // the focused verse, or the selected verses joined when they are not
    // shown one by one, with the module's or the style's fonts; the
    // reference lines too unless the click has just rebuilt them.
    void ShowVerseSelection(int focus, int count, bool referencesDone);

    // --- navigation lists and the verse list display ---------------------------------
    // The keys the verse list, the quick-input edits, the search box and the
    // plug-in pages share: the arrows page the preview (and the live window)
    // as "LinkPreviewAndSlide" says, Shift+Up and Shift+Down shrink and
    // extend the verse selection (or the frame's). An arrow key becomes 0;
    // every other key passes unchanged.
    void NavigationKeyDown(int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame);
    // The verse rows' heights for `count` verses of the current display mode.
    void PrepareVerseHeights(int count);
    // Verse selection helpers: rows count from 0, VerseRanges from 1.
    void RestoreVerseSelection();
    void CollapseVerseSelection();
    void ClearVerseSelection();
    void FocusFirstSelectedVerse();
    // Puts a stored position into the four lists and the preview; true when
    // everything was found. A nested call does nothing and answers true.
    bool GoToQuote(TQuote *quote, bool keepClass, bool strict);
    // Selects the first book sharing an abbreviation with the quote's book
    // copy; none: book 0, the quote's chapter and verse 0, false.
    bool FindBookByNames(TQuote *quote);
    // The selected entry of the Bible history into the lists (a copy of it);
    // false when none is selected or it could not be found whole.
    bool GoToHistoryQuote();

    void LBClassMouseDown();
    void LBClassMouseUp();
    void LBVerseDblClick();
    void LBVerseMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos);
    void LBVerseKeyDown(int &key, Qt::KeyboardModifiers shift);
    void LBVerseKeyPress(QChar &key);
    // The verse and search-result lists' context menu at `pos` (viewport).
    void LBVerseContextPopup(QAbstractItemView *list, const QPoint &pos);
    void LBMouseMove(QAbstractItemView *list);
    void LBVerseMouseLeave();

    // Drawing and measuring of the rows.
    void LBVerseDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index);
    void LBBookDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index);
    void LBClassDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int index);
    void PngSBOneLineClick();
    void PngSBmanyLinesClick();
    void PSBWGGridClick();
    // The verse column changed its width.
    void Panel15Resize();
    void UpdateGridButton();
    // List font sizes: "GUI_FontSize" + 8 points on every list of the window.
    void ATB_GUI_FontSizeChange();
    void SetListFontSizes();
    void SetListFontSize(QAbstractItemView *list, int step);

    // --- the module reading -------------------------------------------------------
    // Loads every module of BibleModules (all-books mode); a module that
    // fails leaves the catalogue together with its tab.
    void LoadAllModules();
    // Refills LBClass for module `index` (or, on demand, from the current
    // module folder) and points the class book lists at its books.
    bool LoadBibleIndex(int index);
    // Before module records are freed or the class list is replaced: the
    // book rows, the class book lists and the second translation's book
    // point into the records, so they are let go; the class click
    // (LastClassIndex is reset) fills the book list again.
    void DropBookRows();
    // On demand: the file offsets of the book's chapters go into the items of LBChapter.
    bool IndexBookChapters(const QString &bookFile);
    // On demand: appends the verses of the chapter selected in LBChapter to the list.
    void ReadChapterVerses(const QString &bookFile, QListWidget *list);

    // The lists and the preview take the font of module `index`.
    void ApplyModuleFont(int index);
    // The font family a module's text is shown in: its own when it asks for
    // one, else the lists' font.
    QString ModuleFontName(int index) const;
    // The family of a module's text on the slides: its own when it asks for
    // one, else the current style's quotation font (empty without a style).
    static QString ModuleSlideFontName(const TModuleItem &module);

    // The module catalogue. Rebuilds the Bible module list and every plug-in
    // frame's list from the enabled module paths of the settings, in their
    // order, and refills the module tabs of the current page. Records of
    // `reuse` whose path is still configured are taken over (their slots
    // become null); what is left there stays the caller's to free. The index
    // builder is stopped first.
    void BuildModuleList(TClassesList<TModuleItem> *reuse = nullptr);
    // Moves every record of the module lists into target, leaving null
    // slots; stops the index builder first, since it reads those lists.
    void TakeModuleItems(TClassesList<TModuleItem> &target);
    // After the settings dialog's OK: the catalogue made again from the
    // stored module paths (records still configured kept), every module
    // loaded and searched, the first items selected, and the page shown
    // before kept.
    void RebuildModuleCatalogue();
    // All-books mode only: a search thread for every module whose word index
    // is current, a mark for the index builder on the others; then the
    // builder is woken.
    void StartSearchThreads();
    // One module: its search thread when its index is current and opens,
    // else the mark for the builder (an old search thread stays until then).
    void StartModuleSearch(TModuleItem *item);
    // Ends and frees the index builder, serving its calls into this thread
    // meanwhile. Nothing when there is none.
    void StopIndexThread();
    // Resumes the index builder, creating it first when there is none.
    void WakeIndexThread();
    TCreateIDXThread *IndexThread() const { return m_indexThread.get(); }
    // The first registered frame of that name (exact), or null.
    TPluginFrame *FindPluginFrame(const QString &name) const;

    // Installation of dropped modules: the window comes to the front, every
    // path is installed in turn, then the search machinery starts again.
    void WMDropFiles(const QStringList &paths);
    // A folder installs what lies directly inside it (the module folder's
    // "bibleqt.ini", ".lmm" files); a file installs itself. Says so when
    // nothing there is a module.
    void InstallDroppedPath(const QString &path);
    enum TInstallResult { irNotModule, irNotInstalled, irInstalled };
    // Installs "bibleqt.ini" (its folder) or a ".lmm" file after asking
    // whether to copy it into the data folder or to use it where it lies;
    // adds it to the module paths and rebuilds the catalogue.
    TInstallResult InstallModule(const QString &path);
    // While an installed module is read (installLoadStarted to
    // installLoadFinished) the progress window shows, without cancelling.
    void BindInstallProgress();

    // --- plug-in pages ---------------------------------------------------------------
    // Gives every registered plug-in frame its style, the shared services,
    // its settings menu items, a page, a plan-dialog filter entry and its
    // page shortcut (Ctrl+3 on). Once, after Ctrl+1 and Ctrl+2 exist.
    void CreatePluginPages();
    // An action "ReactionOnCtrl<n>" with the key Ctrl+n and Tag n in
    // ActionList and the key dispatcher; it shows page n - 1.
    void AddPageShortcut(int n);
    void PageShortcutExecute(QAction *sender);
    // Every frame's texts again (a language change, the translation editor,
    // the settings dialog).
    void LocalizePluginPages();
    // Page i + 2 takes the hint of frame i as its caption.
    void UpdatePluginTabCaptions();
    // The frame of the page shown, null on the Bible and Text pages. With
    // listKind: the list of the frame's focus source (lkJournal, lkPlan; -1
    // for any other).
    TPluginFrame *ActivePluginFrame(int *listKind = nullptr) const;
    // "Bible" for page 0, "Text" for page 1, the shown frame's name for any
    // other: the section of the mode's style and the journal name of the mode.
    QString ModeName(int page) const;
    // ModeName of the page shown.
    QString CurrentModeName() const;
    // 0 the Bible page, 1 the Text page; other values are ignored.
    void ShowPage(int page);
    // Nothing for a frame that has no page.
    void ShowPluginPage(TPluginFrame *frame);
    // Around every page switch: the page left drops its search and the
    // preview freezes; then the page shown gets its mode's style, template,
    // lists, bars, background and module tabs, and the preview thaws.
    void MainPageControlChanging();
    void MainPageControlChange();
    // A plug-in's FOnPageRefresh: the page change again for the page shown.
    void RefreshModePage();
    // One tab per module (long names when the mode's style asks for them);
    // both selections are made with their change events (ModuleTabs->FillingModuleTabs).
    void FillModuleTabs(const TClassesList<TModuleItem> &modules, int tabIndex, int tabIndexSecond);

    // --- search panel and results ---------------------------------------------------
    // The search panel is made with the window as its host (createBiblePage);
    // its controls call its own steps (MainHandlerMap.h), which the window
    // also runs through the handlers below.
    // The search panel of module `index` of the mode's list follows its index
    // state: the index's progress while it is built, then the search box;
    // hidden for a module that has neither.
    void UpdateSearchPanel(int index);
    void ShowSearchResults();
    void HideSearchResults();
    // The hits dropped (the module changed).
    void ClearSearchResults();
    // No row and no caption; the hits stay (the page changed).
    void ResetSearchResultList();
    void SBSearchToggleClick();
    // The result list's keys.
    void LBSearchResKeyDown(int &key, Qt::KeyboardModifiers shift);

    // The result event of every search thread (through IndexHost).
    void SearchDone(TSearchStringThread *sender, const TReferenceList &results);

    // The window's commands the slide surfaces reach through OutputHost.
    // The live window's size, or without one the size it would take.
    QSize LiveWindowSize() const;
    // The common background chosen while a crossfade ran, loaded and changed to.
    void LoadPendingCommonBackground();
    // The live window's keys: Esc hides the slide, Up and Down step a page.
    void HideSlide();
    void SlidePrevPage();
    void SlideNextPage();

    // --- main menu and language menu ------------------------------------------------
    // The menu's commands, its pictures and the measure of its top-level
    // items (construction).
    void BindMainMenu();
    // A language item: its language loaded and applied to the window, the
    // pickers and the plug-in pages, stored as the one to start with, and
    // its item made the default one.
    void LanguageItemClick(QAction *item);
    // "&Установки": the place is remembered and the plug-in pages save or
    // revert their changes (one refusing keeps the dialog closed); after OK
    // the window follows the new settings.
    void NSettingsClick();
    // After the settings dialog's OK: the remembered place reselected, the
    // live window placed again, style, preview, backgrounds and template
    // applied; the preview and a showing slide restyled as they stand.
    void ApplyConfirmedSettings(TQuote *place, const TSettingsHold &hold);
    // The settings the live slide is laid out with, as they are now.
    TLiveSettings liveSettings() const;
    // The live slide restyled in the new settings as it was shown.
    void restyleShownSlide(const TSettingsHold &hold);
    // "&Перевод интерфейса": the translation editor on this window; after OK
    // the window's texts again (when the current language was edited) and the
    // language menu rebuilt.
    void NTranslateClick();
    // "&О программе...", "&Помощь" and the hidden "Память".
    void N5Click();
    void N6Click();
    void N17Click();
    // A top-level item's width: the caption's text width + 16.
    int MainMenuMeasureItem(const QFontMetrics &canvas, const QString &caption) const;
    // The loaded language onto the window, the pickers' windows, the message
    // tables and what derives from them, the plug-in pages and the keys.
    void LocalizeWindowTexts();

    // --- the template designer ------------------------------------------------------
    // The menu's "&Конструктор Слайда": the designer, modal; after a save in
    // it the template list, every mode's template and the preview follow.
    void NSlideConstrClick();

signals:
    // An installed module is being read: the progress window (no cancel
    // button, bar at 0 of 0) shows until the second signal.
    void installLoadStarted();
    void installLoadFinished();

protected:
    bool event(QEvent *event) override;
    // Tab and Shift+Tab that the focused control leaves to the window (DialogKey).
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The window as the search panel sees it (MainSearch.cpp), made for the
    // panel as the window builds it.
    class TWindowSearchHost;
    std::unique_ptr<TSearchHost> newSearchHost();
    // The window as the history and plan panel sees it (MainJournal.cpp).
    class TWindowJournalHost;
    // ShowSlide's body, in its turn; a journal row shown again is not recorded.
    void showSlideNow(bool fromJournal);
    void showPluginRow(TPluginFrame &frame, int kind, int row);
    // The window as the preview area sees it (MainViewports.cpp).
    class TWindowPreviewHost;
    // The window as the style panel sees it (MainTextStyle.cpp).
    class TWindowStyleHost;
    // The window as the background choices see it (MainBackgrounds.cpp).
    class TWindowBackgroundHost;
    // The steps and event filters of the window's own files, each defined in
    // the file whose concern it is (taking a stored row in MainJournal.cpp, a
    // quote's place in the lists in MainNavigation.cpp, ...).
    struct TLayoutSteps;
    struct TStartSteps;
    struct TPageSteps;
    struct TDesignerSteps;
    struct TStoredRows;
    struct TSlideSteps;
    struct TQuotePlace;
    struct TQuickBoxes;
    struct TCatalogueSteps;
    struct TTabSteps;
    struct TInstallSteps;
    struct TVerseSteps;
    class TQuickInputEvents;
    class TWheelFilter;
    class TResizeFilter;
    // The active mode switched to the named template (CBAnimSchemeChange
    // with an item chosen): the preview's and the live window's pictures
    // frozen, the template loaded with its background, the style taken from
    // it and written, the controls synchronised, the choice stored.
    void switchModeTemplate(const QString &name);
    // The controls of the window, by area (the designed form).
    void CreateControls();
    QWidget *createBiblePage();
    QWidget *createModuleBar();
    void createMenu();
    // The pickers' and background buttons' handlers (construction).
    void BindBackgrounds();
    // MICopyToClipboard, for the verse list's context menu.
    void CreateVerseCopyAction();
    // A slide command given by a button or key (UM_SHOWSLIDE .. UM_BLANKSLIDE):
    // queued behind those waiting.
    void PostSlideMessage(int message);
    // The command of such a message, carried out in its turn.
    void RunSlideMessage(int message);
    // The verse list takes the focus unless it or the live window has it.
    void FocusVerseList();
    // The placeholder over the slide viewport: full before the live window
    // has painted anything, none over its last picture once it is hidden,
    // else as the live window's fade sets it.
    int slideViewportPlaceholderOpacity() const;
    // The preview's reference lines.
    void setReferenceLines(const QString &common, const QString &first, const QString &second);

    // A column of a list with its quick-input edit under it.
    QWidget *listColumn(const char *panelName, const char *listName, const char *editName, QListWidget *&list,
                        QLineEdit *&edit);
    // The navigation lists as the list boxes they are made as.
    TNavListBox *navList(QListWidget *list) const;
    // The handlers and drawing of the navigation lists bound (construction).
    void BindNavigationLists();
    // The quick-input edits' handlers and the balloon hint (construction).
    void BindQuickInput();
    // Their handlers taken away again (destruction), before the window's
    // members go: closing the window moves the focus out of an edit.
    void UnbindQuickInput();
    // The quote of a history or plan row, copied, into the lists (with
    // keepSecond, beside the second translation on the tabs, not its own);
    // false without a row or when it was not found whole.
    bool goToRowQuote(const QListWidget *list, int row, bool keepSecond = false);
    // A quick-input box whose text leads nowhere (or somewhere again): red
    // with the balloon, or back in the window's colours.
    void markQuickInputBox(QLineEdit *box, bool &unresolved, bool resolves);
    // The "Bible" display style, null without settings.
    TPluginParams *bibleStyle() const;
    // The Bible style while the operator's sizes are to be kept, else null.
    TPluginParams *storedBibleSizes();
    // The display style of the mode shown, null without settings.
    TPluginParams *modeStyle() const;

    // Of a stored entry's verses shown one by one, the one the preview and
    // the show put up (its reference lines name it); -1 for a single verse,
    // verses joined, or an entry its translation cannot place.
    int storedQuotePageVerse(const TQuote &entry);
    // The entry of a history or plan row was shown with a translation that
    // is not installed, or its book's file is missing or empty there: the
    // balloon says so at the row; true then.
    bool sayModuleMissing(const QListWidget *list, int row);
    // The history or plan row the quote source names holds such an entry:
    // nothing of it goes into the lists or live; true then.
    bool refuseMissingModuleSource();
    // The book of the second translation that matches the book the lists
    // show, whichever list the quote came from; null without one.
    TBook *listsSecondBook() const;
    // SecondBook while it holds text for the selected verses, else null: a
    // second translation without it plays no part in the reference lines.
    const TBook *secondBookWithText() const;

    bool m_formCreated = false;
    // LoadAllModules: the reader reported the end of a loading.
    bool m_loadingReported = false;
    // A module left the catalogue while being loaded (before its record goes).
    void moduleDropped(qsizetype index);
    bool m_formDestroyed = false;
    // The window's place as FormClose found it while the window was still
    // shown: a hidden window no longer knows where it was.
    std::optional<TWindowPlace> m_shownPlace;
    std::unique_ptr<TCreateIDXThread> m_indexThread;
    // The builder StopIndexThread is waiting for, while it waits.
    TCreateIDXThread *m_stoppingIndexThread = nullptr;
    // The module the plug-in page shown had open when TakeModuleItems took
    // the records; compared only, never read (BuildModuleList clears it).
    const TModuleItem *m_takenShownModule = nullptr;
    // What the plug-in frames use of the window, handed to every frame given a page.
    std::unique_ptr<TWindowPluginHost> m_pluginHost;
    // The handlers of the plug-in lists and of the page tabs (construction).
    void BindPluginPages();

    // The stored paths of chosen translations whose folder was gone, said
    // once in a run each.
    QStringList m_saidMissingModules;
    // TSBooks_Change: a plug-in page's module tab; the lists' place to find
    // again in the new module.
    void takeListsPlace(TQuote &place) const;

    // --- the window's state and controls ------------------------------------------
    // The window tests reach them through their fixture (TMainFormAccess).
    friend struct TMainFormAccess;
    friend TWindowTranslatedParts TranslatedParts(TMainForm &form);
    // Set while ApplySettings runs.
    bool ApplyingSettings = false;
    // The first show has ended (UM_STARTUPDONE).
    bool StartupDone = false;
    // FormClose has begun.
    bool Closing = false;
    // The preview holds content the live window does not show yet.
    bool PreviewDirty = true;
    // A template or layout change waits until the live window has changed its text.
    bool SlideUpdatePending = false;
    // A journal row double-clicked is being shown (set only while its show
    // runs): the show is not recorded again.
    bool JournalShowing = false;
    // Window transparency is available (the window system composites).
    bool TransparencySupported = true;
    // Which fonts of the program's "fonts" folder were present before start.
    TStartFonts StartFonts;
    // Where the current Bible quote came from (TQuoteSource).
    int QuoteSource = qsVerseList;
    // The control the mouse wheel scrolls and its rows per notch.
    TWheelTarget Wheel;

    // --- catalogue and navigation ------------------------------------------------
    // The index builder's host (its module lists, a damaged index, the
    // engine's failures), the host the slide surfaces read (OutScreenHost)
    // and the one the settings dialog is given. They outlive the catalogue
    // and the preview.
    std::unique_ptr<TWindowIndexHost> IndexHost;
    std::unique_ptr<TWindowOutputHost> OutputHost;
    std::unique_ptr<TWindowSettingsHost> SettingsHost;
    // The Bible-text module catalogue; a tab of CTSBooks per module, same order.
    TClassesList<TModuleItem> BibleModules;
    // First and second translation in BibleModules; -1 for none. They mirror
    // the tabs of CTSBooks on the Bible page.
    int ModuleIndex = -1;
    int SecondModuleIndex = -1;
    QString SecondModuleFolder;
    // What each list showed when last acted on; -1 makes the next click act.
    int LastClassIndex = -1;
    int LastBookIndex = -1;
    int LastChapterIndex = -1;
    int LastVerseIndex = -1;
    int LastVerseSelCount = 0;
    int LastHistoryIndex = -1;
    // Font family of the lists that show module text.
    QString ListFontName = QStringLiteral("Arial");
    // Words the lists highlight (separated by blanks).
    QStringList SearchWords;
    // The quote being built from the navigation lists.
    TQuote CurrentQuote;
    // The verse list's selection as runs of verses; empty for one verse or none.
    TVersRangeList VerseRanges;
    // Book of the second translation that matches the current book; not owned.
    TBook *SecondBook = nullptr;

    // --- the live output and the preview -------------------------------------
    // The preview surface inside PreviewPanel, created at the first show.
    TOutScreenForm *PreviewForm = nullptr;
    // The controller of the live output window (construction to destruction).
    std::unique_ptr<TOutScrControl> OutScrControl;
    // The mirror of the live picture shown in the preview area (first show).
    TDoubleSlideForm *SlideViewport = nullptr;
    // Fires the window's actions by their keys, whatever window has the focus.
    std::unique_ptr<TKeyDispatcher> KeyDispatcher;
    // The slide commands, carried out one by one in the order given.
    std::unique_ptr<TSlideCommandQueue> SlideCommands;
    // The window's pictures (TMainImage): previews and backgrounds.
    TDIBImageList DIBImageListMain;
    // Item 0: the background of the template designer's canvas.
    TDIBImageList DIBImageListExt;

    // --- controls, by area --------------------------------------------------------
    QMenuBar *MainMenu = nullptr;
    // Page control: Bible, Text, then one page per plug-in frame.
    QTabWidget *MainPageControl = nullptr;
    QWidget *TSBible = nullptr;
    // The Text page with its edits and buttons.
    TTextPage *TSText = nullptr;
    // Bible navigation: class, book and chapter columns, the verse column.
    QWidget *Panel5 = nullptr;
    QWidget *Panel7 = nullptr;
    QWidget *Panel10 = nullptr;
    QWidget *Panel6 = nullptr;
    // The verse column: caption row, verse list and search results, quick input.
    QWidget *Panel9 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QSplitter *Splitter7 = nullptr;
    QListWidget *LBClass = nullptr;
    QListWidget *LBBook = nullptr;
    QListWidget *LBChapter = nullptr;
    QListWidget *LBVerse = nullptr;
    QLineEdit *EBookFastInput = nullptr;
    QLineEdit *EChaptFastInput = nullptr;
    QLineEdit *EVersFastInput = nullptr;
    // Hidden: which control Tab moves to from which ("left=right" rows).
    QListWidget *TabMap = nullptr;
    // Module bar: translation tabs, search, quick input.
    QWidget *Panel_MudulesSearch = nullptr;
    QWidget *PanelModulesSel = nullptr;
    // One tab per module of the mode (top position, two selections, gradient).
    TCoolTabSet *CTSBooks = nullptr;
    // The tabs' filling, captions and popup (PUBooks: long or short
    // captions, then the plug-in page's module commands).
    std::unique_ptr<TModuleTabs> ModuleTabs;
    // The search: the panel of the module bar with its splitter bar, the
    // results under the verse list (hidden at start) and their state.
    TSearchPanel *SearchPanel = nullptr;
    QWidget *PFastInput = nullptr;
    QLineEdit *EFastInput = nullptr;
    // Lower row: plan and history, style, preview, undocked slide viewport.
    QWidget *Panel1 = nullptr;
    // History and plan with their lists, toolbar and journals ("PPlanHist").
    TJournalPanel *JournalPanel = nullptr;
    // The style column: switches, colours, template list, backgrounds and
    // the list font size ("Panel19").
    TStylePanel *StylePanel = nullptr;
    // The preview with the slide buttons and the undocked slide viewport's
    // panel ("Panel_Preview").
    TPreviewArea *PreviewArea = nullptr;
    // The window's keyboard actions, in the order the key dispatcher tries
    // them: Enter, the changeable keys and Ctrl+S, then the page keys.
    QList<QAction *> ActionList;
    // The background list LBBackGrFiles (never shown), the two pickers
    // ("DIBFISlideBG", "DIBFICommonBG", their windows float, shown on demand)
    // and what a pick does.
    std::unique_ptr<TBackgroundChoices> BackgroundChoices;
    QAction *MICopyToClipboard = nullptr;
    // The command each slide button posts, by the button's Tag.
    static const int SlideCtrlMessages[9];
    // The style of the mode whose page put the live window's slide there,
    // the style block and the layout (1 one text, 2 two) it was shown with:
    // a settings change restyles the slide as it was shown.
    const TPluginParams *LiveSlideStyle = nullptr;
    TSlideParams LiveSlideParams;
    int LiveSlideVariant = 1;
    // Whether the shown slide's lines wrap: the page in front may wrap
    // otherwise, and a restyle lays the slide out as it was shown.
    bool LiveSlideWordWrap = true;
    // A search result was opened in the navigation lists; the next click on
    // the results keeps the verse selection.
    bool SearchResultOpened = false;
    // The history or plan entry in the preview when the operator picked
    // another second translation beside it: its show keeps that pick
    // instead of going back to the entry's own second translation.
    const TQuote *SecondPickedForEntry = nullptr;
    // The next row click of a Bible history or plan list leaves the verse
    // selection alone once.
    bool SkipVerseReset = false;
    // What the quick-input edits keep between the operator's keys.
    TQuickInputState QuickInput;
    // The window's balloon hint (quick-input errors, module names, button hints).
    TBalloonHint *BalloonHint = nullptr;
    // The last mouse-down on a Bible row hit its head and opened its place.
    bool QuoteHeadClick = false;
    QMenu *PMVerseContext = nullptr;
    QAction *MIAddToPlan = nullptr;
    QAction *MICopyToText = nullptr;
    // Guards of the list handlers while a position is being applied.
    bool GoToBusy = false;
    bool SuppressBookClick = false;
    bool SuppressChapterClick = false;
    bool KeepQuotePosition = false;
    bool ModuleSwitching = false;
    // Above the verse list its display buttons ("PanelVerseButtons"), with
    // the verse rows' heights in each display mode.
    TVerseListDisplay *VerseDisplay = nullptr;
    // The module folder reader: its reading state, class lists and reports.
    std::unique_ptr<TWindowModuleReader> ModuleReader;
    // The page switch with its flags, the frames given a page and the plan
    // dialogs' filter.
    TMainPages Pages;
};

// The main window while it exists, else null.
extern TMainForm *MainForm;

// The start-up's way to make the main window: constructed, then created
// (FormCreate).
TMainForm *CreateMainForm();

// What the start-up hands the translation editor of the window.
TWindowTranslatedParts TranslatedParts(TMainForm &form);
