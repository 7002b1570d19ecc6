// The plan toolbar in a started window: its buttons, the states that follow
// the plan's current row, emptying with its question, deleting and moving
// rows, the plan menu's items, the toolbar's place in a narrow or wide
// column and the splitter between plan and history; the plan files and the
// plug-in page's plan.
#include "mainwindow/panels/JournalPanelUnit.h"
#include "platform/SystemErrorUnit.h"
#include "mainwindow/panels/JournalUnit.h"
#include "mainwindow/panels/PlanToolbarUnit.h"
#include "mainwindow/panels/PluginHostUnit.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/FileUtils.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QAction>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QToolBar>

#include <cerrno>

#include <sys/stat.h>

// Fixture for the plan toolbar's tests. It fills the plan of the page shown and reads back the
// entries and the three buttons that depend on the current row; the tests reach the panel's
// private widgets through a probe built for each access.
class PlanToolbarWindow : public LiveStartedWindow
{
protected:
    // Adds to the plan of the page shown, so tests call ShowPage(1) first to reach the text plan.
    // Numbers start at 1: row 0 holds "Текст 1", row 2 holds "Текст 3".
    void addTextRows(int count)
    {
        for (int i = 0; i < count; ++i)
            form->AddToPlan(QStringLiteral("Пункт %1 ").arg(i + 1), QStringLiteral("Текст %1").arg(i + 1), nullptr,
                            QString(), 1);
    }
    // The entry is dereferenced unchecked, so the row must exist; tests that change the number of
    // rows assert the count first.
    QString quoteOf(int row) const { return RowQuote(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), row)->Quote; }
    // The order is delete, up, down, so (true, false, true) is the first of several rows.
    std::tuple<bool, bool, bool> buttons() const
    {
        return {JournalPanelProbe(Inside(form).JournalPanel).TBPlanDel()->isEnabled(), JournalPanelProbe(Inside(form).JournalPanel).TBPlanUp()->isEnabled(), JournalPanelProbe(Inside(form).JournalPanel).TBPlanDown()->isEnabled()};
    }
};

TEST_F(PlanToolbarWindow, TheSixButtonsWithTheirHintsPicturesAndSize)
{
    startWindow();
    const QList<QAction *> actions = JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->actions();
    ASSERT_EQ(actions.size(), 6);
    const char *names[] = {"TBPlanNew", "TBPlanOpen", "TBPlanSave", "TBPlanDel", "TBPlanUp", "TBPlanDown"};
    const char *hints[] = {"Очистить план",  "Загрузить план",   "Сохранить план",
                           "Удалить строку", "Переместить выше", "Переместить ниже"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actions[i]->objectName(), names[i]);
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf8(hints[i]));
        // Clearing, opening and saving are enabled with an empty plan; the last three buttons need
        // a current row, and there is none at start.
        EXPECT_EQ(actions[i]->isEnabled(), i < 3) << i;
        EXPECT_FALSE(actions[i]->icon().isNull());
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->widgetForAction(actions[i])->size(), QSize(19, 18));
    }
}

TEST_F(PlanToolbarWindow, ButtonsFollowTheRowClickedAndDeletingTheLastSelectsTheOneBefore)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(3);
    // Adding rows makes none of them current, so the row buttons stay off until a click.
    EXPECT_EQ(buttons(), std::make_tuple(false, false, false));
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 0);
    EXPECT_EQ(buttons(), std::make_tuple(true, false, true));
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 2);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, false));

    // Deleting the last row: the one before is current; then row 0 only.
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanDel()->trigger();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->currentRow(), 1);
    EXPECT_EQ(quoteOf(1), "Текст 2");
    // The menu item deletes the current row just as the button does. Row 1 of two goes, which
    // leaves row 0 as the current and only row: it can be deleted but not moved.
    JournalPanelProbe(Inside(form).JournalPanel).MIDelPlanItem()->trigger();
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->currentRow(), 0);
    EXPECT_EQ(buttons(), std::make_tuple(true, false, false));
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanDel()->trigger();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 0);
    EXPECT_EQ(buttons(), std::make_tuple(false, false, false));
    // Deleting a single row puts no question, unlike emptying the plan.
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(PlanToolbarWindow, AMovedRowCarriesItsEntryIntoThePreview)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(3);
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 0);
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanDown()->trigger();
    EXPECT_EQ(quoteOf(0), "Текст 2");
    EXPECT_EQ(quoteOf(1), "Текст 1");
    // The caption is expected to match what the moved entry itself yields, so a move that swapped
    // the entries but left the captions behind would fail here.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->item(1)->text(), TextRowCaption(*RowQuote(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 1)));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->currentRow(), 1);
    // The moved entry stays current, so the preview and the Text page must still show "Текст 1"
    // and not the entry that took over row 0.
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "Текст 1");
    EXPECT_EQ(Inside(form).TSText->MText->toPlainText(), "Текст 1");
    // Row 1 of three has a neighbour on both sides, so both moves are possible.
    EXPECT_EQ(buttons(), std::make_tuple(true, true, true));
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanUp()->trigger();
    EXPECT_EQ(quoteOf(0), "Текст 1");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->currentRow(), 0);
    EXPECT_EQ(buttons(), std::make_tuple(true, false, true));

    // The Bible plan the same way: the preview shows what the moved entry's
    // place holds, as its show puts live.
    form->ShowPage(0);
    // The place opened before AddToPlan goes into the entry. The two entries need different
    // places, or the preview could not tell which of them was moved.
    openPlace(0, 0, 0);
    form->AddToPlan(QStringLiteral("Быт"), QStringLiteral("один"), nullptr, QString(), 1);
    openPlace(1, 0, 0);
    form->AddToPlan(QStringLiteral("Исх"), QStringLiteral("два"), nullptr, QString(), 1);
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 1);
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanUp()->trigger();
    EXPECT_EQ(RowQuote(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible(), 0)->Quote, "два");
    // The quote stored with the entry is "два", yet the preview holds the verse at the entry's
    // place, so this tells a preview filled from the place from one filled from the stored quote.
    EXPECT_EQ(Inside(form).PreviewForm->FQuote, "1. Альфа Исх 1:1");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->currentRow(), 0);
}

TEST_F(PlanToolbarWindow, EmptyingAsksFirst)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(2);
    {
        // Answers No to the question and records it. The block ends its life before the Yes
        // recorder further down is made.
        ScopedMessageBoxRecorder no(mrNo);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanNew()->trigger();
        ASSERT_EQ(no.shown.size(), 1);
        EXPECT_EQ(no.shown[0].text, "Все пункты плана будут удалены. Уверены?");
        EXPECT_EQ(no.shown[0].caption, "Очистка плана");
        EXPECT_EQ(no.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(no.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    }
    // A row in the Bible plan shows that emptying on page 1 touches the plan of that page alone:
    // the Bible plan still counts 1 at the end.
    form->ShowPage(0);
    form->AddToPlan(QStringLiteral("Быт"), QStringLiteral("один"), nullptr, QString(), 1);
    form->ShowPage(1);
    // Makes a row current, so that the buttons are on before the plan is emptied and the last
    // check sees them go off.
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 1);
    ScopedMessageBoxRecorder yes(mrYes);
    JournalPanelProbe(Inside(form).JournalPanel).MIPlanClear()->trigger();
    EXPECT_EQ(yes.shown.size(), 1);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 0);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 1);
    EXPECT_EQ(buttons(), std::make_tuple(false, false, false));
}

TEST_F(PlanToolbarWindow, ANarrowColumnShowsTheToolbarOnItsOwnLineAndShorterLists)
{
    startWindow();
    // The width comes from the toolbar itself, since it depends on the style. The column must be
    // 34 pixels wider for both to fit on one line, so bar + 33 is the widest narrow column and bar
    // + 34 the narrowest wide one.
    const int bar = JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->sizeHint().width(), height = JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->sizeHint().height();
    const int total = Inside(form).JournalPanel->width(), handle = JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->handleWidth();
    // The two sizes and the handle add up to the panel's width; otherwise QSplitter would spread
    // the difference and miss the exact width.
    JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->setSizes({bar + 33, total - handle - bar - 33});
    // Lets pending layout and resize events run before positions are read.
    QCoreApplication::processEvents();
    // The checks below hold for this exact width, so the test stops here if a minimum size kept
    // the splitter from giving it.
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width(), bar + 33);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->pos(), QPoint(0, 24));
    // On a line of its own the toolbar takes its height from the list: 240 less 18 would be 222.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->height(), 240 - height);
    // QRect::bottom() is the last row of pixels inside, one less than top plus height, hence the -
    // 1.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->geometry().bottom(), JournalPanelProbe(Inside(form).JournalPanel).PPlan()->height() - 1);
    EXPECT_GE(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->y(), JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->geometry().bottom());

    JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist()->setSizes({bar + 34, total - handle - bar - 34});
    QCoreApplication::processEvents();
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->pos(), QPoint(34, 6));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->width(), bar);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->height(), 240);
    // Both lists take the same place, so a page change does not shift the plan.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->geometry(), JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->geometry());
}

namespace {

// The splitter's handle dragged by the mouse by dx pixels.
void dragHandle(QSplitter *splitter, int dx)
{
    // Handle 0 of a QSplitter is always hidden; handle 1 is the one between the first two widgets,
    // here plan and history.
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    // The press sets the point at which the handle is held, so the move has to start from the same
    // point to shift the splitter by exactly dx.
    QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    const QPoint end = start + QPoint(dx, 0);
    // A move has no button of its own, but the left one must be among those held, or the handle
    // does not take it as a drag.
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    // The buttons held are those after the event, so none is left on release.
    QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

} // namespace

TEST_F(PlanToolbarWindow, DraggingTheSplitterGivesOneColumnWay)
{
    startWindow();
    QSplitter *splitter = JournalPanelProbe(Inside(form).JournalPanel).SplitterPlanHist();
    const int total = Inside(form).JournalPanel->width(), handle = splitter->handleWidth();
    // Keeps the middle position and the 10 pixel drag from it well clear of the 30 pixel limits at
    // both ends.
    ASSERT_GT(total, 200);
    // The history dragged down to 30 pixels: the plan takes the whole width.
    dragHandle(splitter, splitter->sizes()[1] - 30);
    // The history is left with nothing: a panel 400 wide with a handle of 5 gives the plan 395.
    EXPECT_EQ(splitter->sizes()[0], total - handle);
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).PPlan()->width(), total - handle);

    // Back to the middle: nothing of the rule.
    splitter->setSizes({total / 2, total - handle - total / 2});
    dragHandle(splitter, 10);
    EXPECT_EQ(splitter->sizes()[0], total / 2 + 10);

    // The plan dragged below 30 pixels: 1 pixel.
    dragHandle(splitter, 29 - splitter->sizes()[0]);
    // The drag distance was taken from the current size so that the plan would end at 29 pixels,
    // just inside the limit.
    EXPECT_EQ(splitter->sizes()[0], 1);
}

TEST_F(PlanToolbarWindow, APageChangeSetsTheButtonsForThePagesPlan)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(2);
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 1);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, false));
    form->ShowPage(0);
    // The Bible plan has no rows here, so its buttons are all off whatever row the text plan has
    // current.
    EXPECT_EQ(buttons(), std::make_tuple(false, false, false));
    form->ShowPage(1);
    // The text plan kept its current row while hidden, so the buttons come back without a new
    // click.
    EXPECT_EQ(buttons(), std::make_tuple(true, true, false));
}

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so callers assert
// that the first read is not empty before they compare with it.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(PlanToolbarWindow, PlanDialogsTakeThePagesEntrySuffixAndFolder)
{
    startWindow();
    // Made with the data folder.
    EXPECT_TRUE(QFileInfo(DataFolder + "plans").isDir());
    // Removed while the program runs: the next dialog has it again.
    ASSERT_TRUE(QDir(DataFolder + "plans").removeRecursively());
    // No file name means a cancelled dialog: each request is recorded, while nothing is read or
    // written.
    ScopedFileDialogAnswer cancelled(std::nullopt);
    // Two dialogs for each page, open before save: shown[0] and [1] belong to page 1, [2] and [3]
    // to page 0. So below, odd i is a save and i < 2 is the text plan.
    for (int page : {1, 0}) {
        form->ShowPage(page);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanOpen()->trigger();
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
    }
    ASSERT_EQ(cancelled.shown.size(), 4);
    const QList<FileDialogFilter> filters = ParseFileFilter(PlanDialogBaseFilter);
    ASSERT_EQ(filters.size(), 2);
    for (int i = 0; i < 4; ++i) {
        const FileDialogRequest &request = cancelled.shown[i];
        EXPECT_EQ(request.mode, i % 2 ? FileDialogMode::SaveFile : FileDialogMode::OpenFile) << i;
        EXPECT_EQ(request.folder, DataFolder + "plans");
        // A folder that is not there would open the dialog elsewhere.
        EXPECT_TRUE(QFileInfo(request.folder).isDir()) << i;
        EXPECT_EQ(request.filters, filters);
        // The Bible plan's entry comes first in the base filter and the text plan's second, the
        // reverse of the order in which the pages are visited.
        EXPECT_EQ(request.filterIndex, i < 2 ? 1 : 0) << i;
        EXPECT_EQ(WithDefaultSuffix("x", request.defaultSuffix), i < 2 ? "x.lplt" : "x.lplb") << i;
        // The dialog must not ask about overwriting, because the window puts that question itself
        // after adding the suffix; otherwise the user would be asked twice.
        EXPECT_FALSE(request.confirmOverwrite);
        EXPECT_EQ(request.parent, form.get());
    }
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
}

TEST_F(PlanToolbarWindow, SavingAsksOnceBeforeOverwritingAndLoadingAsksWhetherToEmpty)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(2);
    const QString typed = DataFolder + "service", saved = typed + ".lplt";
    {
        // A new file, its name typed without extension: written at once.
        ScopedFileDialogAnswer answer(typed);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
        EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
    }
    const QByteArray first = bytesOf(saved);
    ASSERT_FALSE(first.isEmpty());
    // The suffix is added before the file is written, so nothing appears under the bare name.
    EXPECT_FALSE(QFile::exists(typed));

    // A third row makes the plan differ from the file, so unchanged bytes after No prove that
    // nothing was written.
    form->AddToPlan(QStringLiteral("Новый "), QStringLiteral("Текст 9"), nullptr, QString(), 1);
    {
        // This name already has its suffix, and the question must show it as it is, without a
        // second .lplt.
        ScopedFileDialogAnswer answer(saved);
        ScopedMessageBoxRecorder no(mrNo);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
        ASSERT_EQ(no.shown.size(), 1);
        EXPECT_EQ(no.shown[0].text, "Файл: " + saved + " существует. Перезаписать?");
        EXPECT_EQ(no.shown[0].caption, "Внимание");
        EXPECT_EQ(no.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(no.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(bytesOf(saved), first);
    }

    // Loading: No keeps the three rows and appends the file's two; Yes
    // leaves only the file's.
    ScopedFileDialogAnswer answer(saved);
    {
        ScopedMessageBoxRecorder no(mrNo);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanOpen()->trigger();
        EXPECT_EQ(no.shown.size(), 1);
    }
    // Three rows kept plus two from the file: rows 0 to 2 are the old ones, and the file's begin
    // at row 3.
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 5);
    EXPECT_EQ(quoteOf(2), "Текст 9");
    EXPECT_EQ(quoteOf(3), "Текст 1");
    EXPECT_EQ(quoteOf(4), "Текст 2");
    {
        ScopedMessageBoxRecorder yes(mrYes);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanOpen()->trigger();
    }
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    EXPECT_EQ(quoteOf(1), "Текст 2");
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanBible()->count(), 0);

    // Yes overwrites.
    clickRow(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText(), 0);
    // Leaves the plan one row short of the file, so that an overwrite must change the bytes.
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanDel()->trigger();
    ScopedMessageBoxRecorder yes(mrYes);
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
    EXPECT_EQ(yes.shown.size(), 1);
    EXPECT_NE(bytesOf(saved), first);
}

TEST_F(PlanToolbarWindow, OpeningAPlanReadsTheFileFirstAndAsksOnlyWhenThePlanHasRows)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(2);
    const QString service = DataFolder + "plans/service.lplt", damaged = DataFolder + "plans/damaged.lplt";
    {
        ScopedFileDialogAnswer answer(service);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
    }
    // Kept so that the damaged file can be cut from real content.
    const QByteArray written = bytesOf(service);
    ASSERT_FALSE(written.isEmpty());
    // Cut short in the middle, as a copy broken off is.
    ASSERT_TRUE(BibleQtSamples::writeBytes(damaged, written.left(written.size() / 2)));
    {
        ScopedMessageBoxRecorder yes(mrYes);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanNew()->trigger();
    }
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 0);
    // Takes the tool button behind the action, so that opening goes through a mouse click and not
    // through trigger().
    QWidget *open = JournalPanelProbe(Inside(form).JournalPanel).TBPlan()->widgetForAction(JournalPanelProbe(Inside(form).JournalPanel).TBPlanOpen());
    const auto clickOpen = [&] { sendClick(open, open->rect().center()); };

    // An empty plan takes the file's rows without a question.
    {
        ScopedFileDialogAnswer answer(service);
        // The recorder would answer Yes to a question; an empty list shows that none was put.
        ScopedMessageBoxRecorder boxes(mrYes);
        clickOpen();
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);

    // A file that does not read is said, and the plan stays as it was: no
    // question, nothing emptied.
    {
        ScopedFileDialogAnswer answer(damaged);
        // Were the question put for a damaged file, this Yes would empty the plan. One box, the
        // warning, and the two rows still there show that reading comes before asking.
        ScopedMessageBoxRecorder boxes(mrYes);
        clickOpen();
        ASSERT_EQ(boxes.shown.size(), 1);
        // Only the beginning is compared, the message and the path, so more text may follow.
        EXPECT_TRUE(boxes.shown[0].text.startsWith(MainErrorMessages.value(emJournalDamaged) + damaged))
            << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    }
    ASSERT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    EXPECT_EQ(quoteOf(0), "Текст 1");
    EXPECT_EQ(quoteOf(1), "Текст 2");

    // A plan with rows asks; No keeps them and appends the file's.
    {
        ScopedFileDialogAnswer answer(service);
        ScopedMessageBoxRecorder no(mrNo);
        clickOpen();
        ASSERT_EQ(no.shown.size(), 1);
        EXPECT_EQ(no.shown[0].text, MainTextMessages.value(tmClearPlanQuestion));
    }
    // The two rows loaded before stay, and the file's two come after them.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 4);
}

// A plan that cannot be written says that the plan was not saved, which file
// and why (not that the settings were not); at the end of a run whose data
// folder was found read-only at start (and said so then) the history and the
// plan kept between runs are not told once more each.
TEST_F(PlanToolbarWindow, AFailedPlanSaveNamesThePlanItsFileAndTheReason)
{
    startWindow();
    form->ShowPage(1);
    addTextRows(2);
    const QString service = DataFolder + "plans/service.lplt";
    {
        ScopedFileDialogAnswer answer(service);
        // Caps the size of files written at 64 bytes, less than a plan of two rows needs, so the
        // write breaks off with EFBIG. The cap ends with the block, before the next save.
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
    }
    ASSERT_EQ(unexpectedBoxes.shown.size(), 1);
    EXPECT_EQ(unexpectedBoxes.shown[0].text,
              MainErrorMessages.value(emPlanNotSaved) + service + "\n" + SystemErrorText(EFBIG));
    EXPECT_EQ(unexpectedBoxes.shown[0].icon, MsgIcon::Warning);
    // A failed save must not leave a cut-off file under the plan's name.
    EXPECT_FALSE(QFileInfo::exists(service));
    // The expected warning is taken out so that the later checks for no boxes start from an empty
    // list.
    unexpectedBoxes.shown.clear();
    // The plan is as it was and goes whole into a file that can be written.
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanText()->count(), 2);
    const QString elsewhere = DataFolder + "service.lplt";
    {
        ScopedFileDialogAnswer answer(elsewhere);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
    }
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
    QByteArray plan;
    ASSERT_TRUE(FileUtils::readWholeFile(elsewhere, plan));
    // Each row is written as one Item element, so the count shows that the failed save lost no
    // row.
    EXPECT_EQ(plan.count("<Item "), 2);
    ASSERT_TRUE(QFile::remove(elsewhere));

    // Without a history file at this point, its absence at the end proves that closing wrote none.
    ASSERT_FALSE(QFileInfo::exists(DataFolder + HistoryFileName));
    ASSERT_EQ(::chmod(QFile::encodeName(DataFolder).constData(), 0555), 0);
    // Made before anything below can return, the skip included, so the folder is writable again
    // however the test ends.
    const auto writable = qScopeGuard([] { ::chmod(QFile::encodeName(DataFolder).constData(), 0700); });
    const ScopedPermissionChecks permissions;
    // A user not bound by mode bits, such as root, can write in spite of the chmod, and the checks
    // below would then say nothing.
    if (!permissions.active())
        GTEST_SKIP() << permissions.why();
    // The start's look at the data folder, as the program makes it.
    FolderEnvironment env;
    env.executablePath = DataFolder + "Lumiscript";
    // Has to run after the chmod, so that the folder is found read-only and the error is already
    // known when the window closes.
    ResolveFolders(env);
    ASSERT_FALSE(DataFolderError().isEmpty());
    // Destroying the window stands for the end of the run, when the history and the kept plan
    // would be written.
    form.reset();
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty()) << unexpectedBoxes.shown.value(0).text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(DataFolder + HistoryFileName));
    EXPECT_FALSE(QFileInfo::exists(DataFolder + PlanDefFileName));
}

TEST_F(PlanToolbarWindow, APlugInPlanMovesItsRowsAndGoesToItsOwnFiles)
{
    // The frame is registered before the window starts, so that the started window has its page to
    // show.
    TRecordingFrame *frame = RegisterRecordingFrame();
    startWindow();
    form->ShowPluginPage(frame);
    ASSERT_EQ(form->CurrentPlanList(), JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug());
    EXPECT_EQ(Inside(form).JournalPanel->PlanMask(), "*.lpls");
    // The entries live in the frame, while the list is just told how many rows there are, so the
    // two have to be set together.
    frame->plan = {"a", "b", "c"};
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->SetCount(3);
    JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->SelectRow(0);
    // The row was selected by code and not by a click, so the buttons are brought up to date by
    // hand before the action is triggered.
    form->UpdatePlanButtons(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug());
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanDown()->trigger();
    // The move is carried out on the frame's own plan: "a" goes from row 0 to row 1, and the
    // selection follows it.
    EXPECT_EQ(frame->plan, QStringList({"b", "a", "c"}));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->currentIndex().row(), 1);
    EXPECT_EQ(buttons(), std::make_tuple(true, true, true));

    const QString path = DataFolder + "songs";
    {
        ScopedFileDialogAnswer answer(path);
        JournalPanelProbe(Inside(form).JournalPanel).TBPlanSave()->trigger();
        ASSERT_EQ(answer.shown.size(), 1);
        // The two base entries are 0 and 1, so the plug-in page's entry is 2, the last of three.
        EXPECT_EQ(answer.shown[0].filterIndex, 2);
        EXPECT_EQ(answer.shown[0].filters.size(), 3);
    }
    ASSERT_TRUE(QFile::exists(path + ".lpls"));
    // Replaces the plan, so that the order b, a, c can come back only from the file.
    frame->plan = {"x"};
    ScopedFileDialogAnswer answer(path + ".lpls");
    // The plan has a row, so opening may ask whether to empty it; with Yes "x" goes, and the
    // file's three rows are all that remain.
    ScopedMessageBoxRecorder yes(mrYes);
    JournalPanelProbe(Inside(form).JournalPanel).TBPlanOpen()->trigger();
    EXPECT_EQ(frame->plan, QStringList({"b", "a", "c"}));
    EXPECT_EQ(JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->model()->rowCount(), 3);
}
