// Keys that put a slide on the live window, pressed as the keyboard sends
// them: Enter and the show key from the quick input while its reference leads
// nowhere, and Return that closes a drop-down list or is typed in a window of
// its own (the font popup, the settings dialog), none of which may show what
// the lists hold.
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"

#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

bool isRed(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == QColor(Qt::red);
}

// The box's text is red, selected or not.
bool showsRed(const QLineEdit *edit)
{
    return isRed(edit) && edit->palette().color(QPalette::HighlightedText) == QColor(Qt::red);
}

// A key pressed and released where the keyboard sends it: into an open
// drop-down list, else to the widget with the focus; then the commands it
// posted run.
void typeKey(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key(key), shift);
    QCoreApplication::processEvents();
}

} // namespace

class ShowKeysWindow : public LiveStartedWindow
{
protected:
    void SetUp() override
    {
        LiveStartedWindow::SetUp();
        // A second template for the template box to move to.
        ASSERT_TRUE(QFile::copy(DataFolder + "Templates/Default.sch", DataFolder + "Templates/Второй.sch"));
        fontPopup = std::make_unique<TFontExtSettForm>();
        startWindow();
        activate(form.get());
    }
    void TearDown() override
    {
        form.reset();
        fontPopup.reset();
        LiveStartedWindow::TearDown();
    }

    static void activate(QWidget *window)
    {
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    // The verse the live window shows, "" while it shows none.
    std::string liveQuote() const { return live->WindowVisible() ? live->FQuote.toStdString() : std::string(); }
    // The reference box takes the typed text by F4, as the operator types it.
    void typeReference(const QString &text)
    {
        typeKey(Qt::Key_F4);
        ASSERT_EQ(QApplication::focusWidget(), Inside(form).EFastInput);
        Inside(form).EFastInput->clear();
        typeText(Inside(form).EFastInput, text);
    }

    std::unique_ptr<TFontExtSettForm> fontPopup;
};

TEST_F(ShowKeysWindow, AReferenceThatLeadsNowhereIsNeverShownFromTheQuickInput)
{
    const struct
    {
        const char *typed;
        int key;
    } cases[] = {
        {"Быт 7 1", Qt::Key_Return}, // no such chapter: the lists stay on chapter 1
        {"Быт 2 9", Qt::Key_Enter},  // no such verse
        {"Мф 2 2", Qt::Key_Return},  // no such book: the lists go to chapter 2 of the current one
        {"Исх 2 9", Qt::Key_F5},
        {"Мф 2 2", Qt::Key_F5},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        typeReference(typed);
        ASSERT_TRUE(isRed(Inside(form).EFastInput)) << c.typed;
        ASSERT_FALSE(Inside(form).PreviewForm->FQuote.isEmpty());
        typeKey(c.key);
        EXPECT_EQ(liveQuote(), "") << c.typed;
        EXPECT_EQ(live->FPhase, 0) << c.typed;
        // The box keeps the focus, its text, its colour and the balloon.
        EXPECT_EQ(QApplication::focusWidget(), Inside(form).EFastInput) << c.typed;
        EXPECT_EQ(Inside(form).EFastInput->text(), typed);
        EXPECT_TRUE(isRed(Inside(form).EFastInput)) << c.typed;
        EXPECT_TRUE(Inside(form).BalloonHint->Active()) << c.typed;
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0) << c.typed;
    }

    // The show button clicked meanwhile (it leaves the focus in the box).
    QTest::mouseClick(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(liveQuote(), "");
    EXPECT_EQ(QApplication::focusWidget(), Inside(form).EFastInput);

    // A reference that leads somewhere is shown by either key, as before.
    typeReference("Исх 2 3");
    EXPECT_FALSE(isRed(Inside(form).EFastInput));
    typeKey(Qt::Key_Return);
    EXPECT_EQ(liveQuote(), "3. Альфа Исх 2:3");
    EXPECT_EQ(live->FReferCommon, "Исход 2:3 ");
    EXPECT_EQ(QApplication::focusWidget(), Inside(form).LBVerse);
    EXPECT_GE(ticksUntilIdle(), 0);
    typeReference("Быт 2 1");
    typeKey(Qt::Key_F5);
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(liveQuote(), "1. Альфа Быт 2:1");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 2);
}

TEST_F(ShowKeysWindow, AReferenceThatLeadsNowhereMovesNothingAShowOrAStepTakes)
{
    clickRow(Inside(form).LBVerse, 1);
    typeKey(Qt::Key_F5);
    EXPECT_GE(ticksUntilIdle(), 0);
    ASSERT_EQ(liveQuote(), "2. Альфа Быт 1:2");

    // Typed as the operator types, a character at a time: whatever its
    // beginning led to, the lists, the preview and the verse the steps go on
    // from end where the operator had them. Leaving the box keeps it red, and
    // the show key then shows what the lists hold.
    const char *const cases[] = {
        "Мф 2 2",   // no such book
        "Исхz 2",   // "Исх" leads to a book, "Исхz" nowhere
        "Исх 1 55", // verse 5 exists, verse 55 does not
        "Исх 2 1-3", // "1-3" is no verse
    };
    for (const char *typed : cases) {
        typeReference(QString::fromUtf8(typed));
        EXPECT_TRUE(showsRed(Inside(form).EFastInput)) << typed;
        EXPECT_EQ(Inside(form).PreviewForm->FQuote, "2. Альфа Быт 1:2") << typed;
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), 1) << typed;
        typeKey(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), Inside(form).EFastInput) << typed;
        EXPECT_TRUE(showsRed(Inside(form).EFastInput)) << typed;
        typeKey(Qt::Key_F5);
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(liveQuote(), "2. Альфа Быт 1:2") << typed;
    }
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);

    // The slide steps on from the verse the lists hold.
    typeReference("Исх 1 55");
    QTest::mouseClick(PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(liveQuote(), "3. Альфа Быт 1:3");
    EXPECT_TRUE(showsRed(Inside(form).EFastInput));
    // Until its text leads somewhere.
    typeReference("Быт 2 3");
    EXPECT_FALSE(isRed(Inside(form).EFastInput));
    EXPECT_FALSE(showsRed(Inside(form).EFastInput));
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "3. Альфа Быт 2:3");

    // A chapter opened without a verse chosen in it: the lists go back to it
    // as they were, and the preview keeps the verse it read, which the show
    // key then shows.
    typeKey(Qt::Key_Tab);
    clickRow(Inside(form).LBChapter, 0);
    ASSERT_EQ(Inside(form).LBVerse->currentRow(), -1);
    ASSERT_EQ(Inside(form).PreviewForm->FQuote, "3. Альфа Быт 2:3");
    const QString reference = Inside(form).PreviewForm->FReferCommon;
    typeReference("Исхz 2");
    EXPECT_TRUE(showsRed(Inside(form).EFastInput));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), -1);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "3. Альфа Быт 2:3");
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, reference);
    typeKey(Qt::Key_Tab);
    typeKey(Qt::Key_F5);
    EXPECT_GE(ticksUntilIdle(), 0);
    EXPECT_EQ(liveQuote(), "3. Альфа Быт 2:3");

    // Typed over a whole reference that led somewhere, without leaving the
    // box: what goes back is where that reference left the lists.
    typeReference("Быт 1 4");
    ASSERT_EQ(Inside(form).PreviewForm->FQuote, "4. Альфа Быт 1:4");
    QTest::keyClick(Inside(form).EFastInput, Qt::Key_A, Qt::ControlModifier);
    typeText(Inside(form).EFastInput, QStringLiteral("Исхz 2"));
    EXPECT_TRUE(showsRed(Inside(form).EFastInput));
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "4. Альфа Быт 1:4");
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 3);
}

// The book, chapter and verse boxes take only what they can reach: a text
// that leads nowhere turns the box red with the balloon and moves nothing,
// and neither Enter, nor the show key, nor the show button puts anything live
// from it while the box has the focus.
TEST_F(ShowKeysWindow, TheBookChapterAndVerseBoxesShowNothingFromATextThatLeadsNowhere)
{
    const QString shown = Inside(form).PreviewForm->FQuote;
    ASSERT_EQ(shown, "1. Альфа Быт 1:1");
    const struct
    {
        int focusKey;
        QLineEdit *(*box)(TMainForm &);
        const char *typed;
        int key;
    } cases[] = {
        {Qt::Key_F9, [](TMainForm &f) { return Inside(f).EVersFastInput; }, "John 3:16", Qt::Key_Return}, // words no verse holds
        {Qt::Key_F9, [](TMainForm &f) { return Inside(f).EVersFastInput; }, "John 3:16", Qt::Key_F5},
        {Qt::Key_F9, [](TMainForm &f) { return Inside(f).EVersFastInput; }, "9", Qt::Key_Enter}, // no verse 9, and no verse holds a 9
        {Qt::Key_F8, [](TMainForm &f) { return Inside(f).EChaptFastInput; }, "7", Qt::Key_F5},   // two chapters
        {Qt::Key_F8, [](TMainForm &f) { return Inside(f).EChaptFastInput; }, "0", Qt::Key_F5},
        {Qt::Key_F7, [](TMainForm &f) { return Inside(f).EBookFastInput; }, "Джон", Qt::Key_F5}, // no such book
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit *box = c.box(*form);
        typeKey(c.focusKey);
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->clear();
        typeText(box, QString::fromUtf8(c.typed));
        EXPECT_TRUE(isRed(box));
        EXPECT_TRUE(Inside(form).BalloonHint->Active());
        EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
        EXPECT_EQ(Inside(form).LBChapter->currentRow(), 0);
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
        EXPECT_EQ(Inside(form).PreviewForm->FQuote, shown);
        typeKey(c.key);
        EXPECT_EQ(liveQuote(), "");
        EXPECT_EQ(live->FPhase, 0);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_TRUE(isRed(box));
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);
        // The show button clicked meanwhile leaves the focus in the box.
        QTest::mouseClick(PreviewAreaProbe(Inside(form).PreviewArea).SBShowOutScr(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(liveQuote(), "");
    }

    // What the boxes can reach they take, and go back to the window's colours.
    typeKey(Qt::Key_F7);
    Inside(form).EBookFastInput->clear();
    typeText(Inside(form).EBookFastInput, QStringLiteral("Исх"));
    EXPECT_FALSE(isRed(Inside(form).EBookFastInput));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);
    typeKey(Qt::Key_F8);
    Inside(form).EChaptFastInput->clear();
    typeText(Inside(form).EChaptFastInput, QStringLiteral("2"));
    EXPECT_FALSE(isRed(Inside(form).EChaptFastInput));
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    typeKey(Qt::Key_F9);
    Inside(form).EVersFastInput->clear();
    typeText(Inside(form).EVersFastInput, QStringLiteral("3"));
    EXPECT_FALSE(isRed(Inside(form).EVersFastInput));
    EXPECT_FALSE(Inside(form).BalloonHint->Active());
    typeKey(Qt::Key_Return);
    EXPECT_EQ(liveQuote(), "3. Альфа Исх 2:3");
    EXPECT_GE(ticksUntilIdle(), 0);
    // Emptied, a box is no longer red either.
    typeKey(Qt::Key_F9);
    Inside(form).EVersFastInput->clear();
    typeText(Inside(form).EVersFastInput, QStringLiteral("Ъ"));
    ASSERT_TRUE(isRed(Inside(form).EVersFastInput));
    pressKey(Inside(form).EVersFastInput, Qt::Key_Backspace);
    EXPECT_EQ(Inside(form).EVersFastInput->text(), "");
    EXPECT_FALSE(isRed(Inside(form).EVersFastInput));
}

TEST_F(ShowKeysWindow, TheKeyThatClosesTheTemplateListOnlyClosesIt)
{
    ASSERT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->count(), 2);
    const std::string verse = Inside(form).PreviewForm->FQuote.toStdString();
    ASSERT_FALSE(verse.empty());
    const int shown = StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentIndex();
    QTest::mouseClick(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme(), Qt::LeftButton);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    typeKey(shown == 0 ? Qt::Key_Down : Qt::Key_Up);
    typeKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    // The template is chosen, the verse list has the focus as after a
    // mouse pick, and the hidden slide stays hidden.
    EXPECT_NE(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentIndex(), shown);
    EXPECT_EQ(QApplication::focusWidget(), Inside(form).LBVerse);
    EXPECT_EQ(liveQuote(), "");
    EXPECT_EQ(live->FPhase, 0);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);
    // The next Return is the verse list's: it shows.
    typeKey(Qt::Key_Return);
    EXPECT_EQ(liveQuote(), verse);
    EXPECT_GE(ticksUntilIdle(), 0);

    // Esc that closes the list leaves the slide shown.
    QTest::mouseClick(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme(), Qt::LeftButton);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    typeKey(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(live->FPhase, 0);
    EXPECT_EQ(liveQuote(), verse);
    // Esc again hides it.
    typeKey(Qt::Key_Escape);
    EXPECT_NE(live->FPhase, 0);
}

TEST_F(ShowKeysWindow, ReturnInTheSearchBoxOrInAnEditOfItsOwnWindowShowsNothing)
{
    // The search box searches again and hands the focus to its results.
    ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
    form->StopIndexThread();
    form->UpdateSearchPanel(Inside(form).ModuleIndex);
    typeKey(Qt::Key_F3);
    ASSERT_EQ(QApplication::focusWidget(), searchProbe().box());
    typeText(searchProbe().box(), "Исх");
    ASSERT_TRUE(waitUntil(
        [this] { return searchProbe().list()->isEnabled() && Inside(form).SearchPanel->ResultCount() > 0; }));
    typeKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return searchProbe().list()->isEnabled(); }));
    EXPECT_EQ(QApplication::focusWidget(), searchProbe().list());
    EXPECT_EQ(liveQuote(), "");
    EXPECT_EQ(live->FPhase, 0);
    activate(form.get());

    // The extended font settings: a size typed and confirmed.
    StylePanelProbe(Inside(form).StylePanel).PngSBOpenFontExtSett()->click();
    ASSERT_TRUE(fontPopup->isVisible());
    activate(fontPopup.get());
    fontPopup->EFontMin->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), fontPopup->EFontMin);
    typeKey(Qt::Key_Return);
    EXPECT_EQ(liveQuote(), "");
    EXPECT_EQ(live->FPhase, 0);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);
}

TEST_F(ShowKeysWindow, ReturnThatClosesAFontListOfTheSettingsKeepsTheDialogOpen)
{
    // A verse is shown; the lists go on to the next without showing it.
    clickRow(Inside(form).LBVerse, 0);
    typeKey(Qt::Key_F5);
    EXPECT_GE(ticksUntilIdle(), 0);
    const std::string shown = liveQuote();
    ASSERT_EQ(shown, "1. Альфа Быт 1:1");
    clickRow(Inside(form).LBVerse, 1);

    QStringList seen;
    whenModal<TSettingsForm>([&seen](TSettingsForm *dialog) {
        dialog->PCSettings->setCurrentWidget(dialog->TSFonts);
        for (TFontComboBox *box : {dialog->Fonts->JvFontCBQuote, dialog->Fonts->JvFontCBRef}) {
            const QString family = box->currentText();
            box->setFocus();
            QTest::mouseClick(box, Qt::LeftButton);
            if (!QApplication::activePopupWidget()) {
                seen.append("no list");
                continue;
            }
            typeKey(box->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
            typeKey(Qt::Key_Return);
            seen.append(QStringLiteral("%1 %2")
                            .arg(dialog->isVisible() ? "open" : "closed")
                            .arg(box->currentText() != family ? "chosen" : "kept"));
            if (!dialog->isVisible())
                return;
        }
        dialog->BBCancel->click();
    });
    form->NSettingsClick();
    EXPECT_EQ(seen, QStringList({"open chosen", "open chosen"}));
    EXPECT_EQ(liveQuote(), shown);
}
