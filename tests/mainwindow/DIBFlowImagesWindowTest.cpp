// The image browser's window and its owner: hover, selection, keys, wheel,
// dragging, activation, the refresh button, the repaint thread, and showing
// and closing the window while paints run.
#include "tests/mainwindow/FlowImagesFixture.h"

#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/RealTimerUnit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Event = std::pair<QString, int>;

// A 3 x 2 grid of six drawn items in a hidden window.
class FlowWindow : public FlowImagesFixture
{
protected:
    // Cells are 96 pixels a side, so item 0 has its centre at (48, 48) and item 1 at (96 + 48, 48)
    // = (144, 48), the points the tests below aim at. The items are painted by a direct call,
    // because the window is never shown here.
    void SetUp() override
    {
        browser.SetInsideBounds(3, 2);
        addItems(6);
        browser.Refresh();
        form().PaintItems(true);
    }

    // The event goes straight to the drawing area, whichever widget has the focus, and sendEvent
    // returns only after it is handled, so results can be checked on the next line.
    void key(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(form().DIBIC, &event);
    }

    // Takes a global point and works out the local one at the moment of sending. A drag moves the
    // window under the pointer, so a local point worked out once would be stale by the next event.
    void mouse(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint local = target->mapFromGlobal(global);
        QMouseEvent event(type, local, global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    // Only the angle delta is filled in, with the pixel delta left null; 120 is one notch, and a
    // negative value turns the wheel toward the user.
    void wheel(QWidget *target, int delta)
    {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }
};

TEST_F(FlowWindow, HoverIsReportedOncePerChange)
{
    std::vector<Event> events;
    browser.OnActiveImage = [&](TDIBFlowImages *sender, const QString &name, int index) {
        EXPECT_EQ(sender, &browser);
        events.emplace_back(name, index);
    };
    // Each row is a move and the events it alone must raise. The point (194, 150) is 2 * 96 + 2
    // across, just 2 pixels into the third column, so it falls in a margin and counts as no item.
    // The last row reports item 0 again because the pointer had been off the items since.
    const std::pair<QPoint, std::vector<Event>> moves[] = {
        {{48, 48}, {{fileName(0), 0}}},
        {{50, 60}, {}},              // the same item, nearer an edge
        {{144, 48}, {{fileName(1), 1}}},
        {{4, 4}, {{QString(), -1}}}, // the margin: no item
        {{2, 2}, {}},                // still none: not again
        {{194, 150}, {}},            // between pictures too
        {{48, 48}, {{fileName(0), 0}}},
    };
    for (const auto &[at, expected] : moves) {
        events.clear();
        form().PEMouseMove(at.x(), at.y());
        EXPECT_EQ(events, expected) << at.x() << ", " << at.y();
    }
    // Leaving the area drops the enlargement without an event.
    events.clear();
    // The event is made by hand, so the test does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form().DIBIC, &leave);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(form().HoverIndex(), -1);
    EXPECT_EQ(form().ZoomProgress(), 0);
}

TEST_F(FlowWindow, SelectionIsReportedBeforeItChanges)
{
    std::vector<Event> events;
    std::vector<int> indexSeen;
    // Besides the event itself, the handler notes what ItemIndex() returns during the call. That
    // value has to be the old one, -1 here, so an owner can compare the old choice with the new.
    browser.OnSelectImage = [&](TDIBFlowImages *, const QString &name, int index) {
        events.emplace_back(name, index);
        indexSeen.push_back(browser.ItemIndex());
    };
    const QPoint second = form().DIBIC->mapToGlobal(QPoint(144, 48));
    // Neither a right press on an item nor a left press in the margin may select; both are sent
    // before the valid press, so a wrong event would show up as an early entry.
    mouse(form().DIBIC, QEvent::MouseButtonPress, second, Qt::RightButton);
    mouse(form().DIBIC, QEvent::MouseButtonPress, form().DIBIC->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(browser.ItemIndex(), -1);

    // One click is counted for the press and release together, not one for each.
    int clicks = 0;
    browser.OnClick = [&](TDIBFlowImages *) { ++clicks; };
    mouse(form().DIBIC, QEvent::MouseButtonPress, second);
    mouse(form().DIBIC, QEvent::MouseButtonRelease, second);
    EXPECT_EQ(events, std::vector<Event>({{fileName(1), 1}}));
    EXPECT_EQ(indexSeen, std::vector<int>({-1}));
    EXPECT_EQ(browser.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);

    // The selection outlives the window as the kept index.
    browser.CloseDialog();
    EXPECT_EQ(browser.ItemIndex(), 1);
}

TEST_F(FlowWindow, KeysTheWindowDoesNotHandleGoToTheOwner)
{
    std::vector<int> downs, ups;
    browser.OnKeyDown = [&](TDIBFlowImages *, int &k, Qt::KeyboardModifiers) { downs.push_back(k); };
    browser.OnKeyUp = [&](TDIBFlowImages *, int &k, Qt::KeyboardModifiers) { ups.push_back(k); };
    for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_F5}) {
        key(QEvent::KeyPress, k);
        key(QEvent::KeyRelease, k, true); // a held key's repeats have no key-up
        key(QEvent::KeyRelease, k);
    }
    EXPECT_EQ(downs, std::vector<int>({Qt::Key_Down, Qt::Key_Up, Qt::Key_F5}));
    // Down is reported when pressed, but its release is not passed on, so an owner cannot pair
    // every key-down with a key-up.
    EXPECT_EQ(ups, std::vector<int>({Qt::Key_Up, Qt::Key_F5}));

    // Page keys scroll by the area's height; Escape hides the window.
    downs.clear();
    ups.clear();
    // With six items there is nothing to scroll; 36 items in three columns make 12 rows and bring
    // up the scroll bar, which the page keys need.
    addItems(30);
    browser.Refresh();
    ASSERT_TRUE(form().ScrollBarShown());
    key(QEvent::KeyPress, Qt::Key_PageDown);
    EXPECT_EQ(form().SBRight->value(), form().DIBIC->height());
    key(QEvent::KeyPress, Qt::Key_PageUp);
    EXPECT_EQ(form().SBRight->value(), 0);
    // The window has been hidden until now, so it is shown first; otherwise the check after Escape
    // would pass without the key doing anything. The release of Escape must stay away from the
    // owner as well.
    browser.ShowDialog();
    key(QEvent::KeyPress, Qt::Key_Escape);
    key(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(form().isVisible());
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(ups.empty());
}

TEST_F(FlowWindow, TheWheelScrollsFromAnywhereInTheWindow)
{
    addItems(30);
    browser.Refresh();
    form().RTSlide->DebugInterval = true;
    wheel(form().DIBIC, -120);
    // A notch moves the target by 48, half of a 96-pixel row. The target is checked rather than
    // the bar's value because the slide toward it is left to the timer RTSlide.
    EXPECT_EQ(form().ScrollTarget(), 48);
    EXPECT_TRUE(form().RTSlide->Enabled());
    wheel(form().SBRight, -120);
    EXPECT_EQ(form().ScrollTarget(), 96);
    // Finer wheels add up to a notch; a turn back starts afresh.
    wheel(&form(), -60);
    EXPECT_EQ(form().ScrollTarget(), 96);
    wheel(form().DIBIC, -60);
    EXPECT_EQ(form().ScrollTarget(), 144);
    // The leftover -60 is dropped when the direction changes, so the two +60 turns make a full
    // notch back, from 144 to 96. If the remainder were simply summed, -60 + 60 + 60 would give
    // only 60 and the target would stay at 144.
    wheel(form().DIBIC, -60);
    wheel(form().DIBIC, 60);
    wheel(form().DIBIC, 60);
    EXPECT_EQ(form().ScrollTarget(), 96);
    form().RTSlide->SetEnabled(false);
}

TEST_F(FlowWindow, TheTitleAndTheStatusBarDragTheWindow)
{
    form().move(300, 200);
    for (QWidget *handle : {static_cast<QWidget *>(form().LTitle), static_cast<QWidget *>(form().stat1)}) {
        // The start is read anew for each handle, since the first drag has already moved the
        // window.
        const QPoint start = form().pos();
        const QPoint grip = handle->mapToGlobal(QPoint(5, 5));
        // A move with no press before it must leave the window where it is.
        mouse(handle, QEvent::MouseMove, grip + QPoint(50, 50));
        EXPECT_EQ(form().pos(), start) << "no button held";
        // Dragging works with the right button too. Both moves are measured from the grip, so the
        // window ends at the last offset, (40, -25); adding the steps up would give (70, -45).
        mouse(handle, QEvent::MouseButtonPress, grip, Qt::RightButton);
        mouse(handle, QEvent::MouseMove, grip + QPoint(30, -20));
        mouse(handle, QEvent::MouseMove, grip + QPoint(40, -25));
        mouse(handle, QEvent::MouseButtonRelease, grip + QPoint(40, -25));
        EXPECT_EQ(form().pos(), start + QPoint(40, -25));
    }
}

// The caption (another language's may be longer) stands left of the three
// buttons of the title, never under them.
TEST_F(FlowWindow, TheTitleStandsLeftOfItsButtons)
{
    form().LTitle->setText(QStringLiteral("Common background:"));
    for (const int width : {180, 260, 400}) {
        form().resize(width, 300);
        // Pending layout events are run before the geometry is read.
        QCoreApplication::processEvents();
        const QRect title = form().LTitle->geometry();
        EXPECT_EQ(title.left(), 0) << width;
        for (const QWidget *button : {static_cast<QWidget *>(form().PngSBShowCurrentItem),
                                      static_cast<QWidget *>(form().PngSBBRefresh),
                                      static_cast<QWidget *>(form().PngSBBClose)})
            EXPECT_FALSE(title.intersects(button->geometry())) << width;
        // QRect::right() is the last column inside the rectangle, so one more is the first column
        // after it, where the leftmost button has to begin without a gap.
        EXPECT_EQ(title.right() + 1, form().PngSBShowCurrentItem->x()) << width;
    }
}

TEST_F(FlowWindow, LosingActivationIsReported)
{
    int deactivations = 0;
    browser.OnDeactivate = [&](TDIBFlowImages *) { ++deactivations; };
    // Both events are sent by hand, so the result does not hang on the window system granting
    // activation.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form(), &activate);
    EXPECT_EQ(deactivations, 0);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&form(), &deactivate);
    EXPECT_EQ(deactivations, 1);
}

TEST_F(FlowWindow, TheRefreshButtonRaisesUnderTheLockAndSwallowsErrors)
{
    int refreshes = 0;
    browser.OnRefresh = [&](TDIBFlowImages *) {
        ++refreshes;
        // Another thread cannot take the lock meanwhile.
        const bool taken = std::async(std::launch::async, [&] {
                               // The attempt is made on a thread of its own, because a lock that
                               // lets its holder in again would tell nothing from this one. If it
                               // does succeed, the lock is left at once, so that a failed check
                               // does not leave it held by a finished thread.
                               const bool got = browser.Lock().TryEnter();
                               if (got)
                                   browser.Lock().Leave();
                               return got;
                           }).get();
        EXPECT_FALSE(taken);
        // The exception must not come out of click(), and the lock must be released on this path
        // as well, which the TryEnter() after the click confirms.
        throw std::runtime_error("refresh failed");
    };
    form().PngSBBRefresh->click();
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(browser.Lock().TryEnter()) << "left again";
    browser.Lock().Leave();
}

TEST_F(FlowWindow, ClosingOrLosingTheWindowForgetsIt)
{
    browser.CloseDialog();
    EXPECT_EQ(browser.ExistingForm(), nullptr);
    // Without a window the size reads as 0 and setting it is ignored; in particular, it must not
    // create a window.
    EXPECT_EQ(browser.Width(), 0);
    browser.SetWidth(300); // no window: nothing
    EXPECT_EQ(browser.ExistingForm(), nullptr);

    auto *parent = new QWidget;
    browser.CreateDlg(parent);
    ASSERT_NE(browser.ExistingForm(), nullptr);
    EXPECT_EQ(browser.ExistingForm()->objectName(), "DIBFITestForm");
    EXPECT_EQ(browser.ExistingForm()->parentWidget(), parent);
    // Qt deletes the window along with its parent, without CloseDialog() being called. The browser
    // has to notice this by itself, or ExistingForm() would return a dangling pointer.
    delete parent;
    EXPECT_EQ(browser.ExistingForm(), nullptr);
}

TEST_F(FlowWindow, TheTitleIsLeftToTheOwnerByTheLanguageFiles)
{
    EXPECT_EQ(TDIBFlowImages::GetSkipTranslateObjList(), QStringList({"Label1", "LTitle", "ENDOFMESSAGES"}));
    browser.SetTitle(QStringLiteral("Фон слайда:"));
    EXPECT_EQ(form().LTitle->text(), QStringLiteral("Фон слайда:"));

    QTemporaryDir folder;
    const QString savedDataFolder = DataFolder;
    // DataFolder is a global, so it is pointed at an empty folder before the engine is built and
    // put back after the block has destroyed it. Language files on the machine then cannot affect
    // the captured texts.
    DataFolder = folder.path() + QLatin1Char('/');
    {
        TLocalize engine;
        TValueList values;
        engine.CaptureControls(&form(), values, &TDIBFlowImages::GetSkipTranslateObjList(), QString());
        // A control named in the skip list is not captured at all, while the three buttons are
        // captured with their hints or captions.
        EXPECT_EQ(values.IndexOfName(QStringLiteral("LTitle")), -1);
        EXPECT_TRUE(values.Value(QStringLiteral("PngSBBClose")).contains(QStringLiteral("Закрыть")));
        EXPECT_TRUE(values.Value(QStringLiteral("PngSBBRefresh")).contains(QStringLiteral("Обновить")));
        EXPECT_TRUE(values.Value(QStringLiteral("PngSBShowCurrentItem"))
                        .contains(QStringLiteral("Показать Текущее изображение")));
    }
    DataFolder = savedDataFolder;
}

// Shown windows: the repaint thread at work.
using FlowShown = FlowImagesFixture;

TEST_F(FlowShown, AnIndexKeptBeforeTheWindowIsCentredOnShow)
{
    addItems(60);
    // No window exists yet, so the index is only kept; ShowDialog() then has to select the item
    // and scroll to it.
    browser.SetItemIndex(40);
    EXPECT_EQ(browser.ItemIndex(), 40);
    browser.ShowDialog(50, 60);
    TDIBFlowImagesForm &f = form();
    EXPECT_EQ(f.SelectedIndex(), 40);
    EXPECT_EQ(f.pos(), QPoint(50, 60));
    // 6 columns: row 6, whose middle lies within half a row of the area's.
    ASSERT_EQ(f.Columns(), 6);
    const int rowMiddle = 6 * 96 + 48 - f.SBRight->value();
    EXPECT_LE(std::abs(rowMiddle - f.DIBIC->height() / 2), 48);
    // Item 40 is in row 40 / 6 = 6. For an area 400 high, 400 / 96 + 1 = 5 and 96 * 5 / 2 = 240,
    // so the bar stands at 576 + 240 - 400 = 416. The row's middle is then at 624 - 416 = 208, 8
    // pixels from the area's middle.
    EXPECT_EQ(f.SBRight->value(), 6 * 96 + 96 * (f.DIBIC->height() / 96 + 1) / 2 - f.DIBIC->height());
    browser.HideDialog();
}

TEST_F(FlowShown, ThreadedPaintsReachTheScreen)
{
    addItems(12);
    setPicture(0, solid(40, 40, Red));
    browser.ShowDialog(0, 0);
    TDIBFlowImagesForm &f = form();
    const QPoint centre(48, 48);
    // Show paints once directly.
    EXPECT_EQ(f.VisibleImage().Pixel(centre.x(), centre.y()), Red);
    EXPECT_EQ(workerRequests, 0);

    setPicture(0, solid(40, 40, Blue));
    browser.Refresh();
    // The new picture arrives from another thread, so the event loop is run until it shows or the
    // time is up.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return f.VisibleImage().Pixel(centre.x(), centre.y()) == Blue; }, 5000));
    EXPECT_GT(workerRequests, 0);

    // Hovering enlarges through the repaint thread too.
    f.PEMouseMove(48, 48);
    // The point (2, 2) lies in the margin and turns blue only once the enlarged picture covers it.
    EXPECT_TRUE(ProcessMessagesUntil([&] { return f.VisibleImage().Pixel(2, 2) == Blue; }, 5000));
    browser.HideDialog();
    EXPECT_FALSE(f.RTRepaint->Enabled());
}

TEST_F(FlowShown, ShowingHidingAndClosingDuringSlowPaintsNeverHangs)
{
    addItems(60);
    for (int i = 0; i < 60; i += 2)
        setPicture(i, solid(64, 48, Green));
    // The handler is called from the repaint thread as well as from this one, hence the atomic
    // counter.
    std::atomic<int> slowRequests{0};
    browser.SetOnGetImage([&](TDIBFlowImages *, const QString &, int index, bool, std::shared_ptr<const TImage32> &dib) {
        ++slowRequests;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Odd items have no entry and leave `dib` unset. For the others the pointer is built with
        // an empty owner: it refers to the picture in the map without keeping it alive, so the map
        // entry must outlast the paint.
        const auto it = pictures.find(index);
        if (it != pictures.end())
            dib = std::shared_ptr<const TImage32>(std::shared_ptr<const TImage32>(), &it->second);
    });
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 200; ++round) {
        browser.ShowDialog(round % 50, 0);
        browser.Form()->RequestRepaint();
        // Waiting for at least four more requests, or until the time is up, means that hiding or
        // closing usually falls in the middle of a paint.
        const int before = slowRequests;
        ProcessMessagesUntil([&] { return slowRequests > before + 3; }, 50);
        // Every third round destroys the window, so the next one has to build it again; the others
        // reuse the hidden one. The last round, 199, only hides it, which is why a close follows
        // the loop.
        if (round % 3 == 0)
            browser.CloseDialog();
        else
            browser.HideDialog();
    }
    browser.CloseDialog();
    EXPECT_EQ(browser.ExistingForm(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));
    EXPECT_GT(slowRequests, 200);
}

TEST_F(FlowShown, ClosingWhileTheOwnerHoldsTheLockDoesNotWaitForEver)
{
    addItems(12);
    browser.ShowDialog(0, 0);
    {
        std::lock_guard lock(browser.Lock());
        // The repaint thread comes to the lock and waits there.
        browser.Form()->RequestRepaint();
        // The condition never holds, so this just runs the event loop for the whole time and lets
        // the repaint thread get as far as the lock.
        ProcessMessagesUntil([] { return false; }, 50);
        // This thread holds the lock that the repaint thread is waiting for, so closing must not
        // wait for a paint to finish: each would wait for the other. That no picture was requested
        // shows the thread gave up without painting.
        browser.CloseDialog();
    }
    EXPECT_EQ(browser.ExistingForm(), nullptr);
    EXPECT_EQ(workerRequests, 0);
}

} // namespace
