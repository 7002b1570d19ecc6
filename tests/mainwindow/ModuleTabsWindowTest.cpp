// The module tabs of a started main window with two translations: a click
// switches the translation and keeps the place, a module that cannot be
// loaded is refused, a module of the same folder changes only the indices,
// the second translation, the balloon over a tab, the popup's caption
// lengths, the search threads told of the change, and a quote of another
// translation selecting its tab first.
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/lists/CoolTabSet.h"

#include "mainwindow/panels/ModuleTabsUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"

#include <QMenu>

namespace {

// A search thread that records what the tab change tells it.
class RecordingThread : public TModuleSearchThread
{
public:
    explicit RecordingThread(QStringList &log, QString name) : m_log(log), m_name(std::move(name)) {}
    void Search(const QString &) override {}
    void Cancel() override {}
    bool IsBusy() override { return false; }
    void Reset() override { m_log.append(m_name + " Reset"); }
    void ForgetLastQuery() override { m_log.append(m_name + " ForgetLastQuery"); }
    void Terminate() override {}
    void WaitFor() override {}

private:
    QStringList &m_log;
    QString m_name;
};

} // namespace

class ModuleTabsWindow : public StartedWindow
{
protected:
    static constexpr int Alpha = 0, Beta = 1;

    void SetUp() override
    {
        StartedWindow::SetUp();
        // Beta lacks Alpha's second book.
        writeModule("Alpha", "Альфа", "АЛ", {{"Бытие", "Быт"}, {"Исход", "Исх"}, {"Левит", "Лев"}});
        writeModule("Beta", "Бета", "БТ", {{"Бытие", "Быт"}, {"Левит", "Лев"}});
    }

    TCoolTabSet *tabs() const { return Inside(form).CTSBooks; }
    QPoint tabPoint(int tab) const { return ::tabPoint(tabs(), tab); }
    void clickTab(int tab, Qt::KeyboardModifiers shift = Qt::NoModifier) { pressTab(tabs(), tab, shift); }
    void moveMouse(const QPoint &pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, tabs()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tabs(), &move);
    }
    // The class row of the Old Testament, a book, chapter and verses as the
    // operator clicks them.
    void openPlace(int book, int chapter, int firstVerse, int lastVerse)
    {
        clickRow(Inside(form).LBClass, Inside(form).LBClass->count() - 1);
        clickRow(Inside(form).LBBook, book);
        clickRow(Inside(form).LBChapter, chapter);
        clickRow(Inside(form).LBVerse, firstVerse);
        if (lastVerse != firstVerse)
            clickRow(Inside(form).LBVerse, lastVerse, Qt::ShiftModifier);
    }
    QString bookText() const { return Inside(form).LBBook->currentItem()->text(); }
    QString shortName(int module) const { return Inside(form).BibleModules[module]->ShortName; }
    TPluginParams *bible() const { return params->FindPluginParams(BibleModeName); }
};

TEST_F(ModuleTabsWindow, AClickSwitchesTheTranslationKeepingThePlace)
{
    startWindow();
    // Short names read from a module's description end in a blank.
    EXPECT_EQ(tabs()->Tabs()->Items(), (QStringList{"АЛ ", "БТ "}));
    EXPECT_EQ(tabs()->TabIndex(), Alpha);
    EXPECT_TRUE(tabs()->TwoSelTab());
    EXPECT_TRUE(tabs()->BackGradient());
    struct Case
    {
        const char *what;
        int book, chapter, first, last;
        int expectBook, expectChapter;
        QList<int> expectVerses;
        QString preview;
    } cases[] = {
        {"a book both have", 2, 1, 1, 2, 1, 1, {1, 2}, "2. Бета Лев 2:2"},
        {"a book Beta lacks", 1, 1, 2, 2, 0, 0, {0}, "1. Бета Быт 1:1"},
    };
    for (const Case &c : cases) {
        clickTab(Alpha);
        openPlace(c.book, c.chapter, c.first, c.last);
        Inside(form).QuickInput.LastVersFastInputText = "3";
        clickTab(Beta);
        EXPECT_EQ(tabs()->TabIndex(), Beta) << c.what;
        EXPECT_EQ(Inside(form).ModuleIndex, Beta) << c.what;
        EXPECT_EQ(bible()->defmoduletabindex, Beta) << c.what;
        EXPECT_EQ(Inside(form).ModuleReader->CurrentModuleFolder, DataFolder + "Modules/Beta/") << c.what;
        EXPECT_EQ(Inside(form).LBBook->currentRow(), c.expectBook) << c.what;
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), c.expectChapter) << c.what;
        EXPECT_EQ(selectedRows(Inside(form).LBVerse), c.expectVerses) << c.what;
        EXPECT_TRUE(Inside(form).PreviewForm->FQuote.startsWith(c.preview)) << c.what;
        EXPECT_TRUE(Inside(form).QuickInput.LastVersFastInputText.isEmpty()) << c.what;
        EXPECT_FALSE(Inside(form).ModuleSwitching);
    }
}

TEST_F(ModuleTabsWindow, AModuleThatCannotBeLoadedIsRefused)
{
    // Read on demand, the module's description is read again at the switch.
    params->loadallbooks = false;
    startWindow();
    openPlace(2, 1, 2, 2);
    ASSERT_TRUE(QFile::remove(DataFolder + "Modules/Beta/bibleqt.ini"));
    clickTab(Beta);
    EXPECT_EQ(tabs()->TabIndex(), Alpha);
    EXPECT_EQ(Inside(form).ModuleIndex, Alpha);
    EXPECT_EQ(Inside(form).ModuleReader->CurrentModuleFolder, DataFolder + "Modules/Alpha/");
    // The previous module's lists again, at the same place.
    EXPECT_EQ(Inside(form).LBBook->count(), 3);
    EXPECT_EQ(bookText(), "Левит");
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{2});
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "3. Альфа Лев 2:3");
}

TEST_F(ModuleTabsWindow, AModuleOfTheSameFolderChangesOnlyTheIndices)
{
    params->BiblePaths.Add(DataFolder + "Modules/Alpha/", true);
    startWindow();
    ASSERT_EQ(Inside(form).BibleModules.Count(), 3);
    ASSERT_EQ(Inside(form).BibleModules[2]->Path, Inside(form).BibleModules[Alpha]->Path);
    openPlace(1, 0, 3, 4);
    const QListWidgetItem *classRow = Inside(form).LBClass->item(0);
    const QListWidgetItem *verseRow = Inside(form).LBVerse->item(0);
    clickTab(2);
    EXPECT_EQ(Inside(form).ModuleIndex, 2);
    EXPECT_EQ(bible()->defmoduletabindex, 2);
    EXPECT_EQ(Inside(form).LBClass->item(0), classRow);
    EXPECT_EQ(Inside(form).LBVerse->item(0), verseRow);
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), (QList<int>{3, 4}));
}

TEST_F(ModuleTabsWindow, TheSearchThreadsForgetTheirLastQuery)
{
    startWindow();
    form->StopIndexThread();
    QStringList log;
    for (int i : {Alpha, Beta}) {
        TModuleItem *module = Inside(form).BibleModules[i];
        module->StopSearchThread();
        module->SearchThread = new RecordingThread(log, module->ShortName.trimmed());
    }
    clickTab(Beta);
    EXPECT_EQ(log, (QStringList{"АЛ Reset", "БТ ForgetLastQuery"}));
}

TEST_F(ModuleTabsWindow, CtrlClickChoosesTheSecondTranslation)
{
    startWindow();
    struct Step
    {
        int tab;
        Qt::KeyboardModifiers shift;
        int first, second;
    } steps[] = {
        {Beta, Qt::ControlModifier, Alpha, Beta},
        // Ctrl on the first tab: nothing.
        {Alpha, Qt::ControlModifier, Alpha, Beta},
        {Beta, Qt::ControlModifier, Alpha, -1},
        {Beta, Qt::ControlModifier, Alpha, Beta},
        // The second tab as first: the second selection goes.
        {Beta, Qt::NoModifier, Beta, -1},
    };
    for (const Step &step : steps) {
        clickTab(step.tab, step.shift);
        EXPECT_EQ(tabs()->TabIndex(), step.first);
        EXPECT_EQ(tabs()->TabIndexSecond(), step.second);
        EXPECT_EQ(Inside(form).ModuleIndex, step.first);
        EXPECT_EQ(Inside(form).SecondModuleIndex, step.second);
        EXPECT_EQ(bible()->defmoduletabindexsecond, step.second);
    }
}

TEST_F(ModuleTabsWindow, TheBalloonNamesTheModuleUnderTheMouse)
{
    startWindow();
    clickTab(Beta, Qt::ControlModifier);
    // The index builder reads the module list: it changes only while the builder is stopped.
    form->StopIndexThread();
    Inside(form).BibleModules.AddNew()->Name = "Без сокращения";
    Inside(form).BibleModules[2]->ShortName = " ";
    tabs()->Tabs()->Add(" ");
    TBalloonHint *balloon = Inside(form).BalloonHint;
    struct Case
    {
        int tab;
        QString header, text;
    } cases[] = {
        {Alpha, shortName(Alpha) + " -  (Основной перевод)", "Альфа"},
        {Beta, shortName(Beta) + " -  (Дополнительный перевод)", "Бета"},
        {2, "No Short Name", "Без сокращения"},
    };
    for (const Case &c : cases) {
        moveMouse(tabPoint(c.tab));
        ASSERT_TRUE(balloon->Active()) << c.tab;
        EXPECT_EQ(balloon->Header(), c.header);
        EXPECT_EQ(balloon->Text(), c.text);
        EXPECT_EQ(balloon->VisibleTime(), 5000);
        EXPECT_EQ(balloon->Anchor(), TBalloonHint::apLeftDown);
        const QRect span = tabs()->ItemRect(c.tab);
        EXPECT_EQ(balloon->StemPoint(), tabs()->mapToGlobal(QPoint(span.left() + span.width() / 2, 21)));
    }
    EXPECT_EQ(Inside(form).Wheel.Control, tabs());
    // Off the tabs the balloon goes.
    moveMouse(QPoint(tabs()->width() - 2, 10));
    EXPECT_FALSE(balloon->Active());
}

TEST_F(ModuleTabsWindow, ThePopupSwitchesBetweenLongAndShortCaptions)
{
    startWindow();
    ASSERT_EQ(Inside(form).ModuleTabs->PUBooks->actions().size(), 2);
    EXPECT_EQ(tabs()->PopupMenu(), Inside(form).ModuleTabs->PUBooks);
    form->PUBooksPopup();
    EXPECT_TRUE(Inside(form).ModuleTabs->N_ShortName->isChecked());
    EXPECT_EQ(Inside(form).ModuleTabs->PUBooks->defaultAction(), Inside(form).ModuleTabs->N_ShortName);

    Inside(form).ModuleTabs->N_LongName->trigger();
    EXPECT_EQ(tabs()->Tabs()->Items(), (QStringList{"Альфа", "Бета"}));
    EXPECT_EQ(bible()->TranslNameLen, 1);
    EXPECT_EQ(Inside(form).ModuleTabs->PUBooks->defaultAction(), Inside(form).ModuleTabs->N_LongName);
    // The tabs keep their long captions when they are filled again.
    form->BuildModuleList();
    EXPECT_EQ(tabs()->Tabs()->Items(), (QStringList{"Альфа", "Бета"}));

    Inside(form).ModuleTabs->N_ShortName->trigger();
    EXPECT_EQ(tabs()->Tabs()->Items(), (QStringList{shortName(Alpha), shortName(Beta)}));
    EXPECT_EQ(bible()->TranslNameLen, 0);
    EXPECT_TRUE(Inside(form).ModuleTabs->N_ShortName->isChecked());
    EXPECT_FALSE(Inside(form).ModuleTabs->N_LongName->isChecked());
}

TEST_F(ModuleTabsWindow, AQuoteOfAnotherTranslationSelectsItsTabFirst)
{
    startWindow();
    clickTab(Beta, Qt::ControlModifier);
    openPlace(0, 0, 0, 0);
    const QString alpha = Inside(form).BibleModules[Alpha]->ShortName, beta = Inside(form).BibleModules[Beta]->ShortName;
    struct Case
    {
        QString first, second;
        int expectFirst, expectSecond;
        QString preview;
    } cases[] = {
        // The second translation's tab becomes the first: no second one left.
        {beta, "", Beta, -1, "2. Бета Лев 1:2"},
        {alpha, "", Alpha, -1, "2. Альфа Лев 1:2"},
        // No second tab selected: the quote's second translation is not chosen.
        {alpha, beta, Alpha, -1, "2. Альфа Лев 1:2"},
        // A short name is compared as it is stored.
        {beta + " ", "", Alpha, -1, "2. Альфа Лев 1:2"},
    };
    for (const Case &c : cases) {
        TQuote quote;
        quote.Assign(Inside(form).CurrentQuote);
        quote.ModuleShortName = c.first;
        quote.ModuleShortNameSecond = c.second;
        quote.ClassIndex = 1;
        quote.Class = qint16(Inside(form).LBClass->count() - 1);
        quote.Book = 2;
        quote.Chapter = 0;
        quote.Verse = 1;
        quote.BookRecord->ShortNames = QStringList{"Лев"};
        EXPECT_TRUE(form->GoToQuote(&quote, false, false)) << c.first.toStdString();
        EXPECT_EQ(tabs()->TabIndex(), c.expectFirst) << c.first.toStdString();
        EXPECT_EQ(tabs()->TabIndexSecond(), c.expectSecond) << c.first.toStdString();
        EXPECT_EQ(Inside(form).PreviewForm->FQuote, c.preview) << c.first.toStdString();
    }

    // With a second tab selected, the quote's second translation is chosen.
    clickTab(Beta, Qt::ControlModifier);
    clickTab(Alpha);
    // The index builder reads the module list: it changes only while the builder is stopped.
    form->StopIndexThread();
    Inside(form).BibleModules.AddNew()->ShortName = "ГМ";
    tabs()->Tabs()->Add("ГМ");
    TQuote quote;
    quote.Assign(Inside(form).CurrentQuote);
    quote.ModuleShortName = alpha;
    quote.ModuleShortNameSecond = "ГМ";
    form->GoToQuote(&quote, false, false);
    EXPECT_EQ(tabs()->TabIndex(), Alpha);
    EXPECT_EQ(tabs()->TabIndexSecond(), 2);
    EXPECT_EQ(Inside(form).SecondModuleIndex, 2);
}
