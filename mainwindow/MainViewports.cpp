// The lower right of the main window: the preview or the slide viewport (the
// live window's picture) chosen on the viewport strip, and the slide viewport
// undocked into a panel of its own beside the preview, and docked back.
#include "mainwindow/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/PreviewAreaUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QSplitter>

#include <cmath>

namespace {

enum TViewportTab { vtPreview = 0, vtSlide = 1 };

// Lays a panel out now and then its parent, which gives the panel its new
// size, so that the widths read next are the new ones.
void layOutNow(QWidget *panel)
{
    if (panel->layout())
        panel->layout()->activate();
    if (QWidget *parent = panel->parentWidget(); parent && parent->layout())
        parent->layout()->activate();
}

// PreviewArea->Panel42 shown or hidden beside the preview: it takes its room from the
// plan and history panel or gives it back, the plan keeping its share.
void showViewportPanel(TMainForm &form, bool shown)
{
    form.JournalPanel->KeepPlanWidthAcross([&form, shown] {
        form.PreviewArea->Panel42->setVisible(shown);
        layOutNow(form.PreviewArea->Panel42->parentWidget());
    });
}

} // namespace

void TMainForm::BindViewports()
{
    for (TCoolTabSet *strip : {PreviewArea->CTSSelectViewport, PreviewArea->CTSRealViewport}) {
        strip->OnChange = [this](int newTab, bool &allowChange) { CTSSelectViewportChange(newTab, allowChange); };
        strip->OnMouseOnTab = [this](int tab, int x, int y) { CTSSelectViewportMouseOnTab(tab, x, y); };
        strip->OnMouseTabLive = [this](int) { CTSSelectViewportMouseTabLive(); };
    }
    connect(PreviewArea->PMSelViewport, &QMenu::aboutToShow, this, [this] { PMSelViewportPopup(); });
    connect(PreviewArea->NUnDocSlideViewport, &QAction::triggered, this, [this] { NUnDocSlideViewportClick(); });
    connect(PreviewArea->NDocSlideViewport, &QAction::triggered, this, [this] { NDocSlideViewportClick(); });
}

// ===========================================================================
// The tabs

void TMainForm::CTSSelectViewportChange(int newTab, bool &)
{
    if (Params)
        Params->SelectViewPortMode = newTab;
    if (newTab == vtPreview) {
        if (PreviewForm)
            PreviewForm->show();
        if (SlideViewport && PreviewArea->SlideViewportDocked())
            SlideViewport->hide();
    } else if (newTab == vtSlide) {
        if (SlideViewport) {
            // The live window's picture as it is now, also while it is hidden.
            SlideViewport->SetPlaceholderOpacity(slideViewportPlaceholderOpacity());
            SlideViewport->RefreshFrame();
            placeSlideViewport();
            SlideViewport->show();
        }
        if (PreviewForm)
            PreviewForm->hide();
    }
}

int TMainForm::slideViewportPlaceholderOpacity() const
{
    if (!SlideForm || SlideForm->Frame().isNull())
        return 255;
    return SlideForm->WindowVisible() ? SlideForm->MirrorPlaceholderOpacity() : 0;
}

void TMainForm::CTSSelectViewportMouseOnTab(int tab, int, int)
{
    PreviewArea->CTSSelectViewport->SetPopupMenu(tab == vtSlide ? PreviewArea->PMSelViewport : nullptr);
}

void TMainForm::CTSSelectViewportMouseTabLive()
{
    PreviewArea->CTSSelectViewport->SetPopupMenu(nullptr);
}

void TMainForm::PMSelViewportPopup()
{
    PreviewArea->NUnDocSlideViewport->setVisible(PreviewArea->Panel42->isHidden());
    PreviewArea->NDocSlideViewport->setVisible(!PreviewArea->Panel42->isHidden());
}

// ===========================================================================
// Undocking and docking

void TMainForm::placeSlideViewport()
{
    if (!SlideViewport || !PreviewForm)
        return;
    if (PreviewArea->SlideViewportDocked()) {
        SlideViewport->setGeometry(PreviewForm->geometry());
        return;
    }
    // PreviewArea->Panel42 is narrower than the preview's panel: the viewport is fitted
    // to the output inside its own panel as the preview is inside its one.
    const QRect bounds = FitPreviewRect(PreviewArea->PreviewRealPanel->width(), PreviewArea->PreviewRealPanel->height(),
                                        PreviewForm->TargetWidth(), PreviewForm->TargetHeight());
    if (!bounds.isNull())
        SlideViewport->setGeometry(bounds.x(), bounds.y(), qMax(bounds.width(), 1), qMax(bounds.height(), 1));
}

void TMainForm::NUnDocSlideViewportClick()
{
    PreviewArea->CTSSelectViewport->SetTabIndex(vtPreview);
    if (PreviewArea->CTSSelectViewport->Tabs()->Count() > vtSlide)
        PreviewArea->CTSSelectViewport->Tabs()->Delete(vtSlide);

    showViewportPanel(*this, true);
    if (SlideViewport) {
        SlideViewport->setParent(PreviewArea->PreviewRealPanel);
        placeSlideViewport();
        SlideViewport->show();
    }
    if (Params)
        Params->RealViewportPos = 1;
}

void TMainForm::NDocSlideViewportClick()
{
    showViewportPanel(*this, false);
    if (SlideViewport) {
        SlideViewport->hide();
        SlideViewport->AspectLock = false;
        SlideViewport->setParent(PreviewArea->PreviewPanel);
        placeSlideViewport();
    }
    if (PreviewArea->CTSSelectViewport->Tabs()->Count() == 1)
        PreviewArea->CTSSelectViewport->Tabs()->Add(QLatin1Char(' ') + PreviewArea->Label3D21->text());
    if (SlideViewport && PreviewArea->CTSSelectViewport->TabIndex() == vtSlide)
        SlideViewport->show();
    if (Params)
        Params->RealViewportPos = 0;
}
