/*
 * Checks the program's small windows through their public controls: the splash, the About box, the
 * progress window, the list of missing files and the two input questions. Several of them are
 * reached through a global pointer, and the tests watch that pointer go back to null when the
 * window goes. A modal window blocks its caller, so such a test first arms a whenModal callback
 * that reads the controls and presses a button, and makes the blocking call after that. Globals
 * such as Params, InputQueryCaptionTable and the application's display name are borrowed for one
 * test and put back, because later tests run in the same process.
 */
#include "core/AboutUnit.h"
#include "core/CaptionUnit.h"
#include "core/ControlClassesUnit.h"
#include "core/InputQueryComboUnit.h"
#include "core/InputQueryUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/ProgressUnit.h"
#include "core/RealTimerUnit.h"
#include "core/TextNotFoundUnit.h"
#include "core/TitleUnit.h"
#include "platform/CodePage.h"
#include "platform/ShellUnit.h"
#include "tests/TestSupport.h"
#include "tests/core/DataFolderFixture.h"

#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Carries out the deletions that deleteLater has queued. A test body runs no event loop of its
// own, so without this call a closed window would still exist when its QPointer is checked.
void deletePending()
{
    // A null receiver means the deferred deletions of all objects in this thread, not of one
    // window alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs `seen` when the watched object receives an event of the type, as it
// handles it.
class TSplashTestSpy : public QObject
{
public:
    // The watched object does not own the spy. The filter ends when either of the two is
    // destroyed, so they may go in either order.
    TSplashTestSpy(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }
    // An event filter runs before the watched object's own handler, so the callback sees the state
    // at the moment the event arrives, not what the window makes of it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        // False passes the event on. True would swallow it, and the window under test would never
        // handle its own Show event.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

} // namespace

// --- splash ---

TEST(Splash, FadesInBy15PerTickAndStopsItsTimerAtFullOpacity)
{
    // The timer's handler is called directly, which makes the number of ticks exact. Sixteen ticks
    // give 16 * 15 = 240 with the timer still on; the 17th reaches 255, the top of the range, and
    // switches it off.
    TFormTitle splash;
    EXPECT_EQ(splash.AlphaBlendValue(), 0);
    splash.RealTimer1->SetEnabled(true);
    for (int tick = 1; tick <= 16; ++tick)
        splash.RealTimer1Timer();
    EXPECT_EQ(splash.AlphaBlendValue(), 240);
    EXPECT_TRUE(splash.RealTimer1->Enabled());
    splash.RealTimer1Timer(); // the 17th
    EXPECT_EQ(splash.AlphaBlendValue(), 255);
    EXPECT_FALSE(splash.RealTimer1->Enabled());
    // Stopping the timer leaves its interval of 10 in place.
    EXPECT_EQ(splash.RealTimer1->Interval(), 10);
}

// Walks the start-up splash through its whole life: shown and faded in by ShowStartupSplash,
// stepped by StepStartupProgress, removed by FreeSplash. StepStartupProgress must be harmless
// after the last step, since start-up code may call it whether a splash exists or not.
TEST(Splash, StartupSplashFadesInCountsSixPointsAndGoes)
{
    ShowStartupSplash();
    ASSERT_NE(FormTitle, nullptr);
    EXPECT_TRUE(FormTitle->isVisible());
    EXPECT_EQ(FormTitle->AlphaBlendValue(), 255); // the wait ends with the fade-in
    EXPECT_FALSE(FormTitle->RealTimer1->Enabled());
    EXPECT_EQ(FormTitle->size(), QSize(453, 303));
    EXPECT_EQ(FormTitle->DIBFLVers->text(), "Build: 2.3.0.1195");
    // isVisibleTo asks whether the bar would show if its parent did, so the check is about the
    // bar's own hidden state and not about the splash being on screen.
    EXPECT_FALSE(FormTitle->PBSubTitle->isVisibleTo(FormTitle));
    EXPECT_EQ(FormTitle->PBTitle->maximum(), 6);
    EXPECT_EQ(FormTitle->PBTitle->value(), 0);
    // Seven steps go to a bar with a maximum of 6: the first six bring it from 0 to 6 and the last
    // leaves it there.
    for (int point = 0; point < 7; ++point)
        StepStartupProgress();
    EXPECT_EQ(FormTitle->PBTitle->value(), 6); // a seventh point has nowhere to go

    FreeSplash();
    EXPECT_EQ(FormTitle, nullptr);
    StepStartupProgress(); // without a splash: nothing
}

// The splash stays on top: a window that asks or tells the operator
// something would lie under it, so the splash hides before such a window
// appears, and stays hidden; menus, hints and plain windows leave it shown.
TEST(Splash, StepsAsideBeforeADialogOrAMessageBoxAndStaysAside)
{
    // Each case builds its window anew through `make`, since the window has to be created while
    // the splash is already up. `takesPlace` is the expected answer of TakesSplashPlace and,
    // negated, the expected visibility of the splash.
    const struct
    {
        const char *what;
        std::function<QWidget *()> make;
        bool takesPlace;
    } cases[] = {
        {"dialog", [] { return new QDialog; }, true},
        {"message box", [] { return new QMessageBox(QMessageBox::Warning, "Lumiscript", "Не найдено"); }, true},
        {"modal window", [] { auto *w = new QWidget; w->setWindowModality(Qt::ApplicationModal); return w; }, true},
        {"missing files list", [] { return static_cast<QWidget *>(new TTextNotFoundForm); }, true},
        {"plain window", [] { return new QWidget; }, false},
        {"menu", [] { auto *menu = new QMenu; menu->addAction("Пункт"); return static_cast<QWidget *>(menu); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh splash for each case, because one that has stepped aside stays hidden and would
        // spoil the next case.
        ShowStartupSplash();
        ASSERT_TRUE(FormTitle->isVisible());
        // Starts as true, so in the cases that take the splash's place only the spy, running
        // during the Show event, can turn it to false.
        bool splashShownThen = true;
        std::unique_ptr<QWidget> window(c.make());
        // The unique_ptr owns the window. A window that deleted itself on closing would be freed a
        // second time by the reset below.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Looking from inside the Show event proves the order: the splash has to be hidden by
        // then, not merely some time after show() returns.
        TSplashTestSpy spy(window.get(), QEvent::Show, [&] { splashShownThen = FormTitle->isVisible(); });
        window->show();
        EXPECT_EQ(TakesSplashPlace(window.get()), c.takesPlace);
        EXPECT_EQ(splashShownThen, !c.takesPlace);
        window->hide();
        // The start-up points still count, unseen.
        StepStartupProgress();
        // The other window is hidden again by now, yet a splash that stepped aside must not come
        // back, neither for that nor for a progress step. Its bar moves to 1 all the same.
        EXPECT_EQ(FormTitle->isVisible(), !c.takesPlace);
        EXPECT_EQ(FormTitle->PBTitle->value(), 1);
        window.reset();
        FreeSplash();
    }
    // Null is a valid question and is answered with false.
    EXPECT_FALSE(TakesSplashPlace(nullptr));
}

// Covers the splash used while modules load. Opening it again replaces the open one, and the
// second bar with its text belongs to one loading step: SetLoadingText and StartSubProgress begin
// it, StepSubProgress advances it and EndLoading finishes it.
TEST(Splash, LoaderSplashShowsItsSecondBarAndReplacesAnOpenOne)
{
    ShowLoadSplash();
    // The QPointer turns null when the first splash is destroyed. Comparing addresses would not
    // do, since the new splash may be given the same memory.
    QPointer<TFormTitle> first = FormTitle;
    ShowLoadSplash();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(FormTitle, nullptr);
    TFormTitle &splash = *FormTitle;
    EXPECT_TRUE(splash.PBSubTitle->isVisibleTo(&splash));

    splash.SetLoadingText("Загрузка: Синодальный");
    EXPECT_EQ(splash.DIBFLLoad->text(), "Загрузка: Синодальный");
    EXPECT_GT(splash.DIBFLLoad->width(), 0);
    splash.StartSubProgress(3);
    splash.StepSubProgress();
    splash.StepSubProgress();
    EXPECT_EQ(splash.PBSubTitle->value(), 2);
    EXPECT_EQ(splash.PBSubTitle->maximum(), 3);
    // Ends one module's part: the second bar is hidden, the text is emptied and the main bar takes
    // one step, from 0 to 1.
    splash.EndLoading();
    EXPECT_FALSE(splash.PBSubTitle->isVisibleTo(&splash));
    EXPECT_EQ(splash.DIBFLLoad->text(), "");
    EXPECT_EQ(splash.PBTitle->value(), 1);
    FreeSplash();
}

// Tests the drawn picture by a few samples instead of comparing it whole, so that differences in
// fonts and smoothing do not matter.
TEST(Splash, TitlePictureShowsSomethingOnItsGradient)
{
    const QImage picture = TitlePicture();
    ASSERT_EQ(picture.size(), QSize(453, 303));
    // Lighter at the top than at the bottom, and the white name in the middle.
    EXPECT_GT(qGray(picture.pixel(5, 5)), qGray(picture.pixel(5, 297)));
    // Counts pixels along row 130 with a grey value above 240 of 255. More than 20 of them mean
    // that white lettering crosses the row, which the gradient by itself should not give.
    int white = 0;
    for (int x = 0; x < picture.width(); ++x)
        white += qGray(picture.pixel(x, 130)) > 240;
    EXPECT_GT(white, 20);
}

// --- About box ---

namespace {

// The About box's message table is rewritten in place by a language: put back.
class AboutBoxTest : public LocalizeEngineTest
{
protected:
    // The message table is put back first, then the base class releases the engine and restores
    // the folders, so the teardown runs in the reverse order of the setup.
    void TearDown() override
    {
        AboutTextMessages = m_savedTexts;
        LocalizeEngineTest::TearDown();
    }

private:
    // Copied while the fixture is constructed, which is before SetUp runs and before a language
    // can be loaded. The list shares its data only until one side is changed, so the copy keeps
    // the original texts.
    const QStringList m_savedTexts = AboutTextMessages;
};

} // namespace

// With an empty program folder the history page shows the first line of the message table instead
// of a file. Building the box also records its original texts in the engine, under the object
// names of the form and its controls.
TEST_F(AboutBoxTest, MissingHistoryIsSaidInTheHistoryPage)
{
    TAboutBox box;
    EXPECT_EQ(box.objectName(), "AboutBoxForm");
    EXPECT_EQ(box.windowTitle(), "О программе...");
    EXPECT_EQ(box.PCAbout->currentIndex(), 0);
    EXPECT_EQ(box.MHistory->toPlainText(), "Файл с историей не найден");
    EXPECT_EQ(box.Label3D3->text(), AboutTextMessages[amDescription]);
    EXPECT_EQ(box.DIBFLVers->text(), "Build: 2.3.0.1195 ");
    EXPECT_FALSE(box.DIBImageCommon->Picture().isNull());

    // Recorded for the translator: the pages, the labels, the message table.
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "AboutBoxForm", false);
    ASSERT_NE(originals, nullptr);
    EXPECT_EQ(originals->Value("AboutBoxForm"), "~О программе...~");
    // The ampersand that marks the shortcut key is part of the recorded text, so a translation can
    // choose a key of its own.
    EXPECT_EQ(originals->Value("TSHistory"), "&История");
    EXPECT_EQ(originals->Value("L3DBeta"), "Beta");
    EXPECT_EQ(originals->Value("TextMessages0"), "Файл с историей не найден");
}

TEST_F(AboutBoxTest, HistoryFileOfTheProgramFolderIsShown)
{
    // The name is written in mixed case here and in lower case in a later test, and both have to
    // be found although file names on Linux are case-sensitive. The bytes are in the encoding of
    // CodePage, and the CRLF breaks come out as single line feeds in the memo.
    writeFile("History.TXT", CodePage::encode("Версия 2.3\r\n- первая запись\r\n"));
    TAboutBox box;
    EXPECT_EQ(box.MHistory->toPlainText(), "Версия 2.3\n- первая запись\n");
}

TEST_F(AboutBoxTest, FollowsTheLoadedLanguage)
{
    // The doubled backslash in TextMessages1 puts the two characters backslash and n into the
    // file, since an entry occupies one line. The label must show a real line break in that place.
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[AboutBoxForm]\r\nAboutBoxForm=About\r\n"
                                 "TSHistory=&History\r\nTextMessages0=No history file here\r\n"
                                 "TextMessages1=Shows Bible text\\nand songs\r\n");
    // The language has to be loaded before the box is built, because the box takes its texts while
    // it is constructed.
    engine->LoadLanguage("en");
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.PCAbout->tabText(2), "&History");
    EXPECT_EQ(box.MHistory->toPlainText(), "No history file here");
    EXPECT_EQ(box.Label3D3->text(), "Shows Bible text\nand songs");
}

TEST_F(AboutBoxTest, TheHistoryAndTheDetailsFollowTheLanguageAndTheVersionIsNoText)
{
    writeFile("history.txt", "Версия 2.3\r\n");
    writeFile("history.en.txt", "Version 2.3\r\n");
    writeFile("language/en.lng", "[_info_]\r\nlang=English\r\n[AboutBoxForm]\r\n"
                                 "TextMessages2=Built on:\r\nTextMessages3=Fonts: Liberation\r\n");
    // This language has neither a history file of its own nor lines for the About box, so it
    // exercises the fall-back to history.txt.
    writeFile("language/de.lng", "[_info_]\r\nlang=Deutsch\r\n");
    const struct
    {
        const char *stem, *history;
    } cases[] = {{"", "Версия 2.3\n"}, {"en", "Version 2.3\n"}, {"de", "Версия 2.3\n"}};
    // The cases share one engine and run in this order on purpose of the check: after the English
    // history has been shown, a language without one must go back to the general file and not keep
    // the English text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stem);
        engine->LoadLanguage(c.stem);
        TAboutBox box;
        EXPECT_EQ(box.MHistory->toPlainText(), c.history);
        EXPECT_EQ(HistoryFilePath(c.stem), DataFolder + (QString(c.stem) == "en" ? "history.en.txt" : "history.txt"));
    }
    TAboutBox box;
    // The expected words stand in en.lng alone, although "de" is the language loaded last; its
    // file has no lines for this form.
    EXPECT_TRUE(box.MDetailed->toPlainText().startsWith("Built on:\n\nQt 6\n"));
    EXPECT_TRUE(box.MDetailed->toPlainText().endsWith("json-c\n\nFonts: Liberation"));
    // A stem from the settings file never leads out of the program folder.
    EXPECT_EQ(HistoryFilePath("../en"), DataFolder + "history.txt");
    // Name and version are the same in every language: no line of a language file.
    EXPECT_EQ(box.L3DCredit->text(), ApplicationTitle());
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "AboutBoxForm", false);
    ASSERT_NE(originals, nullptr);
    // An index of -1 means that the label was not recorded at all, so translators are never
    // offered it.
    for (const char *label : {"L3DCredit", "L3DWeb1", "L3DWeb2"})
        EXPECT_EQ(originals->IndexOfName(label), -1) << label;
}

TEST_F(AboutBoxTest, OpensModallyAndIsGoneAfterOk)
{
    bool wasOpen = false;
    // Armed before ShowAboutBox, which does not return while the box is open. The click on OK is
    // what lets it return.
    whenModal<TAboutBox>([&](TAboutBox *box) {
        wasOpen = AboutBox == box && box->isVisible();
        box->OKButton->click();
    });
    ShowAboutBox();
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(AboutBox, nullptr);
}

TEST_F(AboutBoxTest, TheSupportAddressIsAMailLink)
{
    {
        // Built while no settings object is set, so the box has to cope with a null Params. The
        // inner scope destroys it before the settings appear.
        TAboutBox box;
        EXPECT_TRUE(box.L3DMailTo->isHidden()) << "no settings, no address";
    }
    TParams params(DataFolder + "Lumiscript.ini", QSize(1920, 1080));
    Params = &params;
    // The blanks at both ends test the trimming, and the '?' with a "cc=" after it tests that the
    // address is treated as one piece of text.
    params.SupportAddress = " help@example.org?cc=x@example.org ";
    TAboutBox box;
    EXPECT_FALSE(box.L3DMailTo->isHidden());
    EXPECT_EQ(box.L3DMailTo->text(), "help@example.org?cc=x@example.org");
    const TValueList *originals = TLocalize::FindList(engine->Originals(), "AboutBoxForm", false);
    ASSERT_NE(originals, nullptr);
    EXPECT_EQ(originals->IndexOfName("L3DMailTo"), -1) << "an address is no text to translate";

    // Over the link its underline goes, and it comes back when the mouse leaves.
    EXPECT_TRUE(box.L3DMailTo->font().underline());
    // The events are sent straight to the label, so the test does not depend on where the real
    // mouse pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(box.L3DMailTo, &enter);
    EXPECT_FALSE(box.L3DMailTo->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.L3DMailTo, &leave);
    EXPECT_TRUE(box.L3DMailTo->font().underline());

    // The whole address stays the recipient: nothing of it adds a header field.
    ScopedOpenUrlRecorder links;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(box.L3DMailTo, &release);
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0].scheme(), "mailto");
    // The '?' and the '=' of the address are escaped as %3F and %3D and so stay in the path. Left
    // bare, the '?' would start the query, and the mail would gain a second recipient.
    EXPECT_EQ(links.opened[0].toEncoded(), "mailto:help@example.org%3Fcc%3Dx@example.org");
    EXPECT_FALSE(links.opened[0].hasQuery());
    Params = nullptr;
}

// --- progress window ---

TEST(ProgressWindow, CancelFlagIsClearedByEveryShowingAndSetByTheButton)
{
    // The window registers through the global pointer, and its destructor must clear that pointer,
    // as the end of the test checks.
    ProgressForm = new TProgressForm;
    TProgressForm &form = *ProgressForm;
    form.PBIndex->setRange(0, 3);
    form.PBIndex->setValue(0);
    form.show();
    EXPECT_FALSE(form.Cancelled);
    // Step moves the bar and returns whether the work may go on; the caller's loop is meant to
    // stop on false. After the click on the button it returns false.
    EXPECT_TRUE(form.Step());
    EXPECT_EQ(form.PBIndex->value(), 1);
    form.BBreak->click();
    EXPECT_TRUE(form.Cancelled);
    EXPECT_FALSE(form.Step());
    form.reject(); // Escape leaves it open
    EXPECT_TRUE(form.isVisible());
    // Hiding and showing the same window stands for a second job. The flag has to be cleared then,
    // or that job would be cancelled before its first step.
    form.hide();
    form.show();
    EXPECT_FALSE(form.Cancelled);
    delete ProgressForm;
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST(ProgressWindow, WithoutCancellingItEndsWhereTheButtonBegan)
{
    TProgressForm form;
    EXPECT_EQ(form.size(), QSize(306, 104));
    // Read before the button is hidden, since the window is cut off exactly at this height.
    const int buttonTop = form.BBreak->y();
    form.HideBreakButton();
    form.show();
    EXPECT_FALSE(form.BBreak->isVisible());
    EXPECT_EQ(form.height(), buttonTop);
    form.PBIndex->setRange(0, 1);
    form.PBIndex->setValue(1);
    EXPECT_TRUE(form.Step()); // at its end the bar stays there
    EXPECT_EQ(form.PBIndex->value(), 1);
}

// --- missing-files window ---

TEST(MissingFilesWindow, CollectsRowsUntilClosedThenStartsAnew)
{
    ReportMissingFile("Синодальный", "/bibles/rst/01_genesis.htm");
    ReportMissingFile("Синодальный", "/bibles/rst/02_exodus.htm");
    ASSERT_NE(TextNotFoundForm, nullptr);
    // Two pointers follow the window: the global one goes null as soon as it is closed, while this
    // one goes null only when the object is really deleted. Between the two moments the closed
    // window must not receive new rows.
    QPointer<TTextNotFoundForm> first = TextNotFoundForm;
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Page(), TTextNotFoundForm::TextNotFound);
    ASSERT_EQ(first->LVModules->topLevelItemCount(), 2);
    EXPECT_EQ(first->LVModules->topLevelItem(1)->text(0), "Синодальный");
    EXPECT_EQ(first->LVModules->topLevelItem(1)->text(1), "/bibles/rst/02_exodus.htm");
    EXPECT_EQ(first->LVModules->headerItem()->text(0), "Модуль");

    first->close();
    EXPECT_EQ(TextNotFoundForm, nullptr);
    deletePending();
    EXPECT_TRUE(first.isNull());

    // The next report finds no window and opens a new one, which holds its own row and none of the
    // earlier two.
    ReportMissingFile("KJV", "/bibles/kjv/03.htm");
    ASSERT_NE(TextNotFoundForm, nullptr);
    ASSERT_EQ(TextNotFoundForm->LVModules->topLevelItemCount(), 1);
    EXPECT_EQ(TextNotFoundForm->LVModules->topLevelItem(0)->text(0), "KJV");
    FreeTextNotFoundForms();
    EXPECT_EQ(TextNotFoundForm, nullptr);
}

// Each row says why its file gives no text, in the loaded language's words.
TEST(MissingFilesWindow, EachRowGivesItsReason)
{
    const struct
    {
        int reason;
        const char *text;
    } cases[] = {
        {nfNotFound, "файл не найден"},
        {nfEmpty, "файл пуст"},
        {nfNotRegular, "не обычный файл"},
        {nfUnreadable, "файл не читается"},
    };
    for (const auto &c : cases)
        ReportMissingFile("KJV", QStringLiteral("/bibles/kjv/%1.htm").arg(c.reason), c.reason);
    ASSERT_NE(TextNotFoundForm, nullptr);
    EXPECT_EQ(TextNotFoundForm->LVModules->headerItem()->text(2), "Причина");
    ASSERT_EQ(TextNotFoundForm->LVModules->topLevelItemCount(), 4);
    // The reason doubles as the row number. This works because the rows were added in the order of
    // the cases, so the nf constants have to run from 0 to 3 in that order.
    for (const auto &c : cases)
        EXPECT_EQ(TextNotFoundForm->LVModules->topLevelItem(c.reason)->text(2), QString::fromUtf8(c.text));
    FreeTextNotFoundForms();
}

// --- input query ---

TEST(InputQuery, AnswersAndTheValueTheyLeave)
{
    // The unused entries are all "x", so a form that reads a wrong index shows "x" on its button
    // and fails the check.
    QStringList captions(19, "x");
    captions[InputQueryOkCaption] = "Ок";
    captions[InputQueryCancelCaption] = "Отменить";
    // The global points at a local list, so it has to be cleared before this function returns.
    InputQueryCaptionTable = &captions;
    const QStringList names = {"Вечер", "Утро"};
    const struct
    {
        const char *what;
        const char *start;
        const QStringList *items;
        const char *typed; // null: nothing typed
        int button;        // 1 OK, 2 Cancel, 0 Escape
        bool result;
        const char *value;
    } cases[] = {
        {"typed text on OK", "Утро", &names, "Вечер 2", 1, true, "Вечер 2"},
        {"cancel keeps the value", "Утро", &names, "Другое", 2, false, "Утро"},
        {"escape keeps the value", "Утро", nullptr, "Другое", 0, false, "Утро"},
        {"empty combo on OK", "", nullptr, nullptr, 1, true, ""},
    };
    for (const auto &c : cases) {
        QString value = QString::fromUtf8(c.start);
        QString caption, prompt, okText;
        // No combo box has -1 entries, so the check on the count also fails when the callback
        // never ran.
        int count = -1;
        // Runs while InputQueryCombo is waiting. What it needs is copied out into locals, because
        // the form may be gone when the call returns.
        whenModal<TInputQueryComboForm>([&](TInputQueryComboForm *form) {
            caption = form->windowTitle();
            prompt = form->LText->text();
            count = form->CBInput->count();
            okText = form->BBOk->text();
            if (c.typed)
                form->CBInput->setEditText(QString::fromUtf8(c.typed));
            if (c.button == 1)
                form->BBOk->click();
            else if (c.button == 2)
                form->BBCancel->click();
            else
                form->reject();
        });
        // `value` goes in as the starting text and is changed only on OK. In the first case the
        // typed text is not in the list and is accepted all the same.
        EXPECT_EQ(InputQueryCombo("Сохранение", "Имя плана:", value, c.items), c.result) << c.what;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.what;
        EXPECT_EQ(caption, "Сохранение") << c.what;
        EXPECT_EQ(prompt, "Имя плана:") << c.what;
        EXPECT_EQ(count, c.items ? 2 : 0) << c.what;
        EXPECT_EQ(okText, "Ок") << c.what; // the caption from the main window's table
    }
    InputQueryCaptionTable = nullptr;
    // Without a caption table the form falls back to button texts of its own, which carry shortcut
    // marks.
    TInputQueryComboForm plain;
    EXPECT_EQ(plain.BBOk->text(), "&Ок");
    EXPECT_EQ(plain.BBCancel->text(), "&Отменить");
}

TEST(InputQuery, WindowGrowsWithItsPrompt)
{
    // The prompt's size is pinned (a short text on a label of that minimum
    // size); a 300-pixel prompt makes the window 91 pixels wider and the
    // combo box 300 pixels wide. A height of 0 leaves the prompt the height
    // its font gives, and the window's height is not looked at.
    const struct
    {
        QSize prompt;
        QSize window;
        int combo;
    } cases[] = {
        {{209, 0}, {225, 0}, 209},
        {{210, 0}, {226, 0}, 210},
        {{300, 0}, {316, 0}, 300},
        {{300, 40}, {316, 121}, 300},
    };
    for (const auto &c : cases) {
        TInputQueryComboForm form;
        form.LText->setText(QStringLiteral("Имя:"));
        form.LText->setMinimumSize(c.prompt);
        form.show();
        // Makes sure the label really has the pinned width; otherwise the figures below would be
        // measured against another prompt.
        ASSERT_EQ(form.LText->width(), c.prompt.width());
        // The window is the prompt plus 16 pixels: 209 gives 225 and 300 gives 316. The combo box
        // gets those 16 pixels less, so it is as wide as the prompt.
        EXPECT_EQ(form.width(), c.window.width()) << c.prompt.width();
        if (c.prompt.height() > 0) {
            EXPECT_EQ(form.height(), c.window.height()) << c.prompt.height();
        }
        EXPECT_EQ(form.CBInput->width(), c.combo) << c.prompt.width();
        // The combo box stays below the prompt, the buttons share the strip evenly.
        EXPECT_GE(form.CBInput->y(), form.LText->geometry().bottom()) << c.prompt.width();
        // The free width is split into three equal gaps: left of OK, between the buttons and right
        // of Cancel. The division drops the remainder, so the right gap may be up to two pixels
        // wider.
        const int gap = (form.width() - form.BBOk->width() - form.BBCancel->width()) / 3;
        EXPECT_EQ(form.BBOk->x(), gap) << c.prompt.width();
        EXPECT_EQ(form.BBCancel->x(), form.BBOk->x() + form.BBOk->width() + gap) << c.prompt.width();
        // bottom() of a rectangle is its last row inside, hence the height minus 1 for a strip
        // that touches the window's lower edge.
        EXPECT_EQ(form.Panel1->geometry().bottom(), form.height() - 1) << c.prompt.width();
    }
}

// The window system shows a title followed by the program's name; the
// prompt is wide enough for the whole of it in its title bar.
TEST(InputQuery, TheWindowIsWideEnoughForItsTitle)
{
    // The display name belongs to the whole application and is put back at the end.
    const QString program = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lumiscript V2.3"));
    const int shortTitle = CaptionWidth(QStringLiteral("Сохранение"));
    const int longTitle = CaptionWidth(QStringLiteral("Сохранение шаблона слайда"));
    EXPECT_GT(longTitle, shortTitle);
    // A title that already ends with the program's name measures the same as one without it, so
    // the name is not counted twice.
    EXPECT_EQ(CaptionWidth(QStringLiteral("Сохранение шаблона слайда — Lumiscript V2.3")), longTitle);
    {
        TInputQueryComboForm form;
        form.setWindowTitle(QStringLiteral("Сохранение шаблона слайда"));
        form.LText->setText(QStringLiteral("Введите название шаблона слайда"));
        form.show();
        EXPECT_GE(form.width(), longTitle);
        EXPECT_EQ(form.CBInput->width(), form.width() - 16);
        EXPECT_EQ(form.Panel1->width(), form.width());
    }
    QGuiApplication::setApplicationDisplayName(program);
}

// --- test screen ---

TEST(InputQuery, ThePlainQuestionGivesTheTypedTextOnOkAndKeepsTheValueOtherwise)
{
    // An empty text confirmed with OK is a valid answer: the call returns true and the value
    // becomes empty. Cancel and Escape return false and leave it alone.
    const struct
    {
        const char *typed;
        int button; // 1 OK, 2 Cancel, 0 Escape
        bool result;
        const char *value;
    } cases[] = {
        {"Припев", 1, true, "Припев"},
        {"", 1, true, ""},
        {"Другое", 2, false, "Куплет"},
        {"Другое", 0, false, "Куплет"},
    };
    for (const auto &c : cases) {
        QString value = QStringLiteral("Куплет");
        QString caption, prompt, start;
        whenModal<QDialog>([&](QDialog *form) {
            caption = form->windowTitle();
            // The controls are found by their object names, so renaming one in the form breaks
            // this test.
            prompt = form->findChild<QLabel *>("Prompt")->text();
            auto *edit = form->findChild<QLineEdit *>("Value");
            // Read before the new text is set, to show that the question starts with the caller's
            // value.
            start = edit->text();
            edit->setText(QString::fromUtf8(c.typed));
            if (c.button == 1)
                form->findChild<QPushButton *>("BBOk")->click();
            else if (c.button == 2)
                form->findChild<QPushButton *>("BBCancel")->click();
            else
                form->reject();
        });
        EXPECT_EQ(InputQuery("Добавление", "Введите название", value), c.result) << c.typed;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.typed;
        EXPECT_EQ(caption, "Добавление");
        EXPECT_EQ(prompt, "Введите название");
        EXPECT_EQ(start, "Куплет");
    }
}

TEST(InputQuery, OneHookAnswersBothQuestionsInTurnAndRecordsThem)
{
    const QStringList names = {"Утро", "Вечер"};
    QString plain = "начало", combo = "план";
    {
        // One answer is used per question, whichever of the two kinds it is. A text stands for OK
        // with that text, and nullopt stands for Cancel.
        ScopedInputQueryAnswers answers({QString("ответ"), std::nullopt});
        EXPECT_TRUE(InputQuery("Вопрос", "Текст:", plain));
        EXPECT_FALSE(InputQueryCombo("Сохранение", "Имя плана:", combo, &names));
        // Past the answers every question is cancelled.
        EXPECT_FALSE(InputQuery("Вопрос", "Текст:", plain));
        ASSERT_EQ(answers.shown.size(), 3);
        // The record holds the value as it was when the question was asked, not the answer given
        // to it.
        EXPECT_EQ(answers.shown[0].value, "начало");
        EXPECT_FALSE(answers.shown[0].combo);
        EXPECT_EQ(answers.shown[1].caption, "Сохранение");
        EXPECT_EQ(answers.shown[1].prompt, "Имя плана:");
        EXPECT_EQ(answers.shown[1].items, names);
        EXPECT_TRUE(answers.shown[1].combo);
    }
    // The third question was cancelled, so the answer to the first one is still there.
    EXPECT_EQ(plain, "ответ");
    EXPECT_EQ(combo, "план");
    // The hook is gone with the answers: the real question opens again.
    whenModal<TInputQueryComboForm>([](TInputQueryComboForm *form) { form->BBOk->click(); });
    EXPECT_TRUE(InputQueryCombo("Сохранение", "Имя плана:", combo, &names));
}
