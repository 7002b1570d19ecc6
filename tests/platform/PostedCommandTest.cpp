/*
 * Checks commands posted to a QObject as Qt events. PostCommand queues an event carrying a command
 * number and two parameters, and the receiver's event() turns it back with AsPostedCommand once
 * messages are processed. The receiver logs what arrives, so the log shows the order of delivery.
 */
#include "platform/PostedCommand.h"
#include "platform/ThreadUnit.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class Receiver : public QObject
{
public:
    QStringList log;

protected:
    bool event(QEvent *e) override
    {
        if (const TPostedCommand *c = AsPostedCommand(e)) {
            log << QStringLiteral("cmd %1 %2 %3").arg(c->Command()).arg(c->WParam()).arg(c->LParam());
            if (c->Command() == 1) {
                // Posted from inside a handler, this goes behind command 2, already queued, and
                // runs after this handler has ended.
                PostCommand(this, 100, 7, -3);
                log << QStringLiteral("end of handler 1");
            }
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

TEST(PostedCommand, DeliveredAfterTheCurrentHandlerInPostingOrder)
{
    Receiver r;
    PostCommand(&r, 1);
    PostCommand(&r, 2, 1);
    EXPECT_TRUE(r.log.isEmpty()); // nothing runs inside PostCommand
    ASSERT_TRUE(ProcessMessagesUntil([&] { return r.log.size() == 4; }, 10000));
    EXPECT_EQ(r.log, QStringList({"cmd 1 0 0", "end of handler 1", "cmd 2 1 0", "cmd 100 7 -3"}));
}

TEST(PostedCommand, OnlyCommandsAreRecognised)
{
    EXPECT_EQ(TPostedCommand::TypeOf(100), QEvent::Type(QEvent::User + 100));
    // A plain QEvent with a command's type number is still refused, so the number alone does not
    // make a command.
    QEvent sameNumber(TPostedCommand::TypeOf(100));
    EXPECT_EQ(AsPostedCommand(&sameNumber), nullptr);
    QEvent other(QEvent::Timer);
    EXPECT_EQ(AsPostedCommand(&other), nullptr);
    TPostedCommand cmd(WM_USER + 0x100 - WM_USER, 1, 2);
    EXPECT_EQ(AsPostedCommand(&cmd), &cmd);
    PostCommand(nullptr, 5); // dropped
}
