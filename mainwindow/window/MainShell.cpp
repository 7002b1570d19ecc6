// The main window's shell: the mouse wheel sent to the list under the mouse, the window's least size, the
// bottom strip's and the plan/history panel's share of a new width, the
// Bible page's remembered column sizes, and the return to the page's main list.
#include "mainwindow/window/Main.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/window/WindowShellUnit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

// The wheel events of every widget of the main window.
class TMainForm::TWheelFilter : public QObject
{
public:
    explicit TWheelFilter(TMainForm *form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_form || QApplication::activeModalWidget())
            return false;
        // The page control does not turn its pages with the wheel.
        if (widget == m_form->MainPageControl || widget == m_form->MainPageControl->tabBar()) {
            m_form->VMouseMove();
            return true;
        }
        // One call a notch (120); finer wheels add up to notches.
        m_delta += static_cast<QWheelEvent *>(event)->angleDelta().y();
        bool handled = false, any = false;
        for (; m_delta >= 120; m_delta -= 120, any = true)
            handled = m_form->FormMouseWheelUp();
        for (; m_delta <= -120; m_delta += 120, any = true)
            handled = m_form->FormMouseWheelDown();
        // Part of a notch: kept while a target would take it.
        return any ? handled : m_form->Wheel.Control != nullptr;
    }

private:
    TMainForm *m_form;
    int m_delta = 0;
};

// The resizes the shell's rules follow.
class TMainForm::TResizeFilter : public QObject
{
public:
    explicit TResizeFilter(TMainForm *form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        if (watched == m_form->Panel_MudulesSearch)
            m_form->Panel_MudulesSearchResize(static_cast<QResizeEvent *>(event)->oldSize().width());
        else if (watched == m_form->Panel5)
            m_form->Panel5Resize();
        else if (watched == m_form->Panel7)
            m_form->Panel7Resize();
        else if (watched == m_form->Panel10)
            m_form->Panel10Resize();
        else if (watched == m_form->Panel6)
            m_form->Panel6Resize();
        return false;
    }

private:
    TMainForm *m_form;
};

void TMainForm::BindWindowShell()
{
    qApp->installEventFilter(new TWheelFilter(this));
    auto *resizes = new TResizeFilter(this);
    for (QWidget *watched : std::initializer_list<QWidget *>{Panel_MudulesSearch, Panel5, Panel7, Panel10, Panel6})
        watched->installEventFilter(resizes);
    for (QWidget *pages : std::initializer_list<QWidget *>{MainPageControl, MainPageControl->tabBar()}) {
        pages->setMouseTracking(true);
        OnEvent(pages, QEvent::MouseMove, [this] { VMouseMove(); });
    }
    // The window stops at its least size; the class list keeps its height
    // and the space below it takes a change of the page's height.
    setMinimumSize(MinFormWidth, MinFormHeight);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    for (QSplitter *splitter : {Splitter1, Splitter2, Splitter7})
        for (int i = 0; i < splitter->count(); ++i) {
            QWidget *pane = splitter->widget(i);
            if (splitter->orientation() == Qt::Horizontal)
                pane->setMinimumWidth(qMax(pane->minimumWidth(), MinSplitPaneSize));
            else
                pane->setMinimumHeight(qMax(pane->minimumHeight(), MinSplitPaneSize));
        }
}

// ===========================================================================
// The wheel

bool TMainForm::FormMouseWheelUp()
{
    return RouteWheel(Wheel, true, CTSBooks);
}

bool TMainForm::FormMouseWheelDown()
{
    return RouteWheel(Wheel, false, CTSBooks);
}

void TMainForm::VMouseMove()
{
    Wheel.Aim(nullptr);
}

// ===========================================================================
// Sizes

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize()
{
    // The class list shows at least four rows.
    const int row = LBClass->sizeHintForRow(0) > 0 ? LBClass->sizeHintForRow(0) : LBClass->fontMetrics().height() + 2;
    Panel7->setMinimumHeight(MinClassListRows * row);
}

void TMainForm::Panel_MudulesSearchResize(int oldWidth)
{
    SearchPanel->FollowBar(Panel_MudulesSearch->width(), oldWidth);
}

void TMainForm::Panel5Resize()
{
    if (TPluginParams *bible = storedBibleSizes())
        bible->List1Width = Panel5->width();
}

void TMainForm::Panel7Resize()
{
    if (TPluginParams *bible = storedBibleSizes())
        bible->List1Height = LBClass->height();
}

void TMainForm::Panel10Resize()
{
    if (TPluginParams *bible = storedBibleSizes())
        bible->List2Width = Panel10->width();
}

void TMainForm::Panel6Resize()
{
    if (TPluginParams *bible = storedBibleSizes())
        bible->List3Width = Panel6->width();
}

TPluginParams *TMainForm::storedBibleSizes()
{
    // Only the operator's changes: not the layout of the window coming up.
    return ApplyingSettings || !StartupDone ? nullptr : bibleStyle();
}

// ===========================================================================
// Back to the page's main list

void TMainForm::ReactionOnF6Execute(QObject *)
{
    switch (MainPageControl->currentIndex()) {
    case 0: {
        if (LBVerse->isVisible() && LBVerse->isEnabled())
            LBVerse->setFocus();
        if (LBVerse->count() == 0)
            return;
        TNavListBox *verses = navList(LBVerse);
        const int row = qMax(LBVerse->currentRow(), 0);
        verses->SetItemIndex(row);
        verses->SetSelected(row, true);
        LBVerseClick();
        break;
    }
    case 1:
        TSText->MText->setFocus();
        MTextChange();
        break;
    default:
        if (TPluginFrame *frame = ActivePluginFrame())
            frame->FocusItemList();
        break;
    }
}
