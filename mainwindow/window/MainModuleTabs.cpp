// The main window's module tabs: the tab strip CTSBooks filled with the
// modules of the mode, the first and second translation chosen on it, the
// module's names in a balloon over a tab, the strip's popup menu, and the
// names of the modes.
#include "mainwindow/window/Main.h"
#include "mainwindow/window/MainPages.h"

#include "core/ParamsUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>

// The steps of the module tabs' changes.
struct TMainForm::TTabSteps
{
    static void changePluginModule(TMainForm &form, TPluginFrame *frame, int newTab, bool &allowChange);
    // The first or second translation the operator chose, kept by its
    // module's path; nothing while the tabs are filled from what is stored.
    static void keepChosenModule(TMainForm &form, bool second);
    // Whether the tab is the translation the history or plan row in the
    // preview is shown in as the first.
    static bool storedQuoteTakesFirst(const TMainForm &form, int tab);
};

void TMainForm::BindModuleTabs()
{
    CTSBooks->OnChange = [this](int newTab, bool &allowChange) { TSBooks_Change(newTab, allowChange); };
    CTSBooks->OnChangeSecond = [this](int newTab, bool &allowChange) { CTSBooksChangeSecond(newTab, allowChange); };
    CTSBooks->OnMouseOnTab = [this](int tab, int x, int y) { CTSBooksMouseOnTab(tab, x, y); };
    CTSBooks->OnMouseTabLive = [this](int) { CTSBooksMouseTabLive(); };
    CTSBooks->OnMouseMove = [this](Qt::KeyboardModifiers, int, int) { CTSBooksMouseMove(); };
    connect(ModuleTabs->PUBooks, &QMenu::aboutToShow, this, [this] { PUBooksPopup(); });
    connect(ModuleTabs->N_LongName, &QAction::triggered, this, [this] { N_LongNameClick(); });
    connect(ModuleTabs->N_ShortName, &QAction::triggered, this, [this] { N_ShortNameClick(); });
    ModuleTabs->Modules = [this]() -> const TClassesList<TModuleItem> & {
        const TPluginFrame *frame = ActivePluginFrame();
        return frame ? frame->FModules : BibleModules;
    };
}

QString TMainForm::ModeName(int page) const
{
    if (page == 0)
        return BibleModeName;
    if (page == 1)
        return TextModeName;
    const TPluginFrame *frame = ActivePluginFrame();
    return frame ? frame->FPluginName : QString();
}

QString TMainForm::CurrentModeName() const
{
    return ModeName(MainPageControl ? MainPageControl->currentIndex() : 0);
}

TPluginParams *TMainForm::modeStyle() const
{
    return Params ? Params->FindPluginParams(CurrentModeName()) : nullptr;
}

void TMainForm::FillModuleTabs(const TClassesList<TModuleItem> &modules, int tabIndex, int tabIndexSecond)
{
    const TPluginParams *style = modeStyle();
    ModuleTabs->Fill(modules, style && style->TranslNameLen != 0, tabIndex, tabIndexSecond);
}

namespace {

// The search passes from the previous module's thread, which forgets its
// search, to the new one's: the same words are searched anew in the new
// module, whose index is loaded before the first of them comes.
void handOverSearchThread(TClassesList<TModuleItem> &modules, int previousIndex, int newTab)
{
    if (previousIndex >= 0 && previousIndex < modules.Count() && modules[previousIndex] &&
        modules[previousIndex]->SearchThread)
        modules[previousIndex]->SearchThread->Reset();
    if (TModuleSearchThread *thread = modules[newTab]->SearchThread) {
        thread->ForgetLastQuery();
        thread->Preload();
    }
}

} // namespace

void TMainForm::TTabSteps::changePluginModule(TMainForm &form, TPluginFrame *frame, int newTab, bool &allowChange)
{
    if (newTab == frame->FModuleIndex)
        return;
    allowChange = frame->SelectModule(newTab);
    if (allowChange) {
        form.HideSearchResults();
        frame->FModuleIndex = newTab;
        if (TPluginParams *style = form.modeStyle())
            style->defmoduletabindex = newTab;
    }
}

void TMainForm::takeListsPlace(TQuote &place) const
{
    const int bookRow = LBBook->currentRow();
    if (bookRow < 0)
        return;
    const int classRow = LBClass->currentRow();
    place.Class = qint16(classRow);
    place.Book = qint16(bookRow);
    place.Chapter = qint16(LBChapter->currentRow());
    place.Verse = qint16(LBVerse->currentRow());
    place.ClassIndex = classRow >= 0 ? LBClass->item(classRow)->data(GroupKindRole).toInt() : 0;
    if (const TBook *book = RowBook(LBBook, bookRow))
        CopyBookNames(*place.BookRecord, *book);
    place.Ranges = std::make_unique<TVersRangeList>();
    for (const TVersRange *range : VerseRanges)
        place.Ranges->Add(new TVersRange(range->From, range->To));
}

void TMainForm::TSBooks_Change(int newTab, bool &allowChange)
{
    QuickInput.LastVersFastInputText.clear();
    const int second = CTSBooks->TabIndexSecond();
    if (!SetSecondTranslation(second))
        ShowSecondText(second, false);

    if (TPluginFrame *frame = ActivePluginFrame()) {
        TTabSteps::changePluginModule(*this, frame, newTab, allowChange);
        return;
    }

    const QString previousFolder = ModuleReader->CurrentModuleFolder;
    const int previousIndex = ModuleIndex;
    if (newTab < 0 || newTab >= BibleModules.Count() || !BibleModules[newTab]) {
        allowChange = false;
    } else {
        HideSearchResults();
    }
    if (allowChange && BibleModules[newTab]->Path != previousFolder) {
        // The place in the lists, to be found again in the new module.
        TQuote place;
        takeListsPlace(place);

        ModuleReader->CurrentModuleFolder = BibleModules[newTab]->Path;
        if (LoadBibleIndex(newTab)) {
            // The lists show the new module: the place is resolved in it.
            ModuleIndex = newTab;
            ClearSearchResults();
            handOverSearchThread(BibleModules, previousIndex, newTab);
        } else {
            ModuleReader->CurrentModuleFolder = previousFolder;
            LoadBibleIndex(ModuleIndex);
            allowChange = false;
        }
        LastClassIndex = -1;
        const QScopedValueRollback<bool> switching(ModuleSwitching, true);
        GoToQuote(&place, false, false);
    }
    if (allowChange) {
        ModuleIndex = newTab;
        if (TPluginParams *style = modeStyle())
            style->defmoduletabindex = newTab;
        TTabSteps::keepChosenModule(*this, false);
    } else {
        ModuleReader->CurrentModuleFolder = previousFolder;
    }
    UpdateSearchPanel(allowChange ? newTab : CTSBooks->TabIndex());
    BalloonHint->CancelHint();
}

void TMainForm::TTabSteps::keepChosenModule(TMainForm &form, bool second)
{
    // Tabs filled from what is stored choose nothing: a translation that
    // stands in for one that is missing does not take its place for good,
    // nor does a second one that is missing go for none.
    TPluginParams *bible = form.bibleStyle();
    if (!bible || form.ModuleTabs->FillingModuleTabs)
        return;
    const int index = second ? form.SecondModuleIndex : form.ModuleIndex;
    const QString path = index >= 0 && index < form.BibleModules.Count() && form.BibleModules[index]
                             ? ChosenModulePath(*form.BibleModules[index])
                             : QString();
    (second ? bible->defmodulepathsecond : bible->defmodulepath) = path;
}

bool TMainForm::TTabSteps::storedQuoteTakesFirst(const TMainForm &form, int tab)
{
    if (form.ModuleTabs->FillingModuleTabs || form.ActivePluginFrame() || form.MainPageControl->currentIndex() != pgBible)
        return false;
    const TQuote *stored = form.SelectedStoredQuote();
    return stored && form.ModuleTabs->QuoteTakesFirst(*stored, form.BibleModules, tab);
}

void TMainForm::CTSBooksChangeSecond(int newTab, bool &allowChange)
{
    // The show of a history or plan row selects the row's translation as the
    // first, and that one as the second beside it would go again: like the
    // first tab, it is not taken as the second.
    if (TTabSteps::storedQuoteTakesFirst(*this, newTab)) {
        allowChange = false;
        return;
    }
    if (!SetSecondTranslation(newTab))
        ShowSecondText(newTab, true);
    if (TPluginFrame *frame = ActivePluginFrame()) {
        if (newTab != frame->FSecondModuleIndex) {
            allowChange = frame->SelectSecondModule(newTab);
            if (!allowChange)
                return;
            HideSearchResults();
            frame->FSecondModuleIndex = newTab;
        }
    } else if (MainPageControl->currentIndex() == 0) {
        SecondModuleIndex = newTab;
        if (!GoToBusy)
            SecondPickedForEntry = SelectedStoredQuote();
        TTabSteps::keepChosenModule(*this, true);
    }
    if (TPluginParams *style = modeStyle())
        style->defmoduletabindexsecond = newTab;
}

void TMainForm::CTSBooksMouseOnTab(int tab, int x, int y)
{
    const TClassesList<TModuleItem> &modules = ModuleTabs->Modules();
    if (tab < 0 || tab >= modules.Count() || !modules[tab])
        return;
    TModuleTabRole role = mtrNone;
    if (!ActivePluginFrame())
        role = tab == CTSBooks->TabIndex() ? mtrFirst : tab == CTSBooks->TabIndexSecond() ? mtrSecond : mtrNone;
    const QString header = ModuleHintHeader(modules[tab]->ShortName, role, MainTextMessages.value(tmFirstTranslation),
                                            MainTextMessages.value(tmSecondTranslation));
    const QPixmap picture = MainPageControl->tabIcon(MainPageControl->currentIndex()).pixmap(16, 16);
    BalloonHint->ActivateHintPicture(this, CTSBooks->mapTo(this, QPoint(x, y)), header, modules[tab]->Name, 5000,
                                     picture, TBalloonHint::apLeftDown);
}

void TMainForm::CTSBooksMouseTabLive()
{
    BalloonHint->CancelHint();
}

void TMainForm::CTSBooksMouseMove()
{
    Wheel.Control = CTSBooks;
}

void TMainForm::PUBooksPopup()
{
    TPluginFrame *frame = ActivePluginFrame();
    RebuildModuleMenu(frame ? frame->PMModulesTabs : nullptr);
    const TPluginParams *style = modeStyle();
    ModuleTabs->ShowCaptionLength(style && style->TranslNameLen != 0);
}

void TMainForm::N_LongNameClick()
{
    ModuleTabs->SetCaptionLength(true);
    if (TPluginParams *style = modeStyle())
        style->TranslNameLen = 1;
}

void TMainForm::N_ShortNameClick()
{
    ModuleTabs->SetCaptionLength(false);
    if (TPluginParams *style = modeStyle())
        style->TranslNameLen = 0;
}

void TMainForm::RebuildModuleMenu(QMenu *pluginMenu)
{
    ::RebuildModuleMenu(ModuleTabs->PUBooks, pluginMenu);
}
