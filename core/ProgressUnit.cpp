/*
 * Lays out the progress window at fixed pixel positions and carries a cancel request from its
 * button to the loop doing the work. The click only raises a flag; Step handles waiting events,
 * which lets the click arrive, and its answer tells the loop whether to go on. Showing the window
 * lowers the flag again.
 */
#include "core/ProgressUnit.h"

#include "core/ControlClassesUnit.h"
#include "platform/ThreadUnit.h"

#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

TProgressForm *ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setFixedSize(306, 104);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(8, 8, 290, 57);
    PBIndex = new QProgressBar(Panel1);
    PBIndex->setObjectName(QStringLiteral("PBIndex"));
    PBIndex->setGeometry(8, 16, 273, 25);
    PBIndex->setRange(0, 100);
    PBIndex->setValue(0);

    BBreak = new QPushButton(QStringLiteral("&Отмена"), this);
    BBreak->setObjectName(QStringLiteral("BBreak"));
    BBreak->setGeometry(115, 71, 75, 25);
    connect(BBreak, &QPushButton::clicked, this, &TProgressForm::BBreakClick);
}

TProgressForm::~TProgressForm()
{
    // Freeing another instance leaves the shared pointer alone.
    if (ProgressForm == this)
        ProgressForm = nullptr;
}

void TProgressForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TProgressForm::FormShow()
{
    Cancelled = false;
}

void TProgressForm::BBreakClick()
{
    Cancelled = true;
}

void TProgressForm::reject()
{
    // Escape does not take the window away; its caller frees it.
}

void TProgressForm::HideBreakButton()
{
    BBreak->hide();
    // The button's top, 71, becomes the height; the panel ends at 65 and stays whole.
    setFixedHeight(BBreak->y());
}

bool TProgressForm::Step()
{
    PBIndex->setValue(std::min(PBIndex->value() + 1, PBIndex->maximum()));
    // Paints at once, so the bar moves even when no events are handled.
    repaint();
    // Only a window that offers cancelling lets events through: a click on
    // its button can come only that way.
    if (!BBreak->isHidden())
        ProcessMessages();
    return !Cancelled;
}
