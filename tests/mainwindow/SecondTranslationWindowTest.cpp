// The second translation in a started main window with a live output window:
// Ctrl+click on a tab switches both surfaces to the parallel layout with the
// second text and its reference line, the same translation again changes
// nothing, clearing it goes back to one text; a stored quote's verse runs in
// the second translation; and while the live window fades to a new text a
// layout or template change reaches only the preview until the fade ends.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QCheckBox>

class SecondTranslationWindow : public LiveStartedWindow
{
protected:
    TOutScreenForm &preview() const { return *Inside(form).PreviewForm; }
};

TEST_F(SecondTranslationWindow, CtrlClickSwitchesBothSurfacesToTheParallelLayout)
{
    startWindow();
    openPlace(0, 0, 1);
    ASSERT_EQ(preview().ParamsVariant(), 1);
    ASSERT_EQ(live->ParamsVariant(), 1);
    EXPECT_TRUE(preview().FQuote2.isEmpty());

    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    ASSERT_EQ(moduleTabs()->TabIndexSecond(), Beta);
    EXPECT_EQ(preview().ParamsVariant(), 2);
    EXPECT_EQ(live->ParamsVariant(), 2);
    EXPECT_FALSE(Inside(form).SlideUpdatePending);
    EXPECT_TRUE(preview().FQuote.startsWith("2. Альфа Быт 1:2"));
    EXPECT_TRUE(preview().FQuote2.startsWith("2. Бета Быт 1:2"));
    EXPECT_EQ(preview().SecondPages().Count, 1);
    EXPECT_EQ(preview().FReferCommon, "Бытие(Быт) 1:2 ");
    EXPECT_EQ(preview().FRefer1, "Бытие 1:2 ");
    EXPECT_EQ(preview().FRefer2, "Genesis 1:2 ");
    EXPECT_NE(Inside(form).SecondBook, nullptr);

    // A verse click takes the second text along.
    clickRow(Inside(form).LBVerse, 3);
    EXPECT_TRUE(preview().FQuote2.startsWith("4. Бета Быт 1:4"));
    EXPECT_EQ(preview().FRefer2, "Genesis 1:4 ");

    // The same second translation again: nothing to change.
    const QString second = preview().FQuote2;
    EXPECT_FALSE(form->SetSecondTranslation(Beta));
    EXPECT_EQ(preview().ParamsVariant(), 2);
    EXPECT_EQ(preview().FQuote2, second);

    // Cleared: one text on both surfaces, no second text or line.
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    ASSERT_EQ(moduleTabs()->TabIndexSecond(), -1);
    EXPECT_EQ(preview().ParamsVariant(), 1);
    EXPECT_EQ(live->ParamsVariant(), 1);
    EXPECT_TRUE(preview().FQuote2.isEmpty());
    EXPECT_TRUE(preview().FRefer2.isEmpty());
    EXPECT_EQ(preview().FReferCommon, "Бытие 1:4 ");
    EXPECT_EQ(Inside(form).SecondBook, nullptr);
    EXPECT_EQ(Inside(form).SecondModuleIndex, -1);
}

TEST_F(SecondTranslationWindow, AStoredQuoteGivesEveryVerseOfItsRunsInTheSecondTranslation)
{
    startWindow();
    openPlace(1, 0, 0);
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    setVersesOneByOne(false);

    TQuote quote(1, 1, 0, 1);
    quote.ClassIndex = 1;
    quote.BookRecord->FullName = "Исход";
    quote.BookRecord->ShortNames = {"Исх"};
    quote.Ranges = std::make_unique<TVersRangeList>();
    quote.Ranges->Add(new TVersRange(2, 4));
    const QString three = "2. Бета Исх 1:2 | 3. Бета Исх 1:3 | 4. Бета Исх 1:4";
    EXPECT_EQ(form->SecondQuoteText(Beta, &quote), three);
    // Shown one by one: the quote's own verse.
    setVersesOneByOne(true);
    EXPECT_TRUE(form->SecondQuoteText(Beta, &quote).startsWith("2. Бета Исх 1:2"));
    setVersesOneByOne(false);

    // The quote as a history row: its second text and the reference lines of
    // the stored quote; the verse list's book no longer counts.
    auto stored = std::make_unique<TQuote>();
    stored->Assign(quote);
    Inside(form).JournalPanel->Journals().BibleHistory.Append(std::move(stored));
    JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->setCurrentRow(0);
    Inside(form).QuoteSource = TMainForm::qsHistory;
    form->ShowSecondText(Beta, true);
    EXPECT_EQ(preview().FQuote2, three);
    EXPECT_EQ(preview().FReferCommon, "Исход(Исх) 1:2-4 ");
    EXPECT_EQ(preview().FRefer2, "Exodus 1:2-4 ");
    EXPECT_EQ(Inside(form).SecondBook, nullptr);

    // A search hit: its verse.
    searchProbe().results()->SetResults({TReference(0, 0, 4, 0)}, QString(), true, QString());
    searchProbe().list()->SelectRow(0);
    Inside(form).QuoteSource = TMainForm::qsSearch;
    EXPECT_TRUE(form->SecondQuoteText(Beta, nullptr).startsWith("5. Бета Быт 1:5"));
    // No row selected: no second text.
    searchProbe().list()->SelectRow(-1);
    EXPECT_EQ(form->SecondQuoteText(Beta, nullptr), "");
    EXPECT_EQ(form->SecondQuoteText(-1, &quote), "");
    Inside(form).JournalPanel->Journals().BibleHistory.Clear();
}

TEST_F(SecondTranslationWindow, WhileTheLiveWindowFadesOnlyThePreviewChangesAtOnce)
{
    startWindow();
    openPlace(0, 0, 0);
    showSlide();

    // The second translation.
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    EXPECT_EQ(preview().ParamsVariant(), 2);
    EXPECT_EQ(live->ParamsVariant(), 1);
    EXPECT_TRUE(Inside(form).SlideUpdatePending);
    ASSERT_GT(ticksUntilIdle(), 0);
    EXPECT_EQ(live->ParamsVariant(), 2);
    EXPECT_FALSE(Inside(form).SlideUpdatePending);

    // A template applied: the preview's objects at once, the live window's
    // when its next fade ends.
    TSpriteParam &quoteObject = CurrentPluginParams->Scheme->Objects.Items(0)->Params2();
    const float width = quoteObject.Width;
    quoteObject.Width = width / 2;
    showSlide();
    form->ApplyTemplate(false);
    EXPECT_EQ(preview().Objects().Items(0)->Params2().Width, width / 2);
    EXPECT_EQ(live->Objects().Items(0)->Params2().Width, width);
    EXPECT_TRUE(Inside(form).SlideUpdatePending);
    ASSERT_GT(ticksUntilIdle(), 0);
    EXPECT_EQ(live->Objects().Items(0)->Params2().Width, width / 2);
    EXPECT_EQ(live->ParamsVariant(), 2);
    EXPECT_FALSE(Inside(form).SlideUpdatePending);

    // Idle, the live window takes a change at once and keeps its picture
    // frozen until it shows the next slide.
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    EXPECT_EQ(live->ParamsVariant(), 1);
    EXPECT_EQ(live->DIBImageSnapShot().Opacity(), 255);
    EXPECT_FALSE(Inside(form).SlideUpdatePending);
}

TEST_F(SecondTranslationWindow, TheSecondTextTakesTheModulesOwnFont)
{
    startWindow();
    Inside(form).BibleModules[Beta]->Greek = true;
    Inside(form).BibleModules[Beta]->FontName = "Liberation Serif";
    Inside(form).BibleModules[Beta]->Charset = 161;
    pressTab(moduleTabs(), Beta, Qt::ControlModifier);
    EXPECT_EQ(preview().SecondFontName(), "Liberation Serif");
    EXPECT_EQ(preview().SecondCharset(), 161);

    // Without a font of its own: the style's quotation font.
    Inside(form).BibleModules[Beta]->Greek = false;
    form->ApplySecondModuleFont(Beta);
    EXPECT_EQ(preview().SecondFontName(), CurrentPluginParams->SlideParams.FontParam.QuoteFontName);
    // An index outside the catalogue changes nothing.
    form->ApplySecondModuleFont(5);
    EXPECT_EQ(preview().SecondFontName(), CurrentPluginParams->SlideParams.FontParam.QuoteFontName);
}
