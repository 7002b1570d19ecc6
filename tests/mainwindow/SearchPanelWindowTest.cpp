// The search panel in a started main window whose two modules have their
// word indexes built: typing fills the result list, clearing hides it; a
// click on a row's text previews the verse, on its label opens it in the
// lists, a double click shows it live; the same text again is answered
// without a new search; a delivery of a module left meanwhile is dropped;
// the panel follows the index state and keeps its sizes; the arrow keys of
// the edits walk the results and the verse edit's words pick one; on a
// plug-in page the page shows the results.
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/SearchPanelProbe.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/HeldSearchThread.h"
#include "tests/mainwindow/RecordingFrame.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// The operator's typing replaces the edit's whole text (nothing: empties it).
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        pressKey(edit, Qt::Key_Delete);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

} // namespace

class SearchPanelWindow : public LiveStartedWindow
{
protected:
    // The window started and both modules searchable.
    void startIndexed()
    {
        startWindow();
        ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
        form->StopIndexThread();
        form->UpdateSearchPanel(Inside(form).ModuleIndex);
    }
    // Typed into the search box, and its result waited for.
    void search(const QString &text)
    {
        typeInto(probe().box(), text);
        ASSERT_TRUE(waitUntil([this] { return probe().list()->isEnabled(); }));
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < probe().list()->Count(); ++row)
            texts.append(probe().list()->RowText(row));
        return texts;
    }
    SearchPanelProbe probe() const { return SearchPanelProbe(Inside(form).SearchPanel); }
    bool resultsShown() const { return !probe().results()->isHidden(); }
    TOutScreenForm &preview() const { return *Inside(form).PreviewForm; }
    // A press and release at x on a result row.
    void clickResult(int row, int x, bool twice = false)
    {
        TVirtualListBox *list = probe().list();
        list->scrollTo(list->model()->index(row, 0));
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint pos(x, rect.center().y());
        const QPoint global = list->viewport()->mapToGlobal(pos);
        // Rows are drawn (their labels measured) before they can be clicked.
        list->viewport()->repaint();
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
        if (!twice)
            return;
        QMouseEvent again(QEvent::MouseButtonDblClick, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &again);
        QApplication::sendEvent(list->viewport(), &release);
    }
    int labelEnd(int row) const { return probe().results()->SearchHits[row].Extra; }
};

TEST_F(SearchPanelWindow, TypingFillsTheListAndClearingHidesIt)
{
    startIndexed();
    EXPECT_FALSE(resultsShown());
    EXPECT_EQ(probe().toggle()->text(), "5");
    Inside(form).EVersFastInput->setText(QStringLiteral("Альфа"));

    search(QStringLiteral("Исх"));
    EXPECT_TRUE(resultsShown());
    EXPECT_EQ(probe().toggle()->text(), "6");
    EXPECT_EQ(Inside(form).SearchPanel->ResultCount(), 8);
    EXPECT_EQ(probe().results()->LSearchResCount->text(), "(8 совпадений)");
    // The count stands a blank apart from its caption.
    const QLabel *caption = probe().results()->findChild<QLabel *>("LFound");
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(probe().results()->LSearchResCount->x() - caption->geometry().right() - 1,
              caption->fontMetrics().horizontalAdvance(' '));
    const QStringList found = rows();
    ASSERT_EQ(found.size(), 8);
    EXPECT_EQ(found[0], "Исх 1:1. Альфа Исх 1:1");
    EXPECT_EQ(found[7], "Исх 2:3. Альфа Исх 2:3");
    EXPECT_EQ(Inside(form).SearchWords, QStringList{"исх"});
    // The rows drawn: each label's end is known, inside the row.
    probe().list()->viewport()->repaint();
    EXPECT_GT(labelEnd(0), 20);
    EXPECT_LT(labelEnd(0), probe().list()->viewport()->width() / 2);

    // Words split where the index splits them.
    search(QStringLiteral("«Исх»—Альфа"));
    EXPECT_EQ(Inside(form).SearchWords, (QStringList{"исх", "альфа"}));
    EXPECT_EQ(Inside(form).SearchPanel->ResultCount(), 8);

    search(QStringLiteral("Левит"));
    EXPECT_EQ(rows(), QStringList{"Ничего не найдено"});
    EXPECT_EQ(probe().results()->LSearchResCount->text(), "(0 совпадений)");
    EXPECT_EQ(Inside(form).SearchPanel->ResultCount(), 0);

    typeInto(probe().box(), QString());
    EXPECT_FALSE(resultsShown());
    EXPECT_EQ(probe().toggle()->text(), "5");
    EXPECT_EQ(Inside(form).SearchWords, QStringList{"Альфа"});
    EXPECT_EQ(probe().list()->Count(), 0);

    // The toggle shows the results again, the close button hides them.
    probe().toggle()->click();
    EXPECT_TRUE(resultsShown());
    probe().results()->SBHideSearchResult->click();
    EXPECT_FALSE(resultsShown());
}

TEST_F(SearchPanelWindow, TheTextPreviewsTheLabelOpensADoubleClickShows)
{
    startIndexed();
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    openPlace(0, 0, 0);
    search(QStringLiteral("Исх"));

    // The verse text of row 2: the preview only.
    clickResult(2, 200);
    EXPECT_EQ(Inside(form).QuoteSource, TMainForm::qsSearch);
    EXPECT_TRUE(preview().FQuote.startsWith("3. Альфа Исх 1:3"));
    EXPECT_TRUE(preview().FQuote2.startsWith("3. Бета Исх 1:3"));
    EXPECT_EQ(preview().FReferCommon, form->HitReference(-2, 0, TReference(0, 1, 2, 0)));
    EXPECT_EQ(preview().FRefer1, "Исход 1:3 ");
    EXPECT_EQ(preview().FRefer2, "Exodus 1:3 ");
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0) << "the lists stay where they were";
    EXPECT_EQ(Inside(form).SearchPanel->LastResultIndex(), 2);
    EXPECT_EQ(Inside(form).SearchPanel->HighlightedRow(), 2);
    EXPECT_TRUE(Inside(form).PreviewDirty);

    // The label of row 6: the lists go to Исход 2:2.
    clickResult(6, 4);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 1);
    EXPECT_TRUE(preview().FQuote.startsWith("2. Альфа Исх 2:2"));
    EXPECT_FALSE(Inside(form).SearchResultOpened) << "the click after the press took the mark";

    // A double click on row 4 shows it on the live window.
    clickResult(4, 200, true);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 4);
    EXPECT_TRUE(live->FQuote.startsWith("5. Альфа Исх 1:5"));
    EXPECT_FALSE(Inside(form).SearchPanel->SkipsNextPress()) << "the double click's own press took it";
}

TEST_F(SearchPanelWindow, TheSameTextAgainIsAnsweredWithoutANewSearch)
{
    startIndexed();
    search(QStringLiteral("Быт"));
    ASSERT_EQ(Inside(form).SearchPanel->ResultCount(), 8);
    probe().results()->Clear();
    // The thread answers at once, before any event is served.
    Inside(form).SearchPanel->SearchTextChanged();
    EXPECT_TRUE(probe().list()->isEnabled());
    EXPECT_EQ(probe().list()->Count(), 8);
    EXPECT_EQ(probe().list()->RowText(0), "Быт 1:1. Альфа Быт 1:1");
}

TEST_F(SearchPanelWindow, ADeliveryOfAModuleLeftMeanwhileIsDropped)
{
    startIndexed();
    TModuleItem *alpha = Inside(form).BibleModules[Alpha];
    alpha->StopSearchThread();
    auto *slow = new HeldSearchThread;
    alpha->SearchThread = slow;

    typeInto(probe().box(), QStringLiteral("Быт"));
    EXPECT_EQ(slow->asked, QStringList{"Быт"});
    EXPECT_FALSE(probe().list()->isEnabled());
    pressTab(moduleTabs(), Beta);
    ASSERT_EQ(Inside(form).ModuleIndex, Beta);
    EXPECT_FALSE(resultsShown());

    // Alpha's answer arrives late: it is not Beta's.
    form->SearchDone(slow, {TReference(0, 0, 0, 0), TReference(0, 0, 1, 0)});
    EXPECT_FALSE(resultsShown());
    EXPECT_EQ(probe().results()->HitCount(), 0);
    EXPECT_EQ(Inside(form).SearchPanel->ResultCount(), 0);

    // Beta's own thread is heard.
    search(QStringLiteral("Бета"));
    EXPECT_EQ(Inside(form).SearchPanel->ResultCount(), 16);
    EXPECT_EQ(rows().value(0), "Быт 1:1. Бета Быт 1:1");
}

// A page change cancels the search under way: its list, disabled with the
// waiting cursor while it waited, is reset and enabled for the next one.
TEST_F(SearchPanelWindow, APageChangeResetsTheListOfACancelledSearch)
{
    startIndexed();
    TModuleItem *alpha = Inside(form).BibleModules[Alpha];
    alpha->StopSearchThread();
    auto *slow = new HeldSearchThread;
    alpha->SearchThread = slow;
    typeInto(probe().box(), QStringLiteral("Быт"));
    ASSERT_EQ(slow->asked, QStringList{"Быт"});
    ASSERT_FALSE(probe().list()->isEnabled());

    pressKey(form.get(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(Inside(form).MainPageControl->currentIndex(), 1);
    EXPECT_TRUE(probe().list()->isEnabled());
    EXPECT_EQ(probe().list()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(probe().list()->Count(), 0);
    EXPECT_TRUE(probe().results()->LSearchResCount->text().isEmpty());
    pressKey(form.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(probe().list()->isEnabled());
}

TEST_F(SearchPanelWindow, ThePanelFollowsTheIndexState)
{
    startIndexed();
    TModuleItem *alpha = Inside(form).BibleModules[Alpha];
    EXPECT_FALSE(Inside(form).SearchPanel->isHidden());
    EXPECT_EQ(probe().notebook()->currentIndex(), 1);
    search(QStringLiteral("Быт"));
    ASSERT_TRUE(resultsShown());

    // Its index is being built: the bar at its progress, the results hidden.
    alpha->Searchable = false;
    alpha->NeedsIndex = true;
    alpha->ProgressTotal = 10;
    alpha->Progress = 3;
    Inside(form).IndexHost->UpdateIndexProgress();
    EXPECT_EQ(probe().notebook()->currentIndex(), 0);
    EXPECT_EQ(probe().progress()->maximum(), 10);
    EXPECT_EQ(probe().progress()->value(), 3);
    EXPECT_FALSE(resultsShown());
    EXPECT_FALSE(Inside(form).SearchPanel->isHidden());

    alpha->Searchable = true;
    alpha->NeedsIndex = false;
    Inside(form).IndexHost->UpdateIndexProgress();
    EXPECT_EQ(probe().notebook()->currentIndex(), 1);

    // Neither index nor one to come: no panel, no splitter.
    alpha->Searchable = false;
    form->UpdateSearchPanel(Alpha);
    EXPECT_TRUE(Inside(form).SearchPanel->isHidden());
    EXPECT_TRUE(probe().splitter()->isHidden());
}

TEST_F(SearchPanelWindow, ThePanelsKeepTheirSizes)
{
    startIndexed();
    search(QStringLiteral("Быт"));
    const auto expectedHeight = [this] {
        return SearchResultsHeight(Inside(form).Panel9->height(), Inside(form).VerseDisplay->height(),
                                   Inside(form).EVersFastInput->height(), Inside(form).Splitter7->handleWidth());
    };
    // The layout settles through posted events, later on a loaded machine.
    const auto settled = [&] {
        return waitUntil([&] { return probe().results()->height() == expectedHeight(); }, 5000);
    };
    EXPECT_GT(expectedHeight(), 50);
    EXPECT_TRUE(settled()) << probe().results()->height() << " " << expectedHeight();
    form->resize(form->width(), form->height() + 101);
    QCoreApplication::processEvents();
    EXPECT_TRUE(settled()) << probe().results()->height() << " " << expectedHeight();
    EXPECT_EQ(Inside(form).EVersFastInput->y(), Inside(form).Splitter7->geometry().bottom() + 1) << "the quick input right under it";

    // The splitter left of the search panel: never below 150, the tabs keep their room.
    TSplitterBar *splitter = probe().splitter();
    const auto drag = [&](int dx) {
        const QPoint at(1, 5);
        const QPoint global = splitter->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &press);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(dx, 0), global + QPoint(dx, 0), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(dx, 0), global + QPoint(dx, 0), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &release);
        QCoreApplication::processEvents();
    };
    const int before = Inside(form).SearchPanel->width();
    drag(-40);
    EXPECT_EQ(Inside(form).SearchPanel->width(), before + 40);
    drag(2000);
    EXPECT_EQ(Inside(form).SearchPanel->width(), MinSearchPanelWidth);
    drag(-5000);
    const int gaps = 3 * Inside(form).Panel_MudulesSearch->layout()->spacing();
    EXPECT_EQ(Inside(form).SearchPanel->width(), Inside(form).Panel_MudulesSearch->width() - gaps - SplitterMinSize -
                                              splitter->width() - Inside(form).PFastInput->width());
    EXPECT_EQ(Inside(form).PanelModulesSel->width(), SplitterMinSize);
    EXPECT_EQ(probe().notebook()->width(), Inside(form).SearchPanel->width() - SearchNotebookMargin);
    EXPECT_EQ(probe().box()->width(), probe().notebook()->width() - SearchBoxMargin);
}

TEST_F(SearchPanelWindow, TheEditsWalkTheResultsAndTheVerseEditPicksOne)
{
    startIndexed();
    search(QStringLiteral("Исх"));
    ASSERT_EQ(probe().list()->ItemIndex(), -1);
    for (QLineEdit *edit : {Inside(form).EVersFastInput, probe().box(), Inside(form).EFastInput}) {
        probe().list()->SelectRow(-1);
        pressKey(edit, Qt::Key_Down);
        EXPECT_EQ(probe().list()->ItemIndex(), 0) << edit->objectName().toStdString();
        pressKey(edit, Qt::Key_Down);
        pressKey(edit, Qt::Key_Down);
        pressKey(edit, Qt::Key_Up);
        EXPECT_EQ(probe().list()->ItemIndex(), 1);
        EXPECT_TRUE(preview().FQuote.startsWith("2. Альфа Исх 1:2")) << edit->objectName().toStdString();
        pressKey(edit, Qt::Key_Up);
        pressKey(edit, Qt::Key_Up);
        EXPECT_EQ(probe().list()->ItemIndex(), 0) << "no row before the first";
    }

    // Words of the verse edit: the first result holding them all.
    typeInto(Inside(form).EVersFastInput, QStringLiteral("исх 2 3"));
    EXPECT_EQ(probe().list()->ItemIndex(), 7);
    EXPECT_TRUE(preview().FQuote.startsWith("3. Альфа Исх 2:3"));
    EXPECT_EQ(Inside(form).SearchWords, (QStringList{"исх", "2", "3"}));
}

TEST_F(SearchPanelWindow, OnAPluginPageThePageShowsTheResults)
{
    InitPluginFrameList();
    auto *frame = new TRecordingFrame;
    PluginFrameList->Add(frame);
    startIndexed();
    auto *songs = new TModuleItem;
    songs->Name = songs->ShortName = QStringLiteral("Песни");
    auto *slow = new HeldSearchThread;
    songs->SearchThread = slow;
    songs->Searchable = true;
    frame->FModules.Add(songs);
    frame->FModuleIndex = 0;
    form->ShowPluginPage(frame);
    ASSERT_EQ(form->ActivePluginFrame(), frame);
    frame->calls.clear();

    typeInto(probe().box(), QStringLiteral("Слава"));
    EXPECT_EQ(slow->asked, QStringList{"Слава"});
    form->SearchDone(slow, {TReference(0, 0, 1, 0), TReference(0, 0, 1, 2)});
    EXPECT_EQ(frame->calls, (QStringList{"started", "results 2 слава (2 совпадений)"}));
    EXPECT_EQ(Inside(form).SearchPanel->ResultCount(), 2);
    probe().toggle()->click();
    EXPECT_TRUE(frame->shown);
    EXPECT_EQ(probe().toggle()->text(), "6");

    frame->calls.clear();
    typeInto(probe().box(), QString());
    EXPECT_EQ(frame->calls, (QStringList{"hide", "clear"}));
    EXPECT_EQ(probe().toggle()->text(), "5");
}
