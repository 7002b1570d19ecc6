// The main window's page switch, the plug-in pages' plan filter and the
// module bar, without a window.
#include "mainwindow/window/PagesUnit.h"
#include "platform/FileDialogUnit.h"
#include "tests/mainwindow/SearchPanelProbe.h"

#include <QDir>
#include <QHBoxLayout>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Steps that write what they do, and can ask for further switches from
// inside a step as input let through there would.
struct PageSteps
{
    // Pages 0 to 3 exist, so the cases' asks for 7 and 9 name pages the control lacks.
    int pageCount = 4;
    int current = 0;
    QStringList log;
    // {page, page asked for} inside the step that leaves / enters that page
    QList<std::pair<int, int>> askOnLeave, askOnEnter;
    TMainPages *pages = nullptr;

    // The lambdas hold a pointer to this object, so it must stay alive and in place for as long as
    // the TMainPages given them can still switch.
    TMainPages::TSteps Steps()
    {
        TMainPages::TSteps steps;
        steps.PageCount = [this] { return pageCount; };
        steps.Leave = [this] {
            log << QStringLiteral("leave %1").arg(current);
            ask(askOnLeave);
        };
        // This is the step that changes current: Leave, run before it, logs the old page, and
        // Enter, run after it, logs the new one.
        steps.Turn = [this](int page) { current = page; };
        steps.Enter = [this] {
            log << QStringLiteral("enter %1").arg(current);
            ask(askOnEnter);
        };
        return steps;
    }
    // Every ask of the page shown now, in order, once.
    void ask(QList<std::pair<int, int>> &asks)
    {
        const int page = current;
        // takeAt removes an ask before SwitchTo runs, so a nested step cannot find it again. The
        // index stays put after a removal because the next ask slides into its place: {0, 2} and
        // {0, 3} on page 0 are both taken at i = 0.
        for (qsizetype i = 0; i < asks.size();)
            if (asks[i].first == page)
                pages->SwitchTo(asks.takeAt(i).second);
            else
                ++i;
    }
};

TEST(Pages, ASwitchAskedForWhileOneRunsRunsAfterIt)
{
    struct Case
    {
        const char *what;
        int page;
        QList<std::pair<int, int>> askOnLeave, askOnEnter;
        QStringList log;
    };
    const Case cases[] = {
        {"one switch: the page left first, then the page shown", 2, {}, {}, {"leave 0", "enter 2"}},
        {"a page the control lacks is skipped", 7, {}, {}, {}},
        {"asked while the page is left", 1, {{0, 3}}, {}, {"leave 0", "enter 1", "leave 1", "enter 3"}},
        {"asked while the page is set up, then again from that switch",
         1,
         {},
         {{1, 2}, {2, 3}},
         {"leave 0", "enter 1", "leave 1", "enter 2", "leave 2", "enter 3"}},
        {"the last of two asks wins", 1, {{0, 2}, {0, 3}}, {}, {"leave 0", "enter 1", "leave 1", "enter 3"}},
        {"an ask for a missing page ends the run", 1, {}, {{1, 9}}, {"leave 0", "enter 1"}},
    };
    for (const Case &c : cases) {
        TMainPages pages;
        PageSteps steps;
        steps.pages = &pages;
        steps.askOnLeave = c.askOnLeave;
        steps.askOnEnter = c.askOnEnter;
        pages.SetSteps(steps.Steps());
        pages.SwitchTo(c.page);
        EXPECT_EQ(steps.log, c.log) << c.what;
        // The switch is over: the next one runs at once.
        steps.log.clear();
        pages.SwitchTo(0);
        // Switching to page 0 logs its enter second, even in the case that stayed on page 0.
        // value(1) gives an empty string for a shorter log, so a switch that did not run fails the
        // check instead of reading past the end.
        EXPECT_EQ(steps.log.value(1), "enter 0") << c.what;
    }
}

TEST(Pages, EveryPluginPageAddsItsPlanFilterEntry)
{
    TMainPages pages;
    EXPECT_EQ(pages.PlanDialogFilter(), PlanDialogBaseFilter);
    // The two addresses point at no object. The test just compares them, so the calls made here
    // must not dereference the frames.
    auto *songs = reinterpret_cast<TPluginFrame *>(quintptr(0x10));
    auto *notes = reinterpret_cast<TPluginFrame *>(quintptr(0x20));
    pages.AddFrame(songs, "Songs", "*.lpls");
    pages.AddFrame(notes, "Notes", "*.lpln");
    EXPECT_TRUE(pages.HasPage(songs));
    // Two entries of the base filter plus one for each of the two pages added.
    EXPECT_EQ(PlanFilterEntryCount(pages.PlanDialogFilter()), 4);
    EXPECT_EQ(pages.PlanDialogFilter(), AppendPlanFilter(AppendPlanFilter(PlanDialogBaseFilter, "Songs", "*.lpls"),
                                                         "Notes", "*.lpln"));

    // Entry k of the filter belongs to page k - 1; the folder is made again
    // when it went.
    QTemporaryDir root;
    const QString folder = root.path() + "/Plans/";
    const FileDialogRequest request = pages.PlanDialogRequest(folder, 3, "lpln", nullptr);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(request.folder, folder);
    ASSERT_EQ(request.filters.size(), 4);
    // The index counts from 0: the base entries are 0 and 1, Songs is 2 and Notes is 3.
    EXPECT_EQ(request.filterIndex, 3);
    EXPECT_EQ(request.filters[3].patterns, QStringList{"*.lpln"});
    EXPECT_EQ(request.defaultSuffix, "lpln");
    EXPECT_FALSE(request.confirmOverwrite);

    EXPECT_EQ(pages.TakeFrames(), (QList<TPluginFrame *>{songs, notes}));
    EXPECT_TRUE(pages.Frames().isEmpty());
    EXPECT_FALSE(pages.HasPage(songs));
}

TEST(Pages, TheModuleBarShowsThePartsThePageAsksFor)
{
    QWidget window;
    auto *bar = new QWidget(&window);
    auto *layout = new QHBoxLayout(bar);
    TModuleBarParts parts{bar, new QWidget, new TSearchPanel, new QWidget};
    layout->addWidget(parts.Tabs);
    parts.Search->PlaceIn(layout);
    layout->addWidget(parts.FastInput);
    const QWidget *splitter = SearchPanelProbe(parts.Search).splitter();
    // isVisible() is true only when the parents are shown too, so the bar's check needs a shown
    // window. The parts are checked with isHidden(), which tells their own state even while the
    // bar is hidden.
    window.show();
    const TPageBars shown[] = {
        {true, true, true, true, true},
        {true, false, false, true, false},
        {false, false, false, false, false},
        {true, true, false, false, true},
    };
    // The rows run on the same widgets, so each must also undo the one before: the last row brings
    // back what the third hid.
    for (const TPageBars &bars : shown) {
        ShowModuleBar(parts, bars);
        EXPECT_EQ(bar->isVisible(), bars.Bar);
        EXPECT_EQ(!parts.Tabs->isHidden(), bars.Tabs);
        EXPECT_EQ(!splitter->isHidden(), bars.Splitter);
        EXPECT_EQ(!parts.Search->isHidden(), bars.Search);
        EXPECT_EQ(!parts.FastInput->isHidden(), bars.FastInput);
    }
}

} // namespace
