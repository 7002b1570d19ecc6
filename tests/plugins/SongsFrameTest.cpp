// The songs page alone, without a main window: installed as the window
// installs it but handed a fake host, it previews its parts, steps and shows
// through the host, keeps its journal and plan in the host's lists, and
// leaves the preview alone while its page is not the one shown.
#include "core/ParamsUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "plugins/SongsPlugUnit.h"

#include "tests/mainwindow/FakePluginHost.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TModuleItem *songbook(const QString &name, const QString &shortName, int charset,
                      const QList<QList<std::pair<QString, QString>>> &songs)
{
    auto *m = new TModuleItem;
    m->Kind = mkSongbook;
    m->Name = name;
    m->ShortName = shortName;
    m->Charset = charset;
    m->Loaded = true;
    for (qsizetype s = 0; s < songs.size(); ++s) {
        TSongName *song = m->Songs->AddNew();
        song->Title = QStringLiteral("Песня %1").arg(s + 1);
        for (const auto &[partName, text] : songs[s]) {
            TSongChunk *part = song->Parts.AddNew();
            part->Name = partName;
            part->Text = text;
        }
    }
    return m;
}

} // namespace

class SongsFrameAlone : public ::testing::Test
{
protected:
    // Installed as the main window installs a frame, the stored songbook
    // (`stored`) chosen, its page shown.
    void install(int stored = 0)
    {
        style.defmoduletabindex = stored;
        frame = std::make_unique<TSongsPluginFrame>();
        frame->FModules.Add(songbook("Гимны", "ГМ", 204,
                                     {{{"Куплет 1", "Свет утра\r\nнад землёй\r\n"}, {"Припев", "Слава\r\n"},
                                       {"Куплет 2", "Вечер\r\n"}},
                                      {{"Часть", "Текст 2\r\n"}}}));
        frame->FModules.Add(songbook("Второй", "ВТ", 1, {{{"Строфа", "Другой текст\r\n"}}}));
        frame->FParams = &style;
        frame->FSearchWords = &words;
        frame->SetHost(&host);
        frame->resize(900, 500);
        frame->Localize(false);
        frame->show();
        host.shown = frame.get();
        frame->PageActivated();
    }
    void clickPart(int row)
    {
        TNavListBox *parts = frame->LBText;
        QTest::mouseClick(parts->viewport(), Qt::LeftButton, {}, parts->visualItemRect(parts->item(row)).center());
    }

    TFakePluginHost host;
    TPluginParams style;
    QStringList words;
    std::unique_ptr<TSongsPluginFrame> frame;
};

TEST_F(SongsFrameAlone, InstalledItRegistersItsTablesAndPreviewsTheStoredSongbooksFirstPart)
{
    install(1);
    EXPECT_EQ(host.messages.value("SongsPluginFrame->TextMessages"), &SongsTextMessages);
    EXPECT_EQ(host.messages.value("SongsPluginFrame->ErrorMessages"), &SongsErrorMessages);
    EXPECT_EQ(frame->FModuleIndex, 1);
    EXPECT_EQ(host.quote, "Другой текст | ***");
    EXPECT_FALSE(host.wrap.has_value());
    EXPECT_EQ(host.caption, "Строфа");
    EXPECT_EQ(host.page, 0);
    EXPECT_EQ(host.charset, 1);
    EXPECT_TRUE(host.dirty);
    EXPECT_EQ(host.selected[lkJournal], -1);

    // The songbook's own font only where it says so; else the page's style's.
    style.SlideParams.FontParam.QuoteFontName = "Liberation Serif";
    frame->FModules.Get(0)->Greek = true;
    frame->FModules.Get(0)->FontName = "DejaVu Serif";
    ASSERT_TRUE(frame->SelectModule(0));
    EXPECT_EQ(host.font, "DejaVu Serif");
    EXPECT_EQ(host.charset, 204);
    frame->FModules.Get(0)->Greek = false;
    frame->FModuleIndex = -1;
    ASSERT_TRUE(frame->SelectModule(0));
    EXPECT_EQ(host.quote, "Свет утра | над землёй");
}

TEST_F(SongsFrameAlone, APartGoesToThePreviewOnlyWhileThePageIsShown)
{
    install();
    clickPart(2);
    EXPECT_EQ(host.quote, "Вечер | ***");
    EXPECT_EQ(host.caption, "Куплет 2");

    // Another page shown: the frame's selection moves, the preview stays.
    host.shown = nullptr;
    host.dirty = false;
    clickPart(1);
    EXPECT_EQ(frame->LBText->currentRow(), 1);
    EXPECT_EQ(host.quote, "Вечер | ***");
    EXPECT_FALSE(host.dirty);
    EXPECT_FALSE(frame->SetPreviewText("Чужой текст"));

    // Back on the page, activation sends the selected part again.
    host.shown = frame.get();
    frame->PageActivated();
    EXPECT_EQ(host.quote, "Слава");
    EXPECT_TRUE(host.dirty);

    // Without a preview (before the window's first show) nothing is sent either.
    host.preview = false;
    clickPart(0);
    EXPECT_EQ(host.quote, "Слава");
}

TEST_F(SongsFrameAlone, KeysInThePartListStepShowAndNavigateThroughTheHost)
{
    install();
    // Down steps the preview alone when Ctrl matches the link setting, else
    // the live window.
    const struct
    {
        bool linked;
        Qt::KeyboardModifiers shift;
        QString step;
    } cases[] = {
        {false, Qt::NoModifier, "StepPage 1 0"},
        {false, Qt::ControlModifier, "StepPage 1 2"},
        {true, Qt::NoModifier, "StepPage 1 2"},
        {true, Qt::ControlModifier, "StepPage 1 0"},
    };
    for (const auto &c : cases) {
        style.LinkPreviewAndSlide = c.linked;
        host.log.clear();
        QTest::keyClick(frame->LBText, Qt::Key_Down, c.shift);
        // The Ctrl key's own press goes to the window's navigation keys too.
        host.log.removeAll(QStringLiteral("Key %1").arg(int(Qt::Key_Control)));
        EXPECT_EQ(host.log.join(" | "), c.step) << c.linked << " " << int(c.shift);
    }

    // Other keys are the window's navigation keys; Enter and a double click show.
    host.log.clear();
    QTest::keyClick(frame->LBText, Qt::Key_Right);
    EXPECT_EQ(host.log.join(" | "), QStringLiteral("Key %1").arg(int(Qt::Key_Right)));
    host.log.clear();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->LBText->setFocus();
    EXPECT_TRUE(frame->HandleEnterKey());
    const QRect row = frame->LBText->visualItemRect(frame->LBText->item(1));
    QTest::mouseDClick(frame->LBText->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(host.log.join(" | "), "ShowSlide | ShowSlide");
}

TEST_F(SongsFrameAlone, JournalAndPlanRowsAreTheFramesAndTheHostListsFollowThem)
{
    install();
    clickPart(2);
    frame->AddCurrentToList(lkJournal);
    clickPart(0);
    frame->AddCurrentToList(lkJournal);
    EXPECT_EQ(frame->GetListCount(lkJournal), 2);

    // The plan command adds the part and hands the host the plan's rows.
    clickPart(1);
    frame->PMTextContext->findChild<QAction *>("MIAddToPlan")->trigger();
    EXPECT_EQ(host.rows[lkPlan], 1);
    EXPECT_EQ(host.selected[lkPlan], frame->GetListIndex(lkPlan));

    // A journal row clicked previews the part at its place, not the list's,
    // as its show puts it live: the song's last part with the end marker.
    frame->PreviewListItem(lkJournal, 0);
    EXPECT_EQ(host.quote, "Вечер | ***");
    EXPECT_EQ(host.caption, "Куплет 2");
    EXPECT_EQ(host.charset, 204);
    EXPECT_EQ(frame->LBText->currentRow(), 1);

    // The host's journal row is given up when a part is picked again.
    host.rows[lkJournal] = 2;
    frame->SetHostJournalIndex(1);
    EXPECT_EQ(host.selected[lkJournal], 1);
    clickPart(2);
    EXPECT_EQ(host.selected[lkJournal], -1);
}

TEST(PluginFrameAlone, WithoutAHostEveryServiceDoesNothing)
{
    // Registered but not installed: no window to reach.
    TSongsPluginFrame frame;
    frame.show();
    EXPECT_EQ(frame.Host(), nullptr);
    EXPECT_FALSE(frame.SetPreviewText("Текст"));
    EXPECT_FALSE(frame.SetPreviewTextWrap("Текст", true));
    EXPECT_FALSE(frame.SetPreviewPage(0));
    EXPECT_FALSE(frame.SetPreviewCaption("Куплет"));
    EXPECT_FALSE(frame.SetPreviewFont(QString()));
    EXPECT_FALSE(frame.SetPreviewCharset(204));
    EXPECT_TRUE(frame.GetPreviewPageLines(0).isEmpty());
    EXPECT_EQ(frame.GetWheelControl(), nullptr);
    EXPECT_FALSE(frame.IsPageSwitching());
    EXPECT_FALSE(frame.ParseModuleFolder(nullptr));
    QString text = "как было";
    EXPECT_EQ(frame.GetHostSearchText(text), "как было");
    QPoint origin(5, 6);
    EXPECT_EQ(frame.GetDialogOrigin(origin), QPoint(5, 6));
    frame.ShowSlide();
    frame.StepPage(1, 1);
    frame.SetHostJournalIndex(0);
    frame.ClearHostListSelection(lkPlan);
    frame.RefreshHostPlan();
    frame.ShowPluginPage();
    frame.Localize(true);
}
