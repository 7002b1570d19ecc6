#pragma once
// One running program per data folder. The first start on a folder holds it:
// a lock file and a local socket in the user's runtime folder (which only the
// user may enter), both named after the folder. A later start on the same
// folder finds the lock taken and asks the running program, over the socket,
// to bring its window to the front. The running program answers only a
// process of its own user. A data folder of another account, or a portable
// folder elsewhere, has a lock and a socket of its own.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class TSingleInstance final : public QObject
{
public:
    // Nothing is taken or asked until Claim.
    explicit TSingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    // Lets the folder go (the lock and the socket).
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    enum class TClaim {
        // This process holds the folder now and listens for later starts. So
        // too when no lock can be had at all (no runtime folder): the start
        // is not refused for that.
        Holds,
        // Another program of this user runs on the folder; it has been asked
        // to come to the front (Raised says whether it answered).
        RunningElsewhere,
    };
    TClaim Claim();
    // After RunningElsewhere: the running program answered that its window
    // came to the front.
    bool Raised() const { return m_raised; }

    // Called on the GUI thread when a later start asks for the window; the
    // answer goes back once it has run.
    std::function<void()> OnActivate;

    // The lock file and the socket of a data folder (tests).
    static QString LockPath(const QString &dataFolder);
    static QString SocketPath(const QString &dataFolder);

private:
    void listen();
    void serve(QLocalSocket *socket);
    bool askToRaise();

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_raised = false;
};
