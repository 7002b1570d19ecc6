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
#include "mainwindow/JournalListBoxUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/ModuleTabsUnit.h"
#include "mainwindow/QuoteTextUnit.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/TextPageUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "output/OutScreenUnit.h"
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

TListBoxHandlers *handlersOf(QAbstractItemView *list)
{
    return dynamic_cast<TListBoxHandlers *>(list);
}

} // namespace

// ===========================================================================
// Construction

void TMainForm::BindJournalLists()
{
    TJournalPanel &panel = *JournalPanel;
    panel.CreateContextMenus(this);
    connect(panel.N15, &QAction::triggered, this, [this] { N15Click(); });
    connect(panel.MIPlanGoTo, &QAction::triggered, this, [this] { N15Click(); });
    connect(panel.MIDelHisItem, &QAction::triggered, this, [this] { MIDelHisItemClick(); });
    connect(panel.MIHistClear, &QAction::triggered, this, [this] { MIHistClearClick(); });

    for (QListWidget *list : {panel.LBHistoryBible, panel.LBPlanBible}) {
        TJournalListBox *box = journalBox(list);
        box->Delegate()->DrawItem = [this, box](QPainter &painter, const QStyleOptionViewItem &option, int row) {
            LBHistoryBibleDrawItem(box, painter, option, row);
        };
        box->OnClick = [this, box] { LBHistoryBibleClick(box); };
        box->OnMouseMove = [this, box](const QPoint &pos) { LBHistoryBibleMouseMove(box, pos); };
        box->OnMouseDown = [this, box](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
            LBHistoryBibleMouseDown(box, button, pos);
        };
        // The plan's own mouse-up (its toolbar) ends a head click too.
        box->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { LBHistoryBibleMouseUp(); };
    }
    for (QListWidget *list : {panel.LBHistoryText, panel.LBPlanText})
        journalBox(list)->OnClick = [this, list] { LBHistoryTextClick(list); };
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{
             panel.LBHistoryBible, panel.LBPlanBible, panel.LBHistoryText, panel.LBPlanText, panel.LBHistoryPlug,
             panel.LBPlanPlug}) {
        TListBoxHandlers *box = handlersOf(list);
        box->OnContextPopup = [this, list](const QPoint &pos) { LBContextPopup(list, pos); };
        if (list != panel.LBHistoryPlug && list != panel.LBPlanPlug)
            box->OnDblClick = [this, list] { LBHistoryBibleDblClick(list); };
        if (list != panel.LBHistoryBible && list != panel.LBPlanBible)
            box->OnKeyDown = [this](int &key, Qt::KeyboardModifiers) {
                if (key != Qt::Key_Return && key != Qt::Key_Enter)
                    return;
                QChar typed(u'\r');
                LBHistoryTextKeyPress(typed);
                if (typed.isNull())
                    key = 0;
            };
    }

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
    } else if (TPluginFrame *frame = ActivePluginFrame()) {
        JournalPanel->AddToPluginJournal(frame);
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

    TJournalListBox *list = journalBox(page == pgBible ? (toPlan ? JournalPanel->LBPlanBible : JournalPanel->LBHistoryBible)
                                                       : (toPlan ? JournalPanel->LBPlanText : JournalPanel->LBHistoryText));
    TQuoteJournal &journal = list->Journal();
    QString rowReference = entry->Reference;
    const QString rowQuote = entry->Quote;
    if (page == pgText) {
        AppendTextItem(journal, rowReference, std::move(entry), pgText, rowQuote);
    } else if (!isNew) {
        AppendBibleQuote(journal, rowReference, std::move(entry), rowQuote);
    } else {
        if (!entry->BookRecord->ShortNames.isEmpty())
            rowReference = entry->BookRecord->ShortNames.first();
        AppendBibleItem(journal, rowReference, std::move(entry), LBVerse->currentRow(), LBChapter->currentRow(),
                        LBBook->currentRow(), LBClass->currentRow(), rowQuote);
    }
    list->Journal().Trim(list->Journal().Capacity());
    list->ShowEnd();
}

void TMainForm::ClearJournalList(QAbstractItemView *list)
{
    JournalPanel->ClearList(list, ActivePluginFrame());
    UpdatePlanButtons(CurrentPlanList());
}

QAbstractItemView *TMainForm::CurrentHistoryList() const
{
    return JournalPanel->HistoryList(MainPageControl->currentIndex());
}

QAbstractItemView *TMainForm::CurrentPlanList() const
{
    return JournalPanel->PlanList(MainPageControl->currentIndex());
}

// ===========================================================================
// The journal files

void TMainForm::SaveHistory()
{
    JournalPanel->SaveFile(JournalPanel->SaveTarget(DataFolder + HistoryFileName), HistoryFileBytes(JournalPanel->Journals, PluginFrameList),
                           TJournalPanel::TFileKind::History);
}

void TMainForm::SavePlan(const QString &fileName, const QString &journalName)
{
    // All journals go into the plan kept between runs, one into a plan file.
    JournalPanel->SaveFile(JournalPanel->SaveTarget(fileName), PlanFileBytes(JournalPanel->Journals, PluginFrameList, journalName),
                           journalName.isEmpty() ? TJournalPanel::TFileKind::KeptPlan : TJournalPanel::TFileKind::PlanFile);
}

void TMainForm::LoadHistory()
{
    JournalPanel->LoadFile(DataFolder + HistoryFileName, QString(), false, PluginFrameList);
}

void TMainForm::LoadPlan(const QString &fileName, const QString &journalName)
{
    JournalPanel->LoadFile(fileName, journalName, true, PluginFrameList);
}

// ===========================================================================
// Clicks, drawing and the mouse

void TMainForm::LBHistoryBibleClick(QListWidget *list)
{
    QuoteSource = list == JournalPanel->LBHistoryBible ? qsHistory : qsPlan;
    if (QuoteHeadClick) {
        // The press opened the entry's place already.
        if (MainPageControl->currentIndex() != pgBible)
            ShowPage(pgBible);
        SkipVerseReset = false;
    } else {
        const TQuote *entry = RowQuote(list, list->currentRow());
        if (sayModuleMissing(list, list->currentRow())) {
            // Nothing of another translation stands in for it.
            if (PreviewForm) {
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
        if (SkipVerseReset) {
            SkipVerseReset = false;
        } else {
            ClearVerseSelection();
            LastVerseIndex = -1;
            LastVerseSelCount = 0;
        }
    }
    SearchPanel->ResultList()->SelectRow(-1);
    if (list == JournalPanel->LBPlanBible)
        journalBox(JournalPanel->LBHistoryBible)->SelectSilently(-1);
}

void TMainForm::previewStoredQuote(const TQuote &entry)
{
    // A show opens the entry's place and puts live what its translation
    // holds there (another verse-number form, a text edited since, a
    // refrain): the preview shows that, and the entry's own copy only
    // where the place is not there to open.
    const int index =
        entry.ModuleShortName.isEmpty() ? ModuleIndex : FindModuleByShortName(BibleModules, entry.ModuleShortName);
    const TModuleItem *module = index >= 0 && index < BibleModules.Count() ? BibleModules[index] : nullptr;
    const std::optional<QString> placed =
        ModuleReader->LoadAllBooks ? StoredQuotePlaceText(module, entry, VersesOneByOne()) : std::nullopt;
    if (placed) {
        ApplyModuleQuoteFonts(PreviewForm, module, Params ? bibleStyle() : CurrentPluginParams);
        PreviewForm->FQuote2 = SecondQuoteText(CTSBooks->TabIndexSecond(), &entry);
        PreviewForm->ShowQuote(*placed, 0);
        setReferenceLines(QuoteReference(&entry, -2, 0), QuoteReference(&entry, -2, 1), QuoteReference(&entry, -2, 2));
        FitReferenceLines();
        return;
    }
    const TPluginParams *style = bibleStyle();
    const TFontParam *fonts = style ? &style->SlideParams.FontParam : nullptr;
    PreviewForm->SetQuoteFontName(!entry.QuoteFont.isEmpty() ? entry.QuoteFont
                                  : fonts                     ? fonts->QuoteFontName
                                                              : PreviewForm->QuoteFontName());
    PreviewForm->SetReferFontName(!entry.QuoteFont.isEmpty() ? entry.QuoteFont
                                  : fonts                     ? fonts->ReferFontName
                                                              : PreviewForm->ReferFontName());
    PreviewForm->SetQuoteCharset(entry.QuoteCharSet);
    PreviewForm->FQuote2 = SecondQuoteText(CTSBooks->TabIndexSecond(), &entry);
    PreviewForm->ShowQuote(entry.Quote, 0);
    setReferenceLines(QuoteReference(&entry, -2, 0), QuoteReference(&entry, -2, 1), QuoteReference(&entry, -2, 2));
    FitReferenceLines();
}

bool TMainForm::sayModuleMissing(const QListWidget *list, int row)
{
    const TQuote *entry = RowQuote(list, row);
    if (!entry)
        return false;
    // A translation that is not installed, or a book of it whose file is
    // missing or empty: nothing of the entry can be shown.
    QString text;
    if (const QString missing = MissingQuoteModule(*entry, BibleModules); !missing.isEmpty())
        text = MainErrorMessages.value(emModuleNotInstalled).arg(missing);
    else if (const QString file = EmptyQuoteBookFile(*entry, BibleModules, ModuleIndex); !file.isEmpty())
        text = MainErrorMessages.value(emBookNotOpened) + QLatin1Char(' ') + file;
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
    if (QuoteSource == qsHistory)
        return sayModuleMissing(JournalPanel->LBHistoryBible, JournalPanel->LBHistoryBible->currentRow());
    if (QuoteSource == qsPlan)
        return sayModuleMissing(JournalPanel->LBPlanBible, JournalPanel->LBPlanBible->currentRow());
    return false;
}

void TMainForm::showTextEntry(const TQuote &entry)
{
    if (MainPageControl->currentIndex() != pgText)
        ShowPage(pgText);
    TSText->SetTexts(entry.Reference.trimmed(), BarsToLineBreaks(entry.Quote));
}

void TMainForm::LBHistoryTextClick(QListWidget *list)
{
    const TQuote *entry = RowQuote(list, list->currentRow());
    if (!entry)
        return;
    PreviewDirty = true;
    if (entry->Class == TextEntryClass)
        showTextEntry(*entry);
    if (PreviewForm) {
        PreviewForm->ShowQuote(entry->Quote, 0);
        PreviewForm->FReferCommon = entry->Reference.trimmed() + QLatin1Char(' ');
        FitReferenceLines();
    }
}

void TMainForm::LBHistoryBibleDblClick(QAbstractItemView *list)
{
    QuoteSource = qsPlan;
    if (list == JournalPanel->LBHistoryBible) {
        QuoteSource = qsHistory;
        JournalShowing = true;
    }
    ShowSlide();
    JournalShowing = false;
}

void TMainForm::LBHistoryBibleDrawItem(QListWidget *list, QPainter &painter, const QStyleOptionViewItem &option,
                                       int index)
{
    TJournalRowLook look;
    look.HeadColor = list == JournalPanel->LBPlanBible ? QColor(0, 0, 128) : LBBook->palette().color(QPalette::Text);
    look.ChapterColor = LBChapter->palette().color(QPalette::Text);
    look.DefaultFontName = Params ? Params->ListFontName : ListFontName;
    look.Unavailable = [this](const TQuote &entry) {
        return !MissingQuoteModule(entry, BibleModules).isEmpty() ||
               !EmptyQuoteBookFile(entry, BibleModules, ModuleIndex).isEmpty();
    };
    journalBox(list)->DrawRow(painter, option, index, look);
}

void TMainForm::LBHistoryBibleMouseMove(QListWidget *list, const QPoint &pos)
{
    Wheel.Aim(list);
    list->viewport()->setCursor(journalBox(list)->OverHead(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TMainForm::LBHistoryBibleMouseDown(QListWidget *list, Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::LeftButton)
        return;
    SkipVerseReset = false;
    const QModelIndex index = list->indexAt(pos);
    if (!index.isValid() || index.row() != list->currentRow())
        return;
    QuoteSource = list == JournalPanel->LBHistoryBible ? qsHistory : qsPlan;
    // An entry of a translation that is not installed, or of a book without
    // its file, has no place to open: the click that follows says so.
    const TQuote *entry = RowQuote(list, index.row());
    const bool missing = entry && (!MissingQuoteModule(*entry, BibleModules).isEmpty() ||
                                   !EmptyQuoteBookFile(*entry, BibleModules, ModuleIndex).isEmpty());
    if (journalBox(list)->OverHead(pos) && !missing) {
        QuoteHeadClick = true;
        RefreshFromQuoteSource(true);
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

void TMainForm::LBContextPopup(QAbstractItemView *list, const QPoint &pos)
{
    JournalPanel->PrepareContextMenu(list, pos, ActivePluginFrame());
}

void TMainForm::N15Click()
{
    const int page = MainPageControl->currentIndex();
    if (page == pgBible) {
        GoToHistoryQuote();
        RefreshFromQuoteSource(true);
    } else if (page != pgText) {
        TPluginFrame *frame = ActivePluginFrame();
        if (!frame)
            return;
        const bool plan = JournalPanel->ContextList == JournalPanel->LBPlanPlug;
        frame->OpenListItem(plan ? lkPlan : lkJournal, currentRowOf(plan ? JournalPanel->LBPlanPlug : JournalPanel->LBHistoryPlug));
    }
}

void TMainForm::MIDelHisItemClick()
{
    QAbstractItemView *list = CurrentHistoryList();
    JournalPanel->DeleteHistoryRow(list, ActivePluginFrame(), previewFromListRow(list));
}

bool TMainForm::previewFromListRow(const QAbstractItemView *list) const
{
    if (list == JournalPanel->LBHistoryBible)
        return QuoteSource == qsHistory;
    if (list == JournalPanel->LBPlanBible)
        return QuoteSource == qsPlan;
    const TPluginFrame *frame = ActivePluginFrame();
    if (list == JournalPanel->LBHistoryPlug)
        return frame && frame->FFocusSource == pfsJournal;
    if (list == JournalPanel->LBPlanPlug)
        return frame && frame->FFocusSource == pfsPlan;
    return false;
}

void TMainForm::MIHistClearClick()
{
    ClearJournalList(CurrentHistoryList());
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
