// The second translation beside the first: the layout of both surfaces
// switched between one text and two, the second translation's text and
// reference lines for the place the quote came from, and its font.
#include "mainwindow/window/Main.h"

#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "mainwindow/window/QuoteTextUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

constexpr int BiblePage = 0;

} // namespace

bool TMainForm::SetPreviewVariant(int variant)
{
    if (!PreviewForm || PreviewForm->ParamsVariant() == variant)
        return false;
    PreviewForm->SetParamsVariant(variant);
    return true;
}

bool TMainForm::SetSecondTranslation(int secondIndex)
{
    if (ModuleTabs->FillingModuleTabs || !SetPreviewVariant(ParallelVariant(secondIndex)))
        return false;
    // Both pictures stand still while the objects change their parameter set.
    PreviewForm->TakeSnapShot();
    if (SlideForm)
        SlideForm->TakeSnapShot();
    PreviewForm->CalcFontSizeLimits();
    PreviewForm->LayoutObjects();
    PreviewForm->PrepareObjectsAnimation();
    ShowSecondText(secondIndex, false);
    PreviewForm->ShowQuote(PreviewForm->FQuote, 0);
    // Laid out for one text or two, the preview has pages of its own that
    // the live window, still in the layout it was shown in, does not: a
    // page step after it takes the whole preview live instead of turning to
    // a page the slide shown before may not have.
    PreviewDirty = true;
    PreviewForm->PlaceObjectsAtRest();
    PreviewForm->HideSnapShot();
    // The live window keeps its frozen picture until it shows the next slide.
    ApplyTemplateToLiveWindow(true);
    return true;
}

void TMainForm::ShowSecondText(int secondIndex, bool repaginate)
{
    if (!PreviewForm || MainPageControl->currentIndex() != BiblePage)
        return;
    // Another text or reference beside the quote is content the live window
    // does not hold: a page step after it takes the whole preview live
    // instead of turning the page of the slide shown before it.
    const QString quote2 = PreviewForm->FQuote2, common = PreviewForm->FReferCommon,
                  first = PreviewForm->FRefer1, second = PreviewForm->FRefer2;
    const auto markChanged = qScopeGuard([&] {
        if (PreviewForm->FQuote2 != quote2 || PreviewForm->FReferCommon != common ||
            PreviewForm->FRefer1 != first || PreviewForm->FRefer2 != second)
            PreviewDirty = true;
    });
    if (secondIndex < 0) {
        SecondBook = nullptr;
        PreviewForm->FQuote2.clear();
    } else {
        ApplySecondModuleFont(secondIndex);
        SecondBook = FindSecondBook(secondIndex, nullptr);
        PreviewForm->FQuote2 = SecondQuoteText(secondIndex, nullptr);
    }
    if (repaginate)
        PreviewForm->ShowQuote(PreviewForm->FQuote, 0);

    if (QuoteSource == qsVerseList) {
        UpdateReferenceLines();
    } else {
        if (QuoteSource == qsSearch) {
            if (const TReferenceEx *hit = SelectedSearchHit())
                setReferenceLines(HitReference(secondIndex, 0, *hit), HitReference(secondIndex, 1, *hit),
                                  HitReference(secondIndex, 2, *hit));
        } else if (const TQuote *quote = SelectedStoredQuote()) {
            // Verses shown one by one keep naming the verse shown.
            const int pageVerse = storedQuotePageVerse(*quote);
            setReferenceLines(QuoteReference(quote, secondIndex, 0, pageVerse),
                              QuoteReference(quote, secondIndex, 1, pageVerse),
                              QuoteReference(quote, secondIndex, 2, pageVerse));
        }
        // The verse list's book is not what these quotes show.
        SecondBook = nullptr;
    }
    FitReferenceLines();
}

void TMainForm::setReferenceLines(const QString &common, const QString &first, const QString &second)
{
    PreviewForm->FReferCommon = common;
    PreviewForm->FRefer1 = first;
    PreviewForm->FRefer2 = second;
}

QString TMainForm::SecondRangesText(const TBook *book, const TQuote *quote) const
{
    if (!book || !quote || quote->Chapter < 0 || quote->Chapter >= book->ChapterQty ||
        quote->Chapter >= book->Chapters.Count())
        return QString();
    const TChapter *chapter = book->Chapters[quote->Chapter];
    if (!VersesOneByOne() && quote->Ranges && !quote->Ranges->isEmpty())
        return JoinRangeVerses(chapter, quote);
    return quote->Verse >= 0 && quote->Verse < chapter->Verses.size() ? chapter->Verses[quote->Verse] : QString();
}

QString TMainForm::SecondQuoteText(int secondIndex, const TQuote *quote)
{
    if (secondIndex < 0)
        return QString();
    if (quote)
        return SecondRangesText(FindSecondBook(secondIndex, quote), quote);
    switch (QuoteSource) {
    case qsVerseList:
        if (!SecondBook)
            SecondBook = FindSecondBook(secondIndex, nullptr);
        return SecondVerseText(SecondBook);
    case qsSearch: {
        const TReferenceEx *hit = SelectedSearchHit();
        if (!hit)
            return QString();
        TQuote hitQuote;
        hitQuote.SetFromReference(*hit);
        return SecondQuoteText(secondIndex, &hitQuote);
    }
    default: {
        const TQuote *stored = SelectedStoredQuote();
        return stored ? SecondQuoteText(secondIndex, stored) : QString();
    }
    }
}

const TQuote *TMainForm::SelectedStoredQuote() const
{
    if (QuoteSource != qsHistory && QuoteSource != qsPlan)
        return nullptr;
    return JournalPanel->StoredQuote(QuoteSource == qsPlan);
}

const TReferenceEx *TMainForm::SelectedSearchHit() const
{
    return SearchPanel->SelectedHit();
}

void TMainForm::ApplySecondModuleFont(int index)
{
    if (!PreviewForm || index < 0 || index >= BibleModules.Count() || !BibleModules[index])
        return;
    const TModuleItem *module = BibleModules[index];
    if (const QString family = ModuleSlideFontName(*module); !family.isEmpty())
        PreviewForm->SetSecondFontName(family);
    PreviewForm->SetSecondCharset(module->Charset);
}
