// What the show command puts on the live window, whichever way the operator
// chose it, pressed and clicked as the operator does: a search result beside
// a second translation looks as the same verse from the verse list; a Text
// page shows from its first page unless the operator stepped the preview; a
// plan row of a translation that is not installed, or of a book whose file is
// missing, says so and shows nothing; a translation one of whose book files
// is missing or empty shows that book empty, names the file once, and puts
// nothing of it live.
#include "core/TextNotFoundUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "platform/FileUtils.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// A key pressed and released where the keyboard sends it (the widget with
// the focus); then the commands it posted run.
void typeSourceKey(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(key), shift);
    QCoreApplication::processEvents();
}

// What the live window shows: its texts and page ("" while it shows no slide).
struct LiveTexts
{
    std::string quote, quote2, common, first, second;
    int page = -1;
    bool operator==(const LiveTexts &) const = default;
};

std::ostream &operator<<(std::ostream &out, const LiveTexts &t)
{
    return out << "[" << t.quote << "] [" << t.quote2 << "] refs [" << t.common << "|" << t.first << "|" << t.second
               << "] page " << t.page;
}

} // namespace

class ShowSourcesWindow : public LiveStartedWindow
{
protected:
    void TearDown() override
    {
        FreeTextNotFoundForms();
        LiveStartedWindow::TearDown();
    }

    void start()
    {
        startWindow();
        form->activateWindow();
        QCoreApplication::processEvents();
    }
    // A button of the window clicked, and the command it posted run.
    static void clickButton(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    LiveTexts liveTexts() const
    {
        if (!live->WindowVisible())
            return {};
        return {live->FQuote.toStdString(),       live->FQuote2.toStdString(), live->FReferCommon.toStdString(),
                live->FRefer1.toStdString(),      live->FRefer2.toStdString(), live->CurrentPage()};
    }
    // The show key pressed, and the live window's fade let end.
    void showKey()
    {
        typeSourceKey(Qt::Key_F5);
        EXPECT_GE(ticksUntilIdle(), 0);
    }
    // A press and release at x on a row of the search results (twice: a double click).
    void clickResult(int row, int x, bool twice)
    {
        TVirtualListBox *list = searchProbe().list();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // Rows are drawn (their labels measured) before they can be clicked.
        list->viewport()->repaint();
        const QPoint pos(x, rect.center().y());
        pressAndRelease(list->viewport(), pos, twice);
    }
    // A press and release on the text of a Bible history or plan row (twice: a double click).
    void clickStoredRow(QListWidget *list, int row, bool twice = false)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        list->viewport()->repaint();
        pressAndRelease(list->viewport(), QPoint(rect.right() - 10, rect.center().y()), twice);
    }
    // The left button pressed and released at a point of a list's viewport;
    // twice: the second press comes as the double click the platform makes of it.
    static void pressAndRelease(QWidget *viewport, const QPoint &pos, bool twice)
    {
        const QPoint global = viewport->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
        if (twice) {
            QMouseEvent again(QEvent::MouseButtonDblClick, pos, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &again);
            QApplication::sendEvent(viewport, &release);
        }
        QCoreApplication::processEvents();
    }
    int missingFileRows() const { return TextNotFoundForm ? TextNotFoundForm->LVModules->topLevelItemCount() : 0; }
    void checkBookShownEmpty(const std::function<bool(const QString &file)> &spoil);
};

TEST_F(ShowSourcesWindow, ASearchResultGoesLiveAsTheSameVerseFromTheVerseList)
{
    start();
    ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
    form->StopIndexThread();
    form->UpdateSearchPanel(Inside(form).ModuleIndex);
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);

    // Исход 1:3 from the verse list: both translations, both references.
    openPlace(1, 0, 2);
    showKey();
    const LiveTexts fromVerseList = liveTexts();
    ASSERT_EQ(fromVerseList.quote, "3. Альфа Исх 1:3");
    ASSERT_EQ(fromVerseList.quote2, "3. Бета Исх 1:3");
    ASSERT_EQ(fromVerseList.second, "Exodus 1:3 ");

    QTest::mouseClick(searchProbe().box(), Qt::LeftButton);
    typeText(searchProbe().box(), QStringLiteral("Исх"));
    ASSERT_TRUE(waitUntil(
        [this] { return searchProbe().list()->isEnabled() && Inside(form).SearchPanel->ResultCount() == 8; }));
    ASSERT_EQ(searchProbe().list()->RowText(2), "Исх 1:3. Альфа Исх 1:3");

    const struct
    {
        const char *how;
        int x;
        bool twice;
        bool showKey;
    } cases[] = {
        {"its text clicked, then the show key", 200, false, true},
        {"its text double-clicked", 200, true, false},
        {"its reference pressed, then the show key", 4, false, true},
    };
    // Another verse live first, two verses picked with Ctrl as operators do.
    clickRow(Inside(form).LBVerse, 0);
    clickRow(Inside(form).LBVerse, 1, Qt::ControlModifier);
    showKey();
    for (const auto &c : cases) {
        ASSERT_NE(liveTexts(), fromVerseList) << c.how;
        clickResult(2, c.x, c.twice);
        if (c.showKey)
            showKey();
        else
            EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(liveTexts(), fromVerseList) << c.how;

        // A verse added with Ctrl right after: the lists' own lines, the second too.
        clickRow(Inside(form).LBVerse, 0, Qt::ControlModifier);
        showKey();
        EXPECT_EQ(liveTexts().quote, "1. Альфа Исх 1:1") << c.how;
        EXPECT_EQ(liveTexts().second, "Exodus 1:1,3(1) ") << c.how;
    }
}

TEST_F(ShowSourcesWindow, ATextPageShowPutsLiveThePageThePreviewShowsATypedTextItsFirst)
{
    start();
    typeSourceKey(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(Inside(form).MainPageControl->currentIndex(), 1);
    QTest::mouseClick(Inside(form).TSText->ETextHeader, Qt::LeftButton);
    typeText(Inside(form).TSText->ETextHeader, QStringLiteral("Объявления"));
    // A paragraph of two pages, pasted into the body.
    QStringList paragraph;
    for (int i = 1; i <= 5; ++i)
        paragraph.append(QStringLiteral("В среду в %1 часов молитвенное собрание в большом зале церкви").arg(i));
    QGuiApplication::clipboard()->setText(paragraph.join(QLatin1Char(' ')));
    QTest::mouseClick(Inside(form).TSText->MText->viewport(), Qt::LeftButton);
    typeSourceKey(Qt::Key_V, Qt::ControlModifier);
    const TQuotePages &pages = Inside(form).PreviewForm->QuotePages();
    ASSERT_GE(pages.Count, 2);
    ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), 0) << "a typed text is previewed from its first page";

    // The show starts at page 1; ▶▶ then turns to page 2.
    showKey();
    EXPECT_EQ(liveTexts().page, 0);
    EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote);
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
    clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(liveTexts().page, 1);

    // The preview stepped back to page 1 and on to page 2 by the operator: page 2 is shown.
    clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievPrev());
    clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext());
    ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), 1);
    showKey();
    EXPECT_EQ(liveTexts().page, 1);

    // Typed on: previewed and shown from page 1 again.
    QTest::mouseClick(Inside(form).TSText->MText->viewport(), Qt::LeftButton);
    typeText(Inside(form).TSText->MText, QStringLiteral(" Приходите!"));
    ASSERT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
    showKey();
    EXPECT_EQ(liveTexts().page, 0);
    EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()->count(), 2) << "the same text again is not recorded twice";
}

TEST_F(ShowSourcesWindow, APlanRowOfATranslationNotInstalledSaysSoAndShowsNothing)
{
    // A plan made where another translation was installed, beside one of Alpha.
    const auto item = [](const char *module, const char *quote, int chapter, int verse) {
        return QByteArray("    <Item Reference=\"Исх\" Quote=\"") + quote +
               "\" Class=\"1\" Book=\"1\" Chapter=\"" + QByteArray::number(chapter) + "\" Verse=\"" +
               QByteArray::number(verse) + "\" QuoteCharSet=\"1\" ModuleShortName=\"" + module +
               "\" ShortName=\"Исх\" FullName=\"Исход\" VersesRangeCount=\"0\"/>\r\n";
    };
    const QByteArray plan = "<LumiscriptJournal>\r\n  <Journal Name=\"Bible\">\r\n" +
                            item("NIV", "2 Another translation's verse", 1, 1) + item("АЛ", "3. Альфа Исх 2:3", 1, 2) +
                            "  </Journal>\r\n</LumiscriptJournal>\r\n";
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + PlanDefFileName, plan));
    start();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 2);

    openPlace(0, 0, 0);
    showKey();
    const LiveTexts before = liveTexts();
    ASSERT_EQ(before.quote, "1. Альфа Быт 1:1");
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);

    // The row clicked: the balloon names the translation, the preview is empty.
    clickStoredRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0);
    EXPECT_TRUE(Inside(form).BalloonHint->Active());
    EXPECT_TRUE(Inside(form).BalloonHint->Header().contains("NIV")) << Inside(form).BalloonHint->Header().toStdString();
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "");
    // Nothing goes live: not by the show key, the show button, a double
    // click, nor ▶▶; the lists stay where they were.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt == 0)
            showKey();
        else if (attempt == 1)
            clickButton(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
        else if (attempt == 2)
            clickStoredRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0, true);
        else
            clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(liveTexts(), before) << attempt;
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1) << attempt;
        EXPECT_EQ(Inside(form).LBBook->currentRow(), 0) << attempt;
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0) << attempt;
        EXPECT_EQ(Inside(form).LBVerse->count(), 5) << attempt;
    }
    EXPECT_TRUE(Inside(form).BalloonHint->Active());

    // The row of the installed translation shows as before.
    clickStoredRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 1);
    showKey();
    EXPECT_EQ(liveTexts().quote, "3. Альфа Исх 2:3");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 2);
}

// The book file of Gamma's Exodus spoilt by `spoil`: the book shows empty,
// its file is named once at the start (once again when a later start reads
// the module from its cache), and nothing of it goes live.
void ShowSourcesWindow::checkBookShownEmpty(const std::function<bool(const QString &file)> &spoil)
{
    static constexpr int Gamma = 2;
    writeModule("Gamma", "Гамма", "ГМ", {{"Genesis", "Быт"}, {"Exodus", "Исх"}});
    ASSERT_TRUE(spoil(DataFolder + "Modules/Gamma/book2.htm"));
    start();
    // Read at the start: the file is named.
    ASSERT_EQ(missingFileRows(), 1);
    EXPECT_TRUE(TextNotFoundForm->LVModules->topLevelItem(0)->text(1).endsWith("book2.htm"));

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the module read from its folder" : "the module read from its cache");
        pressTab(moduleTabs(), Alpha);
        openPlace(1, 1, 1);
        showKey();
        const LiveTexts before = liveTexts();
        ASSERT_EQ(before.quote, "2. Альфа Исх 2:2");
        const int history = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count();

        for (int again = 0; again < 2; ++again) {
            pressTab(moduleTabs(), Gamma);
            ASSERT_EQ(Inside(form).ModuleIndex, Gamma);
            EXPECT_EQ(Inside(form).LBBook->currentItem()->text(), "Exodus");
            EXPECT_EQ(Inside(form).LBChapter->count(), 0);
            EXPECT_EQ(Inside(form).LBVerse->count(), 0);
            EXPECT_EQ(Inside(form).PreviewForm->FQuote, "");
            EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "");
            EXPECT_EQ(missingFileRows(), 1) << "named once";
            showKey();
            EXPECT_EQ(liveTexts(), before);
            EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), history);
            if (again == 0)
                pressTab(moduleTabs(), Alpha);
        }
        // The next start reads the module from the cache the first one made.
        FreeTextNotFoundForms();
        if (run == 0) {
            restartWindow();
            form->activateWindow();
            QCoreApplication::processEvents();
            EXPECT_EQ(missingFileRows(), 0);
        }
    }
}

TEST_F(ShowSourcesWindow, ATranslationWithAMissingBookFileShowsThatBookEmptyAndNamesTheFileOnce)
{
    checkBookShownEmpty([](const QString &file) { return QFile::remove(file); });
}

TEST_F(ShowSourcesWindow, ABookFileOfNoBytesIsShownAsAMissingOne)
{
    checkBookShownEmpty([](const QString &file) { return BibleQtSamples::writeBytes(file, QByteArray()); });
}

// A plan row whose book's file is missing in its installed translation says
// so, shows nothing in the preview, and nothing of it goes live, whichever
// way it is shown; the lists stay where they were.
TEST_F(ShowSourcesWindow, APlanRowWhoseBookFileIsMissingSaysSoAndShowsNothing)
{
    writeModule("Gamma", "Гамма", "ГМ", {{"Genesis", "Быт"}, {"Exodus", "Исх"}});
    ASSERT_TRUE(QFile::remove(DataFolder + "Modules/Gamma/book2.htm"));
    const QByteArray plan = "<LumiscriptJournal>\r\n  <Journal Name=\"Bible\">\r\n"
                            "    <Item Reference=\"Исх\" Quote=\"2. Гамма Исх 1:2\" Class=\"1\" Book=\"1\" "
                            "Chapter=\"0\" Verse=\"1\" QuoteCharSet=\"1\" ModuleShortName=\"ГМ\" ShortName=\"Исх\" "
                            "FullName=\"Exodus\" VersesRangeCount=\"0\"/>\r\n"
                            "  </Journal>\r\n</LumiscriptJournal>\r\n";
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + PlanDefFileName, plan));
    start();
    FreeTextNotFoundForms();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);

    pressTab(moduleTabs(), Alpha);
    openPlace(1, 1, 1);
    showKey();
    const LiveTexts before = liveTexts();
    ASSERT_EQ(before.quote, "2. Альфа Исх 2:2");
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);

    // The row clicked: the balloon names the book's file, the preview is empty.
    clickStoredRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0);
    EXPECT_TRUE(Inside(form).BalloonHint->Active());
    EXPECT_TRUE(Inside(form).BalloonHint->Header().contains("book2.htm")) << Inside(form).BalloonHint->Header().toStdString();
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "");
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt == 0)
            showKey();
        else if (attempt == 1)
            clickButton(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr());
        else if (attempt == 2)
            clickStoredRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0, true);
        else
            clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(liveTexts(), before) << attempt;
        EXPECT_EQ(Inside(form).PreviewForm->FQuote, "") << attempt;
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1) << attempt;
        EXPECT_EQ(Inside(form).ModuleIndex, Alpha) << attempt;
        EXPECT_EQ(Inside(form).LBBook->currentRow(), 1) << attempt;
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1) << attempt;
    }
    EXPECT_TRUE(Inside(form).BalloonHint->Active());
}

// A translation of one group of books lists them all under that group, not
// under the class row a plan row was stored from: the row's verses go live
// as its preview shows them. A row whose place the translation does not
// hold (a chapter it lacks) says so and puts nothing live.
TEST_F(ShowSourcesWindow, APlanRowOfAOneGroupTranslationGoesLiveAsPreviewedOneOfAPlaceItLacksNot)
{
    static constexpr int Gamma = 2;
    writeModule("Gamma", "Гамма", "ГМ", {{"Genesis", "Быт"}, {"Exodus", "Исх"}}, {"Bible = N"});
    const auto item = [](int chapter) {
        const QByteArray number = QByteArray::number(chapter);
        return "    <Item Reference=\"Исх\" Quote=\"2. Гамма Исх " + number + ":2\" Class=\"0\" Book=\"1\" Chapter=\"" +
               number +
               "\" Verse=\"1\" QuoteCharSet=\"1\" ModuleShortName=\"ГМ\" ShortName=\"Исх\" FullName=\"Exodus\" "
               "VersesRangeCount=\"1\">\r\n      <Range_0 From=\"2\" To=\"3\"/>\r\n    </Item>\r\n";
    };
    const QByteArray plan = "<LumiscriptJournal>\r\n  <Journal Name=\"Bible\">\r\n" + item(0) + item(6) +
                            "  </Journal>\r\n</LumiscriptJournal>\r\n";
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + PlanDefFileName, plan));
    start();
    QListWidget *planList = JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible();
    ASSERT_EQ(planList->count(), 2);
    openPlace(0, 0, 0);
    showKey();

    for (const bool oneByOne : {false, true}) {
        setVersesOneByOne(oneByOne);
        clickStoredRow(planList, 0);
        const LiveTexts previewed = {Inside(form).PreviewForm->FQuote.toStdString(), Inside(form).PreviewForm->FQuote2.toStdString(),
                                     Inside(form).PreviewForm->FReferCommon.toStdString(),
                                     Inside(form).PreviewForm->FRefer1.toStdString(),
                                     Inside(form).PreviewForm->FRefer2.toStdString(), Inside(form).PreviewForm->CurrentPage()};
        EXPECT_EQ(previewed.quote.find("3. Гамма Исх 1:3") != std::string::npos, !oneByOne) << previewed;
        showKey();
        EXPECT_EQ(Inside(form).ModuleIndex, Gamma);
        EXPECT_EQ(liveTexts(), previewed) << oneByOne;
        EXPECT_EQ(runsOf(Inside(form).VerseRanges), (Runs{{2, 3}})) << oneByOne;
    }

    // The chapter the translation lacks: a balloon says so, the preview is
    // empty, and neither a show nor a page step changes the live window.
    const LiveTexts before = liveTexts();
    clickStoredRow(planList, 1);
    EXPECT_TRUE(Inside(form).BalloonHint->Active());
    EXPECT_TRUE(Inside(form).BalloonHint->Header().contains("Адрес не найден")) << Inside(form).BalloonHint->Header().toStdString();
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "");
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 0)
            showKey();
        else
            clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext());
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(liveTexts(), before) << attempt;
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0) << attempt;
    }
}

// The history row the preview shows deleted, the last row, while the lists
// are on a book whose file is missing: the preview keeps the row's text, and
// neither a preview step nor F5 hands the show to the empty verse list, which
// would refuse it. What the preview shows is what goes live.
TEST_F(ShowSourcesWindow, APreviewedRowDeletedLeavesTheShowToThePreview)
{
    static constexpr int Gamma = 2;
    writeModule("Gamma", "Гамма", "ГМ", {{"Genesis", "Быт"}, {"Exodus", "Исх"}});
    ASSERT_TRUE(QFile::remove(DataFolder + "Modules/Gamma/book2.htm"));
    start();
    FreeTextNotFoundForms();
    pressTab(moduleTabs(), Gamma);
    ASSERT_EQ(Inside(form).ModuleIndex, Gamma);
    openPlace(0, 0, 1);
    showKey();
    ASSERT_EQ(liveTexts().quote, "2. Гамма Быт 1:2");
    QListWidget *history = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible();
    ASSERT_EQ(history->count(), 1);

    // Exodus: no verses. The history row previewed, then deleted.
    clickRow(Inside(form).LBBook, 1);
    ASSERT_EQ(Inside(form).LBVerse->count(), 0);
    clickStoredRow(history, 0);
    ASSERT_EQ(Inside(form).PreviewForm->FQuote, "2. Гамма Быт 1:2");
    JournalPanelProbe(Inside(form).JournalPanel).MIDelHisItem()->trigger();
    ASSERT_EQ(history->count(), 0);
    const std::string previewed = Inside(form).PreviewForm->FQuote.toStdString();

    // A preview step has no verse to go to; the preview stays.
    clickButton(PreviewAreaProbe(Inside(form).PreviewArea).PSBPrewievNext());
    EXPECT_EQ(Inside(form).PreviewForm->FQuote.toStdString(), previewed);
    clickButton(PreviewAreaProbe(Inside(form).PreviewArea).SBHideOutScr());
    EXPECT_GE(ticksUntilIdle(), 0);
    ASSERT_EQ(liveTexts(), LiveTexts{});
    showKey();
    EXPECT_EQ(liveTexts().quote, previewed);
    EXPECT_EQ(liveTexts().common, Inside(form).PreviewForm->FReferCommon.toStdString());
}

// The row saying nothing was found, clicked between a verse shown and a page
// step of preview and slide, takes nothing: ◀◀ and ▶▶ go on from the verse
// the preview shows, shown from the verse list or from its history row, and
// put the verse they go to live over the empty slide.
TEST_F(ShowSourcesWindow, TheRowSayingNothingWasFoundLeavesThePageStepsTheirVerse)
{
    start();
    ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
    form->StopIndexThread();
    form->UpdateSearchPanel(Inside(form).ModuleIndex);
    QTest::mouseClick(searchProbe().box(), Qt::LeftButton);
    typeText(searchProbe().box(), QStringLiteral("zzyzx"));
    ASSERT_TRUE(waitUntil(
        [this] { return searchProbe().list()->isEnabled() && Inside(form).SearchPanel->ResultsShown(); }));
    ASSERT_EQ(searchProbe().list()->RowText(0), "Ничего не найдено");
    QListWidget *history = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible();
    const PreviewAreaProbe area(Inside(form).PreviewArea);

    const struct
    {
        const char *how;
        bool fromHistory;
    } cases[] = {
        {"a verse clicked and shown", false},
        {"its history row double-clicked while the lists stood elsewhere", true},
    };
    for (const auto &c : cases) {
        openPlace(0, 1, 1);
        showKey();
        ASSERT_EQ(liveTexts().quote, "2. Альфа Быт 2:2") << c.how;
        if (c.fromHistory) {
            clickRow(Inside(form).LBBook, 1);
            clickStoredRow(history, 0, true);
            EXPECT_GE(ticksUntilIdle(), 0);
            ASSERT_EQ(liveTexts().quote, "2. Альфа Быт 2:2") << c.how;
        }
        clickButton(area.PSBBlankSlide());
        EXPECT_GE(ticksUntilIdle(), 0);
        ASSERT_EQ(liveTexts().quote, "") << c.how;

        clickResult(0, 60, false);
        clickButton(area.PSBAllPrev());
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(Inside(form).PreviewForm->FQuote, "1. Альфа Быт 2:1") << c.how;
        EXPECT_EQ(liveTexts().quote, "1. Альфа Быт 2:1") << c.how;
        EXPECT_EQ(liveTexts().common, Inside(form).PreviewForm->FReferCommon.toStdString()) << c.how;

        clickResult(0, 60, false);
        clickButton(area.PSBAllNext());
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(liveTexts().quote, "2. Альфа Быт 2:2") << c.how;
    }
}
