// The slide commands' queue without a window: commands run one by one in
// the order given, whether a button queued them or they were given directly,
// a command given inside a running one waits for it to end, and a key or
// button of the window system lets what waits run first.
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/keys/HotKeysUnit.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Commands of a pretend window: each writes its name when its body runs,
// taking its turn first as the window's commands do.
struct QueueWindow : QObject
{
    QStringList log;
    QList<int> wakes;
    // Run inside the body of the named command.
    std::function<void()> inside;
    QString insideOf;
    TSlideCommandQueue queue{[this](int message) { wakes.append(message); }};

    void command(const QString &name)
    {
        if (!queue.Take([this, name] { command(name); }))
            return;
        log << name + QStringLiteral(" begins");
        if (name == insideOf && inside)
            inside();
        log << name + QStringLiteral(" ends");
    }
    void post(const QString &name, int message = 100)
    {
        queue.Post(message, [this, name] { command(name); });
    }
};

QStringList whole(const QStringList &names)
{
    QStringList log;
    for (const QString &name : names)
        log << name + QStringLiteral(" begins") << name + QStringLiteral(" ends");
    return log;
}

} // namespace

TEST(SlideCommandQueue, ACommandGivenWhenNothingWaitsRunsAtOnce)
{
    QueueWindow window;
    window.command("hide");
    EXPECT_EQ(window.log, whole({"hide"}));
    EXPECT_EQ(window.queue.Waiting(), 0);
    EXPECT_FALSE(window.queue.Running());
    EXPECT_TRUE(window.wakes.isEmpty());
}

TEST(SlideCommandQueue, QueuedCommandsWaitForTheirTurnAndRunInTheOrderGiven)
{
    QueueWindow window;
    window.post("show", UM_SHOWSLIDE);
    window.post("next page", UM_NEXTPAGESLIDE);
    EXPECT_TRUE(window.log.isEmpty()) << "the input event that gave them ends first";
    EXPECT_EQ(window.wakes, QList<int>({UM_SHOWSLIDE, UM_NEXTPAGESLIDE}));
    EXPECT_EQ(window.queue.Waiting(), 2);
    window.queue.RunWaiting();
    EXPECT_EQ(window.log, whole({"show", "next page"}));
    // The second wake finds nothing left.
    window.queue.RunWaiting();
    EXPECT_EQ(window.log, whole({"show", "next page"}));
}

TEST(SlideCommandQueue, ACommandGivenDirectlyWaitsBehindThoseQueuedBeforeIt)
{
    // F5 queues the show; Esc hides directly before the event loop came
    // round: the hide wins, as it was given last.
    QueueWindow window;
    window.post("show");
    window.command("hide");
    EXPECT_EQ(window.log, whole({"show", "hide"}));
    EXPECT_EQ(window.queue.Waiting(), 0);
}

TEST(SlideCommandQueue, ACommandGivenInsideARunningOneRunsWhenItHasEnded)
{
    // The first show pumps events while its window comes up: a hide and a
    // page step given meanwhile (directly and by a button) wait for it.
    QueueWindow window;
    window.insideOf = "show";
    window.inside = [&window] {
        window.command("hide");
        window.post("next page");
        // The wake of the posted step arrives inside the show.
        window.queue.RunWaiting();
        EXPECT_EQ(window.queue.Waiting(), 2);
        EXPECT_TRUE(window.queue.Running());
    };
    window.command("show");
    EXPECT_EQ(window.log, whole({"show", "hide", "next page"}));
    EXPECT_FALSE(window.queue.Running());
}

TEST(SlideCommandQueue, ACommandThatGivesNoneOfItsOwnLeavesTheNextWaiting)
{
    // A queued entry that runs no command takes no turn from the next one.
    QueueWindow window;
    window.queue.Post(100, [] {});
    window.post("show");
    window.queue.RunWaiting();
    EXPECT_EQ(window.log, whole({"show"}));
}

TEST(SlideCommandQueue, AKeyOrButtonOfTheWindowSystemLetsTheWaitingCommandsRunFirst)
{
    QueueWindow window;
    window.queue.RunBeforeInput(QCoreApplication::instance());
    QWindow target;
    target.resize(100, 100);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));

    // Events the program sends itself do not count as the operator's.
    window.post("show");
    QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &synthetic);
    EXPECT_TRUE(window.log.isEmpty());
    window.queue.RunWaiting();

    // A key press and a mouse button's press and release each run what
    // waits before they are delivered.
    const std::function<void()> inputs[] = {
        [&target] { QTest::keyPress(&target, Qt::Key_Escape); },
        [&target] { QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(10, 10)); },
        [&target] { QTest::mouseRelease(&target, Qt::LeftButton, {}, QPoint(10, 10)); },
    };
    int n = 0;
    for (const auto &input : inputs) {
        window.log.clear();
        const QString name = QStringLiteral("command %1").arg(++n);
        window.post(name);
        input();
        EXPECT_EQ(window.log, whole({name})) << n;
        EXPECT_EQ(window.queue.Waiting(), 0) << n;
    }
    QTest::keyRelease(&target, Qt::Key_Escape);
}
