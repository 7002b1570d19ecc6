// The quick input of the Bible page: the reference box of the module bar and
// the book, chapter and verse edits under the lists. Every change the
// operator makes moves the navigation lists at once, except the change a
// Backspace makes; a reference that leads nowhere turns red, shows the
// balloon and puts back what its beginning moved. The verse edit also sets
// the words the verse list highlights.
#include "mainwindow/window/Main.h"

#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/lists/BalloonHintUnit.h"
#include "mainwindow/panels/QuickInputUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>

// The quick-input boxes: their place to go back to, their red and balloon, what a typed text does.
struct TMainForm::TQuickBoxes
{
    // The book, chapter and verse boxes: whether their new text moves the
    // lists to `row` (the place to go back to held first); one that leads
    // nowhere takes them back there.
    static bool followQuickBox(TMainForm &form, const QString &text, int row);
    // The quick-input boxes' place to go back to (QuickInput.FastInputHome).
    static void holdFastInputHome(TMainForm &form);
    // A key typed into one of them: a new text begun makes the lists' place
    // the one to go back to.
    static void quickBoxKeyPress(TMainForm &form, const QLineEdit *box, QChar key);
    static void returnFastInputHome(TMainForm &form);
    // A quick-input box whose text leads nowhere: red, with the balloon
    // "address not found" under it.
    static void showAddressError(TMainForm &form, QLineEdit *box);
};

// Routes the keys and focus changes of the quick-input edits and the search
// box to the window's handlers before the edits act on them.
class TMainForm::TQuickInputEvents : public QObject
{
public:
    static constexpr const char *Name = "QuickInputEvents";
    // searchBox: the search panel's box, whose Up and Down go where the
    // verse quick input's go.
    TQuickInputEvents(TMainForm *form, QLineEdit *searchBox) : QObject(form), m_form(form), m_searchBox(searchBox)
    {
        setObjectName(QLatin1String(Name));
    }

    // The edits whose keys the filter reads first.
    std::array<QLineEdit *, 5> Edits() const
    {
        return {m_form->EFastInput, m_form->EBookFastInput, m_form->EChaptFastInput, m_form->EVersFastInput,
                m_searchBox};
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(edit, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            m_form->ESearchEnter(edit);
            break;
        case QEvent::FocusOut:
            // The edit takes its own leave first (which drops its selection);
            // the window's exit handler comes after it.
            static_cast<QObject *>(edit)->event(event);
            if (edit == m_form->EVersFastInput)
                m_form->EVersFastInputExit();
            else
                m_form->ESearchExit(edit);
            return true;
        default:
            break;
        }
        return false;
    }

private:
    // True when the key is taken from the edit.
    bool keyPress(QLineEdit *edit, QKeyEvent *event)
    {
        if (edit == m_form->EVersFastInput || edit == m_searchBox || edit == m_form->EFastInput) {
            int key = event->key();
            m_form->EVersFastInputKeyDown(edit, key, event->modifiers());
            if (key == 0)
                return true;
        }
        QChar typed = TypedChar(event);
        if (typed.isNull())
            return false;
        if (edit == m_form->EFastInput)
            m_form->EFastInputKeyPress(typed);
        else if (edit == m_form->EChaptFastInput)
            m_form->EChaptFastInputKeyPress(typed);
        else if (edit == m_form->EBookFastInput || edit == m_form->EVersFastInput)
            m_form->EVersFastInputKeyPress(edit, typed);
        return typed.isNull();
    }

    TMainForm *m_form;
    QLineEdit *m_searchBox;
};

namespace {

QColor defaultColor(const QLineEdit *edit, QPalette::ColorRole role)
{
    return QApplication::palette(edit).color(role);
}

// The book lists of the class list's groups, as the quick input searches them.
TBookGroups classBookGroups(const decltype(TBibleQtReader::ClassBookLists) &lists)
{
    TBookGroups groups;
    for (const TClassesStringList<TBook> *books : lists)
        if (books)
            groups.append(books);
    return groups;
}

// The reference box's text red or in the window's colour. Leaving the box
// selects its text, which the selection colours would then hide: the red
// stays on a selection too, so that the box says what it holds whatever has
// the focus.
void setReferenceBoxRed(QLineEdit *edit, bool red)
{
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
        SetControlColor(edit, role, red ? QColor(Qt::red) : defaultColor(edit, role));
}

} // namespace

void TMainForm::BindQuickInput()
{
    BalloonHint = new TBalloonHint(this);
    auto *events = new TQuickInputEvents(this, SearchPanel->SearchBox());
    for (QLineEdit *edit : events->Edits())
        edit->installEventFilter(events);
    // Only the operator's edits move the lists; a text set by code does not.
    connect(EFastInput, &QLineEdit::textEdited, this, [this] { EFastInputChange(); });
    connect(EBookFastInput, &QLineEdit::textEdited, this, [this] { EBookFastInputChange(); });
    connect(EChaptFastInput, &QLineEdit::textEdited, this, [this] { EChaptFastInputChange(); });
    connect(EVersFastInput, &QLineEdit::textEdited, this, [this] { EVersFastInputChange(); });
}

void TMainForm::UnbindQuickInput()
{
    auto *events = static_cast<TQuickInputEvents *>(
        findChild<QObject *>(QLatin1String(TQuickInputEvents::Name), Qt::FindDirectChildrenOnly));
    if (!events)
        return;
    for (QLineEdit *edit : events->Edits())
        if (edit)
            edit->disconnect(this);
    delete events;
}

bool TMainForm::ParseReference(const QString &text, TQuote *quote)
{
    const TBookGroups groups = classBookGroups(ModuleReader->ClassBookLists);
    return ::ParseReference(text, BibleModules, ModuleIndex, *quote, LBClass->currentRow(), LBBook->currentRow(),
                            &groups);
}

bool TMainForm::ReferenceResolves(const TQuote &quote)
{
    const TBook *book = ReferenceBook(classBookGroups(ModuleReader->ClassBookLists), quote);
    if (!book)
        return false;
    return ReferenceInBook(quote, book->ChapterQty, [this, book](int chapter) {
        if (ModuleReader->LoadAllBooks)
            return chapter < book->Chapters.Count() ? int(book->Chapters[chapter]->Verses.size()) : 0;
        // Books read on demand: the chapter is read as the chapter list would.
        QList<TChapterLabel> labels;
        for (int n = 1; n <= book->ChapterQty; ++n)
            labels.append({QString::number(n), TChapterLabel::NotFound});
        QStringList verses;
        if (!ModuleReader->IndexBookChapters(book->PathName, labels) ||
            !ModuleReader->ReadChapterVerses(book->PathName, labels, chapter, verses))
            return 0;
        return int(verses.size());
    });
}

// ===========================================================================
// The reference box

void TMainForm::TQuickBoxes::showAddressError(TMainForm &form, QLineEdit *box)
{
    setReferenceBoxRed(box, true);
    // The reference box's balloon stands where it always has; the boxes
    // under the lists lie deeper in the window, and theirs points at their
    // lower edge.
    const QPoint anchor =
        box == form.EFastInput ? box->mapTo(&form, QPoint(box->x() - box->width(), box->y() + box->height()))
                          : box->mapTo(&form, QPoint(box->width() / 2, box->height()));
    form.BalloonHint->ActivateHintPos(&form, anchor, MainErrorMessages.value(emAddressNotFound), QString(), 5000, TBalloonHint::biWarning,
                                 TBalloonHint::apLeftDown);
}

void TMainForm::EFastInputChange()
{
    const QString text = EFastInput->text();
    if (text.isEmpty()) {
        BalloonHint->CancelHint();
        QuickInput.FastInputUnresolved = false;
        return;
    }
    TQuote quote;
    bool valid = ParseReference(text.toLower(), &quote) && ReferenceResolves(quote);
    // A reference that leads nowhere moves nothing: the lists, the preview
    // and the verse the steps go on from stay where the operator had them
    // before typing, so that nothing the operator did not ask for can reach
    // the projector from them.
    if (valid) {
        setReferenceBoxRed(EFastInput, false);
        BalloonHint->CancelHint();
        if (!QuickInput.BackspaceTyped) {
            if (!QuickInput.FastInputAway)
                TQuickBoxes::holdFastInputHome(*this);
            QuickInput.FastInputAway = true;
            if (!GoToQuote(&quote, false, false))
                valid = false;
        }
    } else if (!QuickInput.BackspaceTyped && QuickInput.FastInputAway) {
        // Its beginning led somewhere ("Jo" for "Jo3:16"), which the operator
        // did not choose: the lists go back to where they were.
        TQuickBoxes::returnFastInputHome(*this);
    }
    QuickInput.FastInputUnresolved = !valid;
    if (!valid)
        TQuickBoxes::showAddressError(*this, EFastInput);
    QuickInput.BackspaceTyped = false;
}

// The rows as they stand (the class row too, not the branch it resolves to)
// and the preview as it reads, so that going back shows both as they were.
void TMainForm::TQuickBoxes::holdFastInputHome(TMainForm &form)
{
    TQuickInputState::THome &home = form.QuickInput.FastInputHome;
    form.CapturePlaceWithVerses(home.Rows);
    home.Rows.Class = home.Rows.ClassIndex = qint16(form.LBClass->currentRow());
    home.Rows.Book = qint16(form.LBBook->currentRow());
    home.Current.Assign(form.CurrentQuote);
    home.Source = form.QuoteSource;
    home.Dirty = form.PreviewDirty;
    if (form.PreviewForm) {
        home.Page = form.PreviewForm->CurrentPage();
        home.Quote = form.PreviewForm->FQuote;
        home.Quote2 = form.PreviewForm->FQuote2;
        home.ReferCommon = form.PreviewForm->FReferCommon;
        home.Refer1 = form.PreviewForm->FRefer1;
        home.Refer2 = form.PreviewForm->FRefer2;
    }
}

void TMainForm::TQuickBoxes::returnFastInputHome(TMainForm &form)
{
    form.QuickInput.FastInputAway = false;
    const TQuickInputState::THome &home = form.QuickInput.FastInputHome;
    TQuote rows;
    rows.Assign(home.Rows);
    form.GoToQuote(&rows, false, false);
    if (home.Rows.Verse < 0) {
        // A chapter opened without a verse chosen in it.
        form.ClearVerseSelection();
        form.LastVerseIndex = -1;
        form.LastVerseSelCount = 0;
    }
    form.CurrentQuote.Assign(home.Current);
    form.QuoteSource = home.Source;
    // The preview reads as it read (it may have shown a verse the lists have
    // since left), at its page, live or not as it was.
    if (form.PreviewForm && form.MainPageControl->currentIndex() == 0) {
        form.PreviewForm->FQuote2 = home.Quote2;
        form.PreviewForm->ShowQuote(home.Quote, 0);
        form.PreviewForm->FReferCommon = home.ReferCommon;
        form.PreviewForm->FRefer1 = home.Refer1;
        form.PreviewForm->FRefer2 = home.Refer2;
        const int pages = std::max(form.PreviewForm->QuotePages().Count, form.PreviewForm->SecondPages().Count);
        form.PreviewForm->ShowPage(std::clamp(home.Page, 0, std::max(pages - 1, 0)));
        form.FitReferenceLines();
    }
    form.PreviewDirty = home.Dirty;
}

bool TMainForm::RefuseShowFromQuickInput()
{
    if (MainPageControl->currentIndex() != 0)
        return false;
    const struct
    {
        QLineEdit *box;
        bool unresolved;
    } boxes[] = {{EFastInput, QuickInput.FastInputUnresolved},
                 {EBookFastInput, QuickInput.BookUnresolved},
                 {EChaptFastInput, QuickInput.ChapterUnresolved},
                 {EVersFastInput, QuickInput.VerseUnresolved}};
    for (const auto &b : boxes)
        if (b.unresolved && focusWidget() == b.box) {
            TQuickBoxes::showAddressError(*this, b.box);
            return true;
        }
    return false;
}

void TMainForm::markQuickInputBox(QLineEdit *box, bool &unresolved, bool resolves)
{
    unresolved = !resolves;
    if (resolves) {
        setReferenceBoxRed(box, false);
        BalloonHint->CancelHint();
    } else {
        TQuickBoxes::showAddressError(*this, box);
    }
}

void TMainForm::EFastInputKeyPress(QChar &key)
{
    if (key.unicode() == 8 && !EFastInput->text().isEmpty())
        QuickInput.BackspaceTyped = true;
    // Typed over the whole text: a new reference begins from where the last
    // one left the lists.
    else if (EFastInput->hasSelectedText() && EFastInput->selectedText() == EFastInput->text())
        QuickInput.FastInputAway = false;
}

// ===========================================================================
// The book, chapter and verse edits

void TMainForm::EBookFastInputChange()
{
    const TBookGroups groups = classBookGroups(ModuleReader->ClassBookLists);
    const TBookPlace place = FindBookByPrefix(groups, EBookFastInput->text());
    markQuickInputBox(EBookFastInput, QuickInput.BookUnresolved,
                      BoxTextResolves(EBookFastInput->text(), place.Found() ? 0 : -1));
    if (!TQuickBoxes::followQuickBox(*this, EBookFastInput->text(), place.Found() ? 0 : -1))
        return;
    int row = BookListRow(groups, place, LBClass->currentRow());
    if (row < 0) {
        // The selected class does not list the book: its own group's row does.
        SelectRowSilently(LBClass, place.Group + 1);
        {
            const QScopedValueRollback<bool> suppress(SuppressBookClick, true);
            LBClassClick();
        }
        row = place.Book;
    }
    if (row >= LBBook->count())
        return;
    SelectRowSilently(LBBook, row);
    LBBookClick();
}

void TMainForm::EChaptFastInputChange()
{
    const int row = ChapterBoxRow(EChaptFastInput->text(), LBChapter->count());
    markQuickInputBox(EChaptFastInput, QuickInput.ChapterUnresolved, BoxTextResolves(EChaptFastInput->text(), row));
    if (!TQuickBoxes::followQuickBox(*this, EChaptFastInput->text(), row))
        return;
    SelectRowSilently(LBChapter, row);
    LBChapterClick();
}

// The book, chapter and verse boxes: whether the lists go to the row the
// text leads to (true); a text that leads nowhere takes them back to where
// they stood before the box's text moved them.
bool TMainForm::TQuickBoxes::followQuickBox(TMainForm &form, const QString &text, int row)
{
    const TBoxMove move = QuickBoxMove(text, row, form.QuickInput.BackspaceTyped, form.QuickInput.FastInputAway);
    form.QuickInput.BackspaceTyped = false;
    if (move == TBoxMove::Return)
        TQuickBoxes::returnFastInputHome(form);
    if (move != TBoxMove::Go)
        return false;
    if (!form.QuickInput.FastInputAway)
        TQuickBoxes::holdFastInputHome(form);
    form.QuickInput.FastInputAway = true;
    return true;
}

void TMainForm::TQuickBoxes::quickBoxKeyPress(TMainForm &form, const QLineEdit *box, QChar key)
{
    if (QuickBoxStartsAnew(box->text(), box->selectedText(), key))
        form.QuickInput.FastInputAway = false;
}

void TMainForm::EChaptFastInputKeyPress(QChar &key)
{
    TQuickBoxes::quickBoxKeyPress(*this, EChaptFastInput, key);
    const char16_t c = key.unicode();
    if (c == 8) {
        if (!EChaptFastInput->text().isEmpty())
            QuickInput.BackspaceTyped = true;
    } else if (c == 9) {
        EChaptFastInputChange();
    } else if (c != 13 && !(c >= '0' && c <= '9') && c >= 0x20) {
        key = QChar();
    }
}

void TMainForm::EVersFastInputChange()
{
    const QString text = EVersFastInput->text();
    if (QuickInput.VersFastInputLocked || text == QuickInput.LastVersFastInputText)
        return;
    QuickInput.LastVersFastInputText = text;
    // While the search results are shown the text leads to one of them, by its words.
    if (SearchPanel->FollowVerseInput(text, QuickInput.BackspaceTyped))
        return;

    SearchWords = NormalizeSearchText(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The row the text leads to in the verse list.
    TNavListBox *verses = navList(LBVerse);
    const int row = VerseBoxRow(text, verses->count(), [verses](int r) { return verses->item(r)->text(); });
    markQuickInputBox(EVersFastInput, QuickInput.VerseUnresolved, BoxTextResolves(text, row));

    if (TQuickBoxes::followQuickBox(*this, text, row)) {
        {
            const TListUpdate update(verses);
            ClearVerseSelection();
            verses->SetItemIndex(row);
            verses->SetSelected(row, true);
        }
        LBVerseClick();
    }
    // The highlighted words are drawn anew.
    LBVerse->viewport()->update();
}

void TMainForm::EVersFastInputKeyPress(QLineEdit *edit, QChar &key)
{
    TQuickBoxes::quickBoxKeyPress(*this, edit, key);
    if (key.unicode() == 8 && !edit->text().isEmpty())
        QuickInput.BackspaceTyped = true;
}

void TMainForm::EVersFastInputKeyDown(QLineEdit *edit, int &key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return;
    // While the search results are shown the keys walk them.
    if (SearchPanel->StepResult(key == Qt::Key_Up ? -1 : 1)) {
        key = 0;
        return;
    }
    {
        const QScopedValueRollback<bool> locked(QuickInput.VersFastInputLocked, true);
        NavigationKeyDown(key, shift, nullptr);
    }
    QuickInput.FastInputAway = false;
    if (edit->isVisible())
        edit->setFocus();
}

void TMainForm::EVersFastInputExit()
{
    SetControlColor(EVersFastInput, QPalette::Base, defaultColor(EVersFastInput, QPalette::Base));
    EVersFastInputChange();
}

void TMainForm::ESearchEnter(QLineEdit *edit)
{
    if (edit == EFastInput || edit == EBookFastInput || edit == EChaptFastInput || edit == EVersFastInput)
        QuickInput.FastInputAway = false;
    if (Params)
        SetControlColor(edit, QPalette::Base, TColorToQColor(Params->ActiveInputFieldColor));
}

void TMainForm::ESearchExit(QLineEdit *edit)
{
    SetControlColor(edit, QPalette::Base, defaultColor(edit, QPalette::Base));
    edit->selectAll();
    BalloonHint->CancelHint();
}
