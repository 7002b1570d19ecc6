// The quick input of a started main window: the reference box, the book,
// chapter and verse edits as the operator types into them, the balloon of a
// reference that leads nowhere, and the keys and colours of the edits.
#include "mainwindow/lists/BalloonHintUnit.h"

#include "mainwindow/panels/SearchPanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"

#include <QLineEdit>

#include <functional>

namespace {

bool boxIsRed(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Text) == QColor(Qt::red);
}

} // namespace

class QuickInputWindow : public NavigationWindow
{
protected:
    void SetUp() override
    {
        NavigationWindow::SetUp();
        startWindow();
    }

    // Class, book, chapter and focused verse rows.
    std::vector<int> place() const
    {
        return {Inside(form).LBClass->currentRow(), Inside(form).LBBook->currentRow(), Inside(form).LBChapter->currentRow(),
                Inside(form).LBVerse->currentRow()};
    }
    bool balloonShown() const { return Inside(form).BalloonHint->Active(); }
};

TEST_F(QuickInputWindow, EveryTypedCharacterOfAReferenceMovesTheLists)
{
    const struct
    {
        const char *typed;
        std::vector<int> place;
    } steps[] = {
        {"М", {NewTestament, 0, 0, 0}}, {"ф", {NewTestament, 0, 0, 0}},  {" ", {NewTestament, 0, 0, 0}},
        {"2", {NewTestament, 0, 1, 0}}, {" ", {NewTestament, 0, 1, 0}},  {"2", {NewTestament, 0, 1, 1}},
    };
    for (const auto &step : steps) {
        typeText(Inside(form).EFastInput, QString::fromUtf8(step.typed));
        EXPECT_EQ(place(), step.place) << Inside(form).EFastInput->text().toStdString();
        EXPECT_FALSE(balloonShown());
    }
    EXPECT_EQ(preview(), verseText(39, 2, 2));
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{1});

    // A run typed with its verses, and the whole chapter.
    Inside(form).EFastInput->clear();
    typeText(Inside(form).EFastInput, QStringLiteral("ин 3 2 4"));
    EXPECT_EQ(place(), (std::vector<int>{NewTestament, 1, 2, 1}));
    EXPECT_EQ(ranges(), (Runs{{2, 4}}));
    Inside(form).EFastInput->clear();
    typeText(Inside(form).EFastInput, QStringLiteral("Ин 3 -"));
    EXPECT_EQ(selectedRows(Inside(form).LBVerse).size(), 18);
    EXPECT_EQ(ranges(), (Runs{{1, 18}}));
    EXPECT_FALSE(balloonShown());
}

TEST_F(QuickInputWindow, AReferenceLeadingNowhereTurnsRedAndShowsTheBalloon)
{
    const std::vector<int> start = place();
    const QString shown = preview();
    typeText(Inside(form).EFastInput, QStringLiteral("Ин 3 16-18"));
    EXPECT_TRUE(boxIsRed(Inside(form).EFastInput));
    ASSERT_TRUE(balloonShown());
    EXPECT_EQ(Inside(form).BalloonHint->Header(), "Адрес не найден.\n");
    EXPECT_EQ(Inside(form).BalloonHint->Text(), "");
    EXPECT_EQ(Inside(form).BalloonHint->Icon(), TBalloonHint::biWarning);
    EXPECT_EQ(Inside(form).BalloonHint->VisibleTime(), 5000);
    const QLineEdit *edit = Inside(form).EFastInput;
    EXPECT_EQ(Inside(form).BalloonHint->StemPoint(),
              edit->mapToGlobal(QPoint(edit->x() - edit->width(), edit->y() + edit->height())));
    // Its beginning "Ин 3 16" led somewhere; the lists are back where they were.
    EXPECT_EQ(place(), start);
    EXPECT_EQ(preview(), shown);

    // A book alone is a whole reference.
    Inside(form).EFastInput->clear();
    typeText(Inside(form).EFastInput, QStringLiteral("Ин"));
    EXPECT_FALSE(balloonShown());
    EXPECT_FALSE(boxIsRed(Inside(form).EFastInput));
    EXPECT_EQ(place(), (std::vector<int>{NewTestament, 1, 0, 0}));

    // An unknown book, or a chapter past the book's end, takes the lists
    // back to where they were before the box moved them.
    Inside(form).EFastInput->clear();
    typeText(Inside(form).EFastInput, QStringLiteral("Ъ 2"));
    EXPECT_TRUE(balloonShown());
    EXPECT_TRUE(boxIsRed(Inside(form).EFastInput));
    EXPECT_EQ(place(), start);
    Inside(form).EFastInput->clear();
    typeText(Inside(form).EFastInput, QStringLiteral("Мф 5"));
    EXPECT_TRUE(balloonShown());
    EXPECT_EQ(place(), start);
    typeText(Inside(form).EFastInput, QStringLiteral(" 1"));
    EXPECT_EQ(place(), start);

    // Leaving the box hides the balloon.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Inside(form).EFastInput, &out);
    EXPECT_FALSE(balloonShown());
}

TEST_F(QuickInputWindow, BackspaceDoesNotMoveTheListsTheNextCharacterDoes)
{
    typeText(Inside(form).EFastInput, QStringLiteral("Ин 3 16"));
    ASSERT_EQ(place(), (std::vector<int>{NewTestament, 1, 2, 15}));
    pressKey(Inside(form).EFastInput, Qt::Key_Backspace);
    EXPECT_EQ(Inside(form).EFastInput->text(), "Ин 3 1");
    EXPECT_EQ(place(), (std::vector<int>{NewTestament, 1, 2, 15}));
    typeText(Inside(form).EFastInput, QStringLiteral("2"));
    EXPECT_EQ(place(), (std::vector<int>{NewTestament, 1, 2, 11}));

    // The same in the chapter edit; there only digits are typed.
    typeText(Inside(form).EChaptFastInput, QStringLiteral("2"));
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    pressKey(Inside(form).EChaptFastInput, Qt::Key_Backspace);
    typeText(Inside(form).EChaptFastInput, QStringLiteral("x"));
    EXPECT_EQ(Inside(form).EChaptFastInput->text(), "");
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    typeText(Inside(form).EChaptFastInput, QStringLiteral("3"));
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 2);
    // A chapter the book lacks moves nothing: the list is back where it was
    // before the text was begun ("3" had led to chapter 3).
    typeText(Inside(form).EChaptFastInput, QStringLiteral("4"));
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    // Delete still deletes.
    Inside(form).EChaptFastInput->setCursorPosition(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    QApplication::sendEvent(Inside(form).EChaptFastInput, &del);
    EXPECT_EQ(Inside(form).EChaptFastInput->text(), "4");
}

TEST_F(QuickInputWindow, TheBookEditSelectsTheTypedBook)
{
    openChapter(OldTestament, 0, 0);
    // The first book whose name or abbreviation begins so: with another
    // Testament selected, the class list goes to the book's own.
    typeText(Inside(form).EBookFastInput, QStringLiteral("от"));
    EXPECT_EQ(Inside(form).LBClass->currentRow(), NewTestament);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 0);
    EXPECT_EQ(Inside(form).LBChapter->count(), 2);
    typeText(Inside(form).EBookFastInput, QStringLiteral(" и"));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);
    EXPECT_EQ(Inside(form).LBChapter->count(), 3);
    pressKey(Inside(form).EBookFastInput, Qt::Key_Backspace);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);

    // The whole Bible lists the books one after the other.
    clickRow(Inside(form).LBClass, WholeBible);
    Inside(form).EBookFastInput->clear();
    typeText(Inside(form).EBookFastInput, QStringLiteral("ин"));
    EXPECT_EQ(Inside(form).LBClass->currentRow(), WholeBible);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), John);
    Inside(form).EBookFastInput->clear();
    typeText(Inside(form).EBookFastInput, QStringLiteral("кн5"));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 4);

    // A name that leads nowhere moves nothing, though its beginning led to a
    // book: the lists and the preview are back where they were.
    const std::vector<int> before = place();
    const QString shown = preview();
    Inside(form).EBookFastInput->clear();
    typeText(Inside(form).EBookFastInput, QStringLiteral("мф"));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 39);
    typeText(Inside(form).EBookFastInput, QStringLiteral("ъъ"));
    EXPECT_TRUE(boxIsRed(Inside(form).EBookFastInput));
    EXPECT_EQ(place(), before);
    EXPECT_EQ(preview(), shown);
}

TEST_F(QuickInputWindow, TheVerseEditSelectsByNumberOrByWords)
{
    openChapter(NewTestament, 1, 2);
    clickRow(Inside(form).LBVerse, 2);
    clickRow(Inside(form).LBVerse, 4, Qt::ShiftModifier);
    ASSERT_EQ(ranges(), (Runs{{3, 5}}));

    const struct
    {
        const char *text;
        int row;
        QStringList words;
    } cases[] = {
        // The last verse by its number; 0 and numbers past the end as words.
        {"18", 17, {"18"}},
        {"0", 9, {"0"}},
        {"41", 0, {"41"}},
        {"Стих 12 ГЛАВЫ", 11, {"Стих", "12", "ГЛАВЫ"}},
    };
    for (const auto &c : cases) {
        Inside(form).EVersFastInput->clear();
        typeText(Inside(form).EVersFastInput, QString::fromUtf8(c.text));
        EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{c.row}) << c.text;
        EXPECT_EQ(Inside(form).LBVerse->currentRow(), c.row) << c.text;
        EXPECT_TRUE(ranges().empty()) << c.text;
        EXPECT_EQ(preview(), verseText(John, 3, c.row + 1)) << c.text;
        EXPECT_EQ(Inside(form).SearchWords, c.words) << c.text;
    }
    // Words no verse holds move nothing, and the edit says so: the list is
    // back on the verse it showed before the text was begun (where "41" had
    // led), and so is the preview.
    EXPECT_FALSE(boxIsRed(Inside(form).EVersFastInput));
    typeText(Inside(form).EVersFastInput, QStringLiteral(" тьма"));
    EXPECT_EQ(selectedRows(Inside(form).LBVerse), QList<int>{0});
    EXPECT_EQ(preview(), verseText(John, 3, 1));
    EXPECT_TRUE(boxIsRed(Inside(form).EVersFastInput));
    EXPECT_TRUE(balloonShown());

    // Up and Down step the verses; the edit keeps its text.
    pressKey(Inside(form).EVersFastInput, Qt::Key_Down);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 1);
    EXPECT_EQ(Inside(form).EVersFastInput->text(), "Стих 12 ГЛАВЫ тьма");
    pressKey(Inside(form).EVersFastInput, Qt::Key_Up);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
}

// F7, F8 and F9 put the caret over the whole text of their box, so that
// what is typed next replaces it ("0" after a verse number is "0", not "10").
TEST_F(QuickInputWindow, TheBoxKeysSelectWhatTheBoxHolds)
{
    QApplication::setActiveWindow(form.get());
    const struct
    {
        void (TMainForm::*key)(QObject *);
        QLineEdit *(*box)(TMainForm &);
    } boxes[] = {{&TMainForm::ReactionOnFastInputBookExecute, [](TMainForm &f) { return Inside(f).EBookFastInput; }},
                 {&TMainForm::ReactionOnFastInputChapterExecute, [](TMainForm &f) { return Inside(f).EChaptFastInput; }},
                 {&TMainForm::ReactionOnFastInputVersExecute, [](TMainForm &f) { return Inside(f).EVersFastInput; }}};
    for (const auto &b : boxes) {
        QLineEdit *box = b.box(*form);
        // Twice: coming into the box, and again while it has the focus.
        for (int again = 0; again < 2; ++again) {
            box->setText(QStringLiteral("16"));
            box->setCursorPosition(2);
            (form.get()->*b.key)(nullptr);
            QCoreApplication::processEvents();
            EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
            EXPECT_EQ(box->selectedText(), "16") << box->objectName().toStdString() << again;
        }
        typeText(box, QStringLiteral("2"));
        EXPECT_EQ(box->text(), "2") << box->objectName().toStdString();
    }
}

TEST_F(QuickInputWindow, AnEditWithTheFocusTakesTheActiveColour)
{
    ASSERT_EQ(params->ActiveInputFieldColor, TColor(15790335));
    for (QLineEdit *edit : {Inside(form).EFastInput, Inside(form).EBookFastInput, Inside(form).EChaptFastInput, Inside(form).EVersFastInput,
                            searchProbe().box()}) {
        const QColor normal = edit->palette().color(QPalette::Base);
        edit->setText(QStringLiteral("12"));
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(edit, &in);
        EXPECT_EQ(edit->palette().color(QPalette::Base), TColorToQColor(15790335)) << edit->objectName().toStdString();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
        EXPECT_EQ(edit->palette().color(QPalette::Base), normal) << edit->objectName().toStdString();
    }
    // Leaving the book, chapter, search or reference edit selects its text.
    EXPECT_TRUE(searchProbe().box()->hasSelectedText());
}

// Closing the window takes the focus from the edit that has it while the
// window's own parts are already gone: no quick-input handler may run then.
TEST_F(QuickInputWindow, ClosingTheWindowWithAnEditFocusedRunsNoHandler)
{
    const std::function<QLineEdit *(TMainForm &)> edits[] = {
        [](TMainForm &window) { return Inside(window).EVersFastInput; },
        [](TMainForm &window) { return Inside(window).SearchPanel->SearchBox(); },
        [](TMainForm &window) { return Inside(window).EFastInput; }};
    for (const auto &editOf : edits) {
        if (!form)
            startWindow();
        QLineEdit *edit = editOf(*form);
        QApplication::setActiveWindow(form.get());
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QStringLiteral("3"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
        form.reset();
        QCoreApplication::processEvents();
    }
}
