// The Text page: a header and a body typed straight into the preview, the
// body added to the Text plan, cleared, or filled from a verse of the Bible page.
#include "mainwindow/Main.h"
#include "mainwindow/MainPages.h"

#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/TextPageUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

// Edits to the header or body run a change handler that pushes the text into the preview, marks it
// dirty and enables the add button when there is something to add. Adding to the plan then takes
// what the preview holds, not the fields. Code that fills the fields itself blocks their signals
// and calls the same handlers directly.
void TMainForm::BindTextPage()
{
    connect(ETextHeader, &QLineEdit::textChanged, this, [this] { ETextHeaderChange(); });
    connect(MText, &QPlainTextEdit::textChanged, this, [this] { MTextChange(); });
    connect(SBAddTextToPlan, &QToolButton::clicked, this, [this] { SBAddTextToPlanClick(); });
    connect(SBClearText, &QToolButton::clicked, this, [this] { SBClearTextClick(); });
    ETextHeader->setMouseTracking(true);
    // A scroll area gets its mouse moves on the viewport, and without tracking they arrive only
    // while a button is held.
    MText->viewport()->setMouseTracking(true);
    OnEvent(ETextHeader, QEvent::MouseMove, [this] { ETextHeaderMouseMove(); });
    OnEvent(MText->viewport(), QEvent::MouseMove, [this] { MTextMouseMove(); });

    MICopyToText = Named(new QAction(QStringLiteral("&Скопировать в закладку \"Текст\""), this), "MICopyToText");
    PMVerseContext->insertAction(MIAddToPlan, MICopyToText);
    connect(MICopyToText, &QAction::triggered, this, [this] { MICopyToTextClick(); });
}

void TMainForm::ETextHeaderChange()
{
    if (PreviewForm) {
        PreviewForm->FReferCommon = TextPageReference(ETextHeader->text());
        PreviewForm->SetReferText(PreviewForm->FReferCommon);
        PreviewDirty = true;
    }
    SBAddTextToPlan->setEnabled(TextPageHasText(ETextHeader->text(), MText->toPlainText()));
}

void TMainForm::MTextChange()
{
    if (PreviewForm) {
        PreviewForm->ShowQuote(TextPageQuote(MText->toPlainText()), 0);
        // The page being typed is the one shown.
        if (const int pages = PreviewForm->QuotePages().Count; pages > 1)
            PreviewForm->ShowPage(pages - 1);
        PreviewDirty = true;
    }
    TextPageStepped = false;
    SBAddTextToPlan->setEnabled(TextPageHasText(ETextHeader->text(), MText->toPlainText()));
}

void TMainForm::SBAddTextToPlanClick()
{
    // Without a preview nothing is added, since the reference and the quote are read from it.
    if (PreviewForm)
        AddToPlan(PreviewForm->FReferCommon, PreviewForm->FQuote, nullptr, QString(), 1);
}

void TMainForm::SBClearTextClick()
{
    {
        // With the signals blocked, neither handler runs while one field is empty and the other
        // still full; each runs once below.
        const QSignalBlocker blockHeader(ETextHeader);
        const QSignalBlocker blockText(MText);
        ETextHeader->clear();
        MText->clear();
    }
    ETextHeaderChange();
    MTextChange();
}

void TMainForm::MICopyToTextClick()
{
    {
        const QSignalBlocker block(MText);
        const QListWidgetItem *row = LBVerse->currentItem();
        // With no current verse the body is emptied.
        MText->setPlainText(row ? row->text() : QString());
    }
    MTextChange();
    {
        const QSignalBlocker block(ETextHeader);
        ETextHeader->setText(SelectionReference(0).trimmed());
    }
    // Called directly, so the preview gets the reference even when the header already held the
    // same text, a case in which QLineEdit reports no change.
    ETextHeaderChange();
    ShowPage(pgText);
}

void TMainForm::ETextHeaderMouseMove()
{
    WheelControl = nullptr;
    WheelStep = 3;
}

void TMainForm::MTextMouseMove()
{
    WheelControl = nullptr;
    WheelStep = 3;
}
