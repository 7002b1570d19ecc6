// The history and plan panel without a main window: the history and plan
// files made from the journals and the plug-in frames and taken back into
// them (which journals, in which order, a plug-in item that does not read),
// and the panel's own controls: their names, which lists a page shows, rows
// moved, deleted and emptied with the toolbar following, the context menu.
#include "core/FoldersUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"

#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TQuote> bibleEntry(const QString &reference, const QString &quote)
{
    auto entry = std::make_unique<TQuote>(1, 2, 3, 4);
    entry->ClassIndex = 1;
    entry->Reference = reference;
    entry->Quote = quote;
    entry->ModuleShortName = QStringLiteral("RST");
    entry->BookRecord->ShortNames = {reference};
    return entry;
}

std::unique_ptr<TQuote> textEntry(const QString &reference, const QString &quote)
{
    auto entry = std::make_unique<TQuote>();
    entry->Class = TextEntryClass;
    entry->Reference = reference;
    entry->Quote = quote;
    return entry;
}

// A frame whose items named "bad" do not read.
class TPickyFrame : public TRecordingFrame
{
public:
    using TRecordingFrame::TRecordingFrame;
    bool ReadListItem(const TJournalElement &item, int list, QString &reason) override
    {
        if (CodePage::decodeAttributeText(item.attribute(QStringLiteral("SongName"))) == QLatin1String("bad")) {
            reason = QStringLiteral("no song");
            return false;
        }
        return TRecordingFrame::ReadListItem(item, list, reason);
    }
};

// Journals and two plug-in frames, each with a history and a plan that differ.
struct JournalFiles : ::testing::Test
{
    TQuoteJournals journals;
    TClassesList<TPluginFrame> frames;
    TRecordingFrame *songs = new TRecordingFrame(QStringLiteral("Songs"));
    TRecordingFrame *psalms = new TRecordingFrame(QStringLiteral("Psalms"));

    JournalFiles()
    {
        frames.Add(songs);
        frames.Add(psalms);
        journals.BibleHistory.Add(bibleEntry(QStringLiteral("Ин"), QStringLiteral("16 Ибо так")));
        journals.BiblePlan.Add(bibleEntry(QStringLiteral("Быт"), QStringLiteral("1 В начале")));
        journals.BiblePlan.Add(bibleEntry(QStringLiteral("Пс"), QStringLiteral("1 Блажен")));
        journals.TextHistory.Add(textEntry(QStringLiteral("Объявление"), QStringLiteral("Сегодня")));
        journals.TextPlan.Add(textEntry(QStringLiteral("Молитва"), QStringLiteral("Отче наш")));
        songs->journal = {QStringLiteral("Спетая")};
        songs->plan = {QStringLiteral("Первая"), QStringLiteral("Вторая")};
        psalms->plan = {QStringLiteral("Пс 22")};
    }

    // A plan file of every journal of the window and the two frames.
    static TJournalSelection everyJournal()
    {
        TJournalSelection selection;
        selection.PluginNames = {QStringLiteral("Songs"), QStringLiteral("Psalms")};
        return selection;
    }

    // Each journal of the file: its name and its items' first attribute.
    static QStringList contents(const QByteArray &bytes)
    {
        TJournalDocument document;
        EXPECT_EQ(document.Parse(bytes, everyJournal()), TJournalDocument::jdRead) << document.Error.toStdString();
        QStringList out;
        for (const TJournalDocument::TPart &part : document.Journals()) {
            QStringList items;
            if (part.Quotes)
                for (const TQuote *quote : *part.Quotes)
                    items.append(quote->Quote);
            for (const TJournalElement &item : part.Items)
                items.append(ReadJournalText(item, "SongName"));
            out.append(part.Name + QLatin1Char('=') + items.join(QLatin1Char('|')));
        }
        return out;
    }
};

} // namespace

TEST_F(JournalFiles, TheHistoryHoldsTheBibleAndTextHistoriesThenEveryFramesJournal)
{
    EXPECT_EQ(contents(HistoryFileBytes(journals, &frames)),
              QStringList({"Bible=16 Ибо так", "Text=Сегодня", "Songs=Спетая", "Psalms="}));
    // Without frames only the two journals of the window.
    EXPECT_EQ(contents(HistoryFileBytes(journals, nullptr)), QStringList({"Bible=16 Ибо так", "Text=Сегодня"}));
    // The Bible and Text parts are the journals' own writing, byte for byte.
    TJournalWriter writer;
    journals.BibleHistory.Write(writer);
    journals.TextHistory.Write(writer);
    EXPECT_EQ(HistoryFileBytes(journals, nullptr), writer.Bytes());
}

TEST_F(JournalFiles, APlanFileHoldsEveryPlanOrTheOneOfItsName)
{
    const struct
    {
        QString name;
        QStringList expected;
    } cases[] = {
        {QString(), {"Bible=1 В начале|1 Блажен", "Text=Отче наш", "Songs=Первая|Вторая", "Psalms=Пс 22"}},
        {BibleJournalName, {"Bible=1 В начале|1 Блажен"}},
        {TextJournalName, {"Text=Отче наш"}},
        {QStringLiteral("Psalms"), {"Psalms=Пс 22"}},
        {QStringLiteral("Hymns"), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(contents(PlanFileBytes(journals, &frames, c.name)), c.expected) << c.name.toStdString();
}

TEST_F(JournalFiles, ADocumentGoesBackIntoTheHistoryOrThePlanOfItsJournals)
{
    TJournalDocument document;
    const QByteArray bytes = PlanFileBytes(journals, &frames, QString());
    ASSERT_EQ(document.Parse(bytes, everyJournal()), TJournalDocument::jdRead);

    // A plan file read as a history (every journal of it) and as the Text plan alone.
    TQuoteJournals history;
    TRecordingFrame *songsRead = new TRecordingFrame(QStringLiteral("Songs"));
    TClassesList<TPluginFrame> framesRead;
    framesRead.Add(songsRead);
    EXPECT_EQ(TakeJournalDocument(document, history, &framesRead, QString(), false), "");
    EXPECT_EQ(history.BibleHistory.Count(), 2);
    EXPECT_EQ(history.TextHistory.Count(), 1);
    EXPECT_TRUE(history.BiblePlan.isEmpty());
    EXPECT_TRUE(history.TextPlan.isEmpty());
    EXPECT_EQ(songsRead->journal, QStringList({"Первая", "Вторая"}));
    EXPECT_TRUE(songsRead->plan.isEmpty());

    // What is taken leaves the document.
    EXPECT_TRUE(document.Journals().at(0).Quotes->isEmpty());
    TQuoteJournals plan;
    ASSERT_EQ(document.Parse(bytes, everyJournal()), TJournalDocument::jdRead);
    EXPECT_EQ(TakeJournalDocument(document, plan, &framesRead, TextJournalName, true), "");
    EXPECT_TRUE(plan.BiblePlan.isEmpty());
    ASSERT_EQ(plan.TextPlan.Count(), 1);
    EXPECT_EQ(plan.TextPlan.Get(0)->Class, TextEntryClass);
    EXPECT_EQ(plan.TextPlan.Get(0)->Quote, "Отче наш");
    EXPECT_TRUE(songsRead->plan.isEmpty());
}

TEST_F(JournalFiles, APlugInItemThatDoesNotReadIsLeftOutAndTheFirstOneNamed)
{
    songs->plan = {QStringLiteral("Первая"), QStringLiteral("bad"), QStringLiteral("Вторая"), QStringLiteral("bad")};
    TJournalDocument document;
    ASSERT_EQ(document.Parse(PlanFileBytes(journals, &frames, QStringLiteral("Songs")), everyJournal()),
              TJournalDocument::jdRead);
    TQuoteJournals plan;
    auto *picky = new TPickyFrame(QStringLiteral("Songs"));
    TClassesList<TPluginFrame> framesRead;
    framesRead.Add(picky);
    EXPECT_EQ(TakeJournalDocument(document, plan, &framesRead, QStringLiteral("Songs"), true), "Songs: no song");
    EXPECT_EQ(picky->plan, QStringList({"Первая", "Вторая"}));
}

// ===========================================================================
// The panel

namespace {

struct JournalPanel : ::testing::Test
{
    QWidget owner;
    TJournalPanel *panel = new TJournalPanel(&owner);
    TRecordingFrame frame;
    int clicks = 0;

    JournalPanel()
    {
        panel->CreateContextMenus(&owner);
        owner.resize(600, 300);
        panel->resize(600, 300);
        for (int i = 1; i <= 3; ++i)
            panel->Journals().TextPlan.Add(textEntry(QStringLiteral("Пункт %1").arg(i), QStringLiteral("Текст %1").arg(i)));
        static_cast<TJournalListBox *>(JournalPanelProbe(panel).LBPlanText())->OnClick = [this] { ++clicks; };
    }
    QStringList planTexts() const
    {
        QStringList out;
        for (const TQuote *entry : panel->Journals().TextPlan)
            out.append(entry->Quote);
        return out;
    }
    std::tuple<bool, bool, bool> buttons() const
    {
        return {JournalPanelProbe(panel).TBPlanDel()->isEnabled(), JournalPanelProbe(panel).TBPlanUp()->isEnabled(), JournalPanelProbe(panel).TBPlanDown()->isEnabled()};
    }
};

} // namespace

TEST_F(JournalPanel, ItsControlsKeepTheNamesTheLanguageFilesUse)
{
    EXPECT_EQ(panel->objectName(), "PPlanHist");
    for (const char *name : {"SplitterPlanHist", "PPlan", "PHistory", "TBPlan", "LPlan", "LHistory", "LBPlanBible",
                             "LBPlanText", "LBPlanPlug", "LBHistoryBible", "LBHistoryText", "LBHistoryPlug", "TBPlanNew",
                             "TBPlanOpen", "TBPlanSave", "TBPlanDel", "TBPlanUp", "TBPlanDown"})
        EXPECT_NE(panel->findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    // The context menus are the owner's, as the window's other menus are.
    for (const char *name : {"PMHistoryContext", "PMPlanContext"}) {
        auto *menu = owner.findChild<QMenu *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(menu->actions().size(), 4) << name;
    }
    EXPECT_EQ(static_cast<TJournalListBox *>(JournalPanelProbe(panel).LBHistoryText())->PopupMenu, JournalPanelProbe(panel).PMHistoryContext());
    EXPECT_EQ(JournalPanelProbe(panel).LBPlanPlug()->PopupMenu, JournalPanelProbe(panel).PMPlanContext());
}

TEST_F(JournalPanel, APageShowsItsOwnHistoryAndPlan)
{
    owner.show();
    const struct
    {
        int page;
        QAbstractItemView *history, *plan;
    } cases[] = {
        {0, JournalPanelProbe(panel).LBHistoryBible(), JournalPanelProbe(panel).LBPlanBible()},
        {1, JournalPanelProbe(panel).LBHistoryText(), JournalPanelProbe(panel).LBPlanText()},
        {2, JournalPanelProbe(panel).LBHistoryPlug(), JournalPanelProbe(panel).LBPlanPlug()},
        {5, JournalPanelProbe(panel).LBHistoryPlug(), JournalPanelProbe(panel).LBPlanPlug()},
    };
    for (const auto &c : cases) {
        panel->ShowLists(c.page);
        EXPECT_EQ(panel->HistoryList(c.page), c.history) << c.page;
        EXPECT_EQ(panel->PlanList(c.page), c.plan) << c.page;
        for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
                 JournalPanelProbe(panel).LBHistoryBible(), JournalPanelProbe(panel).LBPlanBible(), JournalPanelProbe(panel).LBHistoryText(), JournalPanelProbe(panel).LBPlanText(),
                 JournalPanelProbe(panel).LBHistoryPlug(), JournalPanelProbe(panel).LBPlanPlug()})
            EXPECT_EQ(list->isVisible(), list == c.history || list == c.plan) << c.page << ' ' << list->objectName().toStdString();
    }
}

TEST_F(JournalPanel, PlanRowsMoveAndGoWithTheToolbarFollowing)
{
    QAbstractItemView *list = JournalPanelProbe(panel).LBPlanText();
    static_cast<TJournalListBox *>(JournalPanelProbe(panel).LBPlanText())->SelectSilently(0);
    EXPECT_FALSE(panel->MovePlanRow(list, -1, nullptr));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(panel->MovePlanRow(list, 1, nullptr));
    EXPECT_EQ(planTexts(), QStringList({"Текст 2", "Текст 1", "Текст 3"}));
    EXPECT_EQ(JournalPanelProbe(panel).LBPlanText()->currentRow(), 1);
    EXPECT_EQ(JournalPanelProbe(panel).LBPlanText()->item(1)->text(), "Пункт 1- Текст 1");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, true));
    EXPECT_TRUE(panel->MovePlanRow(list, 1, nullptr));
    EXPECT_EQ(buttons(), std::make_tuple(true, true, false));
    EXPECT_FALSE(panel->MovePlanRow(list, 1, nullptr));

    // The last row deleted: the one before it is current.
    panel->DeletePlanRow(list, nullptr, false);
    EXPECT_EQ(planTexts(), QStringList({"Текст 2", "Текст 3"}));
    EXPECT_EQ(JournalPanelProbe(panel).LBPlanText()->currentRow(), 1);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, false));
    panel->ClearList(list, nullptr);
    EXPECT_TRUE(panel->Journals().TextPlan.isEmpty());
    EXPECT_EQ(JournalPanelProbe(panel).LBPlanText()->count(), 0);
}

TEST_F(JournalPanel, APlugInPagesRowsMoveAndGoThroughItsFrame)
{
    frame.plan = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    frame.journal = {QStringLiteral("x"), QStringLiteral("y")};
    JournalPanelProbe(panel).LBPlanPlug()->SetCount(3);
    JournalPanelProbe(panel).LBPlanPlug()->SelectRow(1);
    EXPECT_TRUE(panel->MovePlanRow(JournalPanelProbe(panel).LBPlanPlug(), -1, &frame));
    EXPECT_EQ(frame.plan, QStringList({"b", "a", "c"}));
    // Without the frame nothing moves.
    EXPECT_FALSE(panel->MovePlanRow(JournalPanelProbe(panel).LBPlanPlug(), 1, nullptr));
    panel->DeletePlanRow(JournalPanelProbe(panel).LBPlanPlug(), &frame, false);
    EXPECT_EQ(frame.plan, QStringList({"a", "c"}));
    EXPECT_EQ(JournalPanelProbe(panel).LBPlanPlug()->model()->rowCount(), 2);

    JournalPanelProbe(panel).LBHistoryPlug()->SetCount(2);
    JournalPanelProbe(panel).LBHistoryPlug()->SelectRow(1);
    panel->DeleteHistoryRow(JournalPanelProbe(panel).LBHistoryPlug(), &frame, false);
    EXPECT_EQ(frame.journal, QStringList({"x"}));
    panel->ClearList(JournalPanelProbe(panel).LBHistoryPlug(), &frame);
    EXPECT_TRUE(frame.journal.isEmpty());
    EXPECT_EQ(JournalPanelProbe(panel).LBHistoryPlug()->model()->rowCount(), 0);
    EXPECT_EQ(frame.plan, QStringList({"a", "c"}));
}

// A click on a plug-in row opens it first only when the press before it hit
// the row's head (the text starts 2 pixels in, the frame says how wide the
// head is); a current row is previewed. The press's answer does not outlive
// the click.
TEST_F(JournalPanel, APlugInRowOpensWhenItsHeadWasPressed)
{
    owner.show();
    panel->ShowLists(2);
    frame.plan = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    frame.headWidth = 40;
    TVirtualListBox *list = JournalPanelProbe(panel).LBPlanPlug();
    list->SetCount(3);
    const int y = list->visualRect(list->model()->index(1, 0)).center().y();
    const QString open = QStringLiteral("Open %1 ").arg(lkPlan), preview = QStringLiteral("Preview %1 ").arg(lkPlan);
    const struct
    {
        int x, current;
        bool head;
        QStringList log;
    } cases[] = {
        {20, 1, true, {open + "1", preview + "1"}},
        {2, 1, true, {open + "1", preview + "1"}},
        {40, 1, true, {open + "1", preview + "1"}},
        {41, 1, false, {preview + "1"}},
        {1, 1, false, {preview + "1"}},
        {20, -1, true, {open + "-1"}},
        {100, -1, false, {}},
    };
    for (const auto &c : cases) {
        frame.log.clear();
        panel->PressPluginRow(list, frame, lkPlan, QPoint(c.x, y));
        EXPECT_EQ(JournalPanelProbe(panel).PluginHeadClick(), c.head) << c.x;
        list->SelectRow(c.current);
        panel->ClickPluginRow(list, frame, lkPlan);
        EXPECT_EQ(frame.log, c.log) << c.x << ' ' << c.current;
        EXPECT_FALSE(JournalPanelProbe(panel).PluginHeadClick());
    }
    EXPECT_EQ(panel->PluginListKind(JournalPanelProbe(panel).LBPlanPlug()), lkPlan);
    EXPECT_EQ(panel->PluginListKind(JournalPanelProbe(panel).LBHistoryPlug()), lkJournal);
}

// Hovering a plug-in row asks the frame for its hint once per row and shows
// the hand over the head; off the rows, or without a frame, neither.
TEST_F(JournalPanel, APlugInRowHoveredGivesItsHintAndTheHandOverItsHead)
{
    owner.show();
    panel->ShowLists(2);
    frame.journal = {QStringLiteral("Спетая"), QStringLiteral("Вторая")};
    TVirtualListBox *list = JournalPanelProbe(panel).LBHistoryPlug();
    list->SetCount(2);
    const int y = list->visualRect(list->model()->index(1, 0)).center().y();
    auto hand = [list] {
        return list->viewport()->testAttribute(Qt::WA_SetCursor) &&
               list->viewport()->cursor().shape() == Qt::PointingHandCursor;
    };

    panel->HoverPluginRow(list, &frame, QPoint(10, y));
    EXPECT_EQ(list->property("Tag").toInt(), 1);
    EXPECT_EQ(list->toolTip(), "Вторая");
    EXPECT_TRUE(hand());
    panel->HoverPluginRow(list, &frame, QPoint(200, y));
    EXPECT_FALSE(hand());
    EXPECT_EQ(list->toolTip(), "Вторая");

    const QPoint belowTheRows(10, list->viewport()->height() - 2);
    for (TPluginFrame *shown : {static_cast<TPluginFrame *>(&frame), static_cast<TPluginFrame *>(nullptr)}) {
        panel->HoverPluginRow(list, &frame, QPoint(10, y));
        panel->HoverPluginRow(list, shown, shown ? belowTheRows : QPoint(10, y));
        EXPECT_EQ(list->property("Tag").toInt(), -1) << (shown ? "below the rows" : "no frame");
        EXPECT_FALSE(hand());
    }

    // A show recorded: the new row last, none current.
    list->SelectRow(0);
    panel->AddToPluginJournal(&frame);
    EXPECT_EQ(frame.journal.size(), 3);
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(JournalPanel, TheContextMenuOffersWhatTheRowUnderTheMouseAllows)
{
    owner.show();
    panel->ShowLists(1);
    panel->Journals().TextHistory.Add(textEntry(QStringLiteral("Объявление"), QStringLiteral("Сегодня")));
    const QPoint firstRow = JournalPanelProbe(panel).LBHistoryText()->visualItemRect(JournalPanelProbe(panel).LBHistoryText()->item(0)).center();
    const QList<QAction *> items = JournalPanelProbe(panel).PMHistoryContext()->actions();
    panel->PrepareContextMenu(JournalPanelProbe(panel).LBHistoryText(), firstRow, nullptr);
    EXPECT_EQ(JournalPanelProbe(panel).ContextList(), JournalPanelProbe(panel).LBHistoryText());
    EXPECT_EQ(JournalPanelProbe(panel).LBHistoryText()->currentRow(), 0);
    // A Text row has no place to go to; it can be deleted.
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[2]->isEnabled());
    panel->PrepareContextMenu(JournalPanelProbe(panel).LBHistoryText(), QPoint(5, JournalPanelProbe(panel).LBHistoryText()->viewport()->height() - 2), nullptr);
    EXPECT_EQ(JournalPanelProbe(panel).LBHistoryText()->currentRow(), -1);
    EXPECT_FALSE(items[2]->isEnabled());

    // A plug-in row goes to its place when the frame draws it a head.
    frame.plan = {QStringLiteral("a")};
    panel->ShowLists(2);
    panel->PlacePlanToolbar();
    JournalPanelProbe(panel).LBPlanPlug()->SetCount(1);
    const QPoint plugRow = JournalPanelProbe(panel).LBPlanPlug()->visualRect(JournalPanelProbe(panel).LBPlanPlug()->model()->index(0, 0)).center();
    for (const int head : {40, 0}) {
        frame.headWidth = head;
        panel->PrepareContextMenu(JournalPanelProbe(panel).LBPlanPlug(), plugRow, &frame);
        EXPECT_EQ(JournalPanelProbe(panel).PMPlanContext()->actions()[0]->isEnabled(), head > 0) << head;
    }
}

// The plan's share of the panel: put onto the splitter as the window comes
// up (a collapsed plan stays collapsed), kept when the panel resizes, taken
// from a drag, and stored as the operator left it.
TEST_F(JournalPanel, ThePlanKeepsItsShareOfThePanel)
{
    owner.show();
    QCoreApplication::processEvents();
    const int total = panel->width();
    const int handle = JournalPanelProbe(panel).SplitterPlanHist()->handleWidth();
    ASSERT_GT(total - handle, 200);

    JournalPanelProbe(panel).PlanShare() = 0.25f;
    EXPECT_EQ(panel->SharedPlanWidth(), int(float(total) * 0.25f));
    panel->ApplyPlanShare();
    EXPECT_EQ(JournalPanelProbe(panel).SplitterPlanHist()->sizes()[0], int(float(total) * 0.25f));
    // The plan shows its share: the share is stored as it was read.
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(panel->StoredPlanShare(), 0.25f);

    // A share that gives under 2 pixels is a collapsed plan, which stays so.
    JournalPanelProbe(panel).PlanShare() = 1.5f / float(total);
    panel->ApplyPlanShare();
    EXPECT_EQ(JournalPanelProbe(panel).SplitterPlanHist()->sizes()[0], 1);

    // Resized: the share comes back; collapsed, it stays collapsed.
    JournalPanelProbe(panel).PlanShare() = 0.5f;
    panel->KeepPlanShare(false);
    EXPECT_EQ(JournalPanelProbe(panel).SplitterPlanHist()->sizes()[0], int(float(JournalPanelProbe(panel).SplitterPlanHist()->width()) * 0.5f));
    panel->KeepPlanShare(true);
    EXPECT_EQ(JournalPanelProbe(panel).SplitterPlanHist()->sizes()[0], 1);

    // A plan set otherwise than by its share stores the share it has now.
    JournalPanelProbe(panel).SplitterPlanHist()->setSizes({150, total - handle - 150});
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(panel->StoredPlanShare(), PlanWidthShare(JournalPanelProbe(panel).PPlan()->width(), total));
    EXPECT_NE(panel->StoredPlanShare(), 0.5f);

    // Nothing is put onto a panel without room.
    JournalPanelProbe(panel).PlanShare() = 0;
    JournalPanelProbe(panel).SplitterPlanHist()->setSizes({150, total - handle - 150});
    panel->ApplyPlanShare();
    EXPECT_EQ(JournalPanelProbe(panel).SplitterPlanHist()->sizes()[0], 150);
}

namespace {

// The window stood in for: the Text page shown, the plan file the operator
// would pick given, and what the panel asked for recorded (the window's
// steps on the lists' mouse and keys apart).
class StandInJournalHost : public TJournalHost
{
public:
    int ShownPage() const override { return 1; }
    TPluginFrame *ShownFrame() const override { return shownFrame; }
    const TClassesList<TPluginFrame> *Frames() const override { return nullptr; }
    QString JournalName() const override { return TextJournalName; }
    bool PreviewShowsRow(TJournalListRole) const override { return false; }
    std::optional<QString> PickPlanFile(bool save, const QString &mask) override
    {
        asked.append((save ? QStringLiteral("save ") : QStringLiteral("open ")) + mask);
        return file;
    }
    void GoToBibleRow() override {}
    bool ComingUp() const override { return comingUp; }
    bool Started() const override { return started; }
    void BibleRowClicked(QListWidget *, bool plan) override { steps.append(plan ? "click plan" : "click history"); }
    void BibleRowPressed(QListWidget *, int row, bool plan, bool overHead) override
    {
        steps.append(QStringLiteral("press %1 %2%3").arg(plan ? "plan" : "history").arg(row).arg(overHead ? " head" : ""));
    }
    void PressEnded() override { steps.append("press ended"); }
    void TextRowClicked(const TQuote &entry) override { steps.append("click " + entry.Quote); }
    void RowShown(bool fromHistory) override { steps.append(fromHistory ? "show history" : "show plan"); }
    void EnterTyped() override { steps.append("enter"); }
    void PluginRowShown(TPluginFrame &, int kind, int row) override { steps.append(QStringLiteral("show %1 %2").arg(kind).arg(row)); }
    void PointerOver(QAbstractItemView *) override {}
    TJournalRowLook RowLook() const override
    {
        TJournalRowLook look;
        look.HeadColor = Qt::darkGreen;
        return look;
    }

    std::optional<QString> file;
    QStringList asked;
    QStringList steps;
    bool comingUp = false;
    bool started = false;
    TPluginFrame *shownFrame = nullptr;
};

} // namespace

TEST_F(JournalPanel, ThePagesPlanIsSavedAndOpenedThroughItsHostWithoutAWindow)
{
    auto host = std::make_unique<StandInJournalHost>();
    StandInJournalHost &window = *host;
    panel->SetHost(std::move(host));
    QTemporaryDir folder;
    window.file = folder.filePath(QStringLiteral("service.lplt"));
    panel->SavePlanFile();
    panel->Journals().TextPlan.Clear();
    panel->OpenPlanFile();
    EXPECT_EQ(planTexts(), QStringList({"Текст 1", "Текст 2", "Текст 3"}));
    EXPECT_EQ(window.asked, QStringList({"save *.lplt", "open *.lplt"}));

    // Nothing picked: nothing is written or read.
    window.file.reset();
    panel->SavePlanFile();
    panel->Journals().TextPlan.Clear();
    panel->OpenPlanFile();
    EXPECT_TRUE(planTexts().isEmpty());
}

// The panel follows its own sizes as its host says how far the window has
// come: while it comes up each resize puts the stored share on; once it has
// come up the splitter's resizes give the plan its share back, a collapsed
// plan staying collapsed.
TEST_F(JournalPanel, ThePlanKeepsItsShareAsThePanelResizesThroughItsHost)
{
    auto host = std::make_unique<StandInJournalHost>();
    StandInJournalHost &window = *host;
    panel->SetHost(std::move(host));
    owner.show();
    QCoreApplication::processEvents();
    QSplitter *splitter = JournalPanelProbe(panel).SplitterPlanHist();

    window.comingUp = true;
    JournalPanelProbe(panel).PlanShare() = 0.25f;
    panel->resize(560, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], int(560 * 0.25f));

    window.comingUp = false;
    window.started = true;
    JournalPanelProbe(panel).PlanShare() = 0.5f;
    panel->resize(520, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], int(float(splitter->width()) * 0.5f));
    splitter->setSizes({1, splitter->width()});
    QCoreApplication::processEvents();
    panel->resize(580, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(splitter->sizes()[0], 1);
}

// An entry goes into the page's history or plan by the journals' add rule:
// a new Bible entry is listed under its book's first abbreviation and
// records where the lists stand, one taken from elsewhere keeps its own; the
// last entry again is not recorded twice; the list shows its end.
TEST_F(JournalPanel, AnEntryIsRecordedByTheAddRule)
{
    auto fresh = bibleEntry(QStringLiteral("Быт"), QStringLiteral("1 В начале"));
    fresh->Reference = QStringLiteral("Бытие 1:1");
    fresh->BookRecord->ShortNames = {QStringLiteral("Быт"), QStringLiteral("Бт")};
    panel->AddEntry(0, false, std::move(fresh), TJournalPanel::TListPlace{0, 1, 2, 3});
    auto kept = bibleEntry(QStringLiteral("Ин 3:16"), QStringLiteral("16 Ибо так"));
    kept->BookRecord->ShortNames = {QStringLiteral("Ин")};
    panel->AddEntry(0, false, std::move(kept), std::nullopt);
    panel->AddEntry(0, false, bibleEntry(QStringLiteral("Ин 3:16"), QStringLiteral("16 Ибо так")), std::nullopt);
    const TQuoteJournal &history = panel->Journals().BibleHistory;
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Get(0)->Reference, "Быт");
    EXPECT_EQ(std::make_tuple(history.Get(0)->Verse, history.Get(0)->Chapter, history.Get(0)->Book, history.Get(0)->ClassIndex),
              std::make_tuple(0, 1, 2, 3));
    EXPECT_EQ(history.Get(1)->Reference, "Ин 3:16");
    EXPECT_EQ(JournalPanelProbe(panel).LBHistoryBible()->count(), 2);
    EXPECT_TRUE(panel->Journals().BiblePlan.isEmpty());

    panel->AddEntry(1, true, textEntry(QStringLiteral("Пункт 4"), QStringLiteral("Текст 4")), std::nullopt);
    panel->AddEntry(1, true, textEntry(QStringLiteral("Пункт 4"), QStringLiteral("Текст 4")), std::nullopt);
    EXPECT_EQ(planTexts(), QStringList({"Текст 1", "Текст 2", "Текст 3", "Текст 4"}));
    EXPECT_TRUE(panel->Journals().TextHistory.isEmpty());
}

// What the window asks of the panel: what a list is to it, and the commands
// of its toolbar, its menus and the window's own steps, carried out on the
// shown page's lists (the Text page's, as the stand-in host says).
TEST_F(JournalPanel, TheWindowsRequestsAreCarriedOutOnTheShownPage)
{
    const JournalPanelProbe probe(panel);
    const struct
    {
        QAbstractItemView *list;
        int page;
        bool plan;
    } roles[] = {
        {probe.LBHistoryBible(), 0, false}, {probe.LBPlanBible(), 0, true}, {probe.LBHistoryText(), 1, false},
        {probe.LBPlanText(), 1, true},      {probe.LBHistoryPlug(), 2, false}, {probe.LBPlanPlug(), 2, true},
    };
    for (const auto &r : roles) {
        const TJournalListRole role = panel->RoleOf(r.list);
        EXPECT_EQ(std::make_pair(role.Page, role.Plan), std::make_pair(r.page, r.plan))
            << r.list->objectName().toStdString();
    }
    QListWidget foreign;
    EXPECT_EQ(panel->RoleOf(&foreign).Page, -1);
    EXPECT_EQ(panel->RoleOf(nullptr).Page, -1);

    panel->SetHost(std::make_unique<StandInJournalHost>());
    setCurrentRowSilently(probe.LBPlanText(), 0);
    panel->Run(TJournalCommand::PlanRowDown);
    EXPECT_EQ(planTexts(), QStringList({"Текст 2", "Текст 1", "Текст 3"}));
    panel->Run(TJournalCommand::PlanRowUp);
    EXPECT_EQ(planTexts(), QStringList({"Текст 1", "Текст 2", "Текст 3"}));
    panel->Run(TJournalCommand::DeletePlanRow);
    EXPECT_EQ(planTexts(), QStringList({"Текст 2", "Текст 3"}));
    EXPECT_EQ(buttons(), std::make_tuple(true, false, true));

    // The Bible history loses its current row (a plan row was clicked).
    panel->AddEntry(0, false, bibleEntry(QStringLiteral("Ин 3:16"), QStringLiteral("16 Ибо так")), std::nullopt);
    setCurrentRowSilently(probe.LBHistoryBible(), 0);
    EXPECT_EQ(panel->SelectedHistory(), probe.LBHistoryBible());
    // Without its selection it has no row to go to, its current row stays.
    panel->ClearHistorySelection();
    EXPECT_EQ(panel->SelectedHistory(), nullptr);
    EXPECT_EQ(currentRowOf(probe.LBHistoryBible()), 0);
    panel->Run(TJournalCommand::ForgetHistoryRow);
    EXPECT_EQ(currentRowOf(probe.LBHistoryBible()), -1);
    EXPECT_EQ(panel->SelectedHistory(), nullptr);

    // The history kept between runs is written at the close and read at the
    // start; the histories alone are emptied at the close, all at the start.
    QTemporaryDir folder;
    const QString dataFolder = DataFolder;
    const auto restore = qScopeGuard([&dataFolder] { DataFolder = dataFolder; });
    DataFolder = folder.path() + QLatin1Char('/');
    panel->AddEntry(1, false, textEntry(QStringLiteral("Песнь"), QStringLiteral("Слава")), std::nullopt);
    panel->Run(TJournalCommand::SaveHistory);
    panel->Run(TJournalCommand::ClearHistories);
    EXPECT_TRUE(panel->Journals().BibleHistory.isEmpty());
    EXPECT_TRUE(panel->Journals().TextHistory.isEmpty());
    EXPECT_EQ(planTexts(), QStringList({"Текст 2", "Текст 3"}));
    panel->Run(TJournalCommand::LoadHistory);
    ASSERT_EQ(panel->Journals().TextHistory.Count(), 1);
    EXPECT_EQ(panel->Journals().TextHistory.Get(0)->Quote, "Слава");
    EXPECT_EQ(panel->Journals().BibleHistory.Count(), 1);
    panel->Run(TJournalCommand::ClearAll);
    EXPECT_TRUE(planTexts().isEmpty());
    EXPECT_TRUE(panel->Journals().TextHistory.isEmpty());
}

// The lists' mouse and keys as the panel binds them: which of the window's
// steps each list asks for, a double click showing the Bible history's row
// as such and any other Bible or Text row as a plan's, Enter only on the
// Text and plug-in lists, the mouse released over a Bible list or the
// plug-ins' plan ending a press and over a plan moving the toolbar to its
// row; a plan row clicked takes the history's current row away. The head of
// a row is navy in the Bible plan only.
TEST_F(JournalPanel, TheListsMouseAndKeysAskTheWindowForItsSteps)
{
    auto host = std::make_unique<StandInJournalHost>();
    StandInJournalHost &window = *host;
    panel->SetHost(std::move(host));
    const JournalPanelProbe probe(panel);
    panel->AddEntry(0, false, bibleEntry(QStringLiteral("Ин 3:16"), QStringLiteral("16 Ибо так")), std::nullopt);
    panel->AddEntry(0, true, bibleEntry(QStringLiteral("Пс 1"), QStringLiteral("1 Блажен")), std::nullopt);
    panel->AddEntry(0, true, bibleEntry(QStringLiteral("Пс 2"), QStringLiteral("1 Зачем")), std::nullopt);
    const struct
    {
        QAbstractItemView *list;
        QStringList steps;
        bool buttonsFollow;
        QColor head;
    } cases[] = {
        {probe.LBHistoryBible(), {"click history", "show history", "press ended"}, false, Qt::darkGreen},
        {probe.LBPlanBible(), {"click plan", "show plan", "press ended"}, true, QColor(0, 0, 128)},
        {probe.LBHistoryText(), {"show plan", "enter"}, false, Qt::darkGreen},
        {probe.LBPlanText(), {"click Текст 1", "show plan", "enter"}, true, Qt::darkGreen},
        {probe.LBHistoryPlug(), {"enter"}, false, Qt::darkGreen},
        {probe.LBPlanPlug(), {"enter", "press ended"}, true, Qt::darkGreen},
    };
    for (const auto &c : cases) {
        const std::string name = c.list->objectName().toStdString();
        auto *box = dynamic_cast<TListBoxHandlers *>(c.list);
        ASSERT_NE(box, nullptr) << name;
        window.steps.clear();
        setCurrentRowSilently(probe.LBHistoryBible(), 0);
        setCurrentRowSilently(c.list, 0);
        panel->UpdatePlanButtons(probe.LBHistoryPlug());
        for (const auto &handler : {box->OnClick, box->OnDblClick})
            if (handler)
                handler();
        int key = Qt::Key_Return;
        if (box->OnKeyDown)
            box->OnKeyDown(key, Qt::NoModifier);
        EXPECT_EQ(key, Qt::Key_Return) << name;
        if (box->OnMouseUp)
            box->OnMouseUp(Qt::LeftButton, Qt::NoModifier, QPoint());
        EXPECT_EQ(window.steps, c.steps) << name;
        EXPECT_EQ(buttons() == std::make_tuple(true, false, true), c.buttonsFollow && c.list->model()->rowCount() > 1)
            << name;
        EXPECT_EQ(currentRowOf(probe.LBHistoryBible()), c.list == probe.LBPlanBible() ? -1 : 0) << name;
        EXPECT_EQ(panel->RowLook(c.list).HeadColor, c.head) << name;
    }
}

// Enter on a plug-in list opens the shown frame's current row of that list,
// whose focus the frame takes; on the other lists, and without a frame, it is
// left to the window with what the list is to the panel.
TEST_F(JournalPanel, EnterOnAPlugInListOpensTheShownFramesRow)
{
    auto host = std::make_unique<StandInJournalHost>();
    StandInJournalHost &window = *host;
    panel->SetHost(std::move(host));
    const JournalPanelProbe probe(panel);
    frame.plan = {QStringLiteral("a"), QStringLiteral("b")};
    frame.journal = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    probe.LBPlanPlug()->SetCount(2);
    probe.LBPlanPlug()->SelectRow(1);
    probe.LBHistoryPlug()->SetCount(3);
    probe.LBHistoryPlug()->SelectRow(2);
    const struct
    {
        QAbstractItemView *list;
        bool withFrame;
        int page;
        QStringList log;
        int focus;
    } cases[] = {
        {probe.LBPlanPlug(), true, 2, {QStringLiteral("Open %1 1").arg(lkPlan)}, pfsPlan},
        {probe.LBHistoryPlug(), true, 2, {QStringLiteral("Open %1 2").arg(lkJournal)}, pfsJournal},
        {probe.LBPlanPlug(), false, 2, {}, -1},
        {probe.LBPlanText(), true, 1, {}, -1},
        {probe.LBHistoryBible(), true, 0, {}, -1},
        {nullptr, true, -1, {}, -1},
    };
    for (const auto &c : cases) {
        window.shownFrame = c.withFrame ? &frame : nullptr;
        frame.log.clear();
        frame.FFocusSource = -1;
        EXPECT_EQ(panel->TakeEnter(c.list).Page, c.page);
        EXPECT_EQ(frame.log, c.log) << c.page << ' ' << c.withFrame;
        EXPECT_EQ(frame.FFocusSource, c.focus) << c.page << ' ' << c.withFrame;
    }
}
