// The songs journal and plan in a started main window: entries recorded by
// shows and added from the context menus, their rows drawn and hinted by the
// host lists, clicked into the preview and opened at their place, kept in the
// history and plan files between runs, and a damaged songs item reported.
#include "core/ColorUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include "tests/mainwindow/MainFormAccess.h"
#include "tests/plugins/SongsJournalSamples.h"
#include "tests/plugins/SongsWindowFixture.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>

namespace {

// The places (song, part) and texts of a list.
QStringList placesOf(TSongsPluginFrame *frame, int list)
{
    QStringList places;
    for (int i = 0; i < frame->GetListCount(list); ++i) {
        const TJournalSongsItem *entry = (list == lkJournal ? frame->FJournal : frame->FPlan).Get(i);
        places.append(QStringLiteral("%1/%2/%3/%4 %5 %6 %7")
                          .arg(entry->Module())
                          .arg(entry->Group())
                          .arg(entry->Song())
                          .arg(entry->Chunk())
                          .arg(entry->TextModuleName, entry->SongName, entry->SongChunkName));
    }
    return places;
}

} // namespace

class SongsJournalWindow : public SongsWindow
{
protected:
    void SetUp() override
    {
        SongsWindow::SetUp();
        writeBoth();
    }
    // A row of a host list drawn without smoothing, so that its colours stand pure.
    QImage drawRow(int list, int index, bool selected = false)
    {
        QImage image(600, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        QPalette palette;
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        DrawPluginListRow(painter, image.rect(), *songs, list, index, selected, true, palette, "Liberation Sans");
        return image;
    }
    // The columns of the row image that hold a pixel of that colour.
    static QList<int> columnsOf(const QImage &image, TColor color)
    {
        QList<int> columns;
        const QRgb wanted = TColorToQColor(color).rgb();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) == wanted) {
                    columns.append(x);
                    break;
                }
        return columns;
    }
    // A press and release of the left button at x on a row of a host list.
    void clickHost(TVirtualListBox *list, int row, int x)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint pos(x, rect.center().y());
        const QPoint global = list->viewport()->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }
    void showPart(int row)
    {
        click(songs->LBText, row);
        showSlide();
        EXPECT_GE(ticksUntilIdle(), 0);
    }
};

TEST_F(SongsJournalWindow, ShowsRecordNoRepeatOfTheLastEntry)
{
    startSongs();
    showSongs();
    showPart(0);
    // The same part shown again, also after a page activation that sends it again.
    showSlide();
    form->RefreshModePage();
    showSlide();
    EXPECT_EQ(placesOf(songs, lkJournal), QStringList{"0/0/1/0 ГМ Солнце Куплет 1"});
    showPart(1);
    showPart(0);
    EXPECT_EQ(placesOf(songs, lkJournal),
              (QStringList{"0/0/1/0 ГМ Солнце Куплет 1", "0/0/1/1 ГМ Солнце Припев", "0/0/1/0 ГМ Солнце Куплет 1"}));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count(), 3);
    const TJournalSongsItem *entry = songs->FJournal.Get(1);
    EXPECT_EQ(entry->SongChunkText, "Слава\r\n");
    EXPECT_EQ(entry->QuoteCharSet, 204);

    // Thirty entries at most, the oldest going first.
    for (int n = 0; n < 15; ++n) {
        songs->AddCurrentToList(lkJournal); // the first repeats the last show
        SelectRowSilently(songs->LBText, n % 2 ? 0 : 2);
    }
    songs->AddCurrentToList(lkJournal);
    EXPECT_EQ(songs->GetListCount(lkJournal), 18);
    for (int n = 0; n < 12; ++n) {
        SelectRowSilently(songs->LBText, n % 2);
        songs->AddCurrentToList(lkJournal);
    }
    ASSERT_EQ(songs->GetListCount(lkJournal), 30);
    EXPECT_EQ(songs->FJournal.Get(29)->Chunk(), 1);

    // Without a song nothing is recorded.
    pressTab(Inside(form).CTSBooks, Second);
    SelectRowSilently(songs->LBName, -1);
    songs->AddCurrentToList(lkPlan);
    EXPECT_EQ(songs->GetListCount(lkPlan), 0);
}

TEST_F(SongsJournalWindow, DeletingGivesTheRowToSelectNext)
{
    startSongs();
    showSongs();
    for (int row : {0, 1, 2})
        showPart(row);
    EXPECT_EQ(songs->DeleteListItem(lkJournal, 2), 1);
    EXPECT_EQ(songs->DeleteListItem(lkJournal, 0), 0);
    EXPECT_EQ(songs->DeleteListItem(lkJournal, 5), 0); // outside: nothing deleted
    EXPECT_EQ(songs->DeleteListItem(lkJournal, 0), -1);
    EXPECT_EQ(songs->GetListCount(lkJournal), 0);
}

TEST_F(SongsJournalWindow, ASongAddedToThePlanDrawsItsNumberAndTitleWithoutAPart)
{
    startSongs();
    showSongs();
    click(songs->LBText, 1);
    songs->PMSongContext->findChild<QAction *>("MenuItem1")->trigger();
    // The part selection came back, and no part was sent for it.
    EXPECT_EQ(songs->LBText->currentRow(), 1);
    EXPECT_EQ(preview(), "Слава");
    songs->PMTextContext->findChild<QAction *>("MIAddToPlan")->trigger();
    EXPECT_EQ(placesOf(songs, lkPlan),
              (QStringList{"0/0/1/0 ГМ Солнце Куплет 1", "0/0/1/1 ГМ Солнце Припев"}));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->Count(), 2);

    const QImage song = drawRow(lkPlan, 0);
    const QFontMetrics metrics([] {
        QFont font;
        font.setFamily("Liberation Sans");
        font.setPixelSize(16);
        font.setUnderline(true);
        return font;
    }());
    EXPECT_EQ(songs->GetItemHeadWidth(lkPlan, 0), metrics.horizontalAdvance("ГМ (1) "));
    const QList<int> blue = columnsOf(song, clBlue), red = columnsOf(song, 0x00007F);
    ASSERT_FALSE(blue.isEmpty());
    ASSERT_FALSE(red.isEmpty());
    EXPECT_LT(blue.last(), red.first());
    EXPECT_TRUE(columnsOf(song, 0x004F00).isEmpty()); // no part name
    const QList<int> ink = columnsOf(song, 0x000000);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.last(), red.last()); // the tail " - Солнце"

    // A part entry of the plan names its part in dark green after the number.
    const QImage part = drawRow(lkPlan, 1);
    const QList<int> green = columnsOf(part, 0x004F00);
    ASSERT_FALSE(green.isEmpty());
    EXPECT_GT(green.first(), columnsOf(part, 0x00007F).last());
    EXPECT_EQ(songs->GetItemHeadWidth(lkPlan, 1), metrics.horizontalAdvance("ГМ (1) : Припев"));
    // The selected row of the focused list keeps the selection colours.
    EXPECT_TRUE(columnsOf(drawRow(lkPlan, 1, true), clBlue).isEmpty());

    QString hint;
    EXPECT_EQ(songs->GetItemHint(lkPlan, 0, hint), "Песня: \"Солнце\"");
}

TEST_F(SongsJournalWindow, ARowClickedPreviewsItsPartAndItsHeadOpensItsPlace)
{
    startSongs();
    showSongs();
    click(songs->LBGroup, 1);
    click(songs->LBName, 1);
    showPart(1);
    click(songs->LBGroup, 0);
    click(songs->LBName, 3);
    EXPECT_EQ(preview(), "Текст 4 | ***");
    // The live window took the activation with the show.
    form->activateWindow();
    QCoreApplication::processEvents();

    // A click on the row: its part in the preview, without the end marker;
    // the part list gives up its selection for the journal.
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count(), 1);
    JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->viewport()->repaint();
    const int head = songs->GetItemHeadWidth(lkJournal, 0);
    ASSERT_GT(head, 10);
    clickHost(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug(), 0, head + 20);
    EXPECT_EQ(preview(), "Слава");
    EXPECT_EQ(caption(), "Припев");
    EXPECT_TRUE(Inside(form).PreviewDirty);
    EXPECT_EQ(songs->LBText->currentRow(), -1);
    EXPECT_EQ(songs->FJournalIndex, 0);
    EXPECT_EQ(songs->LBName->currentRow(), 3);
    EXPECT_TRUE(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->hasFocus());

    // A click on its head goes to its group, song and part first.
    clickHost(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug(), 0, head - 2);
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(songs->LBName->currentRow(), 1);
    EXPECT_EQ(songs->LBText->currentRow(), 1);
    EXPECT_TRUE(songs->LBText->hasFocus());
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->ItemIndex(), -1);
    EXPECT_EQ(songs->FFocusSource, pfsItems);
    EXPECT_EQ(preview(), "Слава");

    // A plan entry opened keeps the plan's row.
    songs->MIAddToPlanClick();
    click(songs->LBGroup, 2);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->SelectRow(0);
    songs->FFocusSource = pfsPlan;
    songs->OpenListItem(lkPlan, 0);
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->ItemIndex(), 0);
    // An index that no longer names an entry opens nothing.
    songs->ClearList(lkPlan);
    songs->FFocusSource = pfsPlan;
    EXPECT_TRUE(songs->OpenListItem(lkPlan, 0));
    EXPECT_EQ(songs->LBGroup->currentRow(), 1);
}

// A songbook of 50,000 songs: the history row of song 49,999 names that
// number, and after a restart a click on its head brings the song back.
TEST_F(SongsJournalWindow, AHistoryRowOfASongPast32767NamesItAndBringsItBack)
{
    writeSongbook(DataFolder + "Modules/big.lmm", "Большой", "Big", [](TModuleItem &m) {
        for (int n = 1; n <= 50000; ++n) {
            TSongName *song = m.Songs->AddNew();
            song->Title = QStringLiteral("Песня %1").arg(n);
            addPart(song, QStringLiteral("Куплет"), QStringLiteral("Текст %1\r\n").arg(n));
        }
    });
    const QFontMetrics metrics([] {
        QFont font;
        font.setFamily("Liberation Sans");
        font.setPixelSize(16);
        font.setUnderline(true);
        return font;
    }());
    startSongs();
    showSongs();
    pressTab(Inside(form).CTSBooks, 2);
    ASSERT_EQ(songs->LBName->count(), 50000);
    click(songs->LBName, 49998);
    showPart(0);
    ASSERT_EQ(songs->GetListCount(lkJournal), 1);
    drawRow(lkJournal, 0);
    EXPECT_EQ(songs->GetItemHeadWidth(lkJournal, 0), metrics.horizontalAdvance("Big (49999) : Куплет"));
    form.reset();

    QByteArray history;
    ASSERT_TRUE(FileUtils::readWholeFile(DataFolder + "History.ini", history));
    EXPECT_TRUE(history.contains("Song=\"49999\"")) << history.toStdString();
    startSongs();
    showSongs();
    pressTab(Inside(form).CTSBooks, Hymns);
    ASSERT_EQ(songs->GetListCount(lkJournal), 1);
    drawRow(lkJournal, 0);
    EXPECT_EQ(songs->GetItemHeadWidth(lkJournal, 0), metrics.horizontalAdvance("Big (49999) : Куплет"));
    // The row as the history list draws it, its head clicked.
    TVirtualListBox *row = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug();
    row->viewport()->repaint();
    const int head = songs->GetItemHeadWidth(lkJournal, 0);
    ASSERT_GT(head, 10);
    clickHost(row, 0, head - 2);
    EXPECT_EQ(songs->FModuleIndex, 2);
    EXPECT_EQ(songs->LBName->currentRow(), 49998);
    EXPECT_EQ(preview(), "Текст 49999 | ***");
}

TEST_F(SongsJournalWindow, JournalAndPlanComeBackInTheirOrderAtTheNextStart)
{
    startSongs();
    showSongs();
    showPart(2);
    showPart(0);
    auto entry = std::make_unique<TJournalSongsItem>();
    entry->Module() = 1;
    entry->Song() = 1;
    entry->TextModuleName = "ВТ";
    entry->SongName = "Он сказал: \"Иди\"";
    entry->SongChunkName = "Строфа «первая»";
    entry->SongChunkText = "Строка & одна\r\nСтрока <две>\r\n";
    entry->QuoteFont = "Liberation Serif";
    entry->QuoteCharSet = 204;
    songs->FPlan.Append(std::move(entry));
    click(songs->LBName, 4);
    songs->MenuItem1Click();
    const QStringList journal = placesOf(songs, lkJournal), plan = placesOf(songs, lkPlan);
    ASSERT_EQ(plan.size(), 2);
    form.reset();

    QByteArray bytes;
    ASSERT_TRUE(FileUtils::readWholeFile(DataFolder + "PlanDef.ini", bytes));
    EXPECT_TRUE(bytes.contains("TextModuleName=\"") && bytes.indexOf("SongName=") < bytes.indexOf("QuoteCharSet="));
    startSongs();
    EXPECT_EQ(placesOf(songs, lkJournal), journal);
    EXPECT_EQ(placesOf(songs, lkPlan), plan);
    const TJournalSongsItem *read = songs->FPlan.Get(0);
    EXPECT_EQ(read->SongChunkText, "Строка & одна\r\nСтрока <две>\r\n");
    EXPECT_EQ(read->QuoteFont, "Liberation Serif");
    EXPECT_EQ(read->QuoteCharSet, 204);
}

TEST_F(SongsJournalWindow, AHistoryFileIsReadByTheJournalsRules)
{
    QStringList items;
    for (int n = 0; n < 40; ++n)
        items.append(QStringLiteral(R"(TextModuleName="GM" Module="0" Group="0" Song="%1" Chunk="0" QuoteCharSet="204")")
                         .arg(n + 1));
    // A repeat of the place before, an item without a charset, one without a part.
    items.append(R"(Module="0" Group="0" Song="40" Chunk="0" SongChunkName="again")");
    items.append(R"(Module="0" Group="0" Song="2" Chunk="1")");
    items.append(R"(Module="0" Group="0" Song="3" QuoteCharSet="1")");
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + HistoryFileName, SongsJournalFile(items)));
    startSongs();
    ASSERT_EQ(songs->GetListCount(lkJournal), 30);
    EXPECT_EQ(songs->FJournal.Get(0)->Song(), 13);
    EXPECT_EQ(songs->FJournal.Get(27)->Song(), 40);
    EXPECT_EQ(songs->FJournal.Get(28)->QuoteCharSet, 0);
    EXPECT_EQ(songs->FJournal.Get(29)->Chunk(), 0);
    EXPECT_EQ(songs->FJournal.Get(29)->QuoteCharSet, 1);
}

// The file is left as it is to the end of the run, and the journal goes
// beside it: what did not read is not lost.
TEST_F(SongsJournalWindow, ADamagedSongsItemIsLeftOutAndTheFileReportedAndLeftAsItIs)
{
    const QByteArray damaged =
        SongsJournalFile({R"(Module="0" Song="1" Chunk="0")", R"(Module="0" Song="2" Chunk="x")",
                          R"(Module="0" Song="3" QuoteCharSet="лишнее")", R"(Module="0" Song="4" Chunk="1")"});
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + HistoryFileName, damaged));
    ScopedMessageBoxRecorder boxes;
    startSongs();
    QStringList songsRead;
    for (const TJournalSongsItem *entry : songs->FJournal)
        songsRead.append(QString::number(entry->Song()));
    EXPECT_EQ(songsRead, (QStringList{"1", "4"}));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(boxes.shown[0].text.contains(DataFolder + HistoryFileName));
    EXPECT_TRUE(boxes.shown[0].text.contains("Chunk=\"x\"")) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.endsWith(DataFolder + HistoryFileName + ".new")) << boxes.shown[0].text.toStdString();
    // The program runs on: the page works.
    showSongs();
    EXPECT_EQ(preview(), "Свет утра | над землёй | и над морем");
    form.reset();
    QByteArray kept;
    ASSERT_TRUE(FileUtils::readWholeFile(DataFolder + HistoryFileName, kept));
    EXPECT_EQ(kept, damaged);
    EXPECT_FALSE(QFileInfo::exists(DataFolder + HistoryFileName + ".damaged"));
    ASSERT_TRUE(FileUtils::readWholeFile(DataFolder + HistoryFileName + ".new", kept));
    EXPECT_TRUE(kept.contains("Song=\"4\"")) << kept.constData();
}

// A plan or journal row clicked and shown: the show opens the entry at its
// song, so that the next step goes on in that song and the journal records it.
TEST_F(SongsJournalWindow, AfterAPlanOrJournalRowIsShownTheStepGoesOnInItsSong)
{
    startSongs();
    showSongs();
    // "Солнце" verse 1 in the plan and in the journal, then "Песня 4" shown.
    click(songs->LBName, 0);
    click(songs->LBText, 0);
    songs->MIAddToPlanClick();
    showPart(0);
    click(songs->LBName, 3);
    showPart(0);
    const QStringList journal = {"0/0/1/0 ГМ Солнце Куплет 1", "0/0/4/0 ГМ Песня 4 Часть"};
    ASSERT_EQ(placesOf(songs, lkJournal), journal);
    form->activateWindow();
    QCoreApplication::processEvents();

    const struct
    {
        const char *name;
        TVirtualListBox *list;
        QStringList recorded;
    } cases[] = {
        {"plan", JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug(), journal + QStringList{"0/0/1/0 ГМ Солнце Куплет 1"}},
        // Shown again: the journal's last entry already.
        {"journal", JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug(), journal + QStringList{"0/0/1/0 ГМ Солнце Куплет 1"}},
    };
    for (const auto &c : cases) {
        click(songs->LBName, 3);
        ASSERT_EQ(preview(), "Текст 4 | ***");
        c.list->viewport()->repaint();
        const int head = songs->GetItemHeadWidth(c.list == JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug() ? lkPlan : lkJournal, 0);
        clickHost(c.list, 0, head + 20);
        ASSERT_EQ(preview(), "Свет утра | над землёй | и над морем") << c.name;
        pressKey(c.list, Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, "Свет утра | над землёй | и над морем") << c.name;
        EXPECT_EQ(live->FReferCommon, "Куплет 1") << c.name;
        EXPECT_GE(ticksUntilIdle(), 0);
        EXPECT_EQ(placesOf(songs, lkJournal), c.recorded) << c.name;
        // ▶▶: the chorus of that song, then its second verse.
        PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, "Слава") << c.name;
        EXPECT_EQ(live->FReferCommon, "Припев") << c.name;
        EXPECT_EQ(songs->LBName->currentRow(), 0) << c.name;
        PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, "Вечер | ***") << c.name;
        EXPECT_GE(ticksUntilIdle(), 0);
    }
}

// F2 puts the first plan row into the preview; Enter opens it at its song and
// part, as a double click does, whichever page was shown before: the show
// and the steps that follow take that song.
TEST_F(SongsJournalWindow, F2AndEnterOpenThePlanRowWhicheverPageWasShownBefore)
{
    startSongs();
    showSongs();
    click(songs->LBName, 0);
    click(songs->LBText, 1);
    songs->MIAddToPlanClick();
    form->activateWindow();
    QCoreApplication::processEvents();

    QStringList recorded;
    for (const int before : {0, 1}) {
        pressKey(form.get(), before == 0 ? Qt::Key_1 : Qt::Key_2, Qt::ControlModifier);
        ASSERT_EQ(Inside(form).MainPageControl->currentIndex(), before);
        showSongs();
        click(songs->LBName, 3);
        pressKey(form->focusWidget(), Qt::Key_F2);
        ASSERT_TRUE(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->hasFocus()) << before;
        EXPECT_EQ(preview(), "Слава") << before;
        pressKey(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(songs->LBName->currentRow(), 0) << before;
        EXPECT_EQ(songs->LBText->currentRow(), 1) << before;
        EXPECT_TRUE(songs->LBText->hasFocus()) << before;
        EXPECT_EQ(preview(), "Слава") << before;
        EXPECT_EQ(caption(), "Припев") << before;
        // Enter again shows it; the next step goes on in that song.
        pressKey(songs->LBText, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, "Слава") << before;
        EXPECT_EQ(live->FReferCommon, "Припев") << before;
        recorded.append("0/0/1/1 ГМ Солнце Припев");
        EXPECT_EQ(placesOf(songs, lkJournal), recorded) << before;
        EXPECT_GE(ticksUntilIdle(), 0);
        PreviewAreaProbe(Inside(form).PreviewArea).PSBAllNext()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(live->FQuote, "Вечер | ***") << before;
        EXPECT_GE(ticksUntilIdle(), 0);
        // Something else shown, so that the plan row is recorded again.
        click(songs->LBName, 3);
        showSlide();
        EXPECT_GE(ticksUntilIdle(), 0);
        recorded.append("0/0/4/0 ГМ Песня 4 Часть");
    }
}
