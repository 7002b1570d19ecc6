/*
 * Checks where exceptions go that escape an event handler or a slot: to the installed handler, or
 * to a plain error box when there is none or the handler itself throws. FailingObject throws on
 * demand, either inside sendEvent or from the event loop that ProcessMessagesUntil runs, while
 * ScopedExceptionHandler swaps the application-wide handler and puts the previous one back when
 * its scope ends.
 */
#include "platform/ApplicationUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Throws from its event handler.
class FailingObject : public QObject
{
public:
    // Must be set before a User event arrives, as calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> fail;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            fail();
        return QObject::event(e);
    }
};

// Replaces the application's handler for one test.
class ScopedExceptionHandler
{
public:
    explicit ScopedExceptionHandler(TApplicationExceptionHandler handler)
        : m_previous(SetApplicationExceptionHandler(std::move(handler)))
    {
    }
    ~ScopedExceptionHandler() { SetApplicationExceptionHandler(std::move(m_previous)); }

private:
    TApplicationExceptionHandler m_previous;
};

} // namespace

TEST(Application, ExceptionsEscapingHandlersAndSlotsReachTheHandler)
{
    // Declared before the handler that captures it by reference, so it outlives it.
    QStringList caught;
    ScopedExceptionHandler handler([&](std::exception_ptr e) {
        caught << ExceptionClassName(e) + ": " + ExceptionText(e);
    });

    FailingObject target;
    target.fail = [] { throw EFileError("disk gone"); };
    QEvent sent(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &sent));

    // An int has no message, so its type name serves as both class name and text.
    target.fail = [] { throw 42; };
    // postEvent takes ownership, hence the heap event; sendEvent above leaves its stack event
    // alone.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("from a slot"); });
    ASSERT_TRUE(ProcessMessagesUntil([&] { return caught.size() == 3; }, 10000));

    EXPECT_EQ(caught, QStringList({"EFileError: disk gone", "int: int", "std::runtime_error: from a slot"}));

    // Event delivery goes on as before.
    bool ran = false;
    QTimer::singleShot(0, &target, [&] { ran = true; });
    EXPECT_TRUE(ProcessMessagesUntil([&] { return ran; }, 10000));
}

TEST(Application, PlainErrorBoxWithoutHandlerOrWhenTheHandlerFails)
{
    ScopedMessageBoxRecorder boxes;
    FailingObject target;
    QEvent sent(QEvent::User);
    {
        ScopedExceptionHandler none(nullptr);
        for (const char *message : {"Cannot read \"a.lmm\"", "Already a sentence."}) {
            target.fail = [message] { throw Exception(QString::fromUtf8(message)); };
            QCoreApplication::sendEvent(&target, &sent);
        }
    }
    {
        // fail still holds the lambda of the loop's last pass, yet the box shows the handler's own
        // exception, not "Already a sentence."
        ScopedExceptionHandler failing([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
        QCoreApplication::sendEvent(&target, &sent);
    }
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(boxes.shown[0].text, "Cannot read \"a.lmm\".");
    EXPECT_EQ(boxes.shown[0].caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.shown[1].text, "Already a sentence.");
    EXPECT_EQ(boxes.shown[2].text, "handler broke.");
}
