// History and plan: what a show records, the add rule of both lists, the
// journal files written at the end of a run and read at its start, and the
// lists' clicks, drawing, keys and context menus, with the verse list's and
// the search results' "&Добавить в План". The entries and their rules are
// the journals' (JournalUnit), the rows the list boxes' (JournalListBoxUnit).
#include "mainwindow/Main.h"
#include "mainwindow/MainPages.h"

#include "core/ControlsUnit.h"
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/BalloonHintUnit.h"
#include "mainwindow/SlideCommandQueueUnit.h"
#include "mainwindow/JournalListBoxUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/ModuleTabsUnit.h"
#include "mainwindow/QuoteTextUnit.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/TextPageUnit.h"
#include "mainwindow/VerseListUnit.h"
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

namespace {

// A cast across to the handlers' base class: a list that does not derive from TListBoxHandlers
// gives null, as a null list does, so the caller must test the result.
TListBoxHandlers *handlersOf(QAbstractItemView *list)
{
    return dynamic_cast<TListBoxHandlers *>(list);
}

} // namespace

// The window as the history and plan panel sees it.
class TMainForm::TWindowJournalHost : public TJournalHost
{
public:
    // Keeps only a reference to the form, so the form must outlive this host.
    explicit TWindowJournalHost(TMainForm &form) : m_form(form) {}

    int ShownPage() const override { return m_form.MainPageControl->currentIndex(); }
    TPluginFrame *ShownFrame() const override { return m_form.ActivePluginFrame(); }
    const TClassesList<TPluginFrame> *Frames() const override { return PluginFrameList; }
    QString JournalName() const override { return m_form.CurrentJournalName(); }
    bool PreviewShowsRow(TJournalListRole list) const override { return m_form.previewFromListRow(list); }
    // No value means the dialog gave no answer, and the panel must then leave its files alone.
    // Only the path of the answer is passed on.
    std::optional<QString> PickPlanFile(bool save, const QString &mask) override
    {
        FileDialogRequest request =
            m_form.Pages.PlanDialogRequest(PlansFolder(), m_form.MainPageControl->currentIndex(), mask, &m_form);
        // The request is moved into whichever dialog is chosen; just one branch runs, so it is
        // used up once and must not be read afterwards.
        const std::optional<FileDialogAnswer> file =
            save ? SaveFileName(std::move(request)) : OpenFileName(std::move(request));
        return file ? std::optional<QString>(file->path) : std::nullopt;
    }
    void GoToBibleRow() override
    {
        m_form.GoToHistoryQuote();
        m_form.RefreshFromQuoteSource(true);
    }
    // True only before startup is done and once Params exist. Before that point, with no Params,
    // both this and Started are false, so the one is not simply the opposite of the other.
    bool ComingUp() const override { return !m_form.StartupDone && Params; }
    bool Started() const override { return m_form.StartupDone; }
    void BibleRowClicked(QListWidget *list, bool plan) override { m_form.takeStoredRowClick(list, plan); }
    void BibleRowPressed(QListWidget *list, int row, bool plan, bool overHead) override
    {
        m_form.takeStoredRowPress(list, row, plan, overHead);
    }
    void PressEnded() override { m_form.LBHistoryBibleMouseUp(); }
    void TextRowClicked(const TQuote &entry) override { m_form.previewTextEntry(entry); }
    void RowShown(bool fromHistory) override { m_form.showStoredRow(fromHistory); }
    // Goes through the same handler as a typed Enter. That handler takes the key by reference,
    // hence the local variable.
    void EnterTyped() override
    {
        QChar typed(u'\r');
        m_form.LBHistoryTextKeyPress(typed);
    }
    void PluginRowShown(TPluginFrame &frame, int kind, int row) override { m_form.showPluginRow(frame, kind, row); }
    void PointerOver(QAbstractItemView *list) override { m_form.Wheel.Aim(list); }
    TJournalRowLook RowLook() const override { return m_form.journalRowLook(); }

private:
    TMainForm &m_form;
};

// ===========================================================================
// Construction

void TMainForm::BindJournalLists()
{
    // The panel is handed the host as a unique_ptr and owns it from here on.
    JournalPanel->Attach(this, std::make_unique<TWindowJournalHost>(*this));

    PMVerseContext = Named(new QMenu(this), "PMVerseContext");
    // This action is shared with the menu, not made by it: Qt's addAction leaves its ownership
    // where it was, and the action must exist before this runs.
    PMVerseContext->addAction(MICopyToClipboard);
    MIAddToPlan = Named(PMVerseContext->addAction(QStringLiteral("&Добавить в План")), "MIAddToPlan");
    connect(MIAddToPlan, &QAction::triggered, this, [this] { MIAddToPlanClick(); });
    navList(LBVerse)->PopupMenu = PMVerseContext;
}

// ===========================================================================
// Adding entries

void TMainForm::AddShownToHistory()
{
    // JournalShowing keeps the lists from recording, and without a preview there is no reference
    // or text to copy.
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
        // Typed text has no verses, so no ranges go with it; its font is the lists' font and its
        // charset 1, the same charset the Bible page uses when there is no current module.
        AddToHistory(PreviewForm->FReferCommon, PreviewForm->FQuote, nullptr, Params ? Params->ListFontName : ListFontName,
                     1);
    } else {
        // The other pages leave the recording to the panel, as AddQuoteItem turns away pages other
        // than Bible and Text.
        JournalPanel->Run(TJournalCommand::RecordPluginShow);
    }
}

// The null entry at the end makes AddQuoteItem build a new one from the tabs and the book list.
// AddToPlan differs only in the flag.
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

// Both lists are filled through here. Without an entry a new one gets the names of the two tabs'
// modules and of the current book; a ready entry, such as a search hit's, keeps its own. The
// reference, quote, ranges and font are then set the same way for both.
void TMainForm::AddQuoteItem(const QString &reference, const QString &quote, std::unique_ptr<TVersRangeList> ranges,
                             bool toPlan, const QString &fontName, int charset, std::unique_ptr<TQuote> entry)
{
    // A reference and quote that are both empty make no new entry, but one of them is enough. A
    // ready entry passes even when both are empty.
    if (JournalShowing || (reference.isEmpty() && quote.isEmpty() && !entry))
        return;
    const int page = MainPageControl->currentIndex();
    // A ready entry handed over on another page is destroyed on this return, as the pointer
    // already belongs to this method.
    if (page != pgBible && page != pgText)
        return;
    const bool isNew = !entry;
    if (isNew) {
        entry = std::make_unique<TQuote>();
        const int first = CTSBooks->TabIndex(), second = CTSBooks->TabIndexSecond();
        // A tab index outside the modules, such as -1 for no tab, leaves the name empty.
        // storedQuoteModule later reads an empty name as the current module.
        if (first >= 0 && first < BibleModules.Count())
            entry->ModuleShortName = BibleModules[first]->ShortName;
        if (second >= 0 && second < BibleModules.Count())
            entry->ModuleShortNameSecond = BibleModules[second]->ShortName;
        if (const TBook *book = RowBook(LBBook, LBBook->currentRow()))
            CopyBookNames(*entry->BookRecord, *book);
    }
    SetJournalEntry(*entry, reference, quote, std::move(ranges), fontName, charset);
    // The place is the set of current rows in the verse, chapter, book and class lists. It is
    // passed only for a new entry of the Bible page: a ready entry comes from elsewhere, and those
    // rows need not be its own.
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

void TMainForm::takeStoredRowClick(QListWidget *list, bool plan)
{
    // The source is set before anything else, since previewFromListRow and
    // refuseMissingModuleSource tell from it which list the preview belongs to.
    QuoteSource = plan ? qsPlan : qsHistory;
    SecondPickedForEntry = nullptr;
    // takeStoredRowPress raised this flag and LBHistoryBibleMouseUp lowers it, so it holds only
    // for a click made by that same press.
    if (QuoteHeadClick) {
        // The press opened the entry's place already.
        if (MainPageControl->currentIndex() != pgBible)
            ShowPage(pgBible);
        SkipVerseReset = false;
    } else {
        const TQuote *entry = RowQuote(list, list->currentRow());
        // This call both tests the entry and shows the balloon. With no entry in the row it
        // returns false and the preview stays as it is, but the steps after it still run.
        if (sayModuleMissing(list, list->currentRow())) {
            // Nothing of another translation stands in for it.
            if (PreviewForm) {
                // The second text is cleared too, or it would stay in the preview beside an empty
                // first one.
                PreviewForm->FQuote2.clear();
                PreviewForm->ShowQuote(QString(), 0);
                setReferenceLines(QString(), QString(), QString());
                FitReferenceLines();
            }
        } else if (entry && PreviewForm) {
            previewStoredQuote(*entry);
        }
        PreviewDirty = true;
        if (entry && entry->Class == TextEntryClass)
            showTextEntry(*entry);
        // The flag spares the verse selection for one click only and is used up here. A new press
        // lowers it as well, so it cannot reach a later row.
        if (SkipVerseReset) {
            SkipVerseReset = false;
        } else {
            ClearVerseSelection();
            // Row -1 with a count of 0 means no verse was picked last, in step with the selection
            // just cleared.
            LastVerseIndex = -1;
            LastVerseSelCount = 0;
        }
    }
    SearchPanel->ClearResultSelection();
}

const TModuleItem *TMainForm::storedQuoteModule(const TQuote &entry) const
{
    // An empty name falls back on the current module, while a name that is not found does not.
    // With ModuleIndex 2 an unnamed entry gives BibleModules[2]; an index below 0 or past the end
    // gives null, and callers must expect that.
    const int index =
        entry.ModuleShortName.isEmpty() ? ModuleIndex : FindModuleByShortName(BibleModules, entry.ModuleShortName);
    return index >= 0 && index < BibleModules.Count() ? BibleModules[index] : nullptr;
}

// Gives the verse to name in the reference lines, or -1 when none is to be singled out: verses are
// not shown one by one, the books are not in memory, the place has no text, or it holds a single
// verse. With three verses and the caret at 2 it gives 2; with one verse it gives -1.
int TMainForm::storedQuotePageVerse(const TQuote &entry)
{
    if (!VersesOneByOne() || !ModuleReader->LoadAllBooks)
        return -1;
    int verses = 0, caret = -1;
    if (!StoredQuotePlaceText(storedQuoteModule(entry), entry, true, &verses, &caret))
        return -1;
    return verses > 1 ? caret : -1;
}

void TMainForm::previewStoredQuote(const TQuote &entry)
{
    // A show opens the entry's place and puts live what its translation
    // holds there (another verse-number form, a text edited since, a
    // refrain): the preview shows that, and the entry's own copy only
    // where the translation's books are not read into memory (a place
    // they lack is refused before this).
    const TModuleItem *module = storedQuoteModule(entry);
    // The show takes the entry's translations as second too: its text and
    // reference line are those of the second translation it will have.
    const int second = ModuleTabs->QuoteModules(entry, BibleModules).second;
    const bool oneByOne = VersesOneByOne();
    int verses = 0, caret = -1;
    // No value, whether because the books are not in memory or the place gave no text, leads past
    // the block below to the entry's own copy.
    const std::optional<QString> placed =
        ModuleReader->LoadAllBooks ? StoredQuotePlaceText(module, entry, oneByOne, &verses, &caret) : std::nullopt;
    if (placed) {
        ApplyModuleQuoteFonts(PreviewForm, module, Params ? bibleStyle() : CurrentPluginParams);
        PreviewForm->FQuote2 = SecondQuoteText(second, &entry);
        PreviewForm->ShowQuote(*placed, 0);
        // Several verses shown one by one: the show's lines name the verse
        // it puts live after the runs, and so do the preview's.
        const int pageVerse = oneByOne && verses > 1 ? caret : -1;
        setReferenceLines(QuoteReference(&entry, second, 0, pageVerse), QuoteReference(&entry, second, 1, pageVerse),
                          QuoteReference(&entry, second, 2, pageVerse));
        FitReferenceLines();
        return;
    }
    const TPluginParams *style = bibleStyle();
    const TFontParam *fonts = style ? &style->SlideParams.FontParam : nullptr;
    // The entry's own font wins, then the Bible style's, and without either the preview keeps the
    // font it has. The reference line follows the same order and takes the entry's quote font, not
    // one of its own.
    PreviewForm->SetQuoteFontName(!entry.QuoteFont.isEmpty() ? entry.QuoteFont
                                  : fonts                     ? fonts->QuoteFontName
                                                              : PreviewForm->QuoteFontName());
    PreviewForm->SetReferFontName(!entry.QuoteFont.isEmpty() ? entry.QuoteFont
                                  : fonts                     ? fonts->ReferFontName
                                                              : PreviewForm->ReferFontName());
    PreviewForm->SetQuoteCharset(entry.QuoteCharSet);
    PreviewForm->FQuote2 = SecondQuoteText(second, &entry);
    PreviewForm->ShowQuote(entry.Quote, 0);
    setReferenceLines(QuoteReference(&entry, second, 0), QuoteReference(&entry, second, 1),
                          QuoteReference(&entry, second, 2));
    FitReferenceLines();
}

// True means that the balloon was shown and the caller must not show the entry. An empty row gives
// false, as there is nothing to complain of.
bool TMainForm::sayModuleMissing(const QListWidget *list, int row)
{
    const TQuote *entry = RowQuote(list, row);
    if (!entry)
        return false;
    // A translation that is not installed, a book of it whose file is
    // missing or empty, or a place it does not hold: nothing of the entry can
    // be shown, and nothing else stands in for it.
    QString text;
    // The tests run from the widest to the narrowest and the first that fails gives the text: the
    // module, then the book's file, then the place. The place is checked only when the books are
    // in memory.
    if (const QString missing = MissingQuoteModule(*entry, BibleModules); !missing.isEmpty())
        text = MainErrorMessages.value(emModuleNotInstalled).arg(missing);
    else if (const QString file = EmptyQuoteBookFile(*entry, BibleModules, ModuleIndex); !file.isEmpty())
        text = MainErrorMessages.value(emBookNotOpened) + QLatin1Char(' ') + file;
    else if (ModuleReader->LoadAllBooks && StoredQuotePlaceMissing(*entry, BibleModules, ModuleIndex))
        text = MainErrorMessages.value(emAddressNotFound).trimmed();
    if (text.isEmpty())
        return false;
    const QListWidgetItem *item = list->item(row);
    // The row's rectangle is in viewport coordinates and must be mapped to the window the hint is
    // shown in. The hint points 20 pixels in from the row's left edge, at its bottom: a row with
    // left 0 and bottom 35 gives the point (20, 35).
    const QRect rect = item ? list->visualItemRect(item) : QRect();
    const QPoint anchor = list->viewport()->mapTo(this, QPoint(rect.left() + 20, rect.bottom()));
    BalloonHint->ActivateHintPos(this, anchor, text, QString(), 5000, TBalloonHint::biWarning,
                                 TBalloonHint::apLeftDown);
    return true;
}

// Only a history or plan source can be refused; for any other source this returns false without
// looking at the lists. It reads the list's current row, so that row must still be the one the
// source was taken from.
bool TMainForm::refuseMissingModuleSource()
{
    if (QuoteSource != qsHistory && QuoteSource != qsPlan)
        return false;
    const QListWidget *list = JournalPanel->BibleList(QuoteSource == qsPlan);
    return sayModuleMissing(list, list->currentRow());
}

void TMainForm::showTextEntry(const TQuote &entry)
{
    // The page is switched only when another one is open, and before the texts are set.
    if (MainPageControl->currentIndex() != pgText)
        ShowPage(pgText);
    TSText->SetTexts(entry.Reference.trimmed(), BarsToLineBreaks(entry.Quote));
}

// The stored text goes to the preview as it is, with no module looked up. Only entries of the text
// class also fill the Text page's fields.
void TMainForm::previewTextEntry(const TQuote &entry)
{
    PreviewDirty = true;
    if (entry.Class == TextEntryClass)
        showTextEntry(entry);
    if (PreviewForm) {
        PreviewForm->ShowQuote(entry.Quote, 0);
        // The reference is trimmed and given exactly one space at its end, however many were
        // stored: "Title  " becomes "Title ".
        PreviewForm->FReferCommon = entry.Reference.trimmed() + QLatin1Char(' ');
        FitReferenceLines();
    }
}

void TMainForm::showStoredRow(bool fromHistory)
{
    // Which list the row came from goes with the command: one that waits for
    // its turn still takes the row as its source and records no history row
    // again.
    if (SlideCommands && !SlideCommands->Take([this, fromHistory] { showStoredRow(fromHistory); }))
        return;
    // The Text page's lists show that page's preview: the Bible page's
    // source stays what the operator left there.
    const bool bible = MainPageControl->currentIndex() == pgBible;
    if (bible)
        QuoteSource = fromHistory ? qsHistory : qsPlan;
    // On the Text page false is passed even for a history row, as that page does not set
    // QuoteSource.
    showSlideNow(bible && fromHistory);
}

TJournalRowLook TMainForm::journalRowLook() const
{
    TJournalRowLook look;
    look.HeadColor = LBBook->palette().color(QPalette::Text);
    look.ChapterColor = LBChapter->palette().color(QPalette::Text);
    look.DefaultFontName = Params ? Params->ListFontName : ListFontName;
    // The lambda reads the modules each time it is called, so a look that is kept still follows
    // later changes, but it must not outlive the window it captured. It makes the first two tests
    // of sayModuleMissing; a place the module lacks is found only at the click.
    look.Unavailable = [this](const TQuote &entry) {
        return !MissingQuoteModule(entry, BibleModules).isEmpty() ||
               !EmptyQuoteBookFile(entry, BibleModules, ModuleIndex).isEmpty();
    };
    return look;
}

// Comes before the click of the same press. A press over the row's head opens the entry's place
// here and raises QuoteHeadClick, so takeStoredRowClick does not preview the row a second time.
void TMainForm::takeStoredRowPress(QListWidget *list, int row, bool plan, bool overHead)
{
    // Lowered even when the press hit no row, so that a skip left over from earlier does not reach
    // the next click.
    SkipVerseReset = false;
    if (row < 0)
        return;
    QuoteSource = plan ? qsPlan : qsHistory;
    // An entry of a translation that is not installed, or of a book without
    // its file, has no place to open: the click that follows says so.
    const TQuote *entry = RowQuote(list, row);
    const bool missing = entry && (!MissingQuoteModule(*entry, BibleModules).isEmpty() ||
                                   !EmptyQuoteBookFile(*entry, BibleModules, ModuleIndex).isEmpty());
    if (overHead && !missing) {
        QuoteHeadClick = true;
        RefreshFromQuoteSource(true);
    }
}

// Must come after the click has been handled. If the flag fell earlier, takeStoredRowClick would
// take a press on the head for an ordinary one and replace the preview.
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

bool TMainForm::previewFromListRow(TJournalListRole role) const
{
    // The Bible page compares the one source of the window, so history and plan cannot both answer
    // true there.
    if (role.Page == pgBible)
        return QuoteSource == (role.Plan ? qsPlan : qsHistory);
    // Pages past pgText belong to plugin frames, each of which keeps its own source of focus. The
    // Text page falls through to false.
    if (role.Page > pgText) {
        const TPluginFrame *frame = ActivePluginFrame();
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
    // With verses selected the plan gets all of them as ranges, but as quote only the text of the
    // first; without a selection it gets the preview's text and no ranges.
    if (!VerseRanges.isEmpty()) {
        // Verses count from 1 and rows from 0: a range that starts at verse 5 reads row 4. Row
        // lookup gives null outside the list, and the quote is then empty.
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
    // The entry is filled from the search hit and not from the tabs and lists, which may stand at
    // another place.
    auto entry = std::make_unique<TQuote>();
    entry->SetFromReference(*hit);
    entry->Quote = PreviewForm->FQuote;
    // A separate quote is used for the lookup, so the entry meant for the plan is not the one
    // handed to ResolveFlatBook.
    TQuote position;
    position.SetFromReference(*hit);
    if (const TBook *book = ResolveFlatBook(position)) {
        CopyBookNames(*entry->BookRecord, *book);
        // value(0) gives an empty name instead of failing when the book has no short names.
        entry->Reference = book->ShortNames.value(0);
    } else {
        entry->Reference = PreviewForm->FReferCommon;
    }
    const TModuleItem *module = CurrentModule();
    // These are copies on purpose. The entry is moved away in the call below and its own fields
    // are written there, so references into it would be read while they are being overwritten.
    const QString reference = entry->Reference, quote = entry->Quote;
    AddQuoteItem(reference, quote, nullptr, true, module ? module->FontName : QString(), module ? module->Charset : 1,
                 std::move(entry));
}

void TMainForm::ReactionOnF2Execute(QObject *)
{
    // Lowered so that the click run below clears the verse selection as a plain click on the row
    // does.
    SkipVerseReset = false;
    QAbstractItemView *list = CurrentPlanList();
    list->setFocus();
    // An existing current row is kept, and an empty list stays without one. The row is set
    // silently so that the handler runs once, through the explicit call below, and not also from
    // the change of row.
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
