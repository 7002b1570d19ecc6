// History and plan in a started window: what a show records (once per
// quote, thirty at most), double clicks on history and plan rows, the Text
// page's entries, clearing, the verse list's menu, the Bible rows' clickable
// head, and the journal files read at start and written at the end: every
// mode's plan, one page's plan file, damaged files.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "platform/FileUtils.h"

#include "tests/SparseFileSupport.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>

#include <sys/stat.h>

namespace {

void doubleClickRow(QListWidget *list, int row)
{
    clickRow(list, row);
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonDblClick, pos, list->viewport()->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, list->viewport()->mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

} // namespace

class JournalWindow : public LiveStartedWindow
{
protected:
    TQuote *entry(QListWidget *list, int row) const { return RowQuote(list, row); }
    // Shows the preview and lets the fade end.
    void show()
    {
        form->ShowSlide();
        ticksUntilIdle();
    }
    void addPlanRows(QListWidget *list, int count, const QString &prefix)
    {
        for (int i = 0; i < count; ++i)
            form->AddToPlan(prefix, QStringLiteral("%1 %2").arg(i + 1).arg(prefix), nullptr, "Arial", 204);
        ASSERT_EQ(list->count(), count);
    }
    // The journal file in the data folder, as bytes.
    QByteArray dataFile(const QString &name) const
    {
        QByteArray bytes;
        FileUtils::readWholeFile(DataFolder + name, bytes);
        return bytes;
    }
};

TEST_F(JournalWindow, EveryNewQuoteShownIsRecordedOnce)
{
    startWindow();
    openPlace(0, 0, 0);
    show();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    const TQuote *first = entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 0);
    EXPECT_EQ(first->Reference, "Быт");
    EXPECT_EQ(first->Chapter, 0);
    EXPECT_EQ(first->Verse, 0);
    EXPECT_EQ(first->ModuleShortName, "АЛ");
    EXPECT_EQ(first->BookRecord->FullName, "Бытие");
    EXPECT_EQ(first->Ranges, nullptr);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->currentRow(), -1);

    // The same verse again: still one row. A, B, A: three.
    clickRow(Inside(form).LBVerse, 0);
    show();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    clickRow(Inside(form).LBVerse, 1);
    show();
    clickRow(Inside(form).LBVerse, 0);
    show();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 3);
    EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 1)->Verse, 1);

    // Several verses: their runs.
    clickRow(Inside(form).LBVerse, 2, Qt::ShiftModifier);
    show();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 4);
    ASSERT_NE(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 3)->Ranges, nullptr);
    EXPECT_EQ(RangesText(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 3)->Ranges.get()), "1-3");

    // Thirty at most: the 31st drops the first; a plan keeps any number.
    form->ClearJournalList(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible());
    for (int i = 1; i <= 31; ++i)
        form->AddToHistory(QStringLiteral("Ref"), QStringLiteral("%1 текст").arg(i), nullptr, "Arial", 204);
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), HistoryCapacity);
    EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 0)->Quote, "2 текст");
    addPlanRows(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 40, "План");
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(JournalWindow, DoubleClickedRowsAreShownAndOnlyPlanRowsRecorded)
{
    startWindow();
    JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->show();
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->show();
    openPlace(1, 1, 2);
    show();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    openPlace(0, 0, 0);

    // A history row: shown at its place, no new row.
    doubleClickRow(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 0);
    ticksUntilIdle();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 2);
    EXPECT_TRUE(live->FQuote.contains("Исх 2:3"));
    EXPECT_FALSE(Inside(form).JournalShowing);

    // A plan row: shown and recorded.
    openPlace(0, 1, 0);
    form->MIAddToPlanClick();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);
    openPlace(1, 0, 0);
    doubleClickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0);
    ticksUntilIdle();
    EXPECT_TRUE(live->FQuote.contains("Быт 2:1"));
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 2);
    EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible(), 1)->Chapter, 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);
}

TEST_F(JournalWindow, AHistoryRowDoubleClickedWhileACommandRunsIsShownInItsTurnAndNotRecordedAgain)
{
    startWindow();
    QListWidget *history = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible();
    history->show();
    openPlace(1, 1, 2);
    show();
    openPlace(0, 0, 0);
    show();
    ASSERT_EQ(history->count(), 2);
    int exodus = -1;
    for (int row = 0; row < history->count(); ++row)
        if (entry(history, row)->Quote.contains("Исх 2:3"))
            exodus = row;
    ASSERT_GE(exodus, 0);
    openPlace(0, 0, 1);

    // The double click on the older row comes while another slide command
    // runs (as inside a box that command opened): the row's show waits for
    // its turn and still takes the row, which it does not record again.
    Inside(form).SlideCommands->Post(0, [&] { doubleClickRow(history, exodus); });
    QCoreApplication::processEvents();
    ticksUntilIdle();
    EXPECT_TRUE(live->FQuote.contains("Исх 2:3"));
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);
    EXPECT_EQ(history->count(), 2);
    EXPECT_FALSE(Inside(form).JournalShowing);
}

TEST_F(JournalWindow, TheTextPageRecordsItsHeaderAndText)
{
    startWindow();
    form->ShowPage(1);
    // An empty Text page: its reference line is the empty header and a blank.
    Inside(form).PreviewForm->FReferCommon = QStringLiteral(" ");
    Inside(form).PreviewForm->FQuote.clear();
    show();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()->count(), 1);
    EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText(), 0)->Reference, " ");
    EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText(), 0)->Class, TextEntryClass);
    EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText(), 0)->QuoteFont, "Arial");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);

    // A Text row clicked: the page's edits and the preview take it; the
    // same shown again is not recorded twice in a row.
    form->AddToPlan(QStringLiteral("Объявления "), QStringLiteral("Первая | Вторая"), nullptr, "Arial", 1);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->show();
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 0);
    EXPECT_EQ(Inside(form).TSText->ETextHeader->text(), "Объявления");
    EXPECT_EQ(Inside(form).TSText->MText->toPlainText(), "Первая\nВторая");
    EXPECT_EQ(Inside(form).PreviewForm->FReferCommon, "Объявления ");
    show();
    show();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()->count(), 2);
    EXPECT_EQ(TextRowCaption(*entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText(), 1)), JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()->item(1)->text());

    // Clearing empties only the active mode's history, without a question.
    form->ShowPage(0);
    openPlace(0, 0, 0);
    show();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    form->ShowPage(1);
    JournalPanelProbe(Inside(form).JournalPanel).MIHistClear()->trigger();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()->count(), 0);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(JournalWindow, TheVerseListsMenuCopiesAndAddsToThePlan)
{
    startWindow();
    openPlace(0, 0, 1);
    clickRow(Inside(form).LBVerse, 3, Qt::ShiftModifier);
    ASSERT_EQ(Inside(form).PMVerseContext->actions()[0], Inside(form).MICopyToClipboard);
    Inside(form).PMVerseContext->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), VersesClipboardText(Inside(form).LBBook, Inside(form).LBChapter, Inside(form).LBVerse));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Быт"));
    Inside(form).MIAddToPlan->trigger();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);
    const TQuote *planned = entry(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0);
    EXPECT_EQ(RangesText(planned->Ranges.get()), "2-4");
    EXPECT_EQ(planned->Quote, Inside(form).LBVerse->item(1)->text());
    EXPECT_EQ(planned->Reference, "Быт");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);
}

TEST_F(JournalWindow, ARowsHeadShowsTheHandAndOpensItsPlace)
{
    startWindow();
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->show();
    openPlace(1, 1, 0);
    clickRow(Inside(form).LBVerse, 2, Qt::ShiftModifier);
    form->MIAddToPlanClick();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->viewport()->repaint();
    TQuote *planned = entry(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0);
    const int head = planned->Extra;
    ASSERT_GT(head, 10);

    // The hand from x = 2 to the head's end.
    const QRect row = JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->visualItemRect(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->item(0));
    for (const auto &[x, hand] : {std::pair{0, false}, {1, false}, {2, true}, {head, true}, {head + 1, false}}) {
        Inside(form).JournalPanel->MoveOverBibleList(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), QPoint(x, row.center().y()));
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->viewport()->cursor().shape() == Qt::PointingHandCursor, hand) << x;
    }

    // A press on the head opens the place at once; the click after it does
    // not put the row into the preview.
    openPlace(0, 0, 4);
    const QString before = Inside(form).PreviewForm->FQuote;
    const QPoint pos(head / 2, row.center().y());
    const QPoint global = JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->viewport(), &press);
    EXPECT_EQ(Inside(form).LBBook->currentRow(), 1);
    EXPECT_EQ(Inside(form).LBChapter->currentRow(), 1);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);
    EXPECT_TRUE(Inside(form).QuoteHeadClick);
    const QString opened = Inside(form).PreviewForm->FQuote;
    EXPECT_NE(opened, before);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->viewport(), &release);
    EXPECT_FALSE(Inside(form).QuoteHeadClick);
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, opened);
    EXPECT_EQ(Inside(form).LBVerse->currentRow(), 0);

    // Right-clicking below the last row disables "Перейти" and "&Удалить".
    Inside(form).JournalPanel->PrepareContextMenu(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), QPoint(5, JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->viewport()->height() - 2), form->ActivePluginFrame());
    EXPECT_FALSE(JournalPanelProbe(Inside(form).JournalPanel).MIPlanGoTo()->isEnabled());
    EXPECT_FALSE(JournalPanelProbe(Inside(form).JournalPanel).MIDelPlanItem()->isEnabled());
    Inside(form).JournalPanel->PrepareContextMenu(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), row.center(), form->ActivePluginFrame());
    EXPECT_TRUE(JournalPanelProbe(Inside(form).JournalPanel).MIPlanGoTo()->isEnabled());
    EXPECT_TRUE(JournalPanelProbe(Inside(form).JournalPanel).MIDelPlanItem()->isEnabled());
}

TEST_F(JournalWindow, HistoryAndPlanComeBackAtTheNextStart)
{
    InitPluginFrameList();
    auto *frame = new TRecordingFrame;
    PluginFrameList->Add(frame);
    startWindow();
    // Nothing yet: an empty history holds every mode's journal.
    form.reset();
    QByteArray empty;
    ASSERT_TRUE(FileUtils::readWholeFile(testData("journal/empty.ini"), empty));
    EXPECT_EQ(dataFile(HistoryFileName), empty);

    InitPluginFrameList();
    frame = new TRecordingFrame;
    PluginFrameList->Add(frame);
    startWindow();
    openPlace(0, 0, 0);
    show();
    addPlanRows(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 40, "Библия");
    form->ShowPage(1);
    addPlanRows(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 2, "Текст");
    frame->journal = QStringList{"Песнь 1"};
    frame->plan = QStringList{"Песнь 2", "Песнь 3"};
    // One page's plan file holds only its journal.
    ASSERT_TRUE(QDir().mkpath(DataFolder + "plans"));
    form->SavePlan(DataFolder + "plans/bible.lplb", BibleJournalName);
    form.reset();

    InitPluginFrameList();
    frame = new TRecordingFrame;
    PluginFrameList->Add(frame);
    startWindow();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 40);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    EXPECT_EQ(frame->journal, QStringList{"Песнь 1"});
    EXPECT_EQ(frame->plan, (QStringList{"Песнь 2", "Песнь 3"}));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->currentRow(), -1);

    // The Bible plan file read for the Text page: nothing; for the Bible page: its rows.
    form->LoadPlan(DataFolder + "plans/bible.lplb", TextJournalName);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 40);
    form->ClearJournalList(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible());
    form->LoadPlan(DataFolder + "plans/bible.lplb", BibleJournalName);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 40);
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

// Under the usual umask (022) a first start makes the settings, the history
// and the plan its owner's only; files that are there keep their mode.
TEST_F(JournalWindow, FilesMadeAtAFirstStartAreTheOwnersOnly)
{
    const mode_t umaskBefore = ::umask(022);
    const auto restore = qScopeGuard([&] { ::umask(umaskBefore); });
    const QStringList names = {"Lumiscript.ini", HistoryFileName, PlanDefFileName};
    const auto mode = [](const QString &path) {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    // No settings file yet either, as at a first start.
    QFile::remove(DataFolder + "Lumiscript.ini");
    for (const QString &name : names)
        ASSERT_FALSE(QFileInfo::exists(DataFolder + name)) << name.toStdString();
    startWindow();
    form.reset();
    params->Save();
    for (const QString &name : names) {
        EXPECT_EQ(mode(DataFolder + name), 0600u) << name.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(DataFolder + name).constData(), 0644), 0);
    }
    startWindow();
    form.reset();
    params->Save();
    for (const QString &name : names)
        EXPECT_EQ(mode(DataFolder + name), 0644u) << name.toStdString();
}

TEST_F(JournalWindow, RepeatsAndUnknownJournalsAreLeftOutWhenReading)
{
    const QByteArray item =
        "    <Item Reference=\"R\" Quote=\"1 text\" Class=\"1\" Book=\"0\" Chapter=\"0\" Verse=\"0\" VersesRangeCount=\"0\"/>\r\n";
    const QByteArray plan = "<LumiscriptJournal>\r\n  <Journal Name=\"Bible\">\r\n" + item + item +
                            "  </Journal>\r\n  <Journal Name=\"Псалмы\">\r\n" + item + "  </Journal>\r\n" +
                            "</LumiscriptJournal>\r\n";
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + PlanDefFileName, plan));
    startWindow();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 0);
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

// A damaged history is said with its name, nothing is taken from it and the
// start goes on; the file stays as it is to the end of the run, and this
// run's history goes beside it, where the report said.
TEST_F(JournalWindow, ADamagedHistoryIsReportedLeftAsItIsAndTheStartGoesOn)
{
    startWindow();
    addPlanRows(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 2, "План");
    openPlace(0, 0, 0);
    show();
    form.reset();
    const QString history = DataFolder + HistoryFileName;
    const QByteArray written = dataFile(HistoryFileName);
    ASSERT_FALSE(written.isEmpty());

    const QByteArray damaged[] = {written.left(written.size() / 2),
                                  QByteArray(written).replace("Chapter=\"0\"", "Chapter=\"zero\"")};
    for (const QByteArray &bytes : damaged) {
        ASSERT_TRUE(FileUtils::writeFileAtomic(history, bytes));
        QFile::remove(history + ".new");
        {
            ScopedMessageBoxRecorder boxes;
            startWindow();
            ASSERT_EQ(boxes.shown.size(), 1);
            const QString text = boxes.shown[0].text;
            EXPECT_TRUE(text.contains(history + "\n")) << text.toStdString();
            EXPECT_TRUE(text.contains("Файл оставлен как есть")) << text.toStdString();
            EXPECT_TRUE(text.endsWith("История этой службы будет сохранена в файл:\n" + history + ".new"))
                << text.toStdString();
            EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);
            // The plan is read all the same.
            EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 2);
            openPlace(1, 0, 0);
            show();
            form.reset();
        }
        EXPECT_EQ(dataFile(HistoryFileName), bytes);
        EXPECT_FALSE(QFileInfo::exists(history + ".damaged"));
        TJournalDocument kept;
        ASSERT_EQ(kept.Load(history + ".new"), TJournalDocument::jdRead) << kept.Error.toStdString();
        ASSERT_FALSE(kept.Journals().empty());
        EXPECT_EQ(kept.Journals().front().Quotes->Count(), 1);
    }
    // Once the file is mended (here: the kept one put in its place), it is
    // read and written again as always.
    ASSERT_TRUE(QFile::remove(history));
    ASSERT_TRUE(QFile::rename(history + ".new", history));
    startWindow();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 1);
    show();
    form.reset();
    EXPECT_NE(dataFile(HistoryFileName), damaged[1]);
    EXPECT_FALSE(QFileInfo::exists(history + ".new"));
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

// A history of gigabytes (sparse here) is none the program wrote: refused by
// its size at once and said with its name; the plan is read all the same, and
// the file is not written over at the end of the run: the history goes beside it.
TEST_F(JournalWindow, AHistoryFileBeyondItsBoundIsRefusedAndLeftAsItIs)
{
    startWindow();
    addPlanRows(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 2, "План");
    form.reset();
    const QString history = DataFolder + HistoryFileName;
    ASSERT_TRUE(makeSparseFile(history, JournalFileMaxSize + 1, "<?xml version=\"1.0\"?>\r\n<LumiscriptJournal>"));
    {
        ScopedMessageBoxRecorder boxes;
        startWindow();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].text.contains(history)) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(QString::number(JournalFileMaxSize))) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.contains(history + ".new")) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible()->count(), 0);
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 2);
        form.reset();
    }
    EXPECT_EQ(QFileInfo(history).size(), JournalFileMaxSize + 1);
    EXPECT_FALSE(QFileInfo::exists(history + ".damaged"));
    EXPECT_LT(QFileInfo(history + ".new").size(), 4096);
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

// A history file of a thousand entries a journal (the program never writes
// more than thirty) keeps the last thirty of each, and hands a plug-in only
// its last items; a plan
// of more entries than any service holds is refused whole, said, and left as
// it is at the end of the run.
TEST_F(JournalWindow, ALongHistoryKeepsItsLastThirtyAndAPlanBeyondAnyServiceIsRefused)
{
    InitPluginFrameList();
    auto *frame = new TRecordingFrame;
    PluginFrameList->Add(frame);
    TJournalWriter history;
    TQuoteJournal bible(BibleJournalName, false), text(TextJournalName, false);
    for (int i = 1; i <= 1000; ++i) {
        auto quote = std::make_unique<TQuote>(1, 0, 0, 0);
        quote->Reference = QStringLiteral("Быт");
        quote->Quote = QStringLiteral("%1 В начале").arg(i);
        bible.Add(std::move(quote));
        auto note = std::make_unique<TQuote>();
        note->Reference = QStringLiteral("Объявление ");
        note->Quote = QString::number(i);
        text.Add(std::move(note));
    }
    bible.Write(history);
    text.Write(history);
    history.BeginJournal(frame->FPluginName);
    for (int i = 1; i <= 1000; ++i) {
        history.Xml().writeStartElement(JournalItemName);
        history.Xml().writeAttribute(QStringLiteral("SongName"), QStringLiteral("Песнь %1").arg(i));
        history.Xml().writeEndElement();
    }
    history.EndJournal();
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + HistoryFileName, history.Bytes()));

    TJournalWriter plan;
    plan.BeginJournal(BibleJournalName);
    for (int i = 1; i <= PlanMaxEntries + 1; ++i) {
        TQuote quote(1, 0, 0, 0);
        quote.Reference = QStringLiteral("Быт");
        quote.Quote = QStringLiteral("%1 В начале").arg(i);
        plan.WriteBibleItem(quote, BibleRowCaption(quote));
    }
    plan.EndJournal();
    const QByteArray planBytes = plan.Bytes();
    ASSERT_TRUE(FileUtils::writeFileAtomic(DataFolder + PlanDefFileName, planBytes));

    {
        ScopedMessageBoxRecorder boxes;
        startWindow();
        QListWidget *list = JournalPanelProbe(Inside(form).JournalPanel).LBHistoryBible();
        ASSERT_EQ(list->count(), HistoryCapacity);
        EXPECT_EQ(entry(list, 0)->Quote, "971 В начале");
        EXPECT_EQ(entry(list, HistoryCapacity - 1)->Quote, "1000 В начале");
        ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText()->count(), HistoryCapacity);
        EXPECT_EQ(entry(JournalPanelProbe(Inside(form).JournalPanel).LBHistoryText(), HistoryCapacity - 1)->Quote, "1000");
        // The frame is handed the last items, its own rules keep its last entries of them.
        ASSERT_EQ(frame->journal.size(), HistoryReadItems);
        EXPECT_EQ(frame->journal.last(), "Песнь 1000");

        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 0);
        ASSERT_EQ(boxes.shown.size(), 1);
        const QString said = boxes.shown[0].text;
        EXPECT_TRUE(said.contains(DataFolder + PlanDefFileName + "\n")) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::number(PlanMaxEntries))) << said.toStdString();
        EXPECT_TRUE(said.endsWith("План этой службы будет сохранён в файл:\n" + DataFolder + PlanDefFileName + ".new"))
            << said.toStdString();
        addPlanRows(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 2, "План");
        form.reset();
    }
    EXPECT_EQ(dataFile(PlanDefFileName), planBytes);
    TJournalDocument kept;
    ASSERT_EQ(kept.Load(DataFolder + PlanDefFileName + ".new"), TJournalDocument::jdRead);
    EXPECT_EQ(kept.Journals().front().Quotes->Count(), 2);
    // The history written at the end holds what was kept.
    ASSERT_EQ(kept.Load(DataFolder + HistoryFileName, JournalSelectionFor(PluginFrameList, QString(), false)),
              TJournalDocument::jdRead);
    EXPECT_EQ(kept.Journals().front().Quotes->Count(), HistoryCapacity);
}
