// The page "&Шрифты" of the settings dialog: the line interval as the track
// bar shows and stores it, the switches and families reaching the previews,
// and OK writing the fonts into the style of the page shown, and no other.
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/cDIBSImage.h"
#include "platform/MonitorsUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture with one 1600 x 1000 screen and three style records. The page takes its values from the
// current style when the dialog is built, so each test fills the records first and opens the
// dialog afterwards.
class FontsPage : public StartedWindow
{
protected:
    FontsPage() : monitors({QRect(0, 0, 1600, 1000)}) {}

    // The base SetUp has to run first, as params is used straight after it. A test that wants
    // another style on the page reassigns CurrentPluginParams before it builds a dialog.
    void SetUp() override
    {
        StartedWindow::SetUp();
        bible = params->AddPluginParams(BibleModeName);
        text = params->AddPluginParams(TextModeName);
        songs = params->AddPluginParams("Songs");
        CurrentPluginParams = bible;
    }

    // Pixels of the preview that are not its white ground.
    static int covered(TTextPreview *preview)
    {
        const QImage shot = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        // A pixel counts when its gray value is under 200: white (255) does not, black (0) does,
        // and a blended edge pixel only if it is dark enough.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += qGray(shot.pixel(x, y)) < 200;
        return count;
    }

    Monitors::TScopedMonitors monitors;
    TPluginParams *bible = nullptr, *text = nullptr, *songs = nullptr;
};

TEST_F(FontsPage, TheTrackBarShowsTheStoredIntervalAndOkWritesItsOwn)
{
    const struct
    {
        float stored;
        int position;
        const char *shown;
        float written;
    } cases[] = {
        {0.8f, 10, "0,80", 0.8f},  {1.0f, 30, "1,00", 1.0f}, {1.5f, 50, "1,20", 1.2f},
        {0.5f, 0, "0,70", 0.7f},   {0.93f, 23, "0,93", 0.93f},
    };
    for (const auto &c : cases) {
        bible->SlideParams.FontParam.QuoteLineInterval = c.stored;
        // Built anew in each round, after the interval is stored, because the page reads it at
        // construction.
        TSettingsForm dialog;
        TSettingsFonts &page = *dialog.Fonts;
        EXPECT_EQ(page.TBLineInterval->value(), c.position) << c.stored;
        EXPECT_EQ(page.STLineInterval->text(), c.shown) << c.stored;
        EXPECT_FLOAT_EQ(page.DIBITPrevQuote->Element().LineInterval(), c.written) << c.stored;
        dialog.BBOkClick();
        EXPECT_FLOAT_EQ(bible->SlideParams.FontParam.QuoteLineInterval, c.written) << c.stored;
        // Neither style is assigned in this test, so a value other than the initial 1.0 would mean
        // that OK wrote beyond the current style.
        for (const TPluginParams *style : {text, songs})
            EXPECT_FLOAT_EQ(style->SlideParams.FontParam.QuoteLineInterval, 1.0f) << c.stored;
    }
    TSettingsForm dialog;
    dialog.Fonts->TBLineInterval->setValue(12);
    EXPECT_EQ(dialog.Fonts->STLineInterval->text(), "0,82");
    EXPECT_FLOAT_EQ(dialog.Fonts->DIBITPrevQuote->Element().LineInterval(), 0.82f);
}

TEST_F(FontsPage, ThePageShownHasItsFontsShownAndOkGivesThemToItsModeAlone)
{
    TFontParam &shown = text->SlideParams.FontParam;
    shown.QuoteFontName = "Liberation Serif";
    shown.ReferFontName = "Liberation Mono";
    // Quote bold, reference bold and reference underline are set opposite to what a new style
    // holds, as the songs style shows further down, so a page showing initial values would fail.
    shown.QuoteBold = false;
    shown.QuoteItalic = true;
    shown.ReferUnderline = false;
    shown.ReferBold = true;
    bible->SlideParams.FontParam.QuoteFontName = "Liberation Mono";
    // The Text page is the one shown: its own fonts, not the Bible's.
    CurrentPluginParams = text;

    TSettingsForm dialog;
    TSettingsFonts &page = *dialog.Fonts;
    EXPECT_EQ(page.JvFontCBQuote->Family(), "Liberation Serif");
    EXPECT_EQ(page.JvFontCBRef->Family(), "Liberation Mono");
    const QList<std::pair<QToolButton *, bool>> switches = {
        {page.JvgSBQuoteBold, false}, {page.JvgSBQuoteItalic, true}, {page.JvgSBQuoteUnderline, false},
        {page.JvgSBRefBold, true},    {page.JvgSBRefItalic, false},  {page.JvgSBRefUnderline, false},
    };
    for (const auto &[button, on] : switches)
        EXPECT_EQ(button->isChecked(), on) << button->objectName().toStdString();
    EXPECT_EQ(page.DIBITPrevQuote->Element().AggFont().Name(), "Liberation Serif");
    EXPECT_EQ(page.DIBITPrevQuote->Element().AggFont().Style(), TFontStyles(fsItalic));
    EXPECT_EQ(page.DIBITPrevRef->Element().AggFont().Style(), TFontStyles(fsBold));
    EXPECT_EQ(page.DIBITPrevQuote->Element().Lines(), (QStringList{"Иисус", "Господь"}));
    EXPECT_EQ(page.DIBITPrevRef->Element().Lines(), QStringList{"Иисус Господь"});
    // The program's own fonts are offered with the computer's.
    for (const char *family : {"Liberation Sans", "Liberation Serif", "Liberation Mono"})
        EXPECT_TRUE(page.JvFontCBQuote->Families().contains(family)) << family;

    page.JvFontCBQuote->SelectFamily("Liberation Sans");
    // The reference keeps its bold and gains the underline; the quote loses its only flag, which
    // leaves the empty set.
    page.JvgSBRefUnderline->click();
    page.JvgSBQuoteItalic->click();
    EXPECT_EQ(page.DIBITPrevQuote->Element().AggFont().Name(), "Liberation Sans");
    EXPECT_EQ(page.DIBITPrevRef->Element().AggFont().Style(), TFontStyles(fsBold) | fsUnderline);
    EXPECT_EQ(page.DIBITPrevQuote->Element().AggFont().Style(), TFontStyles());
    // A family the computer lacks stays as stored.
    page.JvFontCBRef->SelectFamily("Corvella LM");
    dialog.BBOkClick();

    const TFontParam &fp = text->SlideParams.FontParam;
    EXPECT_EQ(fp.QuoteFontName, "Liberation Sans");
    EXPECT_EQ(fp.ReferFontName, "Corvella LM");
    EXPECT_FALSE(fp.QuoteBold);
    EXPECT_FALSE(fp.QuoteItalic);
    EXPECT_FALSE(fp.QuoteUnderline);
    EXPECT_TRUE(fp.ReferBold);
    EXPECT_FALSE(fp.ReferItalic);
    EXPECT_TRUE(fp.ReferUnderline);
    // The other modes keep theirs.
    for (const TPluginParams *style : {bible, songs}) {
        const TFontParam &other = style->SlideParams.FontParam;
        EXPECT_EQ(other.QuoteFontName, style == bible ? "Liberation Mono" : "Arial");
        EXPECT_EQ(other.ReferFontName, "Corvella");
        EXPECT_TRUE(other.QuoteBold);
        EXPECT_FALSE(other.ReferBold);
        EXPECT_TRUE(other.ReferUnderline);
    }
    // The settings file holds what the next start shows: the Text page's
    // fonts under its section, the Bible's untouched.
    params->Save();
    TParams next(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    TPluginParams *nextText = next.AddPluginParams(TextModeName);
    TPluginParams *nextBible = next.AddPluginParams(BibleModeName);
    EXPECT_EQ(nextText->SlideParams.FontParam.QuoteFontName, "Liberation Sans");
    // The Bible's family was changed in memory only. Reading the file back gives the initial
    // family, so saving did not carry that change along.
    EXPECT_EQ(nextBible->SlideParams.FontParam.QuoteFontName, "Arial");
    // The global must not be left on next, which is destroyed when the test body ends, before
    // TearDown runs.
    Params = params.get();
}

TEST_F(FontsPage, TheBoldSwitchMakesThePreviewHeavierAndAHighlightedFamilyShowsAtOnce)
{
    bible->SlideParams.FontParam.QuoteFontName = "Liberation Sans";
    // A new style starts with quote bold on, so it is cleared to get a regular face as the
    // baseline.
    bible->SlideParams.FontParam.QuoteBold = false;
    TSettingsForm dialog;
    dialog.show();
    dialog.PCSettings->setCurrentWidget(dialog.TSFonts);
    // Handling the pending events gives the shown page its layout. The pixel counts depend on the
    // preview's size, so the width check below stops the test if the preview stayed too narrow.
    QCoreApplication::processEvents();
    TSettingsFonts &page = *dialog.Fonts;
    ASSERT_GT(page.DIBITPrevQuote->width(), 100);
    // Black glyphs, so that their own pixels are counted and not only the outline's.
    page.DIBITPrevQuote->Element().AggFont().SetColor(0);
    const int regular = covered(page.DIBITPrevQuote);
    EXPECT_GT(regular, 200);
    page.JvgSBQuoteBold->click();
    EXPECT_TRUE(page.JvgSBQuoteBold->isChecked());
    const int bold = covered(page.DIBITPrevQuote);
    // At least a tenth more dark pixels, in integer arithmetic: with 1000 regular pixels the bold
    // count has to exceed 1100.
    EXPECT_GT(bold, regular * 11 / 10) << regular << " " << bold;
    page.JvgSBQuoteBold->click();
    EXPECT_EQ(covered(page.DIBITPrevQuote), regular);

    // Highlighting a family in the open drop-down previews it; closing it
    // shows the chosen family again.
    TFontComboBox *box = page.JvFontCBQuote;
    const int mono = box->findText("Liberation Mono");
    ASSERT_GE(mono, 0);
    box->showPopup();
    // Moving the view's current index highlights an entry without choosing it, so the preview
    // changes while Family() keeps the chosen name.
    box->view()->setCurrentIndex(box->model()->index(mono, 0));
    EXPECT_EQ(page.DIBITPrevQuote->Element().AggFont().Name(), "Liberation Mono");
    EXPECT_EQ(box->Family(), "Liberation Sans");
    EXPECT_NE(covered(page.DIBITPrevQuote), regular);
    box->hidePopup();
    EXPECT_EQ(page.DIBITPrevQuote->Element().AggFont().Name(), "Liberation Sans");
    // view()->window() is the popup's top-level window, so the whole drop-down is measured and not
    // the combo box.
    EXPECT_GE(box->view()->window()->width(), 289);
}

} // namespace
