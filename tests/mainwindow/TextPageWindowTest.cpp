// The Text page in a started window: typed header and body reach the
// preview, the add button follows the text, clearing, adding to the Text
// plan, and a verse of the Bible page copied to the page.
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/JournalUnit.h"

#include "mainwindow/TextPageUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

class TextPageWindow : public LiveStartedWindow
{
protected:
    // Typed at the end of the body, as the operator types.
    void type(const QString &text)
    {
        form->TSText->MText->moveCursor(QTextCursor::End);
        form->TSText->MText->insertPlainText(text);
    }
};

TEST_F(TextPageWindow, TypedTextReachesThePreviewAndTheAddButtonFollowsIt)
{
    startWindow();
    form->ShowPage(1);
    EXPECT_FALSE(form->TSText->SBAddTextToPlan->isEnabled());
    type(QStringLiteral("a"));
    EXPECT_TRUE(form->TSText->SBAddTextToPlan->isEnabled());
    type(QStringLiteral("\n b \nc"));
    EXPECT_EQ(form->PreviewForm->FQuote, "a | b | c");
    form->TSText->ETextHeader->setText(QStringLiteral("X"));
    EXPECT_EQ(form->PreviewForm->FReferCommon, "X ");

    // Deleting the last character of both disables the button again.
    form->TSText->MText->selectAll();
    form->TSText->MText->textCursor().removeSelectedText();
    EXPECT_TRUE(form->TSText->SBAddTextToPlan->isEnabled());
    form->TSText->ETextHeader->backspace();
    EXPECT_FALSE(form->TSText->SBAddTextToPlan->isEnabled());
    EXPECT_EQ(form->PreviewForm->FQuote, "");
    EXPECT_EQ(form->PreviewForm->FReferCommon, " ");
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(TextPageWindow, ALongBodyIsPreviewedFromItsFirstPageWhereverItIsTyped)
{
    startWindow();
    form->ShowPage(1);
    for (int i = 0; i < 40; ++i)
        type(QStringLiteral("Строка %1 текста, который не помещается на одну страницу слайда\n").arg(i + 1));
    ASSERT_GT(form->PreviewForm->QuotePages().Count, 1);
    EXPECT_EQ(form->PreviewForm->CurrentPage(), 0);
    // Typed at the top as well as at the end.
    form->TSText->MText->moveCursor(QTextCursor::Start);
    form->TSText->MText->insertPlainText(QStringLiteral("Объявления\n"));
    EXPECT_EQ(form->PreviewForm->CurrentPage(), 0);
}

TEST_F(TextPageWindow, ClearingLeavesAnEmptyQuoteAndAReferenceOfOneBlank)
{
    startWindow();
    form->ShowPage(1);
    form->TSText->ETextHeader->setText(QStringLiteral("Объявления"));
    type(QStringLiteral("Первая\nВторая"));
    form->TSText->SBClearText->click();
    EXPECT_EQ(form->TSText->ETextHeader->text(), "");
    EXPECT_EQ(form->TSText->MText->toPlainText(), "");
    EXPECT_EQ(form->PreviewForm->FQuote, "");
    EXPECT_EQ(form->PreviewForm->FReferCommon, " ");
    EXPECT_FALSE(form->TSText->SBAddTextToPlan->isEnabled());
}

TEST_F(TextPageWindow, TheSameTextAddedTwiceIsOnePlanRow)
{
    startWindow();
    form->ShowPage(1);
    form->TSText->ETextHeader->setText(QStringLiteral("Объявления"));
    type(QStringLiteral("Первая\nВторая"));
    form->TSText->SBAddTextToPlan->click();
    form->TSText->SBAddTextToPlan->click();
    ASSERT_EQ(JournalPanelProbe(form->JournalPanel).LBPlanText()->count(), 1);
    const TQuote *entry = RowQuote(JournalPanelProbe(form->JournalPanel).LBPlanText(), 0);
    EXPECT_EQ(entry->Reference, "Объявления ");
    EXPECT_EQ(entry->Quote, "Первая | Вторая");
    EXPECT_EQ(entry->QuoteCharSet, 1);
    EXPECT_EQ(entry->QuoteFont, "");
    EXPECT_EQ(entry->Class, TextEntryClass);
    EXPECT_EQ(JournalPanelProbe(form->JournalPanel).LBPlanText()->item(0)->text(), "Объявления - Первая | Вторая");
    EXPECT_EQ(JournalPanelProbe(form->JournalPanel).LBPlanBible()->count(), 0);
}

TEST_F(TextPageWindow, AVerseCopiedToTheTextPageShowsIt)
{
    startWindow();
    openPlace(0, 0, 1);
    const QString verse = form->LBVerse->item(1)->text();
    const QString reference = form->SelectionReference(0).trimmed();
    ASSERT_FALSE(reference.isEmpty());
    ASSERT_EQ(form->PMVerseContext->actions().size(), 3);
    EXPECT_EQ(form->PMVerseContext->actions()[1], form->MICopyToText);
    EXPECT_EQ(form->MICopyToText->text(), "&Скопировать в закладку \"Текст\"");
    form->MICopyToText->trigger();
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    EXPECT_EQ(form->TSText->MText->toPlainText(), verse);
    EXPECT_EQ(form->TSText->ETextHeader->text(), reference);
    EXPECT_EQ(form->PreviewForm->FQuote, verse);
    EXPECT_EQ(form->PreviewForm->FReferCommon, reference + " ");
    EXPECT_TRUE(form->TSText->SBAddTextToPlan->isEnabled());
}

TEST_F(TextPageWindow, NoListScrollsWithTheWheelOverTheEdits)
{
    startWindow();
    form->ShowPage(1);
    for (QWidget *edit : {static_cast<QWidget *>(form->TSText->ETextHeader), form->TSText->MText->viewport()}) {
        form->Wheel.Control = form->LBVerse;
        form->Wheel.Step = 1;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        EXPECT_EQ(form->Wheel.Control, nullptr);
        EXPECT_EQ(form->Wheel.Step, 3);
    }
}
