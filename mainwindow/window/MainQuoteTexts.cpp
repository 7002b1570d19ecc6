// The texts of a Bible quote on the preview beside those of the verse list's
// selection: the quotation joined from another translation's chapter, the
// reference lines (common, first and second translation) of a search hit and
// of a stored quote, the book of the second translation that goes with them,
// the fonts the quotation is shown in, and the selection as text on the
// clipboard.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "mainwindow/lists/JournalListBoxUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QSignalBlocker>

// The window fills the book list's rows with the role RowBook reads.
static_assert(BookRole == BookItemRole);

const TModuleItem *TMainForm::CurrentModule() const
{
    return ModuleIndex >= 0 && ModuleIndex < BibleModules.Count() ? BibleModules[ModuleIndex] : nullptr;
}

// ===========================================================================
// The quotation

QString TMainForm::JoinSelectedVersesOf(const TChapter *chapter) const
{
    return JoinChapterVerses(chapter, SelectedRows(LBVerse));
}

QString TMainForm::SecondVerseText(const TBook *book) const
{
    const int c = LBChapter->currentRow();
    if (!book || c < 0 || c >= book->ChapterQty || c >= book->Chapters.Count())
        return QString();
    const TChapter *chapter = book->Chapters[c];
    if (!VersesOneByOne() && SelectedRows(LBVerse).size() > 1)
        return JoinSelectedVersesOf(chapter);
    const int caret = LBVerse->currentRow();
    return caret >= 0 && caret < chapter->Verses.size() ? chapter->Verses[caret] : QString();
}

// ===========================================================================
// Verse numbers and reference lines

QString TMainForm::HitReference(int secondIndex, int kind, const TReference &hit)
{
    THitPosition position;
    if (!FindHitPosition(CurrentModule(), hit, position))
        return QString();
    TQuote quote;
    quote.SetFromReference(hit);
    const QString second = kind == 0 || kind == 2 ? SecondBookName(secondIndex, &quote, kind == 2) : QString();
    return HitReferenceLine(position, hit.Chapter, kind, second);
}

QString TMainForm::QuoteReference(const TQuote *quote, int secondIndex, int kind, int pageVerse)
{
    if (!quote)
        return QString();
    const QString second = kind == 0 || kind == 2 ? SecondBookName(secondIndex, quote, kind == 2) : QString();
    return QuoteReferenceLine(*quote, kind, second, pageVerse);
}

QString TMainForm::SecondBookName(int secondIndex, const TQuote *quote, bool full)
{
    const TBook *book = FindSecondBook(secondIndex == -2 ? SecondModuleIndex : secondIndex, quote);
    // A second translation without text for the place plays no part in the
    // slide, which is laid out as one of a single translation.
    if (!book || TrimBlanks(SecondRangesText(book, quote)).isEmpty())
        return QString();
    if (full)
        return book->FullName;
    return book->ShortNames.isEmpty() ? QString() : QLatin1Char('(') + book->ShortNames.first() + QLatin1Char(')');
}

TBook *TMainForm::listsSecondBook() const
{
    if (SecondModuleIndex < 0 || SecondModuleIndex >= BibleModules.Count())
        return nullptr;
    return FindMatchingBook(BibleModules[SecondModuleIndex], RowBook(LBBook, LBBook->currentRow()));
}

TBook *TMainForm::FindSecondBook(int moduleIndex, const TQuote *quote)
{
    if (moduleIndex < 0 || moduleIndex >= BibleModules.Count() || LBBook->currentRow() < 0)
        return nullptr;
    if (!quote) {
        if (QuoteSource == qsVerseList)
            return FindMatchingBook(BibleModules[moduleIndex], RowBook(LBBook, LBBook->currentRow()));
        // A search hit has no book to match.
        quote = SelectedStoredQuote();
        if (!quote)
            return nullptr;
    }
    // The quote's book in the first translation, found on a copy of its
    // position so that the quote keeps its own. A stored quote names the
    // translation it was shown in, which its show goes to: before that, while
    // it is only previewed, another one may be first.
    TQuote position(quote->Class, quote->Book, quote->Chapter, quote->Verse);
    position.ClassIndex = quote->ClassIndex;
    const int named =
        quote->ModuleShortName.isEmpty() ? -1 : FindModuleByShortName(BibleModules, quote->ModuleShortName);
    const TModuleItem *first = named >= 0 ? BibleModules[named] : CurrentModule();
    return FindMatchingBook(BibleModules[moduleIndex], ::ResolveFlatBook(first, position));
}

// ===========================================================================
// Clipboard

void TMainForm::CopyVersesToClipboard()
{
    const QString text = VersesClipboardText(LBBook, LBChapter, LBVerse);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TMainForm::CreateVerseCopyAction()
{
    MICopyToClipboard = new QAction(QStringLiteral("Скопировать в буфер обмена (Ctrl + C)"), this);
    MICopyToClipboard->setObjectName(QStringLiteral("MICopyToClipboard"));
    connect(MICopyToClipboard, &QAction::triggered, this, &TMainForm::CopyVersesToClipboard);
}
