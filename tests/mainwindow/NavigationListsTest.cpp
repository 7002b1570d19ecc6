// The navigation lists as the operator works them: verses picked with the
// mouse and Shift or Ctrl become verse runs and the preview follows; the
// Shift arrows shrink and grow the selection; the arrows page as the link
// setting says; the class list keeps the place with the mouse where it can;
// a selection made by code runs no handler while a keyboard move does.
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"

#include <QCheckBox>

// Each case replays a list of clicks on the first chapter of book 0, then compares the runs, the
// selected rows, the caret and the preview. One window serves all the cases, so each has to start
// from a cleared selection.
TEST_F(NavigationWindow, ShiftAndCtrlClicksGiveTheirVerseRuns)
{
    startWindow();
    // The preview is compared with the caret's verse alone. With joined verses it would hold the
    // whole run, and the checks on multi-verse selections would fail.
    setVersesOneByOne(true);
    openChapter(OldTestament, 0, 0);
    ASSERT_EQ(Inside(form).LBVerse->count(), 12);

    // Clicks, selected rows and the caret count from 0, while runs hold verse numbers from 1 with
    // both ends included: rows 2 to 4 are the run {3, 5}. Taking row 3 out with Ctrl splits that
    // run into {3, 3} and {5, 5}. A single verse left by a plain click gives no run at all, so the
    // last case expects an empty list.
    const struct
    {
        const char *what;
        QList<Click> clicks;
        Runs runs;
        QList<int> selected;
        // The caret; the preview shows its verse (verses shown one by one).
        int caret;
    } cases[] = {
        {"Shift extends from the clicked verse", {{2}, {4, Qt::ShiftModifier}}, {{3, 5}}, {2, 3, 4}, 2},
        {"Shift extends upwards", {{6}, {1, Qt::ShiftModifier}}, {{2, 7}}, {1, 2, 3, 4, 5, 6}, 1},
        {"Ctrl adds a verse", {{2}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}}, {{3, 5}, {8, 8}},
         {2, 3, 4, 7}, 2},
        {"Ctrl takes one out",
         {{2}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}, {3, Qt::ControlModifier}},
         {{3, 3}, {5, 5}, {8, 8}},
         {2, 4, 7},
         2},
        {"Shift runs from the verse Ctrl clicked last", {{2}, {7, Qt::ControlModifier}, {9, Qt::ShiftModifier}},
         {{8, 10}}, {7, 8, 9}, 7},
        {"Ctrl and Shift add a run", {{2}, {5, Qt::ControlModifier}, {7, Qt::ControlModifier | Qt::ShiftModifier}},
         {{3, 3}, {6, 8}}, {2, 5, 6, 7}, 2},
        {"a plain click inside the runs keeps them", {{2}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}, {3}},
         {{3, 5}, {8, 8}}, {2, 3, 4, 7}, 3},
        {"a plain click outside leaves one verse", {{2}, {4, Qt::ShiftModifier}, {9}}, {}, {9}, 9},
    };
    for (const auto &c : cases) {
        // Without this the runs of the case before would survive into the next one. The second
        // case leaves {2, 7}, and the third starts with a plain click on row 2, which lies inside
        // that run and would therefore keep it.
        form->ClearVerseSelection();
        for (const Click &click : c.clicks)
            clickRow(Inside(form).LBVerse, click.row, click.shift);
        EXPECT_EQ(ranges(), c.runs) << c.what;
        EXPECT_EQ(selectedRows(Inside(form).LBVerse), c.selected) << c.what;
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), c.caret) << c.what;
        EXPECT_EQ(preview(), verseText(0, 1, c.caret + 1)) << c.what;
        EXPECT_EQ(Inside(form).QuoteSource, TMainForm::qsVerseList) << c.what;
        // Picking verses changes only the preview, so it stays marked as ahead of the live window.
        EXPECT_TRUE(Inside(form).PreviewDirty) << c.what;
    }
}

// The counterpart of the one-by-one case, where a plain click inside the runs moves the preview to
// the clicked verse. Here the text is built from the whole run, so a click that leaves the run {3,
// 5} as it is must leave the text as it is too.
TEST_F(NavigationWindow, APlainClickInsideJoinedVersesKeepsThePreview)
{
    startWindow();
    setVersesOneByOne(false);
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 2);
    clickRow(Inside(form).LBVerse, 4, Qt::ShiftModifier);
    const QString joined = preview();
    EXPECT_EQ(joined, verseText(0, 1, 3) + " | " + verseText(0, 1, 4) + " | " + verseText(0, 1, 5));

    clickRow(Inside(form).LBVerse, 4);
    EXPECT_EQ(ranges(), (Runs{{3, 5}}));
    EXPECT_EQ(preview(), joined);
}

// The caret stays on the first verse while the other end of the selection moves, so the preview
// shows verse 3 at each step, however long the run becomes.
TEST_F(NavigationWindow, ShiftArrowsShrinkAndGrowTheSelectionAtItsFarEnd)
{
    startWindow();
    setVersesOneByOne(true);
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 2);
    // Each step starts from the result of the one before. From row 2 alone, Down gives {3, 4} and
    // then {3, 5}; Up takes these back until only row 2 is left, which has no run. One more Up
    // changes nothing, because the caret's own verse is not given up.
    const struct
    {
        int key;
        Runs runs;
        QList<int> selected;
    } steps[] = {
        {Qt::Key_Down, {{3, 4}}, {2, 3}},  {Qt::Key_Down, {{3, 5}}, {2, 3, 4}}, {Qt::Key_Up, {{3, 4}}, {2, 3}},
        {Qt::Key_Up, {}, {2}},             {Qt::Key_Up, {}, {2}},
    };
    for (const auto &step : steps) {
        pressKey(Inside(form).LBVerse, step.key, Qt::ShiftModifier);
        EXPECT_EQ(ranges(), step.runs);
        EXPECT_EQ(selectedRows(Inside(form).LBVerse), step.selected);
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), 2);
        EXPECT_EQ(preview(), verseText(0, 1, 3));
    }

    // Growing fills the first gap after the run the caret starts.
    clickRow(Inside(form).LBVerse, 2);
    clickRow(Inside(form).LBVerse, 3, Qt::ShiftModifier);
    // Leaves row 4 free between the two runs, so the next Down has a gap to fill.
    clickRow(Inside(form).LBVerse, 5, Qt::ControlModifier);
    ASSERT_EQ(ranges(), (Runs{{3, 4}, {6, 6}}));
    pressKey(Inside(form).LBVerse, Qt::Key_Down, Qt::ShiftModifier);
    // Taking verse 5 makes the two runs touch, and they are expected as one run, not as {3, 5}
    // beside {6, 6}.
    EXPECT_EQ(ranges(), (Runs{{3, 6}}));

    // At the end of the chapter there is nothing more to take.
    clickRow(Inside(form).LBVerse, 10);
    clickRow(Inside(form).LBVerse, 11, Qt::ShiftModifier);
    pressKey(Inside(form).LBVerse, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(ranges(), (Runs{{11, 12}}));
}

// Left and Up give direction 0, Right and Down give 1. For the target, an unlinked Left or Right
// without Ctrl means Both, and each of three things flips it: Ctrl, the link, and an up or down
// key instead of a sideways one. Linked Ctrl+Left has two flips and is Both again; linked Ctrl+Up
// has three and is Preview.
TEST(NavigationKeys, ArrowsPageThePreviewAloneOrWithTheLiveWindowAsTheLinkSays)
{
    const int Preview = 0, Both = 2;
    const struct
    {
        bool linked;
        bool ctrl;
        int key;
        int direction;
        int target;
    } cases[] = {
        {false, false, Qt::Key_Left, 0, Both},     {false, true, Qt::Key_Left, 0, Preview},
        {false, false, Qt::Key_Right, 1, Both},    {false, true, Qt::Key_Right, 1, Preview},
        {false, false, Qt::Key_Up, 0, Preview},    {false, true, Qt::Key_Up, 0, Both},
        {false, false, Qt::Key_Down, 1, Preview},  {false, true, Qt::Key_Down, 1, Both},
        {true, false, Qt::Key_Left, 0, Preview},   {true, true, Qt::Key_Left, 0, Both},
        {true, false, Qt::Key_Right, 1, Preview},  {true, true, Qt::Key_Right, 1, Both},
        {true, false, Qt::Key_Up, 0, Both},        {true, true, Qt::Key_Up, 0, Preview},
        {true, false, Qt::Key_Down, 1, Both},      {true, true, Qt::Key_Down, 1, Preview},
    };
    for (const auto &c : cases) {
        // Start values that no case expects, so an output the function fails to write shows up as
        // a mismatch.
        int direction = -1, target = -1;
        ASSERT_TRUE(ArrowKeyPageStep(c.key, c.ctrl, c.linked, direction, target));
        EXPECT_EQ(direction, c.direction) << c.key << " ctrl " << c.ctrl << " linked " << c.linked;
        EXPECT_EQ(target, c.target) << c.key << " ctrl " << c.ctrl << " linked " << c.linked;
    }
    int direction = -1, target = -1;
    // Home is no paging key. The result alone says so, and the two outputs are not looked at.
    EXPECT_FALSE(ArrowKeyPageStep(Qt::Key_Home, false, false, direction, target));
}

TEST_F(NavigationWindow, ArrowsOnTheVerseListPageWhileOtherKeysMoveIt)
{
    startWindow();
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 3);

    // Each verse is one page: a step past it shows the next or the previous
    // verse, whichever arrow pages.
    const struct
    {
        int key;
        int caret;
    } steps[] = {{Qt::Key_Right, 4}, {Qt::Key_Left, 3}, {Qt::Key_Down, 4}, {Qt::Key_Up, 3}};
    // The steps go from row 3 to row 4 and back, twice. The link setting need not be fixed first:
    // both targets include the preview, and Ctrl is not held.
    for (const auto &step : steps) {
        pressKey(Inside(form).LBVerse, step.key);
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), step.caret) << step.key;
        EXPECT_EQ(preview(), verseText(0, 1, step.caret + 1)) << step.key;
    }

    // A key that moves the list makes the verse it lands on the quote.
    pressKey(Inside(form).LBVerse, Qt::Key_End);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 11);
    EXPECT_EQ(preview(), verseText(0, 1, 12));

    // A double click shows the verse: the preview is no longer ahead of the live window.
    ASSERT_TRUE(Inside(form).PreviewDirty);
    // clickRow sends no double click, so the event is built here. Its position is in the
    // coordinates of the viewport, which is the widget that receives a list's mouse events.
    const QPoint pos = Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(11)).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, Inside(form).LBVerse->viewport()->mapToGlobal(pos), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Inside(form).LBVerse->viewport(), &dbl);
    EXPECT_FALSE(Inside(form).PreviewDirty);
}

// The test is one chain: each click on the class list starts from the place the previous step
// left, so the order of the blocks matters.
TEST_F(NavigationWindow, TheClassListKeepsThePlaceWithTheMouseWhereTheNewRowHasIt)
{
    startWindow();
    setVersesOneByOne(true);
    openChapter(OldTestament, 0, 1);
    clickRow(Inside(form).LBVerse, 1);
    clickRow(Inside(form).LBVerse, 2, Qt::ShiftModifier);
    ASSERT_EQ(ranges(), (Runs{{2, 3}}));

    // From a group to the whole Bible: book, chapter and verses stay.
    clickRow(Inside(form).LBClass, WholeBible);
    EXPECT_EQ(Inside(form).LBBook->count(), Books);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(ranges(), (Runs{{2, 3}}));
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{1, 2}));
    EXPECT_EQ(preview(), verseText(0, 2, 2));
    // The press and release are over, so the mark has to be down again before the keyboard move
    // further on, which is expected to behave differently.
    EXPECT_FALSE(ClassListMouseDown);

    // To another group: its first book, chapter 1, verse 1.
    clickRow(Inside(form).LBClass, NewTestament);
    EXPECT_EQ(Inside(form).LBBook->count(), 2);
    // Row 0 now means another book than before: the group's rows start at book 39 of the whole
    // Bible, which is why the preview is compared with book 39.
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{0});
    EXPECT_TRUE(ranges().empty());
    EXPECT_EQ(preview(), verseText(39, 1, 1));

    // A book of the second group is found among all books.
    clickRow(Inside(form).LBChapter, 1);
    clickRow(Inside(form).LBVerse, 1);
    clickRow(Inside(form).LBClass, WholeBible);
    // The book is followed, not its row number: row 0 of the group becomes row 39, after the 39
    // books of the Old Testament.
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 39);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{1});
    EXPECT_EQ(preview(), verseText(39, 2, 2));

    // With the keys the class list starts its first book and leaves the
    // verse list without a verse; the preview keeps its verse.
    pressKey(Inside(form).LBClass, Qt::Key_Down);
    EXPECT_EQ(Inside(form).LBClass->currentRow(), OldTestament);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBVerse->count(), 12);
    // The verses of the new chapter are filled in, yet none is current, so for now the lists and
    // the preview stand at different places.
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), -1);
    EXPECT_EQ(preview(), verseText(39, 2, 2));
}

TEST_F(NavigationWindow, ASelectionMadeByCodeRunsNoHandlerAKeyboardMoveDoes)
{
    startWindow();
    openChapter(OldTestament, 0, 0);
    ASSERT_EQ(Inside(form).LBChapter->count(), 2);

    // Only the row changes. Book 5 has one chapter of two verses, so the counts of 2 and 12 below
    // can only be those of book 0. Events are processed first, so that a handler merely queued
    // would also have run.
    Inside(form).LBBook->setCurrentRow(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(Inside(form).LBChapter->count(), 2);
    EXPECT_EQ(Inside(form).LBVerse->count(), 12);

    pressKey(Inside(form).LBBook, Qt::Key_Down);
    // The key starts from the row set by code, 5, and this time the chapter and verse lists
    // follow.
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 6);
    EXPECT_EQ(Inside(form).LastBookIndex, 6);
    EXPECT_EQ(Inside(form).LBChapter->count(), 1);
    ASSERT_EQ(Inside(form).LBVerse->count(), 2);
    EXPECT_EQ(Inside(form).LBVerse->item(0)->text(), verseText(6, 1, 1));

    // A click on the row already handled changes nothing.
    clickRow(Inside(form).LBVerse, 1);
    // Serves as a marker: if the click on book 6, already held in LastBookIndex, filled the lists
    // again, the chapter row would not stay at -1 and verse row 1 would lose its selection.
    Inside(form).LBChapter->setCurrentRow(-1);
    clickRow(Inside(form).LBBook, 6);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), -1);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{1});
}

// Inside the run {3, 5} a right click moves the caret and the preview to its row but leaves the
// selection whole. On row 8, outside it, the click acts as a plain one and leaves a single verse
// without a run.
TEST_F(NavigationWindow, TheRightButtonKeepsARunItLandsInAndCollapsesOutside)
{
    startWindow();
    setVersesOneByOne(true);
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 2);
    clickRow(Inside(form).LBVerse, 4, Qt::ShiftModifier);

    clickRow(Inside(form).LBVerse, 3, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(ranges(), (Runs{{3, 5}}));
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{2, 3, 4}));
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 3);
    EXPECT_EQ(preview(), verseText(0, 1, 4));

    clickRow(Inside(form).LBVerse, 8, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(ranges().empty());
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{8});
    EXPECT_EQ(preview(), verseText(0, 1, 9));
}

TEST_F(NavigationWindow, CtrlASelectsTheWholeChapter)
{
    startWindow();
    setVersesOneByOne(false);
    openChapter(OldTestament, 0, 0);
    // Puts the caret away from the top, so its move to row 0 after Ctrl+A can be seen.
    clickRow(Inside(form).LBVerse, 5);
    pressKey(Inside(form).LBVerse, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ranges(), (Runs{{1, 12}}));
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
    EXPECT_TRUE(preview().startsWith(verseText(0, 1, 1) + " | " + verseText(0, 1, 2)));
    EXPECT_TRUE(preview().endsWith(verseText(0, 1, 12)));
}

TEST(NavigationSelection, TheSelectionHelpersWalkTheRuns)
{
    TVersRangeList ranges;
    ranges.Add(new TVersRange(3, 5));
    ranges.Add(new TVersRange(8, 8));
    EXPECT_EQ(FirstRangeStart(ranges), 3);
    EXPECT_EQ(LastRangeEnd(ranges), 8);
    // The index is a row from 0 and the runs are verses from 1, so {3, 5} and {8, 8} cover rows 2
    // to 4 and row 7. The steps cross the gap: after row 4 comes 7, and before 7 comes 4. A row
    // outside the runs gives -1 both ways, even row 5 with a run on either side.
    const struct
    {
        int index;
        bool contained;
        int next;
        int prev;
    } cases[] = {
        {1, false, -1, -1}, {2, true, 3, -1}, {3, true, 4, 2}, {4, true, 7, 3},
        {5, false, -1, -1}, {7, true, -1, 4}, {8, false, -1, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RangesContain(ranges, c.index), c.contained) << c.index;
        EXPECT_EQ(NextSelectedVerse(ranges, c.index), c.next) << c.index;
        EXPECT_EQ(PrevSelectedVerse(ranges, c.index), c.prev) << c.index;
    }
    // With no runs left, both ends are reported as -1.
    ranges.Clear();
    EXPECT_EQ(FirstRangeStart(ranges), -1);
    EXPECT_EQ(LastRangeEnd(ranges), -1);
    EXPECT_FALSE(RangesContain(ranges, 0));
}

TEST_F(NavigationWindow, GoingToAQuote)
{
    startWindow();
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 4);

    // A book the module lacks: its first book, 1:1.
    TQuote missing(1, 0, 1, 1);
    missing.ClassIndex = 1;
    // No book written by the fixture has this abbreviation, so the search by short name has to
    // fail.
    missing.BookRecord->ShortNames = QStringList{"Откр"};
    // False does not mean that nothing happened: the lists and the preview have moved to the first
    // book.
    EXPECT_FALSE(form->GoToQuote(&missing, false, false));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{0});
    EXPECT_EQ(preview(), verseText(0, 1, 1));

    // Matthew 2:2 with its runs, the class found by its group.
    TQuote matthew(2, 0, 1, 0);
    matthew.ClassIndex = 2;
    matthew.BookRecord->ShortNames = QStringList{"Мф"};
    matthew.Ranges = std::make_unique<TVersRangeList>();
    matthew.Ranges->Add(new TVersRange(1, 2));
    EXPECT_TRUE(form->GoToQuote(&matthew, false, false));
    EXPECT_EQ(Inside(form).LBClass->currentRow(), NewTestament);
    // Rows count from 0, so row 1 is chapter 2.
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(ranges(), (Runs{{1, 2}}));

    // Kept class that differs, and a call while one runs.
    EXPECT_FALSE(form->GoToQuote(&missing, true, true));
    // Set by hand to imitate a call still running. The same quote that gave false before now gives
    // true, so true here means only that the call was skipped, not that the book was found.
    Inside(form).GoToBusy = true;
    EXPECT_TRUE(form->GoToQuote(&missing, false, false));
    Inside(form).GoToBusy = false;
    // Neither of the last two calls may have moved the class list.
    EXPECT_EQ(Inside(form).LBClass->currentRow(), NewTestament);
}
