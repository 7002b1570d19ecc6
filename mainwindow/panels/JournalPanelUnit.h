#pragma once
// mainwindow/panels/: the panels of the main window, each owning its widgets
// and state, the window only calling them: the journal (history and plan)
// with its toolbar, the search results, the style column with its colour,
// font and background choices, the preview area with the slide buttons, the
// module tabs, the Text page, the quick input and the plug-in pages' host
// and frame interface. Their rules are kept free of widgets where they can be
// (JournalUnit, TextStyleUnit, QuickInputUnit, CommonBackGrUnit) and tested
// without a window.
//
// The history and plan panel below the pages: the plan column (caption,
// toolbar, a list per kind of page), the history column, the splitter between
// them, the two context menus, and the journals the Bible and Text lists show.
// The panel works on the journals and on the plug-in frame it is handed, and
// takes the operator's mouse and keys on its lists itself; the main window
// carries out its own part of them (the preview, the show) as the panel's
// host and decides which page is shown. The journal files are bytes made from the journals and the
// plug-in frames, and documents taken back into them, by the free functions
// at the end, which need no window.
#include "core/ClassesListUnit.h"
#include "mainwindow/lists/JournalListBoxUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QResizeEvent;
class QStyleOptionViewItem;
class QSplitter;
class QToolBar;
class TPluginFrame;
struct TPluginHostParts;

// What a list is to the panel: the page whose list it is (0 Bible, 1 Text,
// 2 a plug-in page's; -1 for a list not of the panel) and whether it is that
// page's plan or its history.
struct TJournalListRole
{
    int Page = -1;
    bool Plan = false;
};

// What the panel needs of the window around it: the page shown and the
// plug-in pages, where the preview's entry came from, the plan file the
// operator picks, and the window's own steps for a row's "Перейти".
class TJournalHost
{
public:
    virtual ~TJournalHost() = default;
    // The page shown (0 Bible, 1 Text, a plug-in page above) and its plug-in
    // frame (null on the Bible and Text pages).
    virtual int ShownPage() const = 0;
    virtual TPluginFrame *ShownFrame() const = 0;
    // Every plug-in page, whose journals and plans go into the files too.
    virtual const TClassesList<TPluginFrame> *Frames() const = 0;
    // The name of the page's journal in a plan file.
    virtual QString JournalName() const = 0;
    // The preview shows the entry of the current row of the list of that
    // role.
    virtual bool PreviewShowsRow(TJournalListRole list) const = 0;
    // The plan file to open or save (with its mask); none when the operator
    // cancels.
    virtual std::optional<QString> PickPlanFile(bool save, const QString &mask) = 0;
    // "Перейти" on the Bible page: the history's selected entry opened.
    virtual void GoToBibleRow() = 0;
    // The window is coming up with its stored sizes read: the plan's stored
    // share goes onto the splitter as the panel gets its size.
    virtual bool ComingUp() const = 0;
    // The window has come up: the panel's resizes keep the plan's share.
    virtual bool Started() const = 0;

    // The window's part of the operator's mouse and keys on the lists, which
    // the panel takes first. A Bible row clicked: the preview and the verse
    // lists follow its entry (plan: the plan's row). A left press on a Bible
    // list: row is the current row pressed (-1: another row or none), over
    // its head when overHead. The press over (the mouse released). A Text
    // row's entry clicked. A row double-clicked: the entry shown, the Bible
    // history's when fromHistory. Enter on a Text or plug-in list. A plug-in
    // row double-clicked (kind lkJournal or lkPlan). The pointer over a list.
    // A host without a window (the plan files alone) leaves them out.
    virtual void BibleRowClicked(QListWidget *list, bool plan) {}
    virtual void BibleRowPressed(QListWidget *list, int row, bool plan, bool overHead) {}
    virtual void PressEnded() {}
    virtual void TextRowClicked(const TQuote &entry) {}
    virtual void RowShown(bool fromHistory) {}
    virtual void EnterTyped() {}
    virtual void PluginRowShown(TPluginFrame &frame, int kind, int row) {}
    virtual void PointerOver(QAbstractItemView *list) {}
    // How the rows are drawn: the head's colour in a history, the chapter's,
    // the list font, and which Bible entries cannot be shown here.
    virtual TJournalRowLook RowLook() const { return {}; }
};

// What the window asks of the panel on the shown page's lists: the
// operator's toolbar, menu and key commands, and the panel's share of the
// window's own steps (a show recorded, the start and the close).
enum class TJournalCommand
{
    ClearPlan,        // the plan emptied after asking
    OpenPlan,         // a plan file opened into the plan
    SavePlan,         // the plan saved as a plan file
    DeletePlanRow,    // the plan's current row deleted
    PlanRowUp,        // and moved
    PlanRowDown,
    DeleteHistoryRow, // the history's current row deleted
    GoToRow,          // the row of the list whose menu opened last gone to
    PlacePlanToolbar, // the plan column resized
    DragPlanShare,    // the splitter between plan and history dragged
    ForgetHistoryRow, // the Bible history without a current row
    RecordPluginShow, // a plug-in page's show recorded in its frame's journal
    LoadHistory,      // the history kept between runs read at the start
    SaveHistory,      // and written at the close
    ClearAll,         // every journal emptied
    ClearHistories,   // the Bible and Text histories emptied
};

class TJournalPanel : public QWidget
{
public:
    // The panel ("PPlanHist") with its controls under the names the language
    // files address them by; the Bible page's lists show.
    explicit TJournalPanel(QWidget *parent = nullptr);
    ~TJournalPanel() override;
    // The two context menus, owned by the window that shows them (the
    // language files find them among its components), each list given its own.
    void CreateContextMenus(QWidget *owner);
    // The window the panel serves; the toolbar and the menus' commands of the
    // panel's own are bound to the panel's steps, the lists' mouse, keys and
    // drawing to the list handlers below, and the plan keeps its share as the
    // panel and its splitter change size.
    void SetHost(std::unique_ptr<TJournalHost> host);
    // Both: the menus made, then the host set.
    void Attach(QWidget *menuOwner, std::unique_ptr<TJournalHost> host);

    // One of the window's requests carried out.
    void Run(TJournalCommand command);
    // What the list is to the panel.
    TJournalListRole RoleOf(const QAbstractItemView *list) const;
    // Enter on a list with the focus: on a plug-in list the shown frame
    // opens its current row (the frame's focus going to that list). What the
    // list is to the panel, for the window's own part on the others.
    TJournalListRole TakeEnter(const QAbstractItemView *list);

    TQuoteJournals &Journals() { return m_journals; }
    const TQuoteJournals &Journals() const { return m_journals; }

    // The lists of a page (0 Bible, 1 Text, a plug-in page above); only that
    // page's history and plan show.
    QAbstractItemView *HistoryList(int page) const;
    QAbstractItemView *PlanList(int page) const;
    // The Bible page's history and plan lists, which the window's show and
    // preview read.
    QListWidget *BibleList(bool plan) const;
    // The Text page's, and a plug-in page's.
    QListWidget *TextList(bool plan) const;
    TVirtualListBox *PluginList(bool plan) const;
    // The plug-in lists handed to the plug-in host, whose frames fill them.
    void GivePluginLists(TPluginHostParts &parts) const;
    // Every list, for what the window does to all lists alike (fonts).
    QList<QAbstractItemView *> Lists() const;
    // Every list's font at the size step (step + 8 points), each list laid
    // out anew.
    void SetFontStep(int step);
    // The Text page's lists in the list font's family.
    void SetTextListsFamily(const QString &family);
    void ShowLists(int page);
    // The page about to show: its lists, a plug-in page's showing its
    // frame's rows (a plug-in page without a frame keeps the lists as they
    // are).
    void ShowPage(int page, TPluginFrame *frame);
    // The splitter between plan and history, whose resizes the window
    // follows.
    QSplitter *Splitter() const { return SplitterPlanHist; }

    // Where the navigation lists stand (their current rows), which a new
    // Bible entry records.
    struct TListPlace
    {
        int Verse = -1;
        int Chapter = -1;
        int Book = -1;
        int Class = -1;
    };
    // An entry recorded in the Bible (page 0) or Text (page 1) history or
    // plan by the journals' add rule: a repeat of the last entry is not
    // recorded again, and the journal keeps to its capacity; the list shows
    // its end. A new Bible entry (place given) is listed under its book's
    // first abbreviation and records where the lists stand; one taken from
    // elsewhere keeps its own place and reference.
    void AddEntry(int page, bool plan, std::unique_ptr<TQuote> entry, const std::optional<TListPlace> &place);

    // The shown page's lists.
    QAbstractItemView *CurrentHistoryList() const;
    QAbstractItemView *CurrentPlanList() const;
    // The journals emptied, the plug-in lists without rows; the Bible and
    // Text histories alone emptied.
    void ClearAll();
    void ClearHistories();
    // The plug-in lists show the frame's rows, its plan's current row.
    void ShowPluginRows(TPluginFrame *frame);

    // Delete, up and down follow the list's current row.
    void UpdatePlanButtons(QAbstractItemView *list);
    // A list of any page emptied (a plug-in's through its frame).
    void ClearList(QAbstractItemView *list, TPluginFrame *frame);
    // The current row deleted; the row after it (a history's: the same row,
    // none past the end) becomes current; a plan's buttons follow. When the
    // preview showed the deleted entry (previewed), the row now current is
    // put into the preview, as a click on it does.
    void DeletePlanRow(QAbstractItemView *list, TPluginFrame *frame, bool previewed);
    void DeleteHistoryRow(QAbstractItemView *list, TPluginFrame *frame, bool previewed);
    // The current row and its neighbour change places (step -1 up, 1 down);
    // then the list's click handler runs and the buttons follow. False when
    // nothing moved.
    bool MovePlanRow(QAbstractItemView *list, int step, TPluginFrame *frame);
    // The context menu of the list about to open at the point: the row there
    // made current, "Перейти" enabled for a row with a place to go to (a
    // plug-in row with a head), delete for any row; then the row's click.
    void PrepareContextMenu(QAbstractItemView *list, const QPoint &pos, TPluginFrame *frame);

    // The operator's commands on the shown page's lists, with what the host
    // tells of the page: the plan emptied after asking, a plan file opened
    // into it or the plan saved as one, its current row deleted or moved,
    // the history's row deleted, a list emptied (the plan's buttons
    // following), the row of the list whose menu opened last gone to.
    void AskClearPlan();
    void OpenPlanFile();
    void SavePlanFile();
    void DeleteCurrentPlanRow();
    void MoveCurrentPlanRow(int step);
    void DeleteCurrentHistoryRow();
    void ClearJournalList(QAbstractItemView *list);
    void GoToContextRow();
    // The mask of the shown page's plan files.
    QString PlanMask() const;

    // The plug-in journal and plan lists (LBHistoryPlug, LBPlanPlug)
    // show the rows of the frame of the page shown (null: none).
    // lkPlan for LBPlanPlug, lkJournal for the other.
    int PluginListKind(const QAbstractItemView *list) const;
    // lkJournal for LBHistoryPlug, lkPlan for LBPlanPlug, -1 for any other
    // list.
    int OwnPluginListKind(const QAbstractItemView *list) const;
    // A show recorded in the frame's journal; the journal list shows its new
    // last row without a current row.
    void AddToPluginJournal(TPluginFrame *frame);
    // The pointer over a plug-in list: off any row (or without a frame) no
    // hint and no hand; over a row other than the one hovered last the
    // frame's hint for it; the hand while it is over the row's head.
    void HoverPluginRow(TVirtualListBox *list, TPluginFrame *frame, const QPoint &pos);
    // A left press on an existing row: whether it hit the row's head, for
    // the click that follows.
    void PressPluginRow(TVirtualListBox *list, TPluginFrame &frame, int kind, const QPoint &pos);
    // The click: the current row opened first when the press hit its head,
    // then previewed when a row is current.
    void ClickPluginRow(TVirtualListBox *list, TPluginFrame &frame, int kind);

    // The lists' handlers. A Bible row clicked goes to the host, and after a
    // plan row the history has no current row; a left press on the current
    // row tells the host whether it hit the row's head; the pointer over a
    // row's head shows the hand. A Text row clicked with an entry goes to the
    // host. A double click shows the row (the Bible history's as such, any
    // other list's as a plan's), Enter on a Text or plug-in list shows too.
    // The mouse released over a Bible list ends the press, over a plan the
    // toolbar follows its current row.
    void ClickBibleList(QListWidget *list);
    void PressBibleList(QListWidget *list, Qt::MouseButton button, const QPoint &pos);
    void MoveOverBibleList(QListWidget *list, const QPoint &pos);
    void DrawBibleRow(QListWidget *list, QPainter &painter, const QStyleOptionViewItem &option, int row);
    void ClickTextList(QListWidget *list);
    void DoubleClickList(QAbstractItemView *list);
    void ReleaseMouse(QAbstractItemView *list);
    // How the list's rows are drawn: the host's look, the head navy in the
    // Bible plan.
    TJournalRowLook RowLook(const QAbstractItemView *list) const;
    // A plug-in list's rows drawn from the shown frame, the pointer over
    // them, a left press on an existing row, a click and a double click: the
    // frame's focus goes to the list pressed or clicked (its journal or its
    // plan), and a double click has the host show the row.
    void DrawPluginRow(TVirtualListBox *list, QPainter &painter, const QStyleOptionViewItem &option, int row);
    void MoveOverPluginList(TVirtualListBox *list, const QPoint &pos);
    void PressPluginList(TVirtualListBox *list, Qt::MouseButton button, const QPoint &pos);
    void ClickPluginList(TVirtualListBox *list);
    void DoubleClickPluginList(TVirtualListBox *list);

    // The Bible history's or plan's entry at its current row (none: null),
    // which the window's show and preview read.
    const TQuote *StoredQuote(bool plan) const;
    // The Bible history when its current row is selected, else null.
    QListWidget *SelectedHistory() const;
    // The Bible history without a selected row; its current row stays.
    void ClearHistorySelection();

    // The toolbar beside the caption or on a line of its own, the lists on
    // the column's foot.
    void PlacePlanToolbar();
    // While the splitter is dragged: the plan column's width as the drag
    // leaves it, -1 when the splitter has not two columns.
    int DragPlanSplitter();

    // The plan's share of the panel, as the operator left it with the
    // splitter (or as stored); the panel's resizes keep it.
    void SetPlanShare(float share) { PlanShare = share; }
    // The plan column's width the share gives the panel as wide as it is.
    int SharedPlanWidth() const;
    // The share put onto the splitter while the window comes up: a plan
    // stored collapsed (its share gives it under 2 pixels) stays so, any
    // other gets a width it can be read at however narrow the panel starts.
    // Nothing while the panel has no room.
    void ApplyPlanShare();
    // The panel resized after start-up: the plan keeps its share (at a
    // readable width), a collapsed one stays collapsed.
    void KeepPlanShare(bool collapsed);
    // The splitter resized from oldWidth, the plan column then planWidth
    // wide: after start-up the plan keeps its share, a collapsed one stays
    // so; nothing while the window comes up or from no width.
    void FollowSplitterResize(int oldWidth, int planWidth);
    // While the splitter is dragged: the share follows the drag.
    void DragPlanShare();
    // The share to store: as the operator left it while the plan shows it
    // (as read, when it still gives the plan its width: the width alone
    // would round it), else the share the plan's width has now.
    float StoredPlanShare() const;
    // The panel's width changed by `change` (a panel beside it shown or
    // hidden): the plan column keeps its share of what the panel has now.
    void KeepPlanWidthAcross(const std::function<void()> &change);

    // The journal files. A file that cannot be written is reported by its
    // kind, name and the system's reason, and the old one stays (the history
    // and the plan kept between runs are not reported again when the start
    // said that the data folder takes no file); a damaged one is reported by
    // name, nothing is taken from it and a copy of it is kept.
    enum class TFileKind { History, KeptPlan, PlanFile };
    bool SaveFile(const QString &fileName, const QByteArray &bytes, TFileKind kind);
    // The history and the plans written over the journals and the host's
    // frames: the history and the plan kept between runs to where SaveTarget
    // says, all journals of a plan for an empty journal name, else the one.
    void SaveHistory(const QString &fileName);
    void SavePlan(const QString &fileName, const QString &journalName);
    // The history (plan false) or plan journals of the file taken: all for
    // an empty name, else the one of that name. The lists then show no
    // current row, a plan's from its top. A file that does not read, or of
    // which a plug-in's item does not, is left as it is: the lists are
    // written elsewhere at the end of the run (SaveTarget), and the report
    // says where.
    void LoadFile(const QString &fileName, const QString &journalName, bool plan);
    // Where the lists of a journal file are written: the file itself, or,
    // when LoadFile refused it, the other name the report gave.
    QString SaveTarget(const QString &fileName) const;
    // A read document taken as LoadFile takes it; a plug-in item that does
    // not read reported with the file's name (its reason returned).
    QString TakeDocument(TJournalDocument &document, const QString &fileName, const QString &journalName, bool plan);
    // A file that does not read: its name and the reason; with `savedAs` also
    // that it stays as it is and where the history (plan false) or plan of
    // this run goes instead.
    void ReportDamaged(const QString &fileName, const QString &error, const QString &savedAs = QString(),
                       bool plan = false);
    void PlanLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class JournalPanelProbe;

    void previewRowAfterDelete(QAbstractItemView *list, bool previewed);
    void bindLists();
    TPluginFrame *focusPluginList(const TVirtualListBox *list, int &kind) const;
    const TClassesList<TPluginFrame> *frames() const;
    TPluginFrame *shownFrame() const;
    int shownPage() const;

    std::unique_ptr<TJournalHost> m_host;

    // The entries the Bible and Text lists show. They go before the lists
    // (the lists do not touch them while destroyed).
    TQuoteJournals m_journals;

    QSplitter *SplitterPlanHist = nullptr;
    QWidget *PPlan = nullptr;
    QWidget *PHistory = nullptr;
    QLabel *LPlan = nullptr;
    QToolBar *TBPlan = nullptr;
    QAction *TBPlanNew = nullptr;
    QAction *TBPlanOpen = nullptr;
    QAction *TBPlanSave = nullptr;
    QAction *TBPlanDel = nullptr;
    QAction *TBPlanUp = nullptr;
    QAction *TBPlanDown = nullptr;
    // The Bible and Text lists are journal list boxes (TJournalListBox).
    QListWidget *LBPlanBible = nullptr;
    QListWidget *LBPlanText = nullptr;
    // A plug-in page's plan and journal: the frame holds the rows.
    TVirtualListBox *LBPlanPlug = nullptr;
    QListWidget *LBHistoryBible = nullptr;
    QListWidget *LBHistoryText = nullptr;
    TVirtualListBox *LBHistoryPlug = nullptr;
    // "&Перейти", "&Удалить", "&Очистить историю"; "Перейти", "&Удалить",
    // "&Очистить план". Deleting and emptying the plan are the toolbar's commands.
    QMenu *PMHistoryContext = nullptr;
    QAction *N15 = nullptr;
    QAction *MIDelHisItem = nullptr;
    QAction *MIHistClear = nullptr;
    QMenu *PMPlanContext = nullptr;
    QAction *MIPlanGoTo = nullptr;
    QAction *MIDelPlanItem = nullptr;
    QAction *MIPlanClear = nullptr;
    // The list whose context menu opened last.
    QAbstractItemView *ContextList = nullptr;
    // The last left press on a plug-in row hit its head.
    bool PluginHeadClick = false;
    float PlanShare = 0;

    // Refused journal files and where their lists go instead.
    QHash<QString, QString> m_saveTargets;
};

// The share of the plan panel in the plan/history panel as stored: 0 without
// a width, 1 when the plan panel takes all but 30 pixels or more.
float PlanWidthShare(int planWidth, int planHistWidth);
// The plan panel's width once the plan/history panel is newWidth wide,
// keeping the plan panel's share of it; at least 1.
int KeptPlanWidth(int planWidth, int planHistWidth, int newWidth);

// The journal files over the journals and the plug-in frames (null: none).
// The history: the Bible and Text histories, then every frame's journal. A
// plan: the Bible and Text plans and every frame's plan, or the one of that
// journal name.
QByteArray HistoryFileBytes(const TQuoteJournals &journals, const TClassesList<TPluginFrame> *frames);
QByteArray PlanFileBytes(const TQuoteJournals &journals, const TClassesList<TPluginFrame> *frames,
                         const QString &journalName);
// One "Journal" element per frame of the name (every frame for an empty
// name) with its items of that kind.
void WritePluginJournals(TJournalWriter &writer, const TClassesList<TPluginFrame> *frames, int listKind,
                         const QString &journalName);
// The items handed to every frame of that name; those that do not read are
// left out, the first one's reason going to *error when it is empty.
void ReadPluginJournals(const std::deque<TJournalElement> &items, const TClassesList<TPluginFrame> *frames,
                        int listKind, const QString &journalName, QString *error = nullptr);
// What the history (history true) or a plan file is read for: the Bible and
// Text journals and those of the frames, all for an empty journal name, else
// the one of that name.
TJournalSelection JournalSelectionFor(const TClassesList<TPluginFrame> *frames, const QString &journalName,
                                      bool history);
// The journals of a read document added (its entries taken out of it): all
// for an empty name, else the one of that name; Bible and Text to the
// history or plan journals, any other name to the frames. The first plug-in
// item's reason when one did not read, else empty.
QString TakeJournalDocument(TJournalDocument &document, TQuoteJournals &journals,
                            const TClassesList<TPluginFrame> *frames, const QString &journalName, bool plan);
