// The fonts of a mode chosen in the settings while its page is shown: the
// songs page's slides take them, the Bible page's keep their own, in the
// session as after the next start.
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/plugins/SongsWindowFixture.h"

#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTabWidget>

namespace {

class ModeFonts : public SongsWindow
{
protected:
    // The operator's choice on the fonts page: a family picked in the open
    // drop-down with Return, italic switched on, OK clicked.
    void chooseFonts(const QString &family)
    {
        bool chosen = false;
        whenModal<TSettingsForm>([&](TSettingsForm *settings) {
            settings->PCSettings->setCurrentWidget(settings->TSFonts);
            TSettingsFonts &page = *settings->Fonts;
            TFontComboBox *box = page.JvFontCBQuote;
            box->setFocus();
            box->showPopup();
            const int row = box->findText(family);
            ASSERT_GE(row, 0);
            box->view()->setCurrentIndex(box->model()->index(row, 0));
            pressKey(box->view(), Qt::Key_Return);
            EXPECT_EQ(box->Family(), family);
            if (!page.JvgSBQuoteItalic->isChecked())
                sendClick(page.JvgSBQuoteItalic, page.JvgSBQuoteItalic->rect().center());
            sendClick(settings->BBOk, settings->BBOk->rect().center());
            chosen = true;
        });
        form->FindMenuItem("NSettings")->trigger();
        ASSERT_TRUE(chosen);
    }
    // F5 as the operator presses it, the fade run to its end.
    void pressF5(QWidget *where)
    {
        where->setFocus();
        pressKey(where, Qt::Key_F5);
        QCoreApplication::processEvents();
        ticksUntilIdle();
    }
    // The family and italic switch the live window draws its quotation in.
    std::pair<QString, bool> liveQuoteFont() const
    {
        int pos = 0;
        TSlideControl *quote = live->FindObject(sotQuote1, pos, false);
        TDIBImagesText *text = quote ? quote->AggText() : nullptr;
        if (!text)
            return {QString(), false};
        return {text->AggFont().Name(), (text->AggFont().Style() & fsItalic) != 0};
    }
    void showSongPart()
    {
        showSongs();
        pick(1, 0);
        pressF5(songs->LBText);
        EXPECT_TRUE(live->FQuote.startsWith("Текст 2")) << live->FQuote.toStdString();
    }
    void showBibleVerse()
    {
        pressKey(form.get(), Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 0);
        openPlace(0, 0, 2);
        pressF5(Inside(form).LBVerse);
        EXPECT_TRUE(live->FQuote.contains("Альфа Быт 1:3")) << live->FQuote.toStdString();
    }
};

} // namespace

TEST_F(ModeFonts, AFontChosenOnTheSongsPageChangesOnlyTheSongSlidesNowAndAfterARestart)
{
    writeBoth();
    startSongs();
    showBibleVerse();
    const std::pair<QString, bool> bible = liveQuoteFont();
    ASSERT_FALSE(bible.first.isEmpty());
    ASSERT_NE(bible.first, "Liberation Serif");
    ASSERT_FALSE(bible.second);

    showSongs();
    chooseFonts("Liberation Serif");
    const std::pair<QString, bool> chosen{"Liberation Serif", true};
    showSongPart();
    EXPECT_EQ(liveQuoteFont(), chosen) << "the songs page's slides take the fonts chosen on it";
    showBibleVerse();
    EXPECT_EQ(liveQuoteFont(), bible) << "the Bible page's slides keep theirs";

    // The next start: the same.
    restartWindow([this] { startSongs(); });
    showSongPart();
    EXPECT_EQ(liveQuoteFont(), chosen);
    showBibleVerse();
    EXPECT_EQ(liveQuoteFont(), bible);
    EXPECT_EQ(params->FindPluginParams(BibleModeName)->SlideParams.FontParam.QuoteFontName, "Arial");
    EXPECT_EQ(songsStyle().SlideParams.FontParam.QuoteFontName, "Liberation Serif");
}
