// The songs page's search results and part rows in a started main window:
// hits delivered through the host, opened, previewed and clicked; the part
// cards and their heights; the highlighting of the two lists.
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/plugins/SongsWindowFixture.h"

#include "core/ColorUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/lists/VerseListUnit.h"

#include "tests/mainwindow/HeldSearchThread.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>

class SongsSearchWindow : public SongsWindow
{
protected:
    // The songs page shown with a held search thread on every songbook.
    void startHeld()
    {
        writeBoth();
        startSongs();
        showSongs();
        for (qsizetype i = 0; i < songs->FModules.Count(); ++i) {
            TModuleItem *songbook = songs->FModules.Get(i);
            songbook->StopSearchThread();
            threads.append(new HeldSearchThread);
            songbook->SearchThread = threads.last();
            songbook->Searchable = true;
        }
        form->UpdateSearchPanel(Inside(form).ModuleIndex);
    }
    void type(const QString &text)
    {
        QLineEdit *edit = Inside(form).SearchPanel->SearchBox();
        edit->setFocus();
        edit->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    }
    void deliver(int songbook, const TReferenceList &hits) { form->SearchDone(threads[songbook], hits); }
    void mouse(QEvent::Type type, int row, int x)
    {
        TVirtualListBox *list = songs->LBSearchRes;
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint pos(x, rect.center().y());
        const QPoint global = list->viewport()->mapToGlobal(pos);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
    void clickResult(int row, int x, bool twice = false)
    {
        songs->LBSearchRes->viewport()->repaint();
        mouse(QEvent::MouseButtonPress, row, x);
        mouse(QEvent::MouseButtonRelease, row, x);
        if (!twice)
            return;
        mouse(QEvent::MouseButtonDblClick, row, x);
        mouse(QEvent::MouseButtonRelease, row, x);
    }
    QImage grabList(QWidget *list)
    {
        list->repaint();
        return list->grab().toImage();
    }
    QStringList resultRows() const
    {
        QStringList texts;
        for (int row = 0; row < songs->LBSearchRes->Count(); ++row)
            texts.append(songs->LBSearchRes->RowText(row));
        return texts;
    }
    QList<HeldSearchThread *> threads;
};

TEST_F(SongsSearchWindow, TheIndexedSongbookAnswersTheSearchBoxAndEnterGoesToTheFirstHit)
{
    writeBoth();
    startSongs();
    showSongs();
    ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
    form->StopIndexThread();
    form->UpdateSearchPanel(Inside(form).ModuleIndex);
    const auto search = [this](const QString &text) {
        type(text);
        return waitUntil([this] { return songs->IsSearchPanelVisible() && songs->LBSearchRes->isEnabled(); });
    };
    ASSERT_TRUE(search(QStringLiteral("текст")));
    EXPECT_EQ(resultRows(), (QStringList{"(2) : Часть - Текст 2", "(3) : Часть - Текст 3", "(4) : Часть - Текст 4",
                                         "(5) : Часть - Текст 5", "(6) : Часть - Текст 6"}));
    EXPECT_EQ(songs->LSearchResCount->text(), "(5 совпадений)");
    // Enter in the search box: the first hit selected, focused and previewed.
    pressKey(Inside(form).SearchPanel->SearchBox(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return songs->LBSearchRes->isEnabled(); }));
    EXPECT_EQ(songs->LBSearchRes->ItemIndex(), 0);
    EXPECT_TRUE(songs->LBSearchRes->hasFocus());
    EXPECT_EQ(songs->FResultIndex, 0);
    EXPECT_EQ(preview(), "Текст 2");

    songs->HideSearchResults();
    ASSERT_TRUE(search(QStringLiteral("нигде")));
    EXPECT_EQ(resultRows(), QStringList{"Ничего не найдено"});
    EXPECT_EQ(songs->LSearchResCount->text(), "(0 совпадений)");
}

TEST_F(SongsSearchWindow, NoHitsShowThePanelWithOneRowAndTheHostsCount)
{
    startHeld();
    type(QStringLiteral("нет"));
    EXPECT_EQ(threads[Hymns]->asked, QStringList{"нет"});
    EXPECT_FALSE(songs->LBSearchRes->isEnabled());
    deliver(Hymns, {});
    EXPECT_TRUE(songs->IsSearchPanelVisible());
    EXPECT_TRUE(songs->LBSearchRes->isEnabled());
    ASSERT_EQ(songs->LBSearchRes->Count(), 1);
    EXPECT_EQ(songs->LBSearchRes->RowText(0), "Ничего не найдено");
    EXPECT_EQ(songs->LSearchResCount->text(), "(0 совпадений)");
    // Half of the part column's free height.
    QWidget *head = songs->Panel3->findChild<QWidget *>("Panel3Head");
    EXPECT_EQ(songs->PanelSearchRes->height(),
              (songs->Panel3->height() - head->height() - songs->ETextFastInput->height() -
               songs->Splitter7->height()) / 2);
    // The panel keeps half when the window grows; the part column's width is kept.
    form->resize(form->width() + 40, form->height() + 120);
    QApplication::processEvents();
    EXPECT_EQ(songs->PanelSearchRes->height(),
              (songs->Panel3->height() - head->height() - songs->ETextFastInput->height() -
               songs->Splitter7->height()) / 2);
    EXPECT_EQ(songsStyle().List3Width, songs->Panel3->width());
    // A click on the empty row opens nothing.
    const QString before = preview();
    clickResult(0, 5);
    EXPECT_EQ(songs->FFocusSource, pfsSearch);
    EXPECT_EQ(preview(), before);
    // The close button hides the panel through the host.
    songs->SBHideSearchResult->click();
    EXPECT_FALSE(songs->IsSearchPanelVisible());
}

TEST_F(SongsSearchWindow, AHitPreviewsOnAClickAndOpensOnADoubleClickOnce)
{
    startHeld();
    click(songs->LBGroup, 2);
    type(QStringLiteral("слава"));
    // Song 1's refrain and song 4's only part; song 9 no longer exists and
    // leaves the list and its count instead of showing as an empty row.
    deliver(Hymns, {TReference(0, 0, 1, 0), TReference(0, 0, 0, 3), TReference(0, 0, 0, 8)});
    ASSERT_EQ(songs->LBSearchRes->Count(), 2);
    EXPECT_EQ(songs->LBSearchRes->RowText(0), "(1) : Припев - Слава");
    EXPECT_EQ(songs->LBSearchRes->RowText(1), "(4) : Часть - Текст 4");
    EXPECT_EQ(songs->LSearchResCount->text(), "(2 совпадений)");

    clickResult(0, songs->LBSearchRes->width() - 30);
    EXPECT_EQ(preview(), "Слава");
    EXPECT_EQ(caption(), "Припев");
    EXPECT_EQ(songs->FResultIndex, 0);
    EXPECT_EQ(songs->LBText->currentRow(), -1);
    // Still the group chosen before: only opening goes to the song.
    EXPECT_EQ(songs->LBGroup->currentRow(), 2);

    // A double click opens the hit once: group row 0, its song and part.
    clickResult(1, songs->LBSearchRes->width() - 30, true);
    EXPECT_EQ(songs->LBGroup->currentRow(), 0);
    EXPECT_EQ(songs->LBName->currentRow(), 3);
    EXPECT_EQ(songs->LBText->currentRow(), 0);
    EXPECT_EQ(songs->FResultIndex, 1);
    EXPECT_FALSE(songs->FResultDblClicked) << "the press after the double click was taken";
    // The next press on the head opens it (no double click before it).
    click(songs->LBName, 0);
    ASSERT_EQ(songs->LBName->currentRow(), 0);
    songs->LBSearchRes->viewport()->repaint();
    const int head = songs->FSearchResults[1].Extra;
    ASSERT_GT(head, 10);
    clickResult(1, head - 2);
    EXPECT_EQ(songs->LBName->currentRow(), 3);
}

TEST_F(SongsSearchWindow, TheHandShowsOnlyOverARowsHead)
{
    startHeld();
    type(QStringLiteral("слава"));
    deliver(Hymns, {TReference(0, 0, 1, 0)});
    TVirtualListBox *list = songs->LBSearchRes;
    list->viewport()->repaint();
    const int head = songs->FSearchResults[0].Extra;
    ASSERT_GT(head, 10);
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    for (const auto &[x, hand] : {std::pair{head - 2, true}, std::pair{head + 20, false}, std::pair{1, false}}) {
        songs->LBSearchResMouseMove(QPoint(x, rect.center().y()));
        EXPECT_EQ(list->cursor().shape() == Qt::PointingHandCursor, hand) << x;
    }
    songs->LBSearchResMouseMove(QPoint(5, rect.bottom() + 40));
    EXPECT_NE(list->cursor().shape(), Qt::PointingHandCursor);
    // The row's hint names its song as the journal's rows do.
    EXPECT_EQ(list->toolTip(), "Песня: \"Солнце\"");
}

TEST_F(SongsSearchWindow, HitsOfASongbookNoLongerCurrentAreNotShown)
{
    startHeld();
    type(QStringLiteral("слава"));
    pressTab(Inside(form).CTSBooks, Second);
    ASSERT_EQ(songs->FModuleIndex, Second);
    // Song 1 part 1 exists in neither the old rows nor the new songbook's.
    deliver(Hymns, {TReference(0, 0, 0, 0)});
    EXPECT_FALSE(songs->IsSearchPanelVisible());
    EXPECT_EQ(songs->FSearchResultCount, 0);
    EXPECT_NE(preview(), "Свет утра | над землёй | и над морем");
}

TEST_F(SongsSearchWindow, ThePanelTakesTheHighlightingFromThePartList)
{
    startHeld();
    songs->PngSBOneLineClick();
    songs->ETextFastInput->setText(QString());
    type(QStringLiteral("Слава"));
    deliver(Hymns, {TReference(0, 0, 1, 0)});
    click(songs->LBName, 0);
    ASSERT_TRUE(songs->IsSearchPanelVisible());
    // Pixels of the highlight red in a row's tail (the part names are red by themselves).
    auto reds = [this](QWidget *list, const QRect &row, int from) {
        const QImage image = grabList(list).copy(row);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return count;
    };
    SelectRowSilently(songs->LBText, -1);
    QWidget *parts = songs->LBText->viewport();
    const QRect refrain = songs->LBText->visualItemRect(songs->LBText->item(1));
    const int tail = 6 + songs->LBText->fontMetrics().horizontalAdvance(QStringLiteral("Припев - "));
    const int shown = reds(parts, refrain, tail);
    EXPECT_EQ(*songs->FSearchWords, QStringList{"слава"});
    QWidget *results = songs->LBSearchRes->viewport();
    const QRect hit = songs->LBSearchRes->visualRect(songs->LBSearchRes->model()->index(0, 0));
    EXPECT_GT(reds(results, hit, songs->FSearchResults[0].Extra + 1), 0);
    SearchPanelProbe(Inside(form).SearchPanel).toggle()->click();
    ASSERT_FALSE(songs->IsSearchPanelVisible());
    *songs->FSearchWords = QStringList{"Слава"};
    EXPECT_EQ(shown, 0);
    EXPECT_GT(reds(parts, refrain, tail), 0);
}

TEST_F(SongsSearchWindow, ManyLinesCardsAreTintedAndGrowWithTheTextAndANarrowList)
{
    startHeld();
    songs->PngSBmanyLinesClick();
    EXPECT_EQ(songsStyle().LinesStyle, 1);
    EXPECT_TRUE(songs->PngSBmanyLines->isChecked());
    const int h = ListItemHeight(songs->LBText->font(), songs->LBText->logicalDpiY());
    // "Куплет 1" is a numbered verse; nothing in the legend: the default colour.
    const QImage image = grabList(songs->LBText->viewport());
    const QRect first = songs->LBText->visualItemRect(songs->LBText->item(1));
    EXPECT_EQ(image.pixelColor(first.center().x(), first.top() + h - 1), QColor(106, 119, 196));
    const int before = songs->LBText->visualItemRect(songs->LBText->item(0)).height();
    EXPECT_GT(before, 2 * h);
    const QList<int> sizes = songs->Splitter2->sizes();
    songs->Splitter2->setSizes({sizes[0] + sizes[1] - 120, 120});
    QApplication::processEvents();
    EXPECT_GT(songs->LBText->visualItemRect(songs->LBText->item(0)).height(), before);
    // A larger list font: every list of the page takes it, the cards are measured again.
    const int narrowed = songs->LBText->visualItemRect(songs->LBText->item(0)).height();
    StylePanelProbe(Inside(form).StylePanel).ATB_GUI_FontSize()->setValue(StylePanelProbe(Inside(form).StylePanel).ATB_GUI_FontSize()->value() + 4);
    const int size = StylePanelProbe(Inside(form).StylePanel).ATB_GUI_FontSize()->value() + 8;
    for (QWidget *list : std::initializer_list<QWidget *>{songs->LBGroup, songs->LBName, songs->LBText,
                                                           songs->LBSearchRes})
        EXPECT_EQ(list->font().pointSize(), size) << list->objectName().toStdString();
    EXPECT_GT(songs->LBText->visualItemRect(songs->LBText->item(0)).height(), narrowed);
    const int larger = ListItemHeight(songs->LBText->font(), songs->LBText->logicalDpiY());
    songs->PngSBOneLineClick();
    EXPECT_EQ(songs->LBText->visualItemRect(songs->LBText->item(0)).height(), larger);
    EXPECT_GT(larger, h);
}

TEST_F(SongsSearchWindow, OnlyANameTheLegendClassifiesTintsItsCard)
{
    // Green verses ("Куплет"); the refrain is not in the legend.
    params->Ini->WriteString("SongChunksColors", "Verse", "49152,Куплет");
    params->UpdateIniFile();
    startHeld();
    // A two-word name without a number does not classify, though its first word is a verse's name.
    songs->SelectedSong()->Parts.Get(2)->Name = QStringLiteral("Куплет второй");
    songs->PngSBmanyLinesClick();
    SelectRowSilently(songs->LBText, -1);
    const int h = ListItemHeight(songs->LBText->font(), songs->LBText->logicalDpiY());
    const QImage image = grabList(songs->LBText->viewport());
    const QColor band(106, 119, 196);
    const QColor white(Qt::white);
    const struct
    {
        int row;
        QColor band, body;
    } cases[] = {
        {0, TColorToQColor(DarkenColor(0x00C000, 1.3f)), TColorToQColor(LightenRGB(0x00C000, 0.9f))},
        {1, band, white},
        {2, band, white},
    };
    for (const auto &c : cases) {
        const QRect card = songs->LBText->visualItemRect(songs->LBText->item(c.row));
        EXPECT_EQ(image.pixelColor(card.center().x(), card.top() + h - 1), c.band) << c.row;
        EXPECT_EQ(image.pixelColor(card.right() - 8, card.top() + h + 2), c.body) << c.row;
    }
}
