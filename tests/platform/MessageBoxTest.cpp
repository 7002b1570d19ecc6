/*
 * Checks that a handler answers message boxes in place of a user, and that a box asked for on a
 * worker thread still reaches that handler, its answer going back to the caller. The worker is
 * blocked until the GUI thread has run the handler. Each test therefore keeps the GUI thread
 * serving requests until the worker ends.
 */
#include "platform/MessageBoxUnit.h"
#include "platform/ThreadUnit.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

TEST(MessageBox, RecorderAnswersAndWorkersGoThroughTheGuiThread)
{
    ScopedMessageBoxRecorder boxes(mrYes);
    EXPECT_EQ(ShowMessageBox("Сохранить?", "Lumiscript", MsgIcon::Question, MsgButtons::YesNo), mrYes);

    int fromWorker = mrNone;
    Qt::HANDLE shownOn = nullptr;
    boxes.answer = mrNo;
    SetMessageBoxHandler([&](const MessageBoxRequest &r) {
        shownOn = QThread::currentThreadId();
        boxes.shown.append(r);
        return boxes.answer;
    });
    QThread *worker = QThread::create([&] { fromWorker = ShowMessageBox("x", "y", MsgIcon::Warning); });
    worker->start();
    // One unlimited wait would hang: QThread::wait runs no events, so short waits alternate with
    // event processing.
    while (!worker->wait(10))
        QCoreApplication::processEvents();
    delete worker;
    EXPECT_EQ(fromWorker, mrNo);
    EXPECT_EQ(shownOn, QThread::currentThreadId());
    // The recorder stored the first box, the lambda the second.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Сохранить?"));
}

TEST(MessageBox, WorkerBoxIsShownWhileTheGuiThreadWaitsForTheWorker)
{
    struct Worker : TThread
    {
        int answer = mrNone;
        void Execute() override { answer = ShowMessageBox("Ошибка", "Error", MsgIcon::Error, MsgButtons::OKCancel); }
    } worker;
    ScopedMessageBoxRecorder boxes(mrCancel);
    worker.Start();
    EXPECT_TRUE(worker.WaitFor(10000));
    EXPECT_EQ(worker.answer, mrCancel);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Ошибка"));
}
