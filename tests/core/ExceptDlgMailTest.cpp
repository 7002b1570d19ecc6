/*
 * Checks the crash dialog from end to end: an exception leaves a click handler, a timer or a
 * worker thread, the hooks catch it, the dialog builds its report and appends it to "error.log",
 * and the user can copy or mail it. The dialog is modal, so a DialogCloser has to exist before the
 * exception is thrown; its timer runs inside the dialog's own event loop, inspects the finished
 * report and closes the window. The CrashDialogTest fixture gives each test its own data folder
 * and hooks. The last tests need no exception and check the dialog's layout and the formatting of
 * single report lines.
 */
#include "core/ExceptDlgMail.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ShellUnit.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include <unistd.h>

namespace {

// The limit in milliseconds for one report and for waits on a worker. It is only used up when
// something never happens, so a generous value does not slow a passing run.
constexpr int kMailWait = 20000;
const QString kCrLf = QStringLiteral("\r\n");
const QString kHyphens = QString(78, QLatin1Char('-'));

// A click delivered as mouse events, so that an exception from the click
// handler travels through the application's event delivery.
void clickByEvents(QWidget *w)
{
    // Press and release both fall on the centre of the button, as a button counts a click only
    // when the release is inside it. sendEvent works at once, so the handler, and a crash dialog
    // it leads to, is finished before this function returns.
    const QPointF pos = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Waits for each crash dialog to complete its report, hands it to `inspect`
// and closes it.
class DialogCloser
{
public:
    // Without `inspect` the dialogs are only counted, recorded and closed.
    explicit DialogCloser(std::function<void(TExceptionDialogMail &)> inspect = {}) : m_inspect(std::move(inspect))
    {
        // The timer is a member, so the connection ends with the closer and the captured `this`
        // cannot outlive it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    // Counts only dialogs whose report was completed. One that is rejected after the time limit is
    // left out, so a test expecting a count fails there too.
    int closed = 0;
    QStringList reports; // GetReportAsText of each dialog

private:
    // Looks for an open dialog every 5 milliseconds and decides between three states: an
    // inspection is running, the report is still being built, or the dialog is ready to be
    // inspected.
    void poll()
    {
        TExceptionDialogMail *d = ExceptionDialog;
        if (!d || !d->isVisible())
            return;
        // During an inspection the dialog being inspected is left alone. Another one is an error,
        // and it is rejected so that its modal loop does not hold up the test.
        if (m_busy) {
            if (d != m_current) {
                ADD_FAILURE() << "A second crash dialog opened";
                d->reject();
            }
            return;
        }
        // The dialog enables this button when its report is complete, so the button serves as the
        // ready signal. Reading earlier would give a partial report.
        if (!d->DetailsBtn->isEnabled()) {
            // A report that never completes fails the test instead of hanging it.
            if (!m_waiting.isValid()) {
                // The clock starts at the first look that finds the report unfinished and is
                // invalidated when the wait ends, so each dialog gets the full time.
                m_waiting.start();
            } else if (m_waiting.hasExpired(kMailWait)) {
                ADD_FAILURE() << "The crash report was never completed";
                m_waiting.invalidate();
                d->reject();
            }
            return;
        }
        m_waiting.invalidate();
        // Set before the call is queued, since the timer may fire again before the queued function
        // runs and would otherwise queue a second inspection.
        m_busy = true;
        m_current = d;
        // Outside the timer's own call, so that the timer keeps watching while
        // the inspection runs event loops of its own.
        QMetaObject::invokeMethod(
            &m_timer,
            [this, d] {
                // Taken before the inspection, so nothing the test does to the dialog can alter
                // the recorded text.
                reports.append(d->GetReportAsText());
                if (m_inspect)
                    m_inspect(*d);
                ++closed;
                // Closing comes after the inspection and the count, because it ends the modal loop
                // and lets the code that threw go on to its checks.
                d->accept();
                m_busy = false;
            },
            Qt::QueuedConnection);
    }

    std::function<void(TExceptionDialogMail &)> m_inspect;
    QTimer m_timer;
    QElapsedTimer m_waiting;
    bool m_busy = false;
    QPointer<TExceptionDialogMail> m_current;
};

// A window with a button whose click handler fails.
struct BoomForm
{
    // The form owns the button and the layout. The object names matter, as one test looks for them
    // in the report's list of controls.
    BoomForm()
    {
        form.setObjectName("BoomForm");
        button = new QPushButton("Boom", &form);
        button->setObjectName("BoomBtn");
        (new QVBoxLayout(&form))->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] {
            // Counted before the throw, so `clicks` tells how often the handler was entered even
            // though it never finishes.
            ++clicks;
            throw std::runtime_error("Boom");
        });
        form.show();
    }
    QWidget form;
    QPushButton *button;
    int clicks = 0;
};

// Fails inside Execute after noting its thread id, which the test compares with the ids in the
// report. The id is atomic because the worker writes it while the main thread may read it.
class ThrowingThread : public TThread
{
public:
    // Waits here and not in a base class: Execute and seenId belong to this class and have to
    // exist until the thread has ended.
    ~ThrowingThread() override { WaitFor(); }
    std::atomic<qint64> seenId{0};

protected:
    void Execute() override
    {
        seenId = CurrentThreadID();
        throw std::runtime_error("worker failed");
    }
};

// For report lines that vary after a fixed beginning, mainly to show that such a line is absent.
bool hasLineStarting(const QStringList &lines, const QString &prefix)
{
    for (const QString &l : lines)
        if (l.startsWith(prefix))
            return true;
    return false;
}

// Gives each test an own data folder for "error.log" and a set of hooks that stays in place for
// the whole test. The program folder is only named, not created, so a report has no program log to
// append unless the test makes one.
class CrashDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_savedProgramFolder = ProgramFolder;
        ProgramFolder = dir.filePath("program") + "/";
        hooks = std::make_unique<TExceptionDialogHooks>();
        PathData = dir.path() + "/";
    }
    void TearDown() override
    {
        // The hooks go first, so that no exception is reported any more while the folder is
        // changed back.
        hooks.reset();
        ProgramFolder = m_savedProgramFolder;
    }

    // A missing file reads as empty, so a test can count records without first asking whether a
    // log exists.
    QByteArray errorLog() const
    {
        QFile f(dir.filePath("error.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The header of one "error.log" record up to the report, its time matched.
    static QString recordHeaderPattern()
    {
        // A record starts with two line breaks and two hyphen lines, then comes the time, then two
        // hyphen lines again. The time is capture group 1, so a group that a caller adds for the
        // report is number 2.
        const QString d = kHyphens + kCrLf;
        return QRegularExpression::escape(kCrLf + kCrLf + d + d + "Error LOG at: ")
               + R"((\d\d\.\d\d\.\d\d \d\d:\d\d:\d\d\.\d\d\d))" + QRegularExpression::escape(kCrLf + d + d);
    }

    QTemporaryDir dir;
    std::unique_ptr<TExceptionDialogHooks> hooks;

private:
    QString m_savedProgramFolder;
};

} // namespace

TEST_F(CrashDialogTest, ExceptionInAClickHandlerIsReportedAndEachReportAppendsOneRecord)
{
    {
        // Gives the log some content beforehand, to prove that a record is appended and does not
        // replace what is there.
        QFile f(dir.filePath("error.log"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier content\r\n");
    }
    BoomForm boom;
    QString shortText, caption;
    bool sendEnabled = false;
    DialogCloser closer([&](TExceptionDialogMail &d) {
        shortText = d.TextMemo->toPlainText();
        caption = d.windowTitle();
        sendEnabled = d.SendBtn->isEnabled();
    });

    // The window of time is widened by a millisecond on both sides, so that rounding in the logged
    // time cannot fail the comparison.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // The exception must not come out of this call. If the hooks let it through, it would end the
    // test here.
    clickByEvents(boom.button);
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

    ASSERT_EQ(closer.closed, 1);
    EXPECT_TRUE(shortText.startsWith("There was an error during the execution of this program.\n"
                                     "The application might become unstable and even useless.\n"
                                     "It's recommended that you save your work and close this application.\n\n"))
        << shortText.toStdString();
    EXPECT_TRUE(shortText.endsWith("\n\nBoom.")) << shortText.toStdString();
    EXPECT_EQ(caption, ApplicationTitle() + " - application error");
    EXPECT_TRUE(sendEnabled);
    EXPECT_EQ(ExceptionDialog, nullptr);

    // One record after what the file held; the report is the dialog's, with no
    // line break after it.
    const QString first = QString::fromUtf8(errorLog());
    const QRegularExpression record("^" + QRegularExpression::escape("earlier content\r\n") + recordHeaderPattern()
                                    + "(.*)$",
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = record.match(first);
    ASSERT_TRUE(m.hasMatch()) << first.left(400).toStdString();
    // Equality with the dialog's text up to the end of the file also shows that nothing is written
    // after the report.
    EXPECT_EQ(m.captured(2), closer.reports[0]);
    // A two-digit year is read as 19xx, so a hundred years are added to bring the time into this
    // century.
    const QDateTime stamp = QDateTime::fromString(m.captured(1), "dd.MM.yy hh:mm:ss.zzz").addYears(100);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);

    // The program goes on: the next click is handled, and reported again.
    clickByEvents(boom.button);
    ASSERT_EQ(closer.closed, 2);
    EXPECT_EQ(boom.clicks, 2);
    const QString both = QString::fromUtf8(errorLog());
    ASSERT_TRUE(both.startsWith(first));
    const QRegularExpression second("^" + recordHeaderPattern() + "(.*)$", QRegularExpression::DotMatchesEverythingOption);
    // Only the part added by the second click is matched. The check before it shows that the first
    // record was left unchanged.
    const QRegularExpressionMatch m2 = second.match(both.mid(first.size()));
    ASSERT_TRUE(m2.hasMatch());
    EXPECT_EQ(m2.captured(2), closer.reports[1]);
}

TEST_F(CrashDialogTest, MainThreadReportNamesTheExceptionTheThreadsAndTheSystem)
{
    // This test needs a program log, so it creates the folder the fixture only named. The two
    // lines end in different line breaks, and both must come out as plain lines.
    QDir().mkpath(ProgramFolder);
    {
        QFile log(ProgramFolder + "log.txt");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("started\r\nmodules read\n");
    }
    BoomForm boom;
    // The report lists the controls from the focused one outwards, so the button has to hold the
    // focus when the exception is thrown.
    QApplication::setActiveWindow(&boom.form);
    boom.button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), boom.button);

    QStringList lines;
    DialogCloser closer([&](TExceptionDialogMail &d) { lines = d.ReportLines(); });
    clickByEvents(boom.button);
    ASSERT_EQ(closer.closed, 1);

    // On Linux the id of the main thread equals the process id, so this one number is expected in
    // both places.
    const QString pid = QString::number(getpid());
    EXPECT_TRUE(lines.contains("Exception class: std::runtime_error"));
    EXPECT_TRUE(lines.contains("Exception message: Boom."));
    EXPECT_TRUE(lines.contains("Main thread ID = " + pid));
    EXPECT_TRUE(lines.contains("Exception thread ID = " + pid));
    // These lines belong to an exception in another thread or to one with a known address; an
    // exception thrown on the main thread must leave them out.
    EXPECT_FALSE(hasLineStarting(lines, "Call stack for exception thread"));
    EXPECT_FALSE(hasLineStarting(lines, "Thread:"));
    EXPECT_FALSE(hasLineStarting(lines, "Exception address"));
    EXPECT_TRUE(lines.contains(" Application title: " + ApplicationTitle()));

    const qsizetype stack = lines.indexOf("Call stack for main thread");
    ASSERT_GE(stack, 0);
    EXPECT_TRUE(lines.value(stack + 1).startsWith("Stack list, generated "));
    EXPECT_TRUE(lines.value(stack + 2).startsWith("[")) << lines.value(stack + 2).toStdString();

    // The system block, each line filled.
    const struct
    {
        const char *pattern;
    } system[] = {
        {R"(^System   : Linux\b.*, Version: \d+\.\d+, Build: [0-9a-f]+, ".+"$)"},
        {R"(^Processor: .*, \d+ MHz)"},
        {R"(^Memory: [1-9]\d*; free \d+$)"},
        {R"(^Display  : [1-9]\d*x[1-9]\d* pixels, [1-9]\d* bpp$)"},
    };
    // The patterns insist on figures that are not zero where a running system cannot have zero, so
    // a value that failed to be read is noticed.
    for (const auto &s : system)
        EXPECT_FALSE(lines.filter(QRegularExpression(s.pattern)).isEmpty()) << s.pattern;

    // Modules: the executable among them, each followed by its version line.
    const qsizetype modules = lines.indexOf("List of loaded modules:");
    ASSERT_GE(modules, 0);
    EXPECT_TRUE(lines.value(modules + 1).contains(QRegularExpression(R"(^\[[0-9a-f]{8,}\] /)")));
    // Eleven blanks place the note under the path: a bracket, eight address digits, a bracket and
    // a blank are 1 + 8 + 1 + 1 = 11.
    EXPECT_EQ(lines.value(modules + 2), QString(11, ' ') + "(no module version info)");
    EXPECT_FALSE(lines.filter(QCoreApplication::applicationFilePath()).isEmpty());

    const qsizetype controls = lines.indexOf("Active Controls hierarchy:");
    ASSERT_GE(controls, 0);
    EXPECT_EQ(lines.value(controls + 1), "QPushButton \"BoomBtn\"");
    EXPECT_EQ(lines.value(controls + 2), "QWidget \"BoomForm\"");
    // The hyphen line right after the form shows that the hierarchy ends at the top-level window.
    EXPECT_EQ(lines.value(controls + 3), kHyphens);

    // The program folder's log closes the report.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"started", "modules read"}));
}

TEST_F(CrashDialogTest, WorkerExceptionNamesTheWorkerThread)
{
    QStringList lines;
    DialogCloser closer([&](TExceptionDialogMail &d) { lines = d.ReportLines(); });
    ThrowingThread worker;
    worker.Start();
    // The dialog opens on the main thread, so events have to be processed here; simply waiting for
    // the worker would never let it appear.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return closer.closed == 1; }, kMailWait));

    const QString tid = QString::number(worker.seenId.load());
    // Without different ids the checks below could not tell the worker from the main thread.
    ASSERT_NE(tid, QString::number(getpid()));
    EXPECT_TRUE(lines.contains("Main thread ID = " + QString::number(getpid())));
    EXPECT_TRUE(lines.contains("Exception thread ID = " + tid));
    const QStringList thread = lines.filter(QRegularExpression("^Thread: "));
    ASSERT_EQ(thread.size(), 1);
    EXPECT_TRUE(thread[0].contains("ThrowingThread")) << thread[0].toStdString();
    EXPECT_TRUE(thread[0].contains(tid)) << thread[0].toStdString();
    EXPECT_TRUE(lines.contains("Exception message: worker failed."));
}

TEST_F(CrashDialogTest, ErrorsWhileTheDialogIsOpenGoToThePlainBox)
{
    ScopedMessageBoxRecorder boxes;
    BoomForm boom;
    ThrowingThread worker;
    // Both further errors happen while the first dialog is still open. The click is handled at
    // once and the worker's error arrives through the event loop, which fixes the order of the two
    // boxes.
    DialogCloser closer([&](TExceptionDialogMail &) {
        clickByEvents(boom.button);
        worker.Start();
        ProcessMessagesUntil([&] { return boxes.shown.size() == 2; }, kMailWait);
    });
    clickByEvents(boom.button);

    EXPECT_EQ(closer.closed, 1);
    EXPECT_EQ(boom.clicks, 2);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, "Boom.");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.shown[1].text, "worker failed.");
    // Errors shown in the plain box add no record of their own to the log.
    EXPECT_EQ(errorLog().count("Error LOG at: "), 1);
}

TEST_F(CrashDialogTest, CopiedMailedAndLoggedReportsAreOneText)
{
    TParams params(dir.filePath("Lumiscript.ini"), QSize(800, 600));
    params.SupportAddress = "help+crash@example.org?cc=someone@else.org";
    Params = &params;
    // Params points at a local object. The guard clears it even when an ASSERT leaves the function
    // early.
    auto clearParams = qScopeGuard([] { Params = nullptr; });
    ScopedOpenUrlRecorder desktop;
    QString copied, shown;
    DialogCloser closer([&](TExceptionDialogMail &d) {
        shown = d.GetReportAsText();
        // Ctrl+C copies the whole report even where part of it is selected.
        d.DetailsMemo->selectAll();
        // Emptied first, so that the text found afterwards can only come from the key press.
        QApplication::clipboard()->clear();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
        QApplication::sendEvent(d.DetailsMemo, &key);
        copied = QApplication::clipboard()->text();
        clickByEvents(d.SendBtn);
    });
    BoomForm boom;
    clickByEvents(boom.button);
    ASSERT_EQ(closer.closed, 1);

    EXPECT_TRUE(shown.contains("\r\n\r\n" + kHyphens + "\r\nException log"));
    // Finds a line feed without a carriage return before it; the whole report has to use CRLF.
    EXPECT_FALSE(shown.contains(QRegularExpression("[^\r]\n")));
    EXPECT_EQ(copied, shown);
    ASSERT_EQ(desktop.opened.size(), 1);
    const QUrl mail = desktop.opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    // The address stays one recipient: its '?' starts no header fields.
    EXPECT_EQ(mail.path(QUrl::FullyDecoded), params.SupportAddress);
    const QUrlQuery fields(mail);
    EXPECT_FALSE(fields.hasQueryItem("cc"));
    EXPECT_EQ(fields.queryItemValue("subject", QUrl::FullyDecoded), ApplicationTitle() + " Error");
    // The body is compared after decoding, so the line breaks and special characters of the report
    // have to survive the escaping in the address.
    EXPECT_EQ(fields.queryItemValue("body", QUrl::FullyDecoded), shown);
    EXPECT_TRUE(QString::fromUtf8(errorLog()).endsWith(kHyphens + kCrLf + shown));
}

TEST_F(CrashDialogTest, FailedMailHandOffIsShownAndTheDialogStaysOpen)
{
    // With false the recorder still notes each address but reports that opening it failed.
    ScopedOpenUrlRecorder desktop(false);
    ScopedMessageBoxRecorder boxes;
    bool openAfterSend = false;
    DialogCloser closer([&](TExceptionDialogMail &d) {
        clickByEvents(d.SendBtn);
        // Read inside the inspection, because the closer closes the dialog right after it.
        openAfterSend = d.isVisible();
    });
    BoomForm boom;
    clickByEvents(boom.button);
    ASSERT_EQ(closer.closed, 1);
    EXPECT_TRUE(openAfterSend);
    ASSERT_EQ(desktop.opened.size(), 1);
    // No support address configured: the mail has no recipient.
    EXPECT_TRUE(desktop.opened[0].path().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "The mail program could not be started.");
}

TEST_F(CrashDialogTest, UnwritableErrorLogKeepsTheReportAndNamesTheFailure)
{
    // A file where the folder should be cannot be written into, not even by
    // root; a full disk lets a part of the record through.
    {
        QFile notAFolder(dir.filePath("data"));
        ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *name;
        QString pathData;
        rlim_t sizeLimit;
    } cases[] = {
        {"data folder is a file", dir.filePath("data") + "/", RLIM_INFINITY},
        {"disk full", dir.path() + "/", 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PathData = c.pathData;
        ScopedMessageBoxRecorder boxes;
        QStringList lines;
        // Each flag starts as the opposite of what is expected, so the checks fail if the
        // inspection never ran.
        bool sendEnabled = true, okEnabled = false, detailsEnabled = false;
        QString memo;
        DialogCloser closer([&](TExceptionDialogMail &d) {
            lines = d.ReportLines();
            memo = d.DetailsMemo->toPlainText();
            sendEnabled = d.SendBtn->isEnabled();
            okEnabled = d.OkBtn->isEnabled();
            detailsEnabled = d.DetailsBtn->isEnabled();
        });
        BoomForm boom;
        {
            // The limit holds for the whole process, so it is kept to the click alone and lifted
            // before the checks.
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.sizeLimit != RLIM_INFINITY) {
                limit = std::make_unique<ScopedFileSizeLimit>(c.sizeLimit);
                ASSERT_TRUE(limit->active());
            }
            clickByEvents(boom.button);
        }

        ASSERT_EQ(closer.closed, 1);
        // Only sending is blocked when the log cannot be written. The report is still complete and
        // readable, and the dialog can be closed.
        EXPECT_FALSE(sendEnabled);
        EXPECT_TRUE(okEnabled);
        EXPECT_TRUE(detailsEnabled);
        EXPECT_TRUE(lines.contains("List of loaded modules:"));
        EXPECT_EQ(memo, lines.join('\n'));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].text.contains(PathData + "error.log")) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    }
}

TEST_F(CrashDialogTest, ThrownObjectsWithoutMessageAreNamedByTheirType)
{
    // Not derived from std::exception, so there is no message to ask for. Being local, its full
    // type name may include the enclosing function, which is why only the ending is compared.
    struct DiskGone
    {
    };
    QObject target;
    QStringList lines;
    QString shortText;
    DialogCloser closer([&](TExceptionDialogMail &d) {
        lines = d.ReportLines();
        shortText = d.TextMemo->toPlainText();
    });
    // Thrown from a timer call inside the event loop, a second way into the hooks besides the
    // click.
    QTimer::singleShot(0, &target, [] { throw DiskGone(); });
    ASSERT_TRUE(ProcessMessagesUntil([&] { return closer.closed == 1; }, kMailWait));
    const QStringList cls = lines.filter(QRegularExpression("^Exception class: "));
    ASSERT_EQ(cls.size(), 1);
    EXPECT_TRUE(cls[0].endsWith("DiskGone")) << cls[0].toStdString();
    EXPECT_TRUE(shortText.endsWith("DiskGone.")) << shortText.toStdString();
    EXPECT_FALSE(hasLineStarting(lines, "Exception message"));
}

TEST(CrashDialog, DetailsButtonShowsAndHidesTheReport)
{
    TExceptionDialogMail d;
    // The top of this line is the height of the collapsed dialog. Minimum and maximum are both set
    // to it, so the user cannot stretch the window while the report is hidden.
    const int collapsed = d.BevelDetails->y();
    EXPECT_EQ(d.DetailsBtn->text(), "&Details >>");
    EXPECT_FALSE(d.DetailsVisible());
    EXPECT_EQ(d.height(), collapsed);
    EXPECT_EQ(d.minimumHeight(), collapsed);
    EXPECT_EQ(d.maximumHeight(), collapsed);
    EXPECT_FALSE(d.DetailsMemo->isEnabled());
    EXPECT_EQ(d.width(), 608);
    EXPECT_EQ(d.minimumWidth(), 200);

    // No report is built in this test, so the button is enabled by hand.
    d.DetailsBtn->setEnabled(true);
    d.DetailsBtn->click();
    EXPECT_TRUE(d.DetailsVisible());
    EXPECT_EQ(d.DetailsBtn->text(), "<< &Details");
    EXPECT_EQ(d.height(), 362);
    EXPECT_EQ(d.minimumHeight(), collapsed + 100);
    EXPECT_GT(d.maximumHeight(), 362);
    // bottom() is the last row inside, so one is added to get the edge. The report keeps 3 pixels
    // from the lower border at 362 and at 420 alike.
    EXPECT_EQ(d.DetailsMemo->geometry().bottom() + 1, 362 - 3);
    EXPECT_TRUE(d.DetailsMemo->isEnabled());

    // The height chosen with the report shown comes back the next time.
    d.resize(d.width(), 420);
    d.DetailsBtn->click();
    EXPECT_EQ(d.DetailsBtn->text(), "&Details >>");
    EXPECT_EQ(d.height(), collapsed);
    d.DetailsBtn->click();
    EXPECT_EQ(d.height(), 420);
    EXPECT_EQ(d.DetailsMemo->geometry().bottom() + 1, 420 - 3);
}

TEST(CrashDialog, MemoryInfoShowsTheProcessFigures)
{
    ScopedMessageBoxRecorder boxes;
    TExceptionDialogMail d;
    d.Button1->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Memory Info");
    EXPECT_TRUE(boxes.shown[0].text.contains(QRegularExpression(R"(^Resident memory: [1-9][\d.]* MB\n)")))
        << boxes.shown[0].text.toStdString();
    // An empty set of figures must give three notes and not three zeros.
    EXPECT_EQ(ExceptionReport::ProcessMemoryText({}).count("not available"), 3);
}

TEST(CrashReport, ShortMessageEndsWithAFullStopAndCrLfBreaks)
{
    const QString intro = "There was an error during the execution of this program.\r\n"
                          "The application might become unstable and even useless.\r\n"
                          "It's recommended that you save your work and close this application.\r\n\r\n";
    // A full stop is added only if the text does not end in one, so a final line break gets it on
    // a line of its own and an empty message becomes a single stop. Every kind of break becomes
    // one CRLF, and an existing CRLF is not doubled.
    const struct
    {
        const char *message, *expected;
    } cases[] = {
        {"Boom", "Boom."},
        {"Already ends.", "Already ends."},
        {"Line one\nline two\r\nline three\rend", "Line one\r\nline two\r\nline three\r\nend."},
        {"Trailing break\n", "Trailing break\r\n."},
        {"", "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExceptionReport::ShortMessage(c.message), intro + c.expected) << c.message;
}

TEST(CrashReport, ProcessorLineListsTheFeaturesInOrder)
{
    SystemInfo::ProcessorInfo cpu;
    cpu.vendor = "GenuineIntel";
    cpu.name = "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
    // Rounded to the nearest whole number: 1799.6 is shown as 1800.
    cpu.mhz = 1799.6;
    // The flags are kept in a set and have no order, so the order of the words must come from the
    // report code. In the second case six flags give five words, since "fpu" has none.
    const struct
    {
        QStringList flags;
        bool fdiv;
        const char *tail;
    } cases[] = {
        {{}, false, ""},
        {{"nx", "lm", "sse2", "sse", "mmx", "fpu"}, false, " MMX SSE SSE2 64 bits DEP"},
        {{"pni", "ssse3", "sse4_1", "sse4_2", "sse4a"}, false, " SSE3 SSSE3 SSE4A SSE4B SSE4.2"},
        {{"3dnow", "3dnowext", "mmxext", "mmx"}, true, " [FDIV Bug] MMXex MMX 3DNow!ex 3DNow!"},
    };
    for (const auto &c : cases) {
        cpu.flags = QSet<QString>(c.flags.begin(), c.flags.end());
        cpu.fdivBug = c.fdiv;
        EXPECT_EQ(ExceptionReport::ProcessorLine(cpu),
                  QString("Processor: GenuineIntel, Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz, 1800 MHz") + c.tail);
    }
}

TEST(CrashReport, SystemMemoryAndModuleLines)
{
    SystemInfo::SystemVersion v;
    v.name = "Linux";
    v.edition = "Debian GNU/Linux 12 (bookworm)";
    v.major = 6;
    v.minor = 1;
    // The build is printed in hexadecimal: 76 is 4 * 16 + 12, which gives "4c".
    v.patch = 76;
    v.details = "6.1.0-18-amd64 #1 SMP";
    EXPECT_EQ(ExceptionReport::SystemLine(v),
              "System   : Linux Debian GNU/Linux 12 (bookworm), Version: 6.1, Build: 4c, \"6.1.0-18-amd64 #1 SMP\"");

    // Bytes shifted down to whole megabytes.
    EXPECT_EQ(ExceptionReport::MemoryLine({16696651776, 3 * 1048576 - 1}), "Memory: 15923; free 2");

    // Addresses are padded to at least eight digits, and longer ones are printed whole. The blanks
    // before the version note stay at eleven in both cases.
    EXPECT_EQ(ExceptionReport::ModuleLines({{0x1000, "/usr/bin/lumiscript"}, {0x7f0012345000, "/lib/libc.so.6"}}),
              QStringList({"[00001000] /usr/bin/lumiscript", "           (no module version info)",
                           "[7f0012345000] /lib/libc.so.6", "           (no module version info)"}));
}
