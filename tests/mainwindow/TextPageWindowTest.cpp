// The Text page in a started window: typed header and body reach the
// preview, the add button follows the text, clearing, adding to the Text
// plan, and a verse of the Bible page copied to the page.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/JournalUnit.h"

#include "mainwindow/panels/TextPageUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/MainFormAccess.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

// Plays the operator at the Text page of a started window and checks that each edit reaches the
// preview at once. Text enters through the edit controls themselves, so their change signals carry
// it to the preview's quote and reference and to the add button. From there the tests go on to
// clearing, the Text plan, a verse copied from the Bible page and the mouse wheel. The window has
// to be started first, and the tests that type then open page 1, the Text page.
class TextPageWindow : public LiveStartedWindow
{
protected:
    // Typed at the end of the body, as the operator types.
    void type(const QString &text)
    {
        // insertPlainText writes at the cursor, so without this move a second call could land in
        // the middle of the text.
        Inside(form).TSText->MText->moveCursor(QTextCursor::End);
        Inside(form).TSText->MText->insertPlainText(text);
    }
};

TEST_F(TextPageWindow, TypedTextReachesThePreviewAndTheAddButtonFollowsIt)
{
    startWindow();
    form->ShowPage(1);
    EXPECT_FALSE(Inside(form).TSText->SBAddTextToPlan->isEnabled());
    type(QStringLiteral("a"));
    EXPECT_TRUE(Inside(form).TSText->SBAddTextToPlan->isEnabled());
    // The body is now "a", " b " and "c" on three lines; the preview gets them trimmed and joined
    // as "a | b | c".
    type(QStringLiteral("\n b \nc"));
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "a | b | c");
    Inside(form).TSText->ETextHeader->setText(QStringLiteral("X"));
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "X ");

    // Deleting the last character of both disables the button again.
    Inside(form).TSText->MText->selectAll();
    // textCursor returns a copy, but the copy edits the same document, so the text is gone without
    // setting the cursor back.
    Inside(form).TSText->MText->textCursor().removeSelectedText();
    // The header still holds "X", and one filled field is enough to keep the button enabled.
    EXPECT_TRUE(Inside(form).TSText->SBAddTextToPlan->isEnabled());
    // setText left the cursor behind the "X", so a single backspace empties the header.
    Inside(form).TSText->ETextHeader->backspace();
    EXPECT_FALSE(Inside(form).TSText->SBAddTextToPlan->isEnabled());
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "");
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, " ");
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(TextPageWindow, ALongBodyIsPreviewedFromItsFirstPageWhereverItIsTyped)
{
    startWindow();
    form->ShowPage(1);
    // Forty long lines, so that the quote needs more than one slide page. With a single page the
    // check for page 0 would say nothing.
    for (int i = 0; i < 40; ++i)
        type(QStringLiteral("Строка %1 текста, который не помещается на одну страницу слайда\n").arg(i + 1));
    ASSERT_GT(Inside(form).PreviewForm->QuotePages().Count, 1);
    // The last edit was at the end of the text, on a later page, yet the preview must stay on the
    // first.
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
    // Typed at the top as well as at the end.
    Inside(form).TSText->MText->moveCursor(QTextCursor::Start);
    Inside(form).TSText->MText->insertPlainText(QStringLiteral("Объявления\n"));
    EXPECT_EQ(Inside(form).PreviewForm->CurrentPage(), 0);
}

TEST_F(TextPageWindow, ClearingLeavesAnEmptyQuoteAndAReferenceOfOneBlank)
{
    startWindow();
    form->ShowPage(1);
    Inside(form).TSText->ETextHeader->setText(QStringLiteral("Объявления"));
    type(QStringLiteral("Первая\nВторая"));
    // One click has to clear both fields and also bring the preview and the button up to date.
    Inside(form).TSText->SBClearText->click();
    EXPECT_EQ(Inside(form).TSText->ETextHeader->text(), "");
    EXPECT_EQ(Inside(form).TSText->MText->toPlainText(), "");
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "");
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, " ");
    EXPECT_FALSE(Inside(form).TSText->SBAddTextToPlan->isEnabled());
}

TEST_F(TextPageWindow, TheSameTextAddedTwiceIsOnePlanRow)
{
    startWindow();
    form->ShowPage(1);
    Inside(form).TSText->ETextHeader->setText(QStringLiteral("Объявления"));
    type(QStringLiteral("Первая\nВторая"));
    Inside(form).TSText->SBAddTextToPlan->click();
    // The second click finds the same entry in the plan and must not add another row.
    Inside(form).TSText->SBAddTextToPlan->click();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 1);
    const TQuote *entry = RowQuote(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 0);
    // The entry keeps the blank after the header, just as the preview gets it.
    EXPECT_EQ(entry->Reference, "Объявления ");
    EXPECT_EQ(entry->Quote, "Первая | Вторая");
    EXPECT_EQ(entry->QuoteCharSet, 1);
    EXPECT_EQ(entry->QuoteFont, "");
    EXPECT_EQ(entry->Class, TextEntryClass);
    // The row shows reference and quote with a dash between them, and only one blank before the
    // dash although the reference ends in one.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->item(0)->text(), "Объявления - Первая | Вторая");
    // The entry belongs to the Text plan alone; the Bible plan stays empty.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 0);
}

TEST_F(TextPageWindow, AVerseCopiedToTheTextPageShowsIt)
{
    startWindow();
    openPlace(0, 0, 1);
    // Verse and reference are read before the copy, while the Bible page is still the one shown.
    const QString verse = Inside(form).LBVerse->item(1)->text();
    // Trimmed because the header field receives the reference without its closing blank; the
    // preview then adds one again, as it does for a typed header.
    const QString reference = form->SelectionReference(0).trimmed();
    ASSERT_FALSE(reference.isEmpty());
    ASSERT_EQ(Inside(form).PMVerseContext->actions().size(), 3);
    EXPECT_EQ(Inside(form).PMVerseContext->actions()[1], Inside(form).MICopyToText);
    EXPECT_EQ(Inside(form).MICopyToText->text(), "&Скопировать в закладку \"Текст\"");
    Inside(form).MICopyToText->trigger();
    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 1);
    EXPECT_EQ(Inside(form).TSText->MText->toPlainText(), verse);
    EXPECT_EQ(Inside(form).TSText->ETextHeader->text(), reference);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, verse);
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, reference + " ");
    EXPECT_TRUE(Inside(form).TSText->SBAddTextToPlan->isEnabled());
}

TEST_F(TextPageWindow, NoListScrollsWithTheWheelOverTheEdits)
{
    startWindow();
    form->ShowPage(1);
    // A plain text edit receives its mouse events on the viewport, not on the widget itself, so
    // the viewport is tested.
    for (QWidget *edit : {static_cast<QWidget *>(Inside(form).TSText->ETextHeader), Inside(form).TSText->MText->viewport()}) {
        // Sets the state left behind when the pointer was last over the verse list, so that the
        // move has something to undo.
        Inside(form).Wheel.Control = Inside(form).LBVerse;
        Inside(form).Wheel.Step = 1;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        // Moving over an edit must release the list and set the step from 1 back to 3, or the
        // wheel would go on scrolling the verses.
        EXPECT_EQ(Inside(form).Wheel.Control, nullptr);
        EXPECT_EQ(Inside(form).Wheel.Step, 3);
    }
}
