// History and plan: what a show records, the add rule of both lists, the
// journal files written at the end of a run and read at its start, and the
// lists' clicks, drawing, keys and context menus, with the verse list's and
// the search results' "&Добавить в План". The entries and their rules are
// the journals' (JournalUnit), the rows the list boxes' (JournalListBoxUnit).
#include "mainwindow/window/Main.h"
#include "mainwindow/window/MainPages.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/lists/JournalListBoxUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QXmlStreamWriter>

// Taking a stored row: what the history and plan lists' clicks and shows do in the window.
struct TMainForm::TStoredRows
{
    // The window's part of the history and plan lists' mouse (the panel
    // takes it first): a Bible row clicked (the preview and the verse lists
    // follow it; it becomes the quote source), the current Bible row pressed
    // (row -1: another row or none; over its head its place opens), a Text
    // row's entry clicked into the preview, a row shown by a double click
    // (the Bible history's not recorded again), a plug-in row shown, and how
    // a Bible row is drawn.
    static void takeStoredRowClick(TMainForm &form, QListWidget *list, bool plan);
    static void takeStoredRowPress(TMainForm &form, QListWidget *list, int row, bool plan, bool overHead);
    static void previewTextEntry(TMainForm &form, const TQuote &entry);
    static TJournalRowLook journalRowLook(const TMainForm &form);
    // The preview shows the current entry of the history or plan list of
    // that role, the one a show takes from it (the Text page's show takes
    // the preview itself).
    static bool previewFromListRow(const TMainForm &form, TJournalListRole role);
    // A stored Bible entry into the preview with its fonts, second text and
    // reference lines.
    static void previewStoredQuote(TMainForm &form, const TQuote &entry);
    static void showStoredRow(TMainForm &form, bool fromHistory);
    // A Text entry onto the Text page.
    static void showTextEntry(TMainForm &form, const TQuote &entry);
    // The translation a stored entry was taken from (the current one when
    // it names none); null when it is not installed.
    static const TModuleItem *storedQuoteModule(const TMainForm &form, const TQuote &entry);
};

namespace {

TListBoxHandlers *handlersOf(QAbstractItemView *list)
{
    return dynamic_cast<TListBoxHandlers *>(list);
}

} // namespace

// The window as the history and plan panel sees it.
class TMainForm::TWindowJournalHost : public TJournalHost
{
public:
    explicit TWindowJournalHost(TMainForm &form) : m_form(form) {}

    int ShownPage() const override { return m_form.MainPageControl->currentIndex(); }
    TPluginFrame *ShownFrame() const override { return m_form.ActivePluginFrame(); }
    const TClassesList<TPluginFrame> *Frames() const override { return PluginFrameList; }
    QString JournalName() const override { return m_form.CurrentJournalName(); }
    bool PreviewShowsRow(TJournalListRole list) const override { return TStoredRows::previewFromListRow(m_form, list); }
    std::optional<QString> PickPlanFile(bool save, const QString &mask) override
    {
        FileDialogRequest request =
            m_form.Pages.PlanDialogRequest(PlansFolder(), m_form.MainPageControl->currentIndex(), mask, &m_form);
        const std::optional<FileDialogAnswer> file =
            save ? SaveFileName(std::move(request)) : OpenFileName(std::move(request));
        return file ? std::optional<QString>(file->path) : std::nullopt;
    }
    void GoToBibleRow() override
    {
        m_form.GoToHistoryQuote();
        m_form.RefreshFromQuoteSource(true);
    }
    bool ComingUp() const override { return !m_form.StartupDone && Params; }
    bool Started() const override { return m_form.StartupDone; }
    void BibleRowClicked(QListWidget *list, bool plan) override { TStoredRows::takeStoredRowClick(m_form, list, plan); }
    void BibleRowPressed(QListWidget *list, int row, bool plan, bool overHead) override
    {
        TStoredRows::takeStoredRowPress(m_form, list, row, plan, overHead);
    }
    void PressEnded() override { m_form.LBHistoryBibleMouseUp(); }
    void TextRowClicked(const TQuote &entry) override { TStoredRows::previewTextEntry(m_form, entry); }
    void RowShown(bool fromHistory) override { TStoredRows::showStoredRow(m_form, fromHistory); }
    void EnterTyped() override
    {
        QChar typed(u'\r');
        m_form.LBHistoryTextKeyPress(typed);
    }
    void PluginRowShown(TPluginFrame &frame, int kind, int row) override { m_form.showPluginRow(frame, kind, row); }
    void PointerOver(QAbstractItemView *list) override { m_form.Wheel.Aim(list); }
    TJournalRowLook RowLook() const override { return TStoredRows::journalRowLook(m_form); }

private:
    TMainForm &m_form;
};

// ===========================================================================
// Construction

void TMainForm::BindJournalLists()
{
    JournalPanel->Attach(this, std::make_unique<TWindowJournalHost>(*this));

    PMVerseContext = Named(new QMenu(this), "PMVerseContext");
    PMVerseContext->addAction(MICopyToClipboard);
    MIAddToPlan = Named(PMVerseContext->addAction(QStringLiteral("&Добавить в План")), "MIAddToPlan");
    connect(MIAddToPlan, &QAction::triggered, this, [this] { MIAddToPlanClick(); });
    navList(LBVerse)->PopupMenu = PMVerseContext;
}

// ===========================================================================
// Adding entries

void TMainForm::AddShownToHistory()
{
    if (JournalShowing || !PreviewForm)
        return;
    const int page = MainPageControl->currentIndex();
    if (page == pgBible) {
        std::unique_ptr<TVersRangeList> ranges;
        RowsToRanges(SelectedRows(LBVerse), ranges);
        const TModuleItem *module = CurrentModule();
        AddToHistory(PreviewForm->FReferCommon, PreviewForm->FQuote, std::move(ranges),
                     module ? module->FontName : QString(), module ? module->Charset : 1);
    } else if (page == pgText) {
        AddToHistory(PreviewForm->FReferCommon, PreviewForm->FQuote, nullptr, Params ? Params->ListFontName : ListFontName,
                     1);
    } else {
        JournalPanel->Run(TJournalCommand::RecordPluginShow);
    }
}

void TMainForm::AddToHistory(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                             const QString &fontName, int charset)
{
    AddQuoteItem(reference, quote, std::move(ranges), false, fontName, charset, nullptr);
}

void TMainForm::AddToPlan(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                          const QString &fontName, int charset)
{
    AddQuoteItem(reference, quote, std::move(ranges), true, fontName, charset, nullptr);
}

void TMainForm::AddQuoteItem(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                             bool toPlan, const QString &fontName, int charset, std::unique_ptr<TQuote> entry)
{
    if (JournalShowing || (reference.isEmpty() && quote.isEmpty() && !entry))
        return;
    const int page = MainPageControl->currentIndex();
    if (page != pgBible && page != pgText)
        return;
    const bool isNew = !entry;
    if (isNew) {
        entry = std::make_unique<TQuote>();
        const int first = CTSBooks->TabIndex(), second = CTSBooks->TabIndexSecond();
        if (first >= 0 && first < BibleModules.Count())
            entry->ModuleShortName = BibleModules[first]->ShortName;
        if (second >= 0 && second < BibleModules.Count())
            entry->ModuleShortNameSecond = BibleModules[second]->ShortName;
        if (const TBook *book = RowBook(LBBook, LBBook->currentRow()))
            CopyBookNames(*entry->BookRecord, *book);
    }
    SetJournalEntry(*entry, reference, quote, std::move(ranges), fontName, charset);
    std::optional<TJournalPanel::TListPlace> place;
    if (isNew && page == pgBible)
        place = TJournalPanel::TListPlace{LBVerse->currentRow(), LBChapter->currentRow(), LBBook->currentRow(),
                                          LBClass->currentRow()};
    JournalPanel->AddEntry(page, toPlan, std::move(entry), place);
}

void TMainForm::ClearJournalList(QAbstractItemView *list)
{
    JournalPanel->ClearJournalList(list);
}

QAbstractItemView *TMainForm::CurrentHistoryList() const
{
    return JournalPanel->CurrentHistoryList();
}

QAbstractItemView *TMainForm::CurrentPlanList() const
{
    return JournalPanel->CurrentPlanList();
}

// ===========================================================================
// The journal files

void TMainForm::SaveHistory()
{
    JournalPanel->Run(TJournalCommand::SaveHistory);
}

void TMainForm::SavePlan(const QString &fileName, const QString &journalName)
{
    JournalPanel->SavePlan(fileName, journalName);
}

void TMainForm::LoadHistory()
{
    JournalPanel->Run(TJournalCommand::LoadHistory);
}

void TMainForm::LoadPlan(const QString &fileName, const QString &journalName)
{
    JournalPanel->LoadFile(fileName, journalName, true);
}

// ===========================================================================
// Clicks, drawing and the mouse

void TMainForm::TStoredRows::takeStoredRowClick(TMainForm &form, QListWidget *list, bool plan)
{
    form.QuoteSource = plan ? qsPlan : qsHistory;
    form.SecondPickedForEntry = nullptr;
    if (form.QuoteHeadClick) {
        // The press opened the entry's place already.
        if (form.MainPageControl->currentIndex() != pgBible)
            form.ShowPage(pgBible);
        form.SkipVerseReset = false;
    } else {
        const TQuote *entry = RowQuote(list, list->currentRow());
        if (form.sayModuleMissing(list, list->currentRow())) {
            // Nothing of another translation stands in for it.
            if (form.PreviewForm) {
                form.PreviewForm->FQuote2.clear();
                form.PreviewForm->ShowQuote(QString(), 0);
                form.setReferenceLines(QString(), QString(), QString());
                form.FitReferenceLines();
            }
        } else if (entry && form.PreviewForm) {
            TStoredRows::previewStoredQuote(form, *entry);
        }
        form.PreviewDirty = true;
        if (entry && entry->Class == TextEntryClass)
            TStoredRows::showTextEntry(form, *entry);
        if (form.SkipVerseReset) {
            form.SkipVerseReset = false;
        } else {
            form.ClearVerseSelection();
            form.LastVerseIndex = -1;
            form.LastVerseSelCount = 0;
        }
    }
    form.SearchPanel->ClearResultSelection();
}

const TModuleItem *TMainForm::TStoredRows::storedQuoteModule(const TMainForm &form, const TQuote &entry)
{
    const int index =
        entry.ModuleShortName.isEmpty() ? form.ModuleIndex : FindModuleByShortName(form.BibleModules, entry.ModuleShortName);
    return index >= 0 && index < form.BibleModules.Count() ? form.BibleModules[index] : nullptr;
}

int TMainForm::storedQuotePageVerse(const TQuote &entry)
{
    if (!VersesOneByOne() || !ModuleReader->LoadAllBooks)
        return -1;
    int verses = 0, caret = -1;
    if (!StoredQuotePlaceText(TStoredRows::storedQuoteModule(*this, entry), entry, true, &verses, &caret))
        return -1;
    return verses > 1 ? caret : -1;
}

void TMainForm::TStoredRows::previewStoredQuote(TMainForm &form, const TQuote &entry)
{
    // A show opens the entry's place and puts live what its translation
    // holds there (another verse-number form, a text edited since, a
    // refrain): the preview shows that, and the entry's own copy only
    // where the translation's books are not read into memory (a place
    // they lack is refused before this).
    const TModuleItem *module = TStoredRows::storedQuoteModule(form, entry);
    // The show takes the entry's translations as second too: its text and
    // reference line are those of the second translation it will have.
    const int second = form.ModuleTabs->QuoteModules(entry, form.BibleModules).second;
    const bool oneByOne = VersesOneByOne();
    int verses = 0, caret = -1;
    const std::optional<QString> placed =
        form.ModuleReader->LoadAllBooks ? StoredQuotePlaceText(module, entry, oneByOne, &verses, &caret) : std::nullopt;
    if (placed) {
        ApplyModuleQuoteFonts(form.PreviewForm, module, Params ? form.bibleStyle() : CurrentPluginParams);
        form.PreviewForm->FQuote2 = form.SecondQuoteText(second, &entry);
        form.PreviewForm->ShowQuote(*placed, 0);
        // Several verses shown one by one: the show's lines name the verse
        // it puts live after the runs, and so do the preview's.
        const int pageVerse = oneByOne && verses > 1 ? caret : -1;
        form.setReferenceLines(form.QuoteReference(&entry, second, 0, pageVerse), form.QuoteReference(&entry, second, 1, pageVerse),
                          form.QuoteReference(&entry, second, 2, pageVerse));
        form.FitReferenceLines();
        return;
    }
    const TPluginParams *style = form.bibleStyle();
    const TFontParam *fonts = style ? &style->SlideParams.FontParam : nullptr;
    form.PreviewForm->SetQuoteFontName(!entry.QuoteFont.isEmpty() ? entry.QuoteFont
                                  : fonts                     ? fonts->QuoteFontName
                                                              : form.PreviewForm->QuoteFontName());
    form.PreviewForm->SetReferFontName(!entry.QuoteFont.isEmpty() ? entry.QuoteFont
                                  : fonts                     ? fonts->ReferFontName
                                                              : form.PreviewForm->ReferFontName());
    form.PreviewForm->SetQuoteCharset(entry.QuoteCharSet);
    form.PreviewForm->FQuote2 = form.SecondQuoteText(second, &entry);
    form.PreviewForm->ShowQuote(entry.Quote, 0);
    form.setReferenceLines(form.QuoteReference(&entry, second, 0), form.QuoteReference(&entry, second, 1),
                          form.QuoteReference(&entry, second, 2));
    form.FitReferenceLines();
}

bool TMainForm::sayModuleMissing(const QListWidget *list, int row)
{
    const TQuote *entry = RowQuote(list, row);
    if (!entry)
        return false;
    // A translation that is not installed, a book of it whose file is
    // missing or empty, or a place it does not hold: nothing of the entry can
    // be shown, and nothing else stands in for it.
    QString text;
    if (const QString missing = MissingQuoteModule(*entry, BibleModules); !missing.isEmpty())
        text = MainErrorMessages.value(emModuleNotInstalled).arg(missing);
    else if (const QString file = EmptyQuoteBookFile(*entry, BibleModules, ModuleIndex); !file.isEmpty())
        text = MainErrorMessages.value(emBookNotOpened) + QLatin1Char(' ') + file;
    else if (ModuleReader->LoadAllBooks && StoredQuotePlaceMissing(*entry, BibleModules, ModuleIndex))
        text = MainErrorMessages.value(emAddressNotFound).trimmed();
    if (text.isEmpty())
        return false;
    const QListWidgetItem *item = list->item(row);
    const QRect rect = item ? list->visualItemRect(item) : QRect();
    const QPoint anchor = list->viewport()->mapTo(this, QPoint(rect.left() + 20, rect.bottom()));
    BalloonHint->ActivateHintPos(this, anchor, text, QString(), 5000, TBalloonHint::biWarning,
                                 TBalloonHint::apLeftDown);
    return true;
}

bool TMainForm::refuseMissingModuleSource()
{
    if (QuoteSource != qsHistory && QuoteSource != qsPlan)
        return false;
    const QListWidget *list = JournalPanel->BibleList(QuoteSource == qsPlan);
    return sayModuleMissing(list, list->currentRow());
}

void TMainForm::TStoredRows::showTextEntry(TMainForm &form, const TQuote &entry)
{
    if (form.MainPageControl->currentIndex() != pgText)
        form.ShowPage(pgText);
    form.TSText->SetTexts(entry.Reference.trimmed(), BarsToLineBreaks(entry.Quote));
}

void TMainForm::TStoredRows::previewTextEntry(TMainForm &form, const TQuote &entry)
{
    form.PreviewDirty = true;
    if (entry.Class == TextEntryClass)
        TStoredRows::showTextEntry(form, entry);
    if (form.PreviewForm) {
        form.PreviewForm->ShowQuote(entry.Quote, 0);
        form.PreviewForm->FReferCommon = entry.Reference.trimmed() + QLatin1Char(' ');
        form.FitReferenceLines();
    }
}

void TMainForm::TStoredRows::showStoredRow(TMainForm &form, bool fromHistory)
{
    // Which list the row came from goes with the command: one that waits for
    // its turn still takes the row as its source and records no history row
    // again.
    if (form.SlideCommands && !form.SlideCommands->Take([&form, fromHistory] { TStoredRows::showStoredRow(form, fromHistory); }))
        return;
    // The Text page's lists show that page's preview: the Bible page's
    // source stays what the operator left there.
    const bool bible = form.MainPageControl->currentIndex() == pgBible;
    if (bible)
        form.QuoteSource = fromHistory ? qsHistory : qsPlan;
    form.showSlideNow(bible && fromHistory);
}

TJournalRowLook TMainForm::TStoredRows::journalRowLook(const TMainForm &form)
{
    TJournalRowLook look;
    look.HeadColor = form.LBBook->palette().color(QPalette::Text);
    look.ChapterColor = form.LBChapter->palette().color(QPalette::Text);
    look.DefaultFontName = Params ? Params->ListFontName : form.ListFontName;
    look.Unavailable = [&form](const TQuote &entry) {
        return !MissingQuoteModule(entry, form.BibleModules).isEmpty() ||
               !EmptyQuoteBookFile(entry, form.BibleModules, form.ModuleIndex).isEmpty();
    };
    return look;
}

void TMainForm::TStoredRows::takeStoredRowPress(TMainForm &form, QListWidget *list, int row, bool plan, bool overHead)
{
    form.SkipVerseReset = false;
    if (row < 0)
        return;
    form.QuoteSource = plan ? qsPlan : qsHistory;
    // An entry of a translation that is not installed, or of a book without
    // its file, has no place to open: the click that follows says so.
    const TQuote *entry = RowQuote(list, row);
    const bool missing = entry && (!MissingQuoteModule(*entry, form.BibleModules).isEmpty() ||
                                   !EmptyQuoteBookFile(*entry, form.BibleModules, form.ModuleIndex).isEmpty());
    if (overHead && !missing) {
        form.QuoteHeadClick = true;
        form.RefreshFromQuoteSource(true);
    }
}

void TMainForm::LBHistoryBibleMouseUp()
{
    QuoteHeadClick = false;
}

void TMainForm::LBHistoryTextKeyPress(QChar &key)
{
    if (key != u'\r')
        return;
    ShowSlide();
}

// ===========================================================================
// Context menus and their commands

bool TMainForm::TStoredRows::previewFromListRow(const TMainForm &form, TJournalListRole role)
{
    if (role.Page == pgBible)
        return form.QuoteSource == (role.Plan ? qsPlan : qsHistory);
    if (role.Page > pgText) {
        const TPluginFrame *frame = form.ActivePluginFrame();
        return frame && frame->FFocusSource == (role.Plan ? pfsPlan : pfsJournal);
    }
    return false;
}

void TMainForm::MIAddToPlanClick()
{
    const TModuleItem *module = CurrentModule();
    const QString font = module ? module->FontName : QString();
    const int charset = module ? module->Charset : 1;
    const QString reference = PreviewForm ? PreviewForm->FReferCommon : QString();
    if (!VerseRanges.isEmpty()) {
        const QListWidgetItem *first = LBVerse->item(VerseRanges[0]->From - 1);
        std::unique_ptr<TVersRangeList> ranges;
        RowsToRanges(SelectedRows(LBVerse), ranges);
        AddToPlan(reference, first ? first->text() : QString(), std::move(ranges), font, charset);
    } else {
        AddToPlan(reference, PreviewForm ? PreviewForm->FQuote : QString(), nullptr, font, charset);
    }
}

void TMainForm::N12Click()
{
    const TReferenceEx *hit = SelectedSearchHit();
    if (!hit || !PreviewForm)
        return;
    auto entry = std::make_unique<TQuote>();
    entry->SetFromReference(*hit);
    entry->Quote = PreviewForm->FQuote;
    TQuote position;
    position.SetFromReference(*hit);
    if (const TBook *book = ResolveFlatBook(position)) {
        CopyBookNames(*entry->BookRecord, *book);
        entry->Reference = book->ShortNames.value(0);
    } else {
        entry->Reference = PreviewForm->FReferCommon;
    }
    const TModuleItem *module = CurrentModule();
    const QString reference = entry->Reference, quote = entry->Quote;
    AddQuoteItem(reference, quote, nullptr, true, module ? module->FontName : QString(), module ? module->Charset : 1,
                 std::move(entry));
}

void TMainForm::ReactionOnF2Execute(QObject *)
{
    SkipVerseReset = false;
    QAbstractItemView *list = CurrentPlanList();
    list->setFocus();
    if (currentRowOf(list) < 0 && list->model()->rowCount() > 0)
        setCurrentRowSilently(list, 0);
    if (TListBoxHandlers *box = handlersOf(list); box && box->OnClick)
        box->OnClick();
}

// ===========================================================================
// Which plan

void TMainForm::UpdatePlanButtons(QAbstractItemView *list)
{
    JournalPanel->UpdatePlanButtons(list);
}

QString TMainForm::CurrentJournalName() const
{
    return CurrentModeName();
}
