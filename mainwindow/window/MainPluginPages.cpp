// The plug-in pages of the main window: installing the registered frames
// (style, services, settings menu items, page, plan-dialog filter, page
// shortcut), switching between the Bible, Text and plug-in pages, the two
// lists through which a plug-in shows its journal and its plan, and the host
// object the frames are given, bound to the window's parts and commands.
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/window/Main.h"
#include "mainwindow/window/PagesUnit.h"

#include "core/ControlsUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/keys/KeyDispatcherUnit.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "mainwindow/panels/TextStyleUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/Image32.h"
#include "platform/ThreadUnit.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// What the page switch and the module bar take of the window.
struct TMainForm::TPageSteps
{
    // The page change's steps for each kind of page.
    static void showBiblePage(TMainForm &form);
    static void showPluginPage(TMainForm &form, TPluginFrame *frame);
    static void showTextPage(TMainForm &form);
    // MainPageControlChange: another page's template, switches and layout
    // variant; the live window keeps what it shows.
    static void takePageLook(TMainForm &form, int page, const TPluginFrame *frame, const TPluginParams *style);
    static TModuleBarParts moduleBarPartsOf(const TMainForm &form);
    static TMainPages::TSteps pageTurnSteps(TMainForm &form);
};

namespace {

// A press on a page tab asks for the switch, so that the page left hears of
// it first; the wheel does not turn pages.
class TPageTabInput : public QObject
{
public:
    explicit TPageTabInput(TMainForm *form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = qobject_cast<QTabBar *>(watched);
        if (!bar)
            return false;
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int page = bar->tabAt(mouse->position().toPoint());
        if (page >= 0 && page != bar->currentIndex()) {
            if (page < 2)
                m_form->ShowPage(page);
            else if (PluginFrameList && page - 2 < PluginFrameList->Count())
                m_form->ShowPluginPage(PluginFrameList->Get(page - 2));
        }
        return true;
    }

private:
    TMainForm *m_form;
};

// The frame's settings commands, copied under an item of their own in the
// window's settings menu (named by the frame's place, after a separator the
// first one adds), with the frame's picture.
void addFrameSettingsMenu(QMenu *settingsMenu, const TPluginFrame &frame, qsizetype place)
{
    if (!settingsMenu->findChild<QAction *>(QStringLiteral("N13Plugins")))
        settingsMenu->addSeparator()->setObjectName(QStringLiteral("N13Plugins"));
    auto *items = new QMenu(frame.toolTip(), settingsMenu);
    QAction *item = settingsMenu->addMenu(items);
    item->setObjectName(QStringLiteral("MenuItemSett") + QString::number(place));
    items->setObjectName(item->objectName());
    if (!frame.PngILMainMenuSett.isEmpty())
        item->setIcon(frame.PngILMainMenuSett.first());
    for (QAction *source : frame.PMMainMenuSett->actions()) {
        auto *copy = new QAction(items);
        CopyMenuItem(copy, source);
        items->addAction(copy);
    }
}

} // namespace

TModuleBarParts TMainForm::TPageSteps::moduleBarPartsOf(const TMainForm &form)
{
    return {form.Panel_MudulesSearch, form.PanelModulesSel, form.SearchPanel, form.PFastInput};
}

// The page tabs turned through the window's steps: leaving the page, the tab
// turned without its handler, entering the new page.
TMainPages::TSteps TMainForm::TPageSteps::pageTurnSteps(TMainForm &form)
{
    TMainPages::TSteps steps;
    steps.PageCount = [&form] { return form.MainPageControl->count(); };
    steps.Leave = [&form] { form.MainPageControlChanging(); };
    steps.Turn = [&form](int page) {
        const QSignalBlocker block(form.MainPageControl);
        form.MainPageControl->setCurrentIndex(page);
    };
    steps.Enter = [&form] { form.MainPageControlChange(); };
    return steps;
}

void TMainForm::BindPluginPages()
{
    TPluginHostParts parts;
    parts.Preview = [this]() -> TOutScreenSurface * { return PreviewForm; };
    parts.ModuleTabs = CTSBooks;
    JournalPanel->GivePluginLists(parts);
    parts.Search = SearchPanel;
    parts.DialogAnchor = PreviewArea->DialogAnchor();
    parts.MessageOwner = this;
    parts.WheelControl = &Wheel.Control;
    parts.WheelStep = &Wheel.Step;
    parts.PreviewDirty = &PreviewDirty;
    parts.PageSwitching = &Pages.PageSwitching;
    parts.ShownFrame = [this] { return ActivePluginFrame(); };
    parts.ShowFramePage = [this](TPluginFrame *frame) { ShowPluginPage(frame); };
    parts.ShowSlide = [this] { ShowSlide(); };
    parts.StepPage = [this](int direction, int target) { StepPage(direction, target); };
    parts.NavigationKey = [this](int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame) {
        NavigationKeyDown(key, shift, frame);
    };
    parts.FillModuleTabs = [this](const TClassesList<TModuleItem> &modules, int index, int secondIndex) {
        FillModuleTabs(modules, index, secondIndex);
    };
    parts.ShowSearchResults = [this] { ShowSearchResults(); };
    parts.HideSearchResults = [this] { HideSearchResults(); };
    parts.StartModuleSearch = [this](TModuleItem *module) { StartModuleSearch(module); };
    parts.ReadModuleFolder = [this](TModuleItem *module) { return ModuleReader->ParseModuleFolder(module); };
    parts.StopIndexBuilder = [this] { StopIndexThread(); };
    parts.WakeIndexBuilder = [this] { WakeIndexThread(); };
    parts.SetListFontSize = [this](QAbstractItemView *list, int step) { SetListFontSize(list, step); };
    m_pluginHost = std::make_unique<TWindowPluginHost>(std::move(parts));

    Pages.SetSteps(TPageSteps::pageTurnSteps(*this));
    QTabBar *tabs = MainPageControl->tabBar();
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->installEventFilter(new TPageTabInput(this));
}

// ===========================================================================
// Installation

void TMainForm::CreatePluginPages()
{
    if (!PluginFrameList)
        return;
    auto *settingsMenu = MainMenu->findChild<QMenu *>(QStringLiteral("N13"));
    for (qsizetype i = 0; i < PluginFrameList->Count(); ++i) {
        TPluginFrame *frame = PluginFrameList->Get(i);
        if (!frame || Pages.HasPage(frame))
            continue;
        if (Params && !frame->FPluginName.isEmpty()) {
            frame->FParams = Params->FindPluginParams(frame->FPluginName);
            if (!frame->FParams)
                frame->FParams = Params->AddPluginParams(frame->FPluginName);
        }
        frame->FSearchWords = &SearchWords;
        frame->FModuleStore = ModuleReader->CacheModule.get();
        frame->FOnPageRefresh = [this] { RefreshModePage(); };
        frame->SetHost(m_pluginHost.get());

        if (settingsMenu && !frame->PMMainMenuSett->actions().isEmpty())
            addFrameSettingsMenu(settingsMenu, *frame, i);

        auto *sheet = new QWidget(this);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(frame);
        const int page = MainPageControl->addTab(sheet, QString());
        frame->Localize(false);
        frame->show();
        // The frame's hint is its page's caption.
        MainPageControl->setTabText(page, frame->toolTip());
        if (!frame->PngILMainMenuSett.isEmpty())
            MainPageControl->setTabIcon(page, frame->PngILMainMenuSett.first());

        QString name, mask;
        Pages.AddFrame(frame, frame->GetPluginName(name), frame->GetPlanFileMask(mask));
        AddPageShortcut(int(i) + 3);
    }
}

void TMainForm::AddPageShortcut(int n)
{
    const QString name = QStringLiteral("ReactionOnCtrl") + QString::number(n);
    if (FindAction(name))
        return;
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(QKeySequence::fromString(QStringLiteral("Ctrl+") + QString::number(n)));
    action->setProperty("Tag", n);
    connect(action, &QAction::triggered, this, [this, action] { PageShortcutExecute(action); });
    ActionList.append(action);
    if (KeyDispatcher)
        KeyDispatcher->AddAction(action);
}

void TMainForm::PageShortcutExecute(QAction *sender)
{
    const int page = sender ? sender->property("Tag").toInt() - 1 : -1;
    if (page < 0 || page >= MainPageControl->count() || page == MainPageControl->currentIndex())
        return;
    Pages.SwitchTo(page);
}

void TMainForm::LocalizePluginPages()
{
    if (!PluginFrameList)
        return;
    for (TPluginFrame *frame : *PluginFrameList)
        if (frame)
            frame->Localize(true);
}

void TMainForm::UpdatePluginTabCaptions()
{
    if (!PluginFrameList)
        return;
    for (qsizetype i = 0; i < PluginFrameList->Count() && i + 2 < MainPageControl->count(); ++i)
        if (const TPluginFrame *frame = PluginFrameList->Get(i))
            MainPageControl->setTabText(int(i) + 2, frame->toolTip());
}

TPluginFrame *TMainForm::ActivePluginFrame(int *listKind) const
{
    const int page = MainPageControl ? MainPageControl->currentIndex() : 0;
    if (page < 2 || !PluginFrameList || page - 2 >= PluginFrameList->Count())
        return nullptr;
    TPluginFrame *frame = PluginFrameList->Get(page - 2);
    if (!frame || !listKind)
        return frame;
    *listKind = FocusSourceListKind(frame->FFocusSource);
    return frame;
}

// ===========================================================================
// Switching pages

void TMainForm::ShowPage(int page)
{
    if (page == pgBible || page == pgText)
        Pages.SwitchTo(page);
}

void TMainForm::ShowPluginPage(TPluginFrame *frame)
{
    if (!frame || !PluginFrameList || !Pages.HasPage(frame))
        return;
    const qsizetype index = PluginFrameList->IndexOf(frame);
    if (index >= 0)
        Pages.SwitchTo(int(index) + 2);
}

void TMainForm::MainPageControlChanging()
{
    // The search of the page being left is dropped with its results.
    TPluginFrame *frame = ActivePluginFrame();
    const TClassesList<TModuleItem> &modules = frame ? frame->FModules : BibleModules;
    const int index = CurrentPluginParams ? CurrentPluginParams->defmoduletabindex : -1;
    if (index >= 0 && index < modules.Count() && modules[index]) {
        if (modules[index]->SearchThread)
            modules[index]->SearchThread->Cancel();
        // The cancelled search delivers nothing: the list that waited for
        // it is enabled again, its waiting cursor gone.
        if (frame) {
            frame->ClearSearchResults();
        } else {
            ClearSearchResults();
            ResetSearchResultList();
        }
    }
    // The rebuild of the page change goes on under the picture frozen now.
    if (PreviewForm) {
        ProcessMessages();
        if (PreviewForm)
            PreviewForm->TakeSnapShot();
    }
}

namespace {

// The page's style for the preview and the live window.
void takeSlideStyle(TOutScreenForm &preview, const TSlideParams &style)
{
    preview.Style = style;
    if (SlideForm)
        SlideForm->Style = style;
}

// The preview's quote and reference colours from the page's style.
void applyPreviewColors(TOutScreenForm &preview, const TSlideParams &colors)
{
    preview.ApplyQuoteColors(&preview.Style);
    preview.SetReferColors(colors.refercolor, colors.outlinecolor, colors.shadowcolor);
}

} // namespace

void TMainForm::TPageSteps::takePageLook(TMainForm &form, int page, const TPluginFrame *frame, const TPluginParams *style)
{
    form.Pages.LastPageIndex = page;
    form.BackgroundChoices->ForgetAppliedSlideBackground();
    // The preview takes the page's own item, which the live window
    // does not show: a page step must put it there whole.
    form.PreviewDirty = true;
    form.SyncStyleControls();
    const int second = frame ? frame->FSecondModuleIndex : page == pgBible ? form.SecondModuleIndex : -1;
    form.SetPreviewVariant(form.ParallelVariant(second));
    TAnimScheme *scheme = style ? style->Scheme.get() : nullptr;
    if (scheme)
        form.PreviewForm->CopyObjectsTo(form.PreviewForm, nullptr, scheme);
    if (SlideForm && SlideForm->FPhase != 0) {
        form.SlideUpdatePending = true;
    } else if (SlideForm) {
        // The live window keeps showing what it shows.
        SlideForm->TakeSnapShot();
        if (SlideForm->ParamsVariant() != form.PreviewForm->ParamsVariant())
            SlideForm->SetParamsVariant(form.PreviewForm->ParamsVariant());
        if (scheme)
            form.PreviewForm->CopyObjectsTo(SlideForm, nullptr, scheme);
        if (SlideForm->TextLevel > 0) {
            SlideForm->PlaceObjectsAtRest();
        } else {
            SlideForm->HideObjects();
            SlideForm->HideSnapShot();
        }
        form.SlideUpdatePending = false;
    }
}

void TMainForm::MainPageControlChange()
{
    Pages.PageSwitching = true;
    const auto end = qScopeGuard([this] {
        Pages.PageSwitching = false;
        if (PreviewForm)
            PreviewForm->HideSnapShot();
    });
    // Before the first show there is nothing to show a page in.
    if (!PreviewForm)
        return;
    try {
        const int page = MainPageControl->currentIndex();
        if (TPluginParams *style = modeStyle())
            CurrentPluginParams = style;
        TPluginFrame *frame = ActivePluginFrame();
        const TPluginParams *style = CurrentPluginParams;

        const bool wordWrap = style && style->WordWrap;
        PreviewForm->FWordWrap = wordWrap;
        if (SlideForm)
            SlideForm->FWordWrap = wordWrap;
        HideSearchResults();

        // Another page: its template, switches and layout variant.
        if (page != Pages.LastPageIndex)
            TPageSteps::takePageLook(*this, page, frame, style);

        if (style)
            takeSlideStyle(*PreviewForm, style->SlideParams);

        JournalPanel->ShowPage(page, frame);
        if (page == pgBible)
            TPageSteps::showBiblePage(*this);
        else if (page == pgText)
            TPageSteps::showTextPage(*this);
        else if (frame)
            TPageSteps::showPluginPage(*this, frame);

        if (style)
            applyPreviewColors(*PreviewForm, style->SlideParams);
        PreviewForm->PlaceObjectsAtRest();
    } catch (const std::exception &) {
        // The page stays as far as it got; the flag and the frozen picture
        // are released all the same.
    }
    UpdatePlanButtons(CurrentPlanList());
}

void TMainForm::RefreshModePage()
{
    MainPageControlChange();
}

void TMainForm::TPageSteps::showBiblePage(TMainForm &form)
{
    form.SearchPanel->HighlightOnBiblePage();
    ShowModuleBar(TPageSteps::moduleBarPartsOf(*&form), TPageBars{true, true, true, true, true});
    form.RefreshFromQuoteSource(true);
    // The verse selection as the verse click shows it (joined verses too).
    form.ShowVerseSelection(form.LBVerse->currentRow(), int(SelectedRows(form.LBVerse).size()), false);
    if (QAction *enter = form.FindAction(QStringLiteral("ReactionOnEnter")))
        enter->setEnabled(true);
    form.PreviewForm->show();
    form.BackgroundChoices->ShowPageBackground();
    form.FillModuleTabs(form.BibleModules, form.ModuleIndex, form.SecondModuleIndex);
}

void TMainForm::TPageSteps::showTextPage(TMainForm &form)
{
    form.Panel_MudulesSearch->hide();
    if (const TPluginParams *text = CurrentPluginParams) {
        form.PreviewForm->SetQuoteFontName(text->SlideParams.FontParam.QuoteFontName);
        form.PreviewForm->SetReferFontName(text->SlideParams.FontParam.ReferFontName);
    }
    form.PreviewForm->SetQuoteCharset(1);
    form.PreviewForm->ShowQuote(form.TSText->Quote(), 0);
    form.PreviewForm->FReferCommon = form.TSText->Reference();
    form.FitReferenceLines();
    if (QAction *enter = form.FindAction(QStringLiteral("ReactionOnEnter")))
        enter->setEnabled(false);
    form.PreviewForm->show();
    form.BackgroundChoices->ShowPageBackground();
}

void TMainForm::TPageSteps::showPluginPage(TMainForm &form, TPluginFrame *frame)
{
    // Enter is the frame's and its lists' (the Text page keeps it for its
    // text and takes it away): it must not depend on the page left.
    if (QAction *enter = form.FindAction(QStringLiteral("ReactionOnEnter")))
        enter->setEnabled(true);
    form.BackgroundChoices->ShowPageBackground();
    frame->PageActivated();
    ShowModuleBar(TPageSteps::moduleBarPartsOf(*&form), PluginPageBars(frame->FPageFlags));
    if (!frame->FModules.isEmpty())
        form.FillModuleTabs(frame->FModules, frame->FModuleIndex, frame->FSecondModuleIndex);
    else
        form.CTSBooks->Clear();
}

// ===========================================================================
// The journal and plan lists of a plug-in page

void TMainForm::showPluginRow(TPluginFrame &frame, int kind, int row)
{
    // The row goes with the command: opened, shown and marked in its turn.
    if (SlideCommands) {
        const QPointer<TPluginFrame> alive(&frame);
        if (!SlideCommands->Take([this, alive, kind, row] {
                if (alive)
                    showPluginRow(*alive, kind, row);
            }))
            return;
    }
    frame.OpenListItem(kind, row);
    // A journal row shown again is not recorded again.
    showSlideNow(kind == lkJournal);
    frame.ListItemShown(kind, row);
}
