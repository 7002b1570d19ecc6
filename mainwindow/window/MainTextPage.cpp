// The Text page: a header and a body typed straight into the preview, the
// body added to the Text plan, cleared, or filled from a verse of the Bible page.
#include "mainwindow/window/Main.h"
#include "mainwindow/window/MainPages.h"

#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

void TMainForm::BindTextPage()
{
    connect(TSText->ETextHeader, &QLineEdit::textChanged, this, [this] { ETextHeaderChange(); });
    connect(TSText->MText, &QPlainTextEdit::textChanged, this, [this] { MTextChange(); });
    connect(TSText->SBAddTextToPlan, &QToolButton::clicked, this, [this] { SBAddTextToPlanClick(); });
    connect(TSText->SBClearText, &QToolButton::clicked, this, [this] { SBClearTextClick(); });
    TSText->ETextHeader->setMouseTracking(true);
    TSText->MText->viewport()->setMouseTracking(true);
    OnEvent(TSText->ETextHeader, QEvent::MouseMove, [this] { ETextHeaderMouseMove(); });
    OnEvent(TSText->MText->viewport(), QEvent::MouseMove, [this] { MTextMouseMove(); });

    MICopyToText = Named(new QAction(QStringLiteral("&Скопировать в закладку \"Текст\""), this), "MICopyToText");
    PMVerseContext->insertAction(MIAddToPlan, MICopyToText);
    connect(MICopyToText, &QAction::triggered, this, [this] { MICopyToTextClick(); });
}

void TMainForm::ETextHeaderChange()
{
    if (PreviewForm) {
        PreviewForm->FReferCommon = TSText->Reference();
        PreviewForm->SetReferText(PreviewForm->FReferCommon);
        PreviewDirty = true;
    }
    TSText->UpdateAddButton();
}

void TMainForm::MTextChange()
{
    if (PreviewForm) {
        // From its first page, as the congregation reads it: a show puts
        // live the page the preview shows, whichever the caret is on.
        PreviewForm->ShowQuote(TSText->Quote(), 0);
        PreviewDirty = true;
    }
    TSText->UpdateAddButton();
}

void TMainForm::SBAddTextToPlanClick()
{
    if (PreviewForm)
        AddToPlan(PreviewForm->FReferCommon, PreviewForm->FQuote, nullptr, QString(), 1);
}

void TMainForm::SBClearTextClick()
{
    TSText->Clear();
    ETextHeaderChange();
    MTextChange();
}

void TMainForm::MICopyToTextClick()
{
    const QListWidgetItem *row = LBVerse->currentItem();
    TSText->SetBody(row ? row->text() : QString());
    MTextChange();
    TSText->SetHeader(SelectionReference(0).trimmed());
    ETextHeaderChange();
    ShowPage(pgText);
}

void TMainForm::ETextHeaderMouseMove()
{
    Wheel.Aim(nullptr);
}

void TMainForm::MTextMouseMove()
{
    Wheel.Aim(nullptr);
}
