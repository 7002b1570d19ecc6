/*
 * Runs the main window's history and plan columns: one list per column shows at a time, chosen by
 * the page the host reports (0 Bible, 1 text, above 1 a plug-in). Bible and text rows live in
 * m_journals and are changed through the journal, while plug-in rows live in the shown
 * TPluginFrame and their lists hold only a count that has to be set again after a change. Buttons,
 * menus and the splitter feed one command switch, and list handlers pass clicks and presses on to
 * the host or the frame. Menus must exist before the host is set, because setting it makes the
 * connections. The plan's width is kept as a share of the panel, and loading remembers which files
 * must be saved under another name.
 */
#include "mainwindow/panels/JournalPanelUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "mainwindow/lists/JournalListBoxUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/window/WindowShellUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

QWidget *namedPanel(const char *name)
{
    return Named(new QWidget, name);
}

// History and plan lists: their background colour, a small teal font.
void styleJournalList(QAbstractItemView *list, TColor background)
{
    // The palette and font are copied, changed and set back, because a view hands out only
    // constant references to its own.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, TColorToQColor(background));
    palette.setColor(QPalette::Text, QColor(0, 128, 128));
    list->setPalette(palette);
    QFont font = list->font();
    font.setPointSize(8);
    list->setFont(font);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

// A plug-in's journal or plan: the frame holds the rows, the list only their
// count; Tag -1 is the row hovered last (none).
TVirtualListBox *newPluginList(const char *name, QWidget *parent)
{
    auto *list = Named(new TVirtualListBox(parent), name);
    list->setProperty("Tag", -1);
    return list;
}

// Named, so that a language file can address it.
QLabel *buddyLabel(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// Runs the list's own click handler, so that a row selected by code is treated like one the
// operator clicked. A list without the handler base, or with no handler set, is passed over.
void runClick(QAbstractItemView *list)
{
    if (TListBoxHandlers *box = dynamic_cast<TListBoxHandlers *>(list); box && box->OnClick)
        box->OnClick();
}

} // namespace

// ===========================================================================
// The controls

TJournalPanel::TJournalPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PPlanHist"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    SplitterPlanHist = Named(new QSplitter(Qt::Horizontal, this), "SplitterPlanHist");
    // This sets the default for both columns. The history alone is exempted from it at the end of
    // the constructor.
    SplitterPlanHist->setChildrenCollapsible(false);
    layout->addWidget(SplitterPlanHist);

    PPlan = namedPanel("PPlan");
    // As narrow as its stored share asks: the lists are cut and the toolbar's
    // buttons go into its "»" menu. The caption, toolbar and lists are placed
    // by PlacePlanToolbar.
    PPlan->setMinimumWidth(1);
    TBPlan = Named(new QToolBar(PPlan), "TBPlan");
    TBPlan->setMovable(false);
    TBPlan->setIconSize(QSize(16, 16));
    TBPlan->setContentsMargins(0, 0, 0, 0);
    TBPlan->layout()->setContentsMargins(0, 0, 0, 0);
    TBPlan->layout()->setSpacing(0);
    // The first member is a reference to the panel's own action pointer, so the loop below fills
    // those members while it builds the buttons. The row order also picks the icon, since the loop
    // counter is cast to TPlanButton: a row moved here must move in that enumeration too. The
    // three row commands start disabled and wait for UpdatePlanButtons.
    const struct
    {
        QAction *&action;
        const char *name;
        const char *hint;
        bool enabled;
    } planButtons[] = {
        {TBPlanNew, "TBPlanNew", "Очистить план", true},
        {TBPlanOpen, "TBPlanOpen", "Загрузить план", true},
        {TBPlanSave, "TBPlanSave", "Сохранить план", true},
        {TBPlanDel, "TBPlanDel", "Удалить строку", false},
        {TBPlanUp, "TBPlanUp", "Переместить выше", false},
        {TBPlanDown, "TBPlanDown", "Переместить ниже", false},
    };
    int picture = 0;
    for (const auto &b : planButtons) {
        b.action = TBPlan->addAction(PlanButtonIcon(TPlanButton(picture++)), QString());
        b.action->setObjectName(QString::fromLatin1(b.name));
        b.action->setToolTip(QString::fromUtf8(b.hint));
        b.action->setEnabled(b.enabled);
        // The action itself has no size; the button the toolbar made for it does.
        if (QWidget *button = TBPlan->widgetForAction(b.action))
            button->setFixedSize(PlanButtonWidth, PlanButtonHeight);
    }
    // The toolbar sits in a panel without a layout, so nothing else would give it a size before
    // PlacePlanToolbar runs.
    TBPlan->resize(TBPlan->sizeHint());
    // The Bible and text lists are each built on one journal of m_journals. The methods below
    // change the journal and then read the list's count, so rows are not added to or removed from
    // the list directly.
    LBPlanBible = Named(new TJournalListBox(m_journals.BiblePlan, PPlan), "LBPlanBible");
    LBPlanText = Named(new TJournalListBox(m_journals.TextPlan, PPlan), "LBPlanText");
    LBPlanPlug = newPluginList("LBPlanPlug", PPlan);
    LPlan = buddyLabel("LPlan", QStringLiteral("&План:"), LBPlanBible, PPlan);
    LPlan->move(2, 8);
    // The caption starts at x = 2, so a width of PlanCaptionWidth - 2 makes it end exactly at
    // PlanCaptionWidth.
    LPlan->resize(PlanCaptionWidth - 2, LPlan->sizeHint().height());
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LBPlanBible, LBPlanText, LBPlanPlug})
        styleJournalList(list, 15661294);

    PHistory = namedPanel("PHistory");
    auto *history = new QVBoxLayout(PHistory);
    history->setContentsMargins(0, 0, 0, 0);
    history->setSpacing(2);
    LBHistoryBible = Named(new TJournalListBox(m_journals.BibleHistory, PHistory), "LBHistoryBible");
    LBHistoryText = Named(new TJournalListBox(m_journals.TextHistory, PHistory), "LBHistoryText");
    LBHistoryPlug = newPluginList("LBHistoryPlug", PHistory);
    auto *historyHeader = new QHBoxLayout;
    historyHeader->addWidget(buddyLabel("LHistory", QStringLiteral("&История:"), LBHistoryBible, PHistory));
    historyHeader->addStretch(1);
    history->addLayout(historyHeader);
    // Level with the plan's toolbar.
    history->addSpacing(TBPlan->sizeHint().height() + history->spacing());
    for (QAbstractItemView *list :
         std::initializer_list<QAbstractItemView *>{LBHistoryBible, LBHistoryText, LBHistoryPlug}) {
        styleJournalList(list, 15658750);
        history->addWidget(list, 1);
    }
    // The Bible page's lists show first.
    for (QAbstractItemView *list :
         std::initializer_list<QAbstractItemView *>{LBPlanText, LBPlanPlug, LBHistoryText, LBHistoryPlug})
        list->hide();

    SplitterPlanHist->addWidget(PPlan);
    SplitterPlanHist->addWidget(PHistory);
    // The history gives way to the plan entirely (DragPlanSplitter).
    PHistory->setMinimumWidth(1);
    // Index 1 is the history, so both columns must already have been added to the splitter.
    SplitterPlanHist->setCollapsible(1, true);
}

TJournalPanel::~TJournalPanel() = default;

// The menus come first: SetHost connects their actions only if they exist, and in the other order
// the menu commands would do nothing.
void TJournalPanel::Attach(QWidget *menuOwner, std::unique_ptr<TJournalHost> host)
{
    CreateContextMenus(menuOwner);
    SetHost(std::move(host));
}

// Takes ownership of the host and connects the commands to Run. It is meant to be called once,
// since connections are added and not replaced: after a second call one click would run its
// command twice.
void TJournalPanel::SetHost(std::unique_ptr<TJournalHost> host)
{
    m_host = std::move(host);
    const auto bind = [this](QAction *action, TJournalCommand command) {
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
    };
    bind(TBPlanNew, TJournalCommand::ClearPlan);
    bind(TBPlanOpen, TJournalCommand::OpenPlan);
    bind(TBPlanSave, TJournalCommand::SavePlan);
    bind(TBPlanDel, TJournalCommand::DeletePlanRow);
    bind(TBPlanUp, TJournalCommand::PlanRowUp);
    bind(TBPlanDown, TJournalCommand::PlanRowDown);
    // The menu actions are created by CreateContextMenus, and without it these pointers lead to no
    // action. A panel given a host but no menus still gets its buttons and lists connected.
    if (PMPlanContext) {
        bind(N15, TJournalCommand::GoToRow);
        bind(MIPlanGoTo, TJournalCommand::GoToRow);
        bind(MIDelHisItem, TJournalCommand::DeleteHistoryRow);
        // Clearing a history asks nothing, unlike clearing the plan, which goes through
        // AskClearPlan.
        connect(MIHistClear, &QAction::triggered, this, [this] { ClearJournalList(CurrentHistoryList()); });
        bind(MIDelPlanItem, TJournalCommand::DeletePlanRow);
        bind(MIPlanClear, TJournalCommand::ClearPlan);
    }
    OnEvent(PPlan, QEvent::Resize, [this] { Run(TJournalCommand::PlacePlanToolbar); });
    connect(SplitterPlanHist, &QSplitter::splitterMoved, this, [this] { Run(TJournalCommand::DragPlanShare); });
    // The filter lets the panel see the splitter's resize before the splitter does, which
    // eventFilter needs to read the plan's old width.
    SplitterPlanHist->installEventFilter(this);
    bindLists();
    PlacePlanToolbar();
}

// Gives the six lists their handlers in passes, first by kind of list and then those they share.
// The lambdas keep the list pointer and look up the host or the frame when they run, so they stay
// valid when another page or frame is shown.
void TJournalPanel::bindLists()
{
    for (QListWidget *list : {LBHistoryBible, LBPlanBible}) {
        TJournalListBox *box = journalBox(list);
        box->Delegate()->DrawItem = [this, list](QPainter &painter, const QStyleOptionViewItem &option, int row) {
            DrawBibleRow(list, painter, option, row);
        };
        box->OnClick = [this, list] { ClickBibleList(list); };
        box->OnMouseMove = [this, list](const QPoint &pos) { MoveOverBibleList(list, pos); };
        box->OnMouseDown = [this, list](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
            PressBibleList(list, button, pos);
        };
    }
    for (QListWidget *list : {LBHistoryText, LBPlanText})
        journalBox(list)->OnClick = [this, list] { ClickTextList(list); };
    for (TVirtualListBox *list : {LBHistoryPlug, LBPlanPlug}) {
        list->Delegate()->DrawItem = [this, list](QPainter &painter, const QStyleOptionViewItem &option, int row) {
            DrawPluginRow(list, painter, option, row);
        };
        list->OnMouseMove = [this, list](const QPoint &pos) { MoveOverPluginList(list, pos); };
        list->OnMouseDown = [this, list](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
            PressPluginList(list, button, pos);
        };
        list->OnClick = [this, list] { ClickPluginList(list); };
        list->OnDblClick = [this, list] { DoubleClickPluginList(list); };
    }
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             LBHistoryBible, LBPlanBible, LBHistoryText, LBPlanText, LBHistoryPlug, LBPlanPlug}) {
        // The result is used unchecked: each of the six lists has to derive from TListBoxHandlers.
        TListBoxHandlers *box = dynamic_cast<TListBoxHandlers *>(list);
        box->OnContextPopup = [this, list](const QPoint &pos) { PrepareContextMenu(list, pos, shownFrame()); };
        // The plug-in lists got their own double-click handler above, and the shared one would
        // replace it.
        if (list != LBHistoryPlug && list != LBPlanPlug)
            box->OnDblClick = [this, list] { DoubleClickList(list); };
        if (list != LBHistoryBible && list != LBPlanBible)
            box->OnKeyDown = [this](int &key, Qt::KeyboardModifiers) {
                if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_host)
                    m_host->EnterTyped();
            };
        // The text and plug-in histories are left out because neither half of ReleaseMouse is
        // wanted for them: they have no plan buttons to update and report no end of a press.
        if (list != LBHistoryText && list != LBHistoryPlug)
            box->OnMouseUp = [this, list](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) {
                ReleaseMouse(list);
            };
    }
}

// The one place where commands meet, whether they come from a button, a menu, the splitter or a
// caller outside. Most act on the list of the page shown at that moment, so the page must be
// switched before the command is run.
void TJournalPanel::Run(TJournalCommand command)
{
    switch (command) {
    case TJournalCommand::ClearPlan:
        AskClearPlan();
        break;
    case TJournalCommand::OpenPlan:
        OpenPlanFile();
        break;
    case TJournalCommand::SavePlan:
        SavePlanFile();
        break;
    case TJournalCommand::DeletePlanRow:
        DeleteCurrentPlanRow();
        break;
    case TJournalCommand::PlanRowUp:
        MoveCurrentPlanRow(-1);
        break;
    case TJournalCommand::PlanRowDown:
        MoveCurrentPlanRow(1);
        break;
    case TJournalCommand::DeleteHistoryRow:
        DeleteCurrentHistoryRow();
        break;
    case TJournalCommand::GoToRow:
        GoToContextRow();
        break;
    case TJournalCommand::PlacePlanToolbar:
        PlacePlanToolbar();
        break;
    case TJournalCommand::DragPlanShare:
        DragPlanShare();
        break;
    case TJournalCommand::ForgetHistoryRow:
        journalBox(LBHistoryBible)->SelectSilently(-1);
        break;
    case TJournalCommand::RecordPluginShow:
        if (TPluginFrame *frame = shownFrame())
            AddToPluginJournal(frame);
        break;
    case TJournalCommand::LoadHistory:
        // The empty journal name takes every journal the file holds. Loading and saving must build
        // the file name the same way, because SaveTarget looks it up by the exact string.
        LoadFile(DataFolder + HistoryFileName, QString(), false);
        break;
    case TJournalCommand::SaveHistory:
        SaveHistory(DataFolder + HistoryFileName);
        break;
    case TJournalCommand::ClearAll:
        ClearAll();
        break;
    case TJournalCommand::ClearHistories:
        ClearHistories();
        break;
    }
}

// Finds the list by comparing it with the six lists, so LBPlanText gives page 1 and plan true. A
// null pointer or a foreign list gives a default role.
TJournalListRole TJournalPanel::RoleOf(const QAbstractItemView *list) const
{
    for (const bool plan : {false, true})
        for (int page = 0; page <= 2; ++page)
            if (list && list == (plan ? PlanList(page) : HistoryList(page)))
                return {page, plan};
    return {};
}

// On a plug-in list Enter opens the current item here. For the Bible and text lists nothing is
// done, and the returned role leaves the action to the caller. Without a shown frame a plug-in
// list opens nothing, but its role is still returned.
TJournalListRole TJournalPanel::TakeEnter(const QAbstractItemView *list)
{
    const TJournalListRole role = RoleOf(list);
    if (role.Page > 1) {
        TVirtualListBox *box = PluginList(role.Plan);
        int kind = -1;
        if (TPluginFrame *frame = focusPluginList(box, kind))
            frame->OpenListItem(kind, box->ItemIndex());
    }
    return role;
}

void TJournalPanel::resizeEvent(QResizeEvent *event)
{
    // While the window comes up the panel changes size several times: the
    // stored share is put on again each time, so that the size the panel
    // ends with has it.
    if (m_host && m_host->ComingUp())
        ApplyPlanShare();
    QWidget::resizeEvent(event);
}

bool TJournalPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != SplitterPlanHist || event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    // The splitter shares its new width out first; then the plan's share,
    // as the operator left it, is given back: a narrow window does not take
    // the plan away, and a wider one gives it its share again.
    const int oldWidth = static_cast<QResizeEvent *>(event)->oldSize().width();
    // Read before the event is delivered, while the splitter still has its old sizes; afterwards
    // it would be the width the splitter chose by itself.
    const int plan = SplitterPlanHist->sizes().value(0);
    // Calling event() directly does not pass the filters again, and the cast is needed because
    // QSplitter declares the method protected. Returning the result as handled keeps Qt from
    // delivering the same resize a second time.
    const bool handled = static_cast<QObject *>(SplitterPlanHist)->event(event);
    FollowSplitterResize(oldWidth, plan);
    return handled;
}

// Puts the share back only once the host has started and there was an earlier width to come from.
// A plan of 1 pixel or less counts as collapsed, 1 being the column's minimum width, and stays
// collapsed through the resize.
void TJournalPanel::FollowSplitterResize(int oldWidth, int planWidth)
{
    if (m_host && m_host->Started() && oldWidth > 0)
        KeepPlanShare(planWidth <= 1);
}

// Without a host the panel behaves as if the Bible page were shown, with no frame and no list of
// frames. The callers below rely on these defaults instead of testing the host themselves.
int TJournalPanel::shownPage() const
{
    return m_host ? m_host->ShownPage() : 0;
}

TPluginFrame *TJournalPanel::shownFrame() const
{
    return m_host ? m_host->ShownFrame() : nullptr;
}

const TClassesList<TPluginFrame> *TJournalPanel::frames() const
{
    return m_host ? m_host->Frames() : nullptr;
}

// The order of the entries is part of the contract: PrepareContextMenu enables them by position, 0
// for going to the row and 2 for deleting it, with the separator counting as 1. An entry inserted
// before these would shift the wrong one.
void TJournalPanel::CreateContextMenus(QWidget *owner)
{
    PMHistoryContext = Named(new QMenu(owner), "PMHistoryContext");
    N15 = Named(PMHistoryContext->addAction(QStringLiteral("&Перейти")), "N15");
    PMHistoryContext->addSeparator();
    MIDelHisItem = Named(PMHistoryContext->addAction(QStringLiteral("&Удалить")), "MIDelHisItem");
    MIHistClear = Named(PMHistoryContext->addAction(QStringLiteral("&Очистить историю")), "MIHistClear");
    PMPlanContext = Named(new QMenu(owner), "PMPlanContext");
    MIPlanGoTo = Named(PMPlanContext->addAction(QStringLiteral("Перейти")), "MIPlanGoTo");
    PMPlanContext->addSeparator();
    MIDelPlanItem = Named(PMPlanContext->addAction(QStringLiteral("&Удалить")), "MIDelPlanItem");
    MIPlanClear = Named(PMPlanContext->addAction(QStringLiteral("&Очистить план")), "MIPlanClear");
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             LBHistoryBible, LBPlanBible, LBHistoryText, LBPlanText, LBHistoryPlug, LBPlanPlug}) {
        const bool history = list == LBHistoryBible || list == LBHistoryText || list == LBHistoryPlug;
        dynamic_cast<TListBoxHandlers *>(list)->PopupMenu = history ? PMHistoryContext : PMPlanContext;
    }
}

// ===========================================================================
// Which lists

QAbstractItemView *TJournalPanel::HistoryList(int page) const
{
    // Any page other than 0 and 1 means the plug-in list, negative numbers included. The casts
    // give both branches of the conditional a common type.
    return page == 0 ? static_cast<QAbstractItemView *>(LBHistoryBible)
         : page == 1 ? static_cast<QAbstractItemView *>(LBHistoryText)
                     : LBHistoryPlug;
}

QAbstractItemView *TJournalPanel::PlanList(int page) const
{
    return page == 0 ? static_cast<QAbstractItemView *>(LBPlanBible)
         : page == 1 ? static_cast<QAbstractItemView *>(LBPlanText)
                     : LBPlanPlug;
}

QListWidget *TJournalPanel::BibleList(bool plan) const
{
    return plan ? LBPlanBible : LBHistoryBible;
}

QListWidget *TJournalPanel::TextList(bool plan) const
{
    return plan ? LBPlanText : LBHistoryText;
}

TVirtualListBox *TJournalPanel::PluginList(bool plan) const
{
    return plan ? LBPlanPlug : LBHistoryPlug;
}

void TJournalPanel::GivePluginLists(TPluginHostParts &parts) const
{
    parts.Journal = LBHistoryPlug;
    parts.Plan = LBPlanPlug;
}

QList<QAbstractItemView *> TJournalPanel::Lists() const
{
    return {LBPlanBible, LBPlanPlug, LBPlanText, LBHistoryBible, LBHistoryPlug, LBHistoryText};
}

// The rows are laid out again because their heights depend on the font. The TListUpdate object
// lives to the end of each round, so it spans both the font change and the layout.
void TJournalPanel::SetFontStep(int step)
{
    for (QAbstractItemView *list : Lists()) {
        const TListUpdate update(list);
        SetListFontStep(list, step);
        list->doItemsLayout();
    }
}

void TJournalPanel::SetTextListsFamily(const QString &family)
{
    for (QListWidget *list : {LBPlanText, LBHistoryText}) {
        QFont font = list->font();
        font.setFamily(family);
        list->setFont(font);
    }
}

QAbstractItemView *TJournalPanel::CurrentHistoryList() const
{
    return HistoryList(shownPage());
}

QAbstractItemView *TJournalPanel::CurrentPlanList() const
{
    return PlanList(shownPage());
}

// Appends an entry to the Bible lists for page 0 and to the text lists for any other page; plug-in
// entries take AddToPluginJournal instead. With a place, a Bible entry is stored under that verse,
// chapter, book and class, and without one the journal gets the quote alone.
void TJournalPanel::AddEntry(int page, bool plan, std::unique_ptr<TQuote> entry,
                             const std::optional<TListPlace> &place)
{
    TJournalListBox *list = journalBox(page == 0 ? BibleList(plan) : TextList(plan));
    TQuoteJournal &journal = list->Journal();
    // Both strings are copied out first: the entry is moved away in the calls below, and reading
    // it in the same argument list could find it already empty.
    QString reference = entry->Reference;
    const QString quote = entry->Quote;
    if (page != 0) {
        AppendTextItem(journal, reference, std::move(entry), page, quote);
    } else if (!place) {
        AppendBibleQuote(journal, reference, std::move(entry), quote);
    } else {
        // With a place, the book's first short name replaces the entry's reference, which remains
        // in use only when the book has none. BookRecord is followed unchecked, so an entry passed
        // with a place must have one.
        if (!entry->BookRecord->ShortNames.isEmpty())
            reference = entry->BookRecord->ShortNames.first();
        AppendBibleItem(journal, reference, std::move(entry), place->Verse, place->Chapter, place->Book, place->Class,
                        quote);
    }
    // The journal is cut to its capacity after the append, and only then is the end shown, so that
    // the view scrolls to a row that still exists.
    journal.Trim(journal.Capacity());
    list->ShowEnd();
}

// The plug-in lists only drop their counts here. The frames keep their rows, which come back with
// the next ShowPluginRows.
void TJournalPanel::ClearAll()
{
    m_journals.Clear();
    LBHistoryPlug->SetCount(0);
    LBPlanPlug->SetCount(0);
}

// Clears the Bible and text histories alone; plans and the plug-ins' journals stay.
void TJournalPanel::ClearHistories()
{
    m_journals.BibleHistory.Clear();
    m_journals.TextHistory.Clear();
}

// A plug-in page without a frame changes nothing, so the lists shown before stay visible. The
// counts are set before the lists appear, so that rows of the previous plug-in are not shown.
void TJournalPanel::ShowPage(int page, TPluginFrame *frame)
{
    if (page > 1) {
        if (!frame)
            return;
        ShowPluginRows(frame);
    }
    ShowLists(page);
}

// The counts must be set before the selection, since a row can be selected only once the list has
// it. Only the plan gets back the row its frame remembers.
void TJournalPanel::ShowPluginRows(TPluginFrame *frame)
{
    LBHistoryPlug->SetCount(frame->GetListCount(lkJournal));
    LBPlanPlug->SetCount(frame->GetListCount(lkPlan));
    LBPlanPlug->SelectRow(frame->GetListIndex(lkPlan));
}

void TJournalPanel::ShowLists(int page)
{
    const bool bible = page == 0, text = page == 1, plugin = page > 1;
    LBHistoryBible->setVisible(bible);
    LBPlanBible->setVisible(bible);
    LBHistoryText->setVisible(text);
    LBPlanText->setVisible(text);
    LBHistoryPlug->setVisible(plugin);
    LBPlanPlug->setVisible(plugin);
}

// ===========================================================================
// The rows

void TJournalPanel::UpdatePlanButtons(QAbstractItemView *list)
{
    // The states follow from the current row and the row count alone. The buttons do not watch the
    // list, so this has to be called after each change of either.
    const TPlanButtonStates states = PlanButtonStates(currentRowOf(list), list->model()->rowCount());
    TBPlanDel->setEnabled(states.Delete);
    TBPlanUp->setEnabled(states.Up);
    TBPlanDown->setEnabled(states.Down);
}

// Empties either kind of list. A plug-in list asks its frame for the count again instead of
// assuming zero, and shows no rows when there is no frame.
void TJournalPanel::ClearList(QAbstractItemView *list, TPluginFrame *frame)
{
    if (list == LBHistoryPlug || list == LBPlanPlug) {
        const int kind = list == LBHistoryPlug ? lkJournal : lkPlan;
        if (frame)
            frame->ClearList(kind);
        static_cast<TVirtualListBox *>(list)->SetCount(frame ? frame->GetListCount(kind) : 0);
    } else if (TQuoteJournal *journal = TJournalListBox::JournalOf(list)) {
        journal->Clear();
    }
}

// The buttons are updated from the plan list whichever list was cleared, because they only ever
// concern the plan.
void TJournalPanel::ClearJournalList(QAbstractItemView *list)
{
    ClearList(list, shownFrame());
    UpdatePlanButtons(CurrentPlanList());
}

// Deletes the current row and selects a successor. The flag says whether the preview was showing
// that row; the caller has to find this out before the call, since afterwards the row number means
// another entry.
void TJournalPanel::DeletePlanRow(QAbstractItemView *list, TPluginFrame *frame, bool previewed)
{
    const int row = currentRowOf(list);
    if (list == LBPlanPlug) {
        if (frame) {
            // The frame names the row to select next. It is selected after the count is set,
            // because the old count still includes the deleted row.
            const int next = frame->DeleteListItem(lkPlan, row);
            LBPlanPlug->SetCount(frame->GetListCount(lkPlan));
            LBPlanPlug->SelectRow(next);
        }
    } else if (auto *rows = dynamic_cast<TJournalListBox *>(list); rows && rows->Journal().Delete(row)) {
        // The count here is already the one after the deletion. When the journal refuses the row,
        // for example -1, the selection is left alone.
        rows->SelectSilently(RowAfterDelete(row, rows->count()));
    }
    previewRowAfterDelete(list, previewed);
    UpdatePlanButtons(list);
}

// Differs from the plan in what is selected next: the same row number if one is left there, else
// none. In a history of 5 rows, deleting row 2 keeps row 2, now the following entry, while
// deleting row 4 finds 4 rows left and selects -1.
void TJournalPanel::DeleteHistoryRow(QAbstractItemView *list, TPluginFrame *frame, bool previewed)
{
    const int row = currentRowOf(list);
    if (list == LBHistoryPlug) {
        if (!frame)
            return;
        const int next = frame->DeleteListItem(lkJournal, row);
        LBHistoryPlug->SetCount(frame->GetListCount(lkJournal));
        LBHistoryPlug->SelectRow(next);
    } else {
        auto *rows = static_cast<TJournalListBox *>(list);
        if (rows->Journal().Delete(row))
            rows->SelectSilently(row < rows->count() ? row : -1);
    }
    previewRowAfterDelete(list, previewed);
}

// Must run after the successor has been selected, because it reads the list's current row. With no
// row left, the preview is not touched.
void TJournalPanel::previewRowAfterDelete(QAbstractItemView *list, bool previewed)
{
    // The entry the preview showed is gone, and the row that took its place
    // is the one a show takes from the list: the preview shows that entry
    // instead, so that the show puts live what the operator sees.
    if (previewed && currentRowOf(list) >= 0)
        runClick(list);
}

// Swaps the current row with the one `step` away and lets the selection follow it. At the edges
// nothing happens: in a plan of 3 rows, row 0 with step -1 gives neighbour -1, and row 2 with step
// 1 gives 3, and both return false.
bool TJournalPanel::MovePlanRow(QAbstractItemView *list, int step, TPluginFrame *frame)
{
    const int row = currentRowOf(list), neighbour = row + step;
    if (row < 0 || neighbour < 0 || neighbour >= list->model()->rowCount())
        return false;
    if (list == LBPlanPlug) {
        if (!frame)
            return false;
        frame->ExchangeListItems(lkPlan, row, neighbour);
        LBPlanPlug->SelectRow(neighbour);
        // The list holds only a count, which a swap does not change, so the repaint has to be
        // asked for.
        LBPlanPlug->viewport()->update();
    } else {
        auto *rows = static_cast<TJournalListBox *>(list);
        rows->Journal().Exchange(row, neighbour);
        rows->SelectSilently(neighbour);
    }
    // The click handler runs for the moved entry in its new place, so that host or frame learns
    // the new row number.
    runClick(list);
    UpdatePlanButtons(list);
    return true;
}

// Runs before the menu opens: makes the row under the pointer current, or none over empty space,
// and enables the entries to suit. The commands picked from the menu then simply act on the
// current row.
void TJournalPanel::PrepareContextMenu(QAbstractItemView *list, const QPoint &pos, TPluginFrame *frame)
{
    const QModelIndex index = list->indexAt(pos);
    const int row = index.isValid() ? index.row() : -1;
    // Both plug-in lists share one go-to command, and GoToContextRow tells them apart by this
    // pointer.
    ContextList = list;
    setCurrentRowSilently(list, row);
    TListBoxHandlers *box = dynamic_cast<TListBoxHandlers *>(list);
    const QList<QAction *> items = box && box->PopupMenu ? box->PopupMenu->actions() : QList<QAction *>();
    if (items.isEmpty())
        return;
    // Going to a row is offered on Bible rows and on plug-in rows whose head has a width. Text
    // rows never offer it, and GoToContextRow does nothing on their page.
    bool goTo = false;
    if (row >= 0 && (list == LBHistoryPlug || list == LBPlanPlug))
        goTo = frame && frame->GetItemHeadWidth(list == LBHistoryPlug ? lkJournal : lkPlan, row) > 0;
    else if (row >= 0)
        goTo = list == LBHistoryBible || list == LBPlanBible;
    items[0]->setEnabled(goTo);
    // The separator is an action too, so a menu with a delete entry has at least three.
    if (items.size() > 2)
        items[2]->setEnabled(row >= 0);
    if (row >= 0)
        runClick(list);
}

// ===========================================================================
// The mouse, the keys and the drawing on the lists

void TJournalPanel::ClickBibleList(QListWidget *list)
{
    const bool plan = list == LBPlanBible;
    if (m_host)
        m_host->BibleRowClicked(list, plan);
    // After a plan row the history has no current row.
    if (plan)
        journalBox(LBHistoryBible)->SelectSilently(-1);
}

// Reports a left press to the host with its row only if that row is the current one at this
// moment. A press on another row or on empty space goes as -1, and is then never a press on the
// head.
void TJournalPanel::PressBibleList(QListWidget *list, Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton || !m_host)
        return;
    const QModelIndex index = list->indexAt(pos);
    const bool current = index.isValid() && index.row() == list->currentRow();
    m_host->BibleRowPressed(list, current ? index.row() : -1, list == LBPlanBible,
                            current && journalBox(list)->OverHead(pos));
}

void TJournalPanel::MoveOverBibleList(QListWidget *list, const QPoint &pos)
{
    if (m_host)
        m_host->PointerOver(list);
    list->viewport()->setCursor(journalBox(list)->OverHead(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The plan differs from the history only in its navy heads; everything else comes from the host,
// or from the defaults without one.
TJournalRowLook TJournalPanel::RowLook(const QAbstractItemView *list) const
{
    TJournalRowLook look = m_host ? m_host->RowLook() : TJournalRowLook();
    if (list == LBPlanBible)
        look.HeadColor = QColor(0, 0, 128);
    return look;
}

void TJournalPanel::DrawBibleRow(QListWidget *list, QPainter &painter, const QStyleOptionViewItem &option, int row)
{
    journalBox(list)->DrawRow(painter, option, row, RowLook(list));
}

void TJournalPanel::ClickTextList(QListWidget *list)
{
    if (const TQuote *entry = RowQuote(list, list->currentRow()); entry && m_host)
        m_host->TextRowClicked(*entry);
}

void TJournalPanel::DoubleClickList(QAbstractItemView *list)
{
    if (m_host)
        m_host->RowShown(list == LBHistoryBible);
}

// Combines two independent duties for the lists bound to it. The text plan only updates its
// buttons, the Bible history only ends the press, and the Bible and plug-in plans do both.
void TJournalPanel::ReleaseMouse(QAbstractItemView *list)
{
    if (list != LBPlanText && m_host)
        m_host->PressEnded();
    if (list != LBHistoryBible)
        UpdatePlanButtons(list);
}

// Besides returning the shown frame and the kind of list, this marks the list as the frame's focus
// source. It is therefore used for presses, clicks and Enter, while drawing and hovering look up
// the kind without it and leave the focus source unchanged. Without a frame, `kind` keeps the
// caller's value.
TPluginFrame *TJournalPanel::focusPluginList(const TVirtualListBox *list, int &kind) const
{
    TPluginFrame *frame = shownFrame();
    if (!frame)
        return nullptr;
    kind = list == LBPlanPlug ? lkPlan : lkJournal;
    frame->FFocusSource = kind == lkPlan ? pfsPlan : pfsJournal;
    return frame;
}

void TJournalPanel::DrawPluginRow(TVirtualListBox *list, QPainter &painter, const QStyleOptionViewItem &option,
                                  int row)
{
    TPluginFrame *frame = shownFrame();
    if (!frame)
        return;
    DrawPluginListRow(painter, option.rect, *frame, list == LBPlanPlug ? lkPlan : lkJournal, row,
                      option.state & QStyle::State_Selected, list->hasFocus(), list->palette(),
                      RowLook(list).DefaultFontName);
}

// The frame may be null here; HoverPluginRow treats that like a pointer over no row.
void TJournalPanel::MoveOverPluginList(TVirtualListBox *list, const QPoint &pos)
{
    if (m_host)
        m_host->PointerOver(list);
    HoverPluginRow(list, shownFrame(), pos);
}

// Only a left press on an existing row counts, so PressPluginRow can use the row under the pointer
// without checking it.
void TJournalPanel::PressPluginList(TVirtualListBox *list, Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton || list->ItemAtPos(pos) < 0)
        return;
    int kind = -1;
    if (TPluginFrame *frame = focusPluginList(list, kind))
        PressPluginRow(list, *frame, kind, pos);
}

void TJournalPanel::ClickPluginList(TVirtualListBox *list)
{
    int kind = -1;
    if (TPluginFrame *frame = focusPluginList(list, kind))
        ClickPluginRow(list, *frame, kind);
}

void TJournalPanel::DoubleClickPluginList(TVirtualListBox *list)
{
    int kind = -1;
    if (TPluginFrame *frame = focusPluginList(list, kind); frame && m_host)
        m_host->PluginRowShown(*frame, kind, list->ItemIndex());
}

const TQuote *TJournalPanel::StoredQuote(bool plan) const
{
    const QListWidget *list = BibleList(plan);
    return RowQuote(list, list->currentRow());
}

// Current and selected are separate states in Qt: clearing the selection leaves the current row in
// place. Both are tested, so after ClearHistorySelection this returns null although a row is still
// current.
QListWidget *TJournalPanel::SelectedHistory() const
{
    const int row = LBHistoryBible->currentRow();
    return row >= 0 && LBHistoryBible->item(row)->isSelected() ? LBHistoryBible : nullptr;
}

void TJournalPanel::ClearHistorySelection()
{
    LBHistoryBible->clearSelection();
}

// ===========================================================================
// The operator's commands

void TJournalPanel::AskClearPlan()
{
    // Anything but Yes keeps the plan. The answer is not passed back, so a caller cannot tell from
    // here whether the rows went.
    if (ShowMessageBox(MainTextMessages.value(tmClearPlanQuestion), MainTextMessages.value(tmClearPlanCaption),
                       MsgIcon::Question, MsgButtons::YesNo, window()) == mrYes)
        ClearJournalList(CurrentPlanList());
}

void TJournalPanel::DeleteCurrentPlanRow()
{
    QAbstractItemView *list = CurrentPlanList();
    // The host is asked while the arguments are built, before the row is deleted, when the role
    // still points at the previewed entry.
    DeletePlanRow(list, shownFrame(), m_host && m_host->PreviewShowsRow(RoleOf(list)));
}

void TJournalPanel::MoveCurrentPlanRow(int step)
{
    MovePlanRow(CurrentPlanList(), step, shownFrame());
}

void TJournalPanel::DeleteCurrentHistoryRow()
{
    QAbstractItemView *list = CurrentHistoryList();
    DeleteHistoryRow(list, shownFrame(), m_host && m_host->PreviewShowsRow(RoleOf(list)));
}

// Serves both context menus. The Bible page leaves the jump to the host, the text page has none,
// and a plug-in page opens the current row of the list that was right-clicked last.
void TJournalPanel::GoToContextRow()
{
    const int page = shownPage();
    if (page == 0) {
        if (m_host)
            m_host->GoToBibleRow();
    } else if (page != 1) {
        TPluginFrame *frame = shownFrame();
        if (!frame)
            return;
        const bool plan = ContextList == LBPlanPlug;
        frame->OpenListItem(plan ? lkPlan : lkJournal, currentRowOf(plan ? LBPlanPlug : LBHistoryPlug));
    }
}

// The Bible and text plans have fixed masks, and a plug-in supplies its own. Without a shown frame
// the mask stays empty.
QString TJournalPanel::PlanMask() const
{
    const int page = shownPage();
    if (page == 0)
        return QStringLiteral("*.lplb");
    if (page == 1)
        return QStringLiteral("*.lplt");
    QString mask;
    if (TPluginFrame *frame = shownFrame())
        frame->GetPlanFileMask(mask);
    return mask;
}

// Picks, reads and only then takes a plan file. Without a host the pick yields no file and the
// method ends, which is why the host is used unchecked further down.
void TJournalPanel::OpenPlanFile()
{
    const std::optional<QString> file = m_host ? m_host->PickPlanFile(false, PlanMask()) : std::nullopt;
    if (!file)
        return;
    const QString journalName = m_host->JournalName();
    // The file is read before the plan is touched: one that does not read
    // is said and leaves the plan as it was, and only a plan with rows asks
    // whether they go.
    TJournalDocument document;
    if (document.Load(*file, JournalSelectionFor(frames(), journalName, false)) != TJournalDocument::jdRead) {
        QString reason = document.Error;
        if (reason.isEmpty()) {
            // The document gave no reason, so the file is read once more just to get the error
            // text; its bytes are not used.
            QByteArray unused;
            FileUtils::readWholeFile(*file, unused, &reason);
        }
        ReportDamaged(*file, reason);
        return;
    }
    if (CurrentPlanList()->model()->rowCount() > 0)
        AskClearPlan();
    // The load goes on whatever was answered above; No only means that the rows were not cleared
    // first. Entries that a plug-in cannot read are reported inside, and the rest is kept.
    TakeDocument(document, *file, journalName, true);
    PlanLoaded();
    // The frame has taken new rows, but the list knows only its old count until it is told.
    if (TPluginFrame *frame = shownFrame())
        LBPlanPlug->SetCount(frame->GetListCount(lkPlan));
    UpdatePlanButtons(CurrentPlanList());
}

void TJournalPanel::SavePlanFile()
{
    const std::optional<QString> file = m_host ? m_host->PickPlanFile(true, PlanMask()) : std::nullopt;
    if (!file)
        return;
    // The question comes only when the file exists, and any answer but Yes ends the save before
    // anything is written.
    if (QFile::exists(*file) &&
        ShowMessageBox(MainTextMessages.value(tmPlanFileExists).replace(QLatin1String("%s"), *file),
                       MainErrorMessages.value(emWarningCaption), MsgIcon::Question, MsgButtons::YesNo,
                       window()) != mrYes)
        return;
    SavePlan(*file, m_host->JournalName());
}

// ===========================================================================
// The plan column

int TJournalPanel::PluginListKind(const QAbstractItemView *list) const
{
    return list == LBPlanPlug ? lkPlan : lkJournal;
}

// Unlike PluginListKind, which takes every list but the plan for the journal, this returns -1 for
// a list that is not a plug-in's.
int TJournalPanel::OwnPluginListKind(const QAbstractItemView *list) const
{
    return list == LBHistoryPlug ? lkJournal : list == LBPlanPlug ? lkPlan : -1;
}

// The count is raised before scrolling, so that the end is the new row. Selecting -1 leaves the
// journal without a current row after the entry is recorded.
void TJournalPanel::AddToPluginJournal(TPluginFrame *frame)
{
    frame->AddCurrentToList(lkJournal);
    LBHistoryPlug->SetCount(frame->GetListCount(lkJournal));
    LBHistoryPlug->scrollToBottom();
    LBHistoryPlug->SelectRow(-1);
}

// Keeps the hint and cursor in step with the row under the pointer. The list's Tag remembers the
// row hovered last, so the frame is asked for a hint only when the row changes: moving within row
// 3 asks once. Leaving the rows resets Tag to -1, and coming back to the same row shows the hint
// again.
void TJournalPanel::HoverPluginRow(TVirtualListBox *list, TPluginFrame *frame, const QPoint &pos)
{
    const int row = list->ItemAtPos(pos);
    if (!frame || row < 0) {
        list->setProperty("Tag", -1);
        list->viewport()->unsetCursor();
        QToolTip::hideText();
        return;
    }
    const int kind = PluginListKind(list);
    if (row != list->property("Tag").toInt()) {
        QString hint;
        frame->GetItemHint(kind, row, hint);
        list->setToolTip(hint);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(list->viewport()->mapToGlobal(pos), hint, list);
        list->setProperty("Tag", row);
    }
    // Checked on every move and not only on a new row, because the head covers just part of the
    // row's width.
    if (OverItemHead(pos.x(), frame->GetItemHeadWidth(kind, row)))
        list->viewport()->setCursor(Qt::PointingHandCursor);
    else
        list->viewport()->unsetCursor();
}

void TJournalPanel::PressPluginRow(TVirtualListBox *list, TPluginFrame &frame, int kind, const QPoint &pos)
{
    // Remembered from the press for ClickPluginRow, because the click handler gets no position.
    PluginHeadClick = OverItemHead(pos.x(), frame.GetItemHeadWidth(kind, list->ItemAtPos(pos)));
}

// Opens the item if the press was on its head, then previews it. The flag is cleared at the end,
// so that a click run by code, as after moving or deleting a row, previews the row without opening
// it.
void TJournalPanel::ClickPluginRow(TVirtualListBox *list, TPluginFrame &frame, int kind)
{
    const int row = list->ItemIndex();
    if (PluginHeadClick)
        frame.OpenListItem(kind, row);
    if (row >= 0)
        frame.PreviewListItem(kind, row);
    PluginHeadClick = false;
}

// Places the toolbar and the three lists by hand, since the plan column has no layout. It has to
// run again whenever the column's size changes.
void TJournalPanel::PlacePlanToolbar()
{
    const QSize bar = TBPlan->sizeHint();
    const TPlanPlacement place = PlanToolbarPlacement(PPlan->width(), bar.width(), bar.height());
    // The bar gets at most the room right of its start. With a column of 120, a start at 40 and a
    // wanted width of 138, it becomes min(138, 80) = 80 wide, and the buttons that do not fit go
    // into its extension menu.
    TBPlan->setGeometry(QRect(place.ToolBar, QSize(qMin(bar.width(), PPlan->width() - place.ToolBar.x()), bar.height())));
    // The border is remembered in a property, so that the style sheet, which is costly to apply,
    // is not set again on every resize.
    if (TBPlan->property("TopBorder") != place.TopBorder) {
        TBPlan->setProperty("TopBorder", place.TopBorder);
        TBPlan->setStyleSheet(place.TopBorder ? QStringLiteral("QToolBar { border: none; border-top: 1px solid gray; }")
                                              : QStringLiteral("QToolBar { border: none; }"));
    }
    // The lists stand on the column's foot.
    const int top = qMax(0, PPlan->height() - place.ListHeight);
    // All three lists are placed, hidden ones included, so that a page switch only has to change
    // their visibility. In a column of 200 with a list height of 170 they start at 30; in a column
    // lower than the lists they start at 0.
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{LBPlanBible, LBPlanText, LBPlanPlug})
        list->setGeometry(0, top, PPlan->width(), place.ListHeight);
}

// Corrects the sizes during a drag and returns the plan's width, or -1 unless the splitter has
// exactly two parts. A negative width from PlanWidthWhileDragged means that the sizes stay as
// dragged. Setting sizes does not emit splitterMoved, so this does not call itself again.
int TJournalPanel::DragPlanSplitter()
{
    const QList<int> sizes = SplitterPlanHist->sizes();
    if (sizes.size() != 2)
        return -1;
    const int total = width(), handle = SplitterPlanHist->handleWidth();
    const int plan = PlanWidthWhileDragged(sizes[0], sizes[1], total, handle);
    if (plan < 0)
        return sizes[0];
    SplitterPlanHist->setSizes({plan, qMax(0, total - handle - plan)});
    return plan;
}

// Turns a width into the share that is kept. Within 30 pixels of the full width the plan counts as
// having everything: 480 of 500 gives 1.0, while 250 of 500 gives 0.5. A panel without width gives
// 0, which also avoids the division by zero.
float PlanWidthShare(int planWidth, int planHistWidth)
{
    if (planHistWidth <= 0)
        return 0;
    if (planWidth >= planHistWidth - 30)
        return 1.0f;
    return float(planWidth) / float(planHistWidth);
}

// Scales the plan to a new total, rounding down and never going below 1. A plan of 200 in 800
// becomes 150 in 600. Unlike PlanWidthShare, it does not round a nearly full plan up to the whole
// width.
int KeptPlanWidth(int planWidth, int planHistWidth, int newWidth)
{
    if (planHistWidth <= 0)
        return 1;
    const float share = float(planWidth) / float(planHistWidth);
    return qMax(1, int(std::trunc(float(newWidth) * share)));
}

int TJournalPanel::SharedPlanWidth() const
{
    const int total = width();
    // The splitter's handle is kept free: with a share of 1.0, a total of 500 and a handle of 5,
    // the result is min(500, 495) = 495.
    return qMin(int(std::trunc(float(total) * PlanShare)), total - SplitterPlanHist->handleWidth());
}

// Puts the stored share on, measured from the panel's width. Nothing happens when the share yields
// no width or when there is no room for two columns beside the handle. A share that yields a
// single pixel counts as a collapsed plan.
void TJournalPanel::ApplyPlanShare()
{
    const int total = width();
    const int handle = SplitterPlanHist->handleWidth();
    if (SharedPlanWidth() <= 0 || total - handle <= 1)
        return;
    const int plan = PlanWidthForShare(total, PlanShare, handle, SharedPlanWidth() < 2, PlanSplitterMinSize);
    SplitterPlanHist->setSizes({plan, total - handle - plan});
}

// Like ApplyPlanShare, but measured from the splitter's own width and told by the caller whether
// the plan was collapsed. PlanShare is only read, so a window made narrow and wide again gets the
// operator's share back.
void TJournalPanel::KeepPlanShare(bool collapsed)
{
    const int total = SplitterPlanHist->width(), handle = SplitterPlanHist->handleWidth();
    const int plan = PlanWidthForShare(total, PlanShare, handle, collapsed, PlanSplitterMinSize);
    SplitterPlanHist->setSizes({plan, qMax(0, total - handle - plan)});
}

void TJournalPanel::DragPlanShare()
{
    // A negative width means there was nothing to measure, and the share stays as it was.
    if (const int plan = DragPlanSplitter(); plan >= 0)
        PlanShare = PlanWidthShare(plan, width());
}

// Keeps the plan's proportion, not its pixels, across a change that alters the panel's width. Both
// widths must be read before the change runs. With a handle of 2, a plan of 200 in 800 going to
// 600 has room 598 and becomes 150 beside 448. The limits leave each column at least 1 pixel.
void TJournalPanel::KeepPlanWidthAcross(const std::function<void()> &change)
{
    const int planWidth = PPlan->width();
    const int planHistWidth = width();
    change();
    const int total = width();
    if (total == planHistWidth)
        return;
    const int room = total - SplitterPlanHist->handleWidth();
    const int plan = qMin(KeptPlanWidth(planWidth, planHistWidth, total), qMax(room - 1, 1));
    SplitterPlanHist->setSizes({plan, qMax(room - plan, 1)});
}

float TJournalPanel::StoredPlanShare() const
{
    const int total = width(), plan = PPlan->width();
    // If the column has just the width the share would produce, the share is returned untouched.
    // Measuring again would let it drift through rounding: a share of 0.3337 in 300 gives 100
    // pixels, and 100 / 300 would be stored as 0.3333. A width of any other origin is measured.
    const bool shared = total <= 0 || plan == SharedPlanWidth() ||
                        plan == PlanWidthForShare(total, PlanShare, SplitterPlanHist->handleWidth(), plan <= 1,
                                                  PlanSplitterMinSize);
    return shared ? PlanShare : PlanWidthShare(plan, total);
}

// ===========================================================================
// The journal files

void TJournalPanel::SaveHistory(const QString &fileName)
{
    // Goes through SaveTarget, so a history that was refused at loading is not written over.
    SaveFile(SaveTarget(fileName), HistoryFileBytes(m_journals, frames()), TFileKind::History);
}

void TJournalPanel::SavePlan(const QString &fileName, const QString &journalName)
{
    // All journals go into the plan kept between runs, one into a plan file.
    SaveFile(SaveTarget(fileName), PlanFileBytes(m_journals, frames(), journalName),
             journalName.isEmpty() ? TFileKind::KeptPlan : TFileKind::PlanFile);
}

// Writes the whole file or reports the failure, with the text chosen by kind. The data comes ready
// as bytes, so an error while building it cannot leave a half-written file.
bool TJournalPanel::SaveFile(const QString &fileName, const QByteArray &bytes, TFileKind kind)
{
    QString error;
    if (FileUtils::writeFileAtomic(fileName, bytes, &error))
        return true;
    // The files kept between runs are skipped silently when SaveFailureToldAtStart says so for
    // them. A plan file the operator picked always gets its message.
    if (kind != TFileKind::PlanFile && SaveFailureToldAtStart(fileName))
        return false;
    const int text = kind == TFileKind::History ? emHistoryNotSaved : emPlanNotSaved;
    ShowMessageBox(MainErrorMessages.value(text) + QDir::toNativeSeparators(fileName) + QLatin1Char('\n') + error,
                   MainErrorMessages.value(emWarningCaption), MsgIcon::Warning, MsgButtons::OK, window());
    return false;
}

// The sentence about where the lists will be saved is added only when another name is given, which
// LoadFile does and opening a plan file does not.
void TJournalPanel::ReportDamaged(const QString &fileName, const QString &error, const QString &savedAs, bool plan)
{
    QString text = MainErrorMessages.value(emJournalDamaged) + fileName + QLatin1Char('\n') + error;
    if (!savedAs.isEmpty())
        text += QStringLiteral("\n\n") +
                MainErrorMessages.value(plan ? emJournalKeptPlanElsewhere : emJournalKeptHistoryElsewhere)
                    .replace(QLatin1String("%1"), savedAs);
    ShowMessageBox(text, MainErrorMessages.value(emWarningCaption), MsgIcon::Warning, MsgButtons::OK, window());
}

// Used for a plan file the operator opened: problems are reported, but no other save name is
// recorded, since that file is not saved again by itself.
QString TJournalPanel::TakeDocument(TJournalDocument &document, const QString &fileName, const QString &journalName,
                                    bool plan)
{
    const QString error = TakeJournalDocument(document, m_journals, frames(), journalName, plan);
    if (!error.isEmpty())
        ReportDamaged(fileName, error);
    return error;
}

// Loads a file that is kept between runs. The document's own error stands unless the file was
// read, in which case the result of taking its journals replaces it. A file that fails with an
// empty error text therefore passes without a message.
void TJournalPanel::LoadFile(const QString &fileName, const QString &journalName, bool plan)
{
    const TClassesList<TPluginFrame> *frames = this->frames();
    TJournalDocument document;
    const TJournalDocument::TState state = document.Load(fileName, JournalSelectionFor(frames, journalName, !plan));
    QString error = document.Error;
    if (state == TJournalDocument::jdRead)
        error = TakeJournalDocument(document, m_journals, frames, journalName, plan);
    if (!error.isEmpty()) {
        // Written over at the end of the run, what it holds that did not read
        // would be lost: it stays as it is, as a settings file that does not
        // read does, and the lists go beside it.
        const QString savedAs = RefusedJournalSaveName(fileName);
        // SaveTarget finds this entry for the rest of the run, so later saves go to the other name
        // and the file that did not read stays unchanged.
        m_saveTargets.insert(fileName, savedAs);
        ReportDamaged(fileName, error, savedAs, plan);
    }
    if (plan)
        PlanLoaded();
    else
        for (QListWidget *list : {LBHistoryBible, LBHistoryText})
            journalBox(list)->SelectSilently(-1);
}

// Without an entry from a failed load, the name stands for itself.
QString TJournalPanel::SaveTarget(const QString &fileName) const
{
    return m_saveTargets.value(fileName, fileName);
}

// A freshly loaded plan starts at its top with no current row, so that no entry seems chosen.
void TJournalPanel::PlanLoaded()
{
    for (QListWidget *list : {LBPlanBible, LBPlanText}) {
        list->scrollToTop();
        journalBox(list)->SelectSilently(-1);
    }
}

// ===========================================================================
// Without a window

void WritePluginJournals(TJournalWriter &writer, const TClassesList<TPluginFrame> *frames, int listKind,
                         const QString &journalName)
{
    // Writes one journal per frame, even for a frame without items, which gives an empty journal.
    // An empty name selects all frames. The item's element is opened and closed here, and the
    // frame writes only what goes inside.
    if (!frames)
        return;
    for (TPluginFrame *frame : *frames) {
        if (!frame || (!journalName.isEmpty() && frame->FPluginName != journalName))
            continue;
        writer.BeginJournal(frame->FPluginName);
        const int count = frame->GetListCount(listKind);
        for (int i = 0; i < count; ++i) {
            writer.Xml().writeStartElement(JournalItemName);
            frame->WriteListItem(writer.Xml(), listKind, i);
            writer.Xml().writeEndElement();
        }
        writer.EndJournal();
    }
}

// Hands the items to the frame whose name matches. An empty name reads nothing here, unlike in
// WritePluginJournals where it means all, because items belong to one plug-in and cannot be handed
// to every frame.
void ReadPluginJournals(const std::deque<TJournalElement> &items, const TClassesList<TPluginFrame> *frames,
                        int listKind, const QString &journalName, QString *error)
{
    if (!frames || journalName.isEmpty())
        return;
    for (TPluginFrame *frame : *frames) {
        if (!frame || frame->FPluginName != journalName)
            continue;
        for (const TJournalElement &item : items) {
            QString reason;
            // The read stands first in the condition, so it runs for every item, even after a
            // failure or without an error string. Only the first reason is kept, and later items
            // are still taken.
            if (!frame->ReadListItem(item, listKind, reason) && error && error->isEmpty())
                *error = journalName + QStringLiteral(": ") + reason;
        }
    }
}

// Tells the document which journals to expect. Frames that share a name contribute it once, and
// without frames the list of plug-in names is empty.
TJournalSelection JournalSelectionFor(const TClassesList<TPluginFrame> *frames, const QString &journalName,
                                      bool history)
{
    TJournalSelection selection;
    selection.History = history;
    selection.JournalName = journalName;
    if (frames)
        for (const TPluginFrame *frame : *frames)
            if (frame && !selection.PluginNames.contains(frame->FPluginName))
                selection.PluginNames.append(frame->FPluginName);
    return selection;
}

QByteArray HistoryFileBytes(const TQuoteJournals &journals, const TClassesList<TPluginFrame> *frames)
{
    TJournalWriter writer;
    journals.BibleHistory.Write(writer);
    journals.TextHistory.Write(writer);
    // The empty name stands for all plug-ins.
    WritePluginJournals(writer, frames, lkJournal, QString());
    return writer.Bytes();
}

// An empty name writes every plan into one file. With the Bible's or the text's journal name just
// that plan is written, and with a plug-in's name both are skipped and the plug-in's frame writes
// its own.
QByteArray PlanFileBytes(const TQuoteJournals &journals, const TClassesList<TPluginFrame> *frames,
                         const QString &journalName)
{
    TJournalWriter writer;
    if (journalName.isEmpty() || journalName == BibleJournalName)
        journals.BiblePlan.Write(writer);
    if (journalName.isEmpty() || journalName == TextJournalName)
        journals.TextPlan.Write(writer);
    WritePluginJournals(writer, frames, lkPlan, journalName);
    return writer.Bytes();
}

// Spreads a read document over the journals, all parts for an empty name or the matching one
// otherwise. Parts with quotes go to the Bible or text journal, and the others to the plug-in of
// the part's name. Returns the first plug-in error of the whole document, or an empty string;
// parts taken before or after it remain.
QString TakeJournalDocument(TJournalDocument &document, TQuoteJournals &journals,
                            const TClassesList<TPluginFrame> *frames, const QString &journalName, bool plan)
{
    QString error;
    for (const TJournalDocument::TPart &part : document.Journals()) {
        if (!journalName.isEmpty() && part.Name != journalName)
            continue;
        if (part.Quotes) {
            // Any quote part not named like the Bible's journal is taken for the text's.
            TQuoteJournal &journal = part.Name == BibleJournalName ? (plan ? journals.BiblePlan : journals.BibleHistory)
                                                                   : (plan ? journals.TextPlan : journals.TextHistory);
            journal.TakeAll(*part.Quotes, journal.Capacity());
        } else {
            // The part's own name is passed and not the requested one, which may be empty and
            // would then read nothing.
            ReadPluginJournals(part.Items, frames, plan ? lkPlan : lkJournal, part.Name, &error);
        }
    }
    return error;
}
