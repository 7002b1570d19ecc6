// The four navigation lists of the Bible page (class, book, chapter, verse):
// their handlers for the mouse and the keys, the verse selection kept as
// verse runs, the keys the verse list shares with the quick-input edits, the
// search box and the plug-in pages, and going to a stored position through
// the lists' own handlers.
//
// The lists act on the operator's input only: a selection made here by code
// runs no handler (a handler that must run is called), while a click or a
// key that moves a list runs its click handler (TNavListBox).
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>

// Putting a quote's place into the four lists.
struct TMainForm::TQuotePlace
{
    // GoToQuote: the lists go to the quote's place; each list's step is
    // false when the quote's row was not there.
    static bool goToQuotePlace(TMainForm &form, TQuote *quote, bool keepClass, TNavListBox *verses);
    static bool selectQuoteClass(TMainForm &form, const TQuote &quote);
    static bool selectQuoteBook(TMainForm &form, TQuote *quote);
    static bool selectQuoteChapter(TMainForm &form, int chapter);
};

namespace {

constexpr Qt::KeyboardModifiers ShiftOrCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// The verse selected alone and scrolled to the middle of the list.
void selectCentredVerse(TNavListBox *verses, TVerseListDisplay &display, int verse)
{
    verses->clearSelection();
    verses->SetItemIndex(verse);
    verses->SetSelected(verse, true);
    QList<int> heights;
    for (int row = 0; row <= verse; ++row)
        heights.append(display.RowHeight(row));
    verses->SetTopIndex(CenteredTopRow(heights, verse, verses->viewport()->height()));
}

// The book list holds the books of a class row, each row owning its book:
// the whole-module row (0) lists the first three groups; "other" books are
// only found under their own row.
void fillClassBooks(QListWidget *list, const std::array<TClassesStringList<TBook> *, 4> &groups, int row)
{
    list->clear();
    const auto addBooks = [list](const TClassesStringList<TBook> *books) {
        if (!books)
            return;
        for (qsizetype i = 0; i < books->Count(); ++i) {
            auto *item = new QListWidgetItem(books->Strings(i), list);
            item->setData(BookRole, quintptr(books->GetObject(i)));
        }
    };
    if (row == 0)
        for (int group = 0; group < 3; ++group)
            addBooks(groups[group]);
    else if (row > 0 && row - 1 < int(groups.size()))
        addBooks(groups[row - 1]);
}

// The chapter list holds the book's chapter numbers (none without a book),
// filled at once and silently.
void fillBookChapters(QListWidget *list, const TBook *book)
{
    const TListUpdate update(list);
    const QSignalBlocker block(list);
    list->clear();
    for (int chapter = 1; book && chapter <= book->ChapterQty; ++chapter)
        list->addItem(QString::number(chapter));
}

} // namespace

TNavListBox *TMainForm::navList(QListWidget *list) const
{
    return static_cast<TNavListBox *>(list);
}

TPluginParams *TMainForm::bibleStyle() const
{
    return Params ? Params->FindPluginParams(BibleModeName) : nullptr;
}

// ===========================================================================
// Binding

void TMainForm::BindNavigationLists()
{
    TNavListBox *classes = navList(LBClass);
    classes->OnClick = [this] { LBClassClick(); };
    classes->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { LBClassMouseDown(); };
    classes->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { LBClassMouseUp(); };
    classes->Delegate()->DrawItem = [this](QPainter &p, const QStyleOptionViewItem &o, int row) {
        LBClassDrawItem(p, o, row);
    };

    TNavListBox *books = navList(LBBook);
    books->OnClick = [this] { LBBookClick(); };
    books->Delegate()->DrawItem = [this](QPainter &p, const QStyleOptionViewItem &o, int row) {
        LBBookDrawItem(p, o, row);
    };

    navList(LBChapter)->OnClick = [this] { LBChapterClick(); };

    TNavListBox *verses = navList(LBVerse);
    verses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    verses->setUniformItemSizes(true);
    verses->OnClick = [this] { LBVerseClick(); };
    verses->OnDblClick = [this] { LBVerseDblClick(); };
    verses->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos) {
        LBVerseMouseDown(button, shift, pos);
    };
    verses->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { LBVerseKeyDown(key, shift); };
    verses->OnKeyPress = [this](QChar &key) { LBVerseKeyPress(key); };
    verses->OnContextPopup = [this](const QPoint &pos) { LBVerseContextPopup(LBVerse, pos); };
    verses->OnWidthChange = [this] { Panel15Resize(); };
    verses->Delegate()->DrawItem = [this](QPainter &p, const QStyleOptionViewItem &o, int row) {
        LBVerseDrawItem(p, o, row);
    };
    verses->Delegate()->MeasureItem = [this](int row) { return VerseDisplay->RowHeight(row); };
    VerseDisplay->BibleStyle = [this] { return bibleStyle(); };
    VerseDisplay->RestoreSelection = [this] { RangesToSelection(&VerseRanges); };
    VerseDisplay->StyleChanged = [this] {
        if (!ApplyingSettings && CurrentPluginParams)
            CurrentPluginParams->SaveStyle();
    };
    connect(VerseDisplay->PngSBOneLine, &QToolButton::clicked, this, [this] { PngSBOneLineClick(); });
    connect(VerseDisplay->PngSBmanyLines, &QToolButton::clicked, this, [this] { PngSBmanyLinesClick(); });
    connect(VerseDisplay->PSBWGGrid, &QToolButton::clicked, this, [this] { PSBWGGridClick(); });

    for (QListWidget *list : {LBClass, LBBook, LBChapter, LBVerse}) {
        navList(list)->OnMouseMove = [this, list](const QPoint &) { LBMouseMove(list); };
        navList(list)->OnMouseLeave = [this] { LBVerseMouseLeave(); };
    }
}

// ===========================================================================
// Selection helpers

void TMainForm::RestoreVerseSelection()
{
    TNavListBox *verses = navList(LBVerse);
    const TListUpdate update(verses);
    const int focus = verses->ItemIndex();
    const int top = verses->TopIndex();
    RangesToSelection(&VerseRanges);
    if (focus >= 0) {
        verses->SetItemIndex(focus);
        verses->SetSelected(focus, true);
    }
    verses->SetTopIndex(top);
}

void TMainForm::ClearVerseSelection()
{
    TNavListBox *verses = navList(LBVerse);
    const TListUpdate update(verses);
    const int top = verses->TopIndex();
    VerseRanges.Clear();
    verses->clearSelection();
    verses->SetItemIndex(-1);
    verses->SetTopIndex(top);
}

void TMainForm::CollapseVerseSelection()
{
    TNavListBox *verses = navList(LBVerse);
    const int focus = verses->ItemIndex();
    ClearVerseSelection();
    verses->SetItemIndex(focus);
    verses->SetSelected(focus, true);
}

void TMainForm::FocusFirstSelectedVerse()
{
    TNavListBox *verses = navList(LBVerse);
    const int top = verses->TopIndex();
    const QList<int> rows = SelectedRows(LBVerse);
    if (!rows.isEmpty()) {
        SelectionToRanges(VerseRanges);
        verses->SetItemIndex(rows.first());
    }
    verses->SetTopIndex(top);
}

// ===========================================================================
// The lists

void TMainForm::SelectFirstItems()
{
    for (QListWidget *list : {LBClass, LBBook, LBChapter})
        if (list->count() > 0 && list->currentRow() < 0)
            SelectRowSilently(list, 0);
    TNavListBox *verses = navList(LBVerse);
    if (verses->count() > 0 && verses->ItemIndex() < 0) {
        verses->SetItemIndex(0);
        verses->SetSelected(0, true);
    }
}

void TMainForm::LBClassMouseDown()
{
    ClassListMouseDown = true;
}

void TMainForm::LBClassMouseUp()
{
    ClassListMouseDown = false;
}

void TMainForm::LBClassClick()
{
    const int index = LBClass->currentRow();
    if (index == LastClassIndex) {
        if (index == -1)
            LBBook->clear();
        return;
    }
    RowsToRanges(SelectedRows(LBVerse), CurrentQuote.Ranges);
    CurrentQuote.Verse = qint16(LBVerse->currentRow());
    const bool withMouse = ClassListMouseDown;

    {
        const TListUpdate update(LBBook);
        const QSignalBlocker block(LBBook);
        fillClassBooks(LBBook, ModuleReader->ClassBookLists, index);
        // The book is looked for among all books of the whole-module row.
        if (index == 0 && withMouse) {
            FlattenQuoteBook(CurrentQuote);
            CurrentQuote.ClassIndex = CurrentQuote.Class;
        }
    }

    // With the mouse, book, chapter and verses stay where the new row still has them.
    if (!withMouse || !GoToQuote(&CurrentQuote, true, true)) {
        SelectRowSilently(LBBook, LBBook->count() > 0 ? 0 : -1);
        LastBookIndex = -1;
        if (!SuppressBookClick)
            LBBookClick();
        LastVerseIndex = -1;
        LastVerseSelCount = 0;
        TNavListBox *verses = navList(LBVerse);
        if (withMouse && verses->count() > 0) {
            verses->clearSelection();
            verses->SetItemIndex(0);
            verses->SetSelected(0, true);
            LBVerseClick();
        } else {
            verses->SetItemIndex(-1);
        }
    }
    LastClassIndex = index;
}

void TMainForm::LBBookClick()
{
    int index = LBBook->currentRow();
    if (index == LastBookIndex) {
        if (index == -1)
            LBChapter->clear();
        return;
    }
    if (!KeepQuotePosition)
        CaptureQuotePosition(CurrentQuote);

    // A row without a book stands for nothing: the next row's book is taken.
    TBook *book = RowBook(LBBook, index);
    while (!book && index >= 0 && index + 1 < LBBook->count()) {
        ++index;
        SelectRowSilently(LBBook, index);
        book = RowBook(LBBook, index);
    }
    fillBookChapters(LBChapter, book);
    const bool loaded = book && (ModuleReader->LoadAllBooks || IndexBookChapters(book->PathName));
    LastBookIndex = loaded ? index : -1;
    if (loaded && ModuleReader->LoadAllBooks && CurrentModule())
        ModuleReader->NameMissingBookFile(*CurrentModule(), *book);

    SelectRowSilently(LBChapter, LBChapter->count() > 0 ? 0 : -1);
    LastChapterIndex = -1;
    LastVerseIndex = -1;
    LastVerseSelCount = 0;
    // A book without chapters (its file is missing) shows no verses, not
    // those the list held before.
    if (!loaded || LBChapter->count() == 0) {
        LBChapter->clear();
        LBVerse->clear();
        VerseRanges.Clear();
        PrepareVerseHeights(0);
        // Nor does the preview keep a verse of the book the operator left.
        if (book && !SuppressChapterClick)
            LBVerseClick();
    } else if (!SuppressChapterClick) {
        LBChapterClick();
    }
    navList(LBVerse)->SetItemIndex(-1);
    // The lists show this book now, also when a stored quote or a search hit
    // brought them here.
    SecondBook = listsSecondBook();
}

void TMainForm::LBChapterClick()
{
    const int index = LBChapter->currentRow();
    if (index == LastChapterIndex || LBBook->count() == 0)
        return;
    if (!KeepQuotePosition)
        CaptureQuotePosition(CurrentQuote);
    {
        const TListUpdate update(LBVerse);
        const QSignalBlocker block(LBVerse);
        LBVerse->clear();
        const TBook *book = RowBook(LBBook, LBBook->currentRow());
        if (book && index >= 0) {
            if (ModuleReader->LoadAllBooks) {
                if (index < book->Chapters.Count()) {
                    const QStringList &verses = book->Chapters[index]->Verses;
                    PrepareVerseHeights(int(verses.size()));
                    LBVerse->addItems(verses);
                }
            } else {
                ReadChapterVerses(book->PathName, LBVerse);
            }
        }
        // The heights follow the rows whichever way they came.
        if (VerseDisplay->VerseHeights.size() != LBVerse->count())
            PrepareVerseHeights(LBVerse->count());
        VerseRanges.Clear();
        navList(LBVerse)->SetItemIndex(-1);
    }
    LastChapterIndex = index;
    LastVerseIndex = -1;
    LastVerseSelCount = 0;
}

void TMainForm::LBVerseClick()
{
    // After Shift or Ctrl the caret goes to the first verse of the selection,
    // and the preview is built again whatever it showed.
    const bool extended = LastShiftState & ShiftOrCtrl;
    // The verse list becomes the source again: a search hit or a stored quote
    // previewed meanwhile left its book without the match in the second translation.
    if (!SecondBook)
        SecondBook = listsSecondBook();
    if (extended) {
        FocusFirstSelectedVerse();
        SelectionToRanges(VerseRanges);
        UpdateReferenceLines();
        FitReferenceLines();
        LastVerseIndex = -1;
        LastVerseSelCount = 0;
    } else if (RangesContain(VerseRanges, LBVerse->currentRow())) {
        // A plain click inside a multi-selection keeps it.
        RestoreVerseSelection();
    } else {
        FocusFirstSelectedVerse();
        SelectionToRanges(VerseRanges);
    }
    QuoteSource = qsVerseList;

    const int focus = LBVerse->currentRow();
    const int count = navList(LBVerse)->SelCount();
    // An empty list (a book without chapters) empties the preview.
    if (focus != LastVerseIndex || count != LastVerseSelCount || LBVerse->count() == 0) {
        CaptureQuotePosition(CurrentQuote);
        ShowVerseSelection(focus, count, extended);
        if (PreviewForm)
            LastVerseIndex = focus;
        // Another page's preview was left as it is.
        if (MainPageControl->currentIndex() == 0)
            PreviewDirty = true;
    }
    LastVerseSelCount = count;
    SearchPanel->ForgetShownResult();
    JournalPanel->ClearHistorySelection();
    LastHistoryIndex = -1;
}

void TMainForm::LBVerseDblClick()
{
    ShowSlide();
}

void TMainForm::LBVerseMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos)
{
    LastShiftState = shift & (ShiftOrCtrl | Qt::AltModifier);
    TNavListBox *verses = navList(LBVerse);
    const int row = verses->ItemAtPos(pos);
    const bool plain = !(shift & ShiftOrCtrl);
    if (button == Qt::RightButton) {
        if (row >= 0 && !RangesContain(VerseRanges, row)) {
            CollapseVerseSelection();
            ClearVerseSelection();
            verses->SetItemIndex(row);
            verses->SetSelected(row, true);
        } else if (row >= 0) {
            verses->SetItemIndex(row);
        }
    } else if (button == Qt::LeftButton && plain && row >= 0 && !RangesContain(VerseRanges, row)) {
        const TListUpdate update(verses);
        for (int other = 0; other < verses->count(); ++other)
            if (other != row)
                verses->SetSelected(other, false);
    }
    if (plain && RangesContain(VerseRanges, verses->ItemIndex())) {
        RestoreVerseSelection();
        verses->viewport()->update();
    }
}

void TMainForm::LBVerseKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    NavigationKeyDown(key, shift, nullptr);
}

void TMainForm::LBVerseKeyPress(QChar &key)
{
    // Ctrl+C: the selected verses as text; Ctrl+A: every verse.
    if (key.unicode() == 3) {
        CopyVersesToClipboard();
        key = QChar();
        return;
    }
    if (key.unicode() != 1)
        return;
    TNavListBox *verses = navList(LBVerse);
    {
        const TListUpdate update(verses);
        verses->selectAll();
        verses->SetItemIndex(verses->count() > 0 ? 0 : -1);
    }
    LBVerseClick();
    key = QChar();
}

void TMainForm::LBVerseContextPopup(QAbstractItemView *list, const QPoint &pos)
{
    if (list->focusPolicy() != Qt::NoFocus && list->isEnabled() && list->isVisible())
        list->setFocus(Qt::MouseFocusReason);
    const QModelIndex index = list->indexAt(pos);
    if (index.isValid())
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    auto *box = dynamic_cast<TListBoxHandlers *>(list);
    if (box && box->PopupMenu) {
        const QList<QAction *> items = box->PopupMenu->actions();
        if (!items.isEmpty())
            items[0]->setEnabled(index.isValid());
        if (items.size() > 2)
            items[2]->setEnabled(index.isValid());
    }
    if (index.isValid() && box && box->OnClick)
        box->OnClick();
}

void TMainForm::LBMouseMove(QAbstractItemView *list)
{
    Wheel.Aim(list);
}

void TMainForm::LBVerseMouseLeave()
{
    Wheel.Control = nullptr;
}

// ===========================================================================
// Keys shared by the lists, the edits and the plug-in pages

void TMainForm::NavigationKeyDown(int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame)
{
    LastShiftState = shift & (ShiftOrCtrl | Qt::AltModifier);
    const int pressed = key;
    // The link box the operator sees is the page's own: a plug-in page's
    // lists step as its box says, as its part list's Down does.
    const TPluginParams *page = CurrentPluginParams;
    int direction = 0, target = 0;
    if (!ArrowKeyPageStep(pressed, shift & Qt::ControlModifier, page && page->LinkPreviewAndSlide, direction, target))
        return;
    key = 0;

    if ((pressed == Qt::Key_Up || pressed == Qt::Key_Down) && (shift & Qt::ShiftModifier)) {
        if (frame) {
            frame->ExtendSelection();
            return;
        }
        TNavListBox *verses = navList(LBVerse);
        const int focus = verses->ItemIndex();
        if (focus >= 0) {
            const TListUpdate update(verses);
            if (pressed == Qt::Key_Up) {
                // The selection shrinks at its far end.
                for (int row = verses->count() - 1; row > focus; --row)
                    if (verses->Selected(row)) {
                        verses->SetSelected(row, false);
                        break;
                    }
            } else {
                // It grows by the first verse after the run the caret starts.
                verses->SetSelected(focus, true);
                int row = focus + 1;
                while (row < verses->count() && verses->Selected(row))
                    ++row;
                if (row < verses->count())
                    verses->SetSelected(row, true);
            }
        }
        LBVerseClick();
        return;
    }
    StepPage(direction, target);
}

// ===========================================================================
// Going to a stored position

bool TMainForm::FindBookByNames(TQuote *quote)
{
    const QSignalBlocker block(LBBook);
    LBBook->clearSelection();
    for (int row = 0; row < LBBook->count(); ++row) {
        if (BooksShareAbbreviation(RowBook(LBBook, row), quote->BookRecord.get())) {
            LBBook->setCurrentRow(row);
            return true;
        }
    }
    LBBook->setCurrentRow(LBBook->count() > 0 ? 0 : -1);
    quote->Chapter = 0;
    quote->Verse = 0;
    return false;
}

bool TMainForm::GoToQuote(TQuote *quote, bool keepClass, bool strict)
{
    if (GoToBusy)
        return true;
    const QScopedValueRollback<bool> busy(GoToBusy, true);
    // The tab change this may make finds the call busy: the place is put
    // into the new module's lists below.
    // On a plug-in page the tabs are the plug-in's modules.
    if (!ActivePluginFrame())
        ModuleTabs->SelectQuoteModules(*quote, BibleModules);
    if (strict && (quote->ClassIndex < 0 || quote->Book < 0))
        return false;

    TNavListBox *verses = navList(LBVerse);
    const TListUpdate update(verses);
    try {
        return TQuotePlace::goToQuotePlace(*this, quote, keepClass, verses);
    } catch (const std::exception &) {
        return false;
    }
}

bool TMainForm::TQuotePlace::goToQuotePlace(TMainForm &form, TQuote *quote, bool keepClass, TNavListBox *verses)
{
    form.LastClassIndex = form.LastBookIndex = form.LastChapterIndex = form.LastVerseIndex = -1;
    form.LastVerseSelCount = 0;
    // The handlers below may take their position into the current quote,
    // which can be this one: what to go to is read first.
    TVersRangeList ranges;
    if (quote->Ranges)
        for (const TVersRange *range : *quote->Ranges)
            ranges.Add(new TVersRange(range->From, range->To));
    int chapter = quote->Chapter;
    int verse = quote->Verse;
    bool found = true;

    bool classFound = true;
    if (keepClass) {
        if (form.LBClass->currentRow() != quote->ClassIndex)
            return false;
    } else {
        classFound = TQuotePlace::selectQuoteClass(form, *quote);
    }

    const bool bookFound = TQuotePlace::selectQuoteBook(form, quote);
    if (!bookFound) {
        found = false;
        chapter = 0;
        verse = 0;
    }
    // A quote that names its book is in place once the book is found by its
    // names, whatever group the class list files it under: a history row
    // keeps the row of the class list it was shown from, and a translation
    // of a single group of books lists them under that group alone. Its
    // verse runs then come back as its preview showed them.
    if (!classFound && !(bookFound && !quote->BookRecord->ShortNames.isEmpty()))
        found = false;
    {
        const QScopedValueRollback<bool> suppress(form.SuppressChapterClick, true);
        form.LBBookClick();
    }

    // A position without chapter or verse (a typed book alone) starts at
    // the first; one past the list's end is not found.
    found = TQuotePlace::selectQuoteChapter(form, chapter) && found;

    if (verse < 0 || verse >= verses->count()) {
        found = found && verse < 0;
        verse = 0;
    }
    if (verses->count() > 0)
        selectCentredVerse(verses, *form.VerseDisplay, verse);

    if (found && !ranges.isEmpty())
        form.RangesToSelection(&ranges);
    form.SelectionToRanges(form.VerseRanges);
    form.LBVerseClick();
    return found;
}

bool TMainForm::TQuotePlace::selectQuoteClass(TMainForm &form, const TQuote &quote)
{
    const auto kindOf = [&form](int row) { return form.LBClass->item(row)->data(GroupKindRole).toInt(); };
    bool found = true;
    int row = -1;
    if (quote.Class >= 0 && quote.Class < form.LBClass->count() && kindOf(quote.Class) == quote.ClassIndex)
        row = quote.Class;
    for (int r = 0; row < 0 && r < form.LBClass->count(); ++r)
        if (kindOf(r) == quote.ClassIndex)
            row = r;
    if (row < 0) {
        row = 0;
        found = false;
    }
    SelectRowSilently(form.LBClass, form.LBClass->count() > 0 ? row : -1);
    const QScopedValueRollback<bool> suppress(form.SuppressBookClick, true);
    form.LBClassClick();
    return found;
}

bool TMainForm::TQuotePlace::selectQuoteBook(TMainForm &form, TQuote *quote)
{
    const int book = quote->Book;
    if (book >= 0 && book < form.LBBook->count() &&
        (quote->BookRecord->ShortNames.isEmpty() ||
         BooksShareAbbreviation(RowBook(form.LBBook, book), quote->BookRecord.get()))) {
        SelectRowSilently(form.LBBook, book);
        return true;
    }
    return form.FindBookByNames(quote);
}

bool TMainForm::TQuotePlace::selectQuoteChapter(TMainForm &form, int chapter)
{
    bool found = true;
    if (chapter < 0 || chapter >= form.LBChapter->count()) {
        found = chapter < 0;
        chapter = 0;
    }
    SelectRowSilently(form.LBChapter, form.LBChapter->count() > 0 ? chapter : -1);
    const QScopedValueRollback<bool> keep(form.KeepQuotePosition, true);
    form.LBChapterClick();
    return found;
}

bool TMainForm::goToRowQuote(const QListWidget *list, int row, bool keepSecond)
{
    const TQuote *stored = RowQuote(list, row);
    if (!stored || sayModuleMissing(list, row))
        return false;
    TQuote quote;
    quote.Assign(*stored);
    // An entry naming no second translation leaves the second tab as it is.
    if (keepSecond)
        quote.ModuleShortNameSecond.clear();
    return GoToQuote(&quote, false, false);
}

bool TMainForm::GoToHistoryQuote()
{
    QListWidget *history = JournalPanel->SelectedHistory();
    return history && goToRowQuote(history, history->currentRow());
}
