#pragma once
// Small helpers shared by the test programs.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>

// Folder of the checked-in fixtures of the running test program.
inline QString testData(const QString &name = QString())
{
#ifdef LUMI_TEST_DATA
    const QString dir = QStringLiteral(LUMI_TEST_DATA);
#else
    const QString dir;
#endif
    return name.isEmpty() ? dir : dir + QLatin1Char('/') + name;
}

// Runs `act` on the modal dialog of type T as soon as it is open.
template <class T>
void whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// Counts the events of one type that the objects it is installed on receive.
class TEventCounter : public QObject
{
public:
    explicit TEventCounter(QEvent::Type type) : m_type(type) {}
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
};

// Serves events (worker threads' calls into this thread among them) until
// done() holds; false after the limit.
inline bool waitUntil(const std::function<bool()> &done, int limitMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

#include <csignal>
#include <sys/resource.h>

// While it lives, writes that would make any file of the process larger than
// `bytes` fail part-way (EFBIG), for root too: the way to test that a failed
// save leaves the old file whole.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;
    bool active() const { return m_ok; }

private:
    struct rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// While it lives, file permissions hold for the calling thread even when it
// runs as root (CI does): the thread lays down the capabilities that let the
// superuser past them (overriding read, write and search permissions, acting
// as any file's owner) and takes them up again at the end. The refusal is the
// one any other user meets, for reading as for writing. Capabilities belong
// to a thread, so what runs on other threads meanwhile keeps them.
class ScopedPermissionChecks
{
public:
    ScopedPermissionChecks()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            m_why = std::string("the thread's capabilities cannot be read: ") + std::strerror(errno);
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &m_header, lowered) != 0) {
            m_why = std::string("the thread cannot lay down its capabilities: ") + std::strerror(errno);
            return;
        }
        m_active = true;
    }
    ~ScopedPermissionChecks()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedPermissionChecks(const ScopedPermissionChecks &) = delete;
    ScopedPermissionChecks &operator=(const ScopedPermissionChecks &) = delete;
    bool active() const { return m_active; }
    // Why permissions may not hold, for the message of a test that skips.
    const std::string &why() const { return m_why; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
    std::string m_why;
};
