// Stepping the verse list past the pages of a quote, through a selection
// shown one by one or joined, across chapter and book ends; and going to a
// stored quote: the history entry, the centred verse.
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

// Where the lists stand after a step.
struct Stop
{
    int book, chapter, focus;
    QList<int> selected;
};

} // namespace

class VerseStepping : public NavigationWindow
{
protected:
    // Pages of a joined selection first: the page steps up to the quote's
    // last (first) page, then the one past it.
    void stepPastPages(int direction)
    {
        TOutScreenForm *preview = Inside(form).PreviewForm;
        for (int guard = 0; guard < 20; ++guard) {
            const int page = preview->CurrentPage();
            if (direction == 1 ? page >= preview->QuotePages().Count - 1 : page <= 0)
                break;
            form->StepPage(direction, 0);
        }
        form->StepPage(direction, 0);
    }
};

TEST_F(VerseStepping, StepsPastTheLastOrFirstPageMoveTheVerseSelection)
{
    startWindow();
    const struct
    {
        const char *name;
        bool divided;
        int book, chapter;
        std::vector<Click> clicks;
        int direction;
        std::vector<Stop> stops;
    } cases[] = {
        {"shown one by one: the selection's verses, then on",
         true, 1, 1, {{2}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}}, 1,
         {{1, 1, 3, {2, 3, 4, 7}},
          {1, 1, 4, {2, 3, 4, 7}},
          {1, 1, 7, {2, 3, 4, 7}},
          {1, 1, 8, {8}},
          {1, 1, 9, {9}},
          {1, 2, 0, {0}}}},
        {"shown one by one, back: before the selection", true, 1, 1,
         {{2}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}}, 0, {{1, 1, 1, {1}}}},
        {"joined: the verse after the selection", false, 1, 1, {{2}, {4, Qt::ShiftModifier}}, 1, {{1, 1, 5, {5}}}},
        {"joined up to the last but one", false, 1, 1, {{2}, {8, Qt::ShiftModifier}}, 1, {{1, 1, 9, {9}}}},
        {"joined up to the last: the next chapter", false, 1, 1, {{2}, {9, Qt::ShiftModifier}}, 1,
         {{1, 2, 0, {0}}}},
        {"joined from the first, back: the previous chapter's last verse", false, 1, 1,
         {{0}, {2, Qt::ShiftModifier}}, 0, {{1, 0, 9, {9}}}},
        {"back across a book", true, 1, 0, {{0}}, 0, {{0, 1, 1, {1}}}},
        {"on across a book", true, 0, 1, {{1}}, 1, {{1, 0, 0, {0}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setVersesOneByOne(c.divided);
        openChapter(NewTestament, c.book, c.chapter);
        for (const Click &click : c.clicks)
            clickRow(Inside(form).LBVerse, click.row, click.shift);
        for (const Stop &stop : c.stops) {
            stepPastPages(c.direction);
            EXPECT_EQ(Inside(form).LBBook->currentRow(), stop.book);
            EXPECT_EQ(Inside(form).LBChapter->currentRow(), stop.chapter);
            EXPECT_EQ(Inside(form).LBVerse->currentRow(), stop.focus);
            EXPECT_EQ(selectedRows(Inside(form).LBVerse), stop.selected);
            EXPECT_EQ(preview(), verseText(39 + stop.book, stop.chapter + 1, stop.focus + 1));
        }
    }
}

TEST_F(VerseStepping, AtTheEndsOfTheBookListTheQuoteStays)
{
    startWindow();
    setVersesOneByOne(false);
    // The last verses of the last book, joined.
    openChapter(NewTestament, 1, 2);
    clickRow(Inside(form).LBVerse, 15);
    clickRow(Inside(form).LBVerse, 17, Qt::ShiftModifier);
    const QString joined = preview();
    ASSERT_TRUE(joined.startsWith(verseText(John, 3, 16)));
    stepPastPages(1);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 2);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{15, 16, 17}));
    EXPECT_EQ(preview(), joined);

    // The first verse of the first book.
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 0);
    form->StepPage(0, 0);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{0});
    EXPECT_EQ(preview(), verseText(0, 1, 1));

    // The chapter and book steps say whether they moved.
    openChapter(NewTestament, 1, 2);
    EXPECT_FALSE(form->NextChapter());
    EXPECT_FALSE(form->NextBook());
    EXPECT_TRUE(form->PrevChapter());
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_TRUE(form->PrevBook());
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_FALSE(form->PrevBook());
}

TEST_F(NavigationWindow, TheVerseGoneToLiesInTheMiddleOfTheVisibleRows)
{
    startWindow();
    Inside(form).LBVerse->setFixedHeight(120);
    QCoreApplication::processEvents();
    TQuote quote(2, 1, 2, 9);
    quote.ClassIndex = 2;
    ASSERT_TRUE(form->GoToQuote(&quote, false, false));
    ASSERT_EQ(Inside(form).LBVerse->currentRow(), 9);
    ASSERT_GT(verses()->TopIndex(), 0);
    const QRect row = Inside(form).LBVerse->visualItemRect(Inside(form).LBVerse->item(9));
    const int middle = Inside(form).LBVerse->viewport()->height() / 2;
    EXPECT_LE(std::abs(row.center().y() - middle), row.height());
}

TEST_F(NavigationWindow, GoingToTheSelectedHistoryEntry)
{
    startWindow();
    openChapter(OldTestament, 0, 0);
    clickRow(Inside(form).LBVerse, 3);

    // Rows of Мф 2:2 and of a book the module lacks, owning their entries.
    TQuote *missing = nullptr;
    for (const char *book : {"Мф", "Откр"}) {
        auto quote = std::make_unique<TQuote>(2, 0, 1, 1);
        quote->ClassIndex = 2;
        quote->BookRecord->ShortNames = QStringList{QString::fromUtf8(book)};
        missing = quote.get();
        Inside(form).JournalPanel->Journals().BibleHistory.Append(std::move(quote));
    }

    // Nothing selected: nothing moves.
    EXPECT_FALSE(form->GoToHistoryQuote());
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 3);

    JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->setCurrentRow(0);
    EXPECT_TRUE(form->GoToHistoryQuote());
    EXPECT_EQ(Inside(form).LBClass->currentRow(), NewTestament);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(preview(), verseText(39, 2, 2));

    // A book the module lacks: the entry says that its place is not found,
    // the lists stay where they were (no other place stands in for it), and
    // the entry itself keeps its place.
    JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->setCurrentRow(1);
    EXPECT_FALSE(form->GoToHistoryQuote());
    EXPECT_TRUE(Inside(form).BalloonHint->Active());
    EXPECT_EQ(Inside(form).LBClass->currentRow(), NewTestament);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(preview(), verseText(39, 2, 2));
    EXPECT_EQ(missing->Chapter, 1);
    EXPECT_EQ(missing->Verse, 1);
}
