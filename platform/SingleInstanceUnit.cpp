#include "platform/SingleInstanceUnit.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// What a later start says and what the running program answers; nothing
// else is read, and no more than a line.
constexpr char RaiseRequest[] = "raise\n";
constexpr char RaisedAnswer[] = "raised\n";
constexpr qint64 LongestLine = 64;

// How long a later start tries to reach the program that holds the folder
// (it may have taken the lock a moment ago and not be listening yet), and
// waits for its answer.
constexpr int ReachMs = 3000;
constexpr int AnswerMs = 5000;

// The name both files take: the data folder as the file system resolves it
// (so that a folder reached through a link or "." is the same folder), hashed
// to a short name a socket path can hold.
QString instanceName(const QString &dataFolder)
{
    const QFileInfo info(dataFolder);
    QString folder = info.canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("lumiscript-") + QString::fromLatin1(hash.left(24));
}

// The user's runtime folder (XDG_RUNTIME_DIR, or one Qt makes for the user
// alone); "" when there is none.
QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(const QLocalSocket *socket)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

} // namespace

TSingleInstance::TSingleInstance(const QString &dataFolder, QObject *parent) : QObject(parent)
{
    m_lockPath = LockPath(dataFolder);
    m_socketPath = SocketPath(dataFolder);
}

TSingleInstance::~TSingleInstance()
{
    if (m_server)
        m_server->close();
    // The lock goes with its file.
    m_lock.reset();
}

QString TSingleInstance::LockPath(const QString &dataFolder)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + instanceName(dataFolder) + QStringLiteral(".lock");
}

QString TSingleInstance::SocketPath(const QString &dataFolder)
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + instanceName(dataFolder) + QStringLiteral(".socket");
}

TSingleInstance::TClaim TSingleInstance::Claim()
{
    if (m_lockPath.isEmpty())
        return TClaim::Holds;
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A program that runs for hours holds its lock all that time: a lock is
    // stale only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return TClaim::Holds;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_lock.reset();
        return TClaim::Holds;
    }
    m_lock.reset();
    m_raised = askToRaise();
    return TClaim::RunningElsewhere;
}

void TSingleInstance::listen()
{
    // A socket a killed program left behind; the lock says nobody uses it.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        return;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

void TSingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket)) {
        socket->abort();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > LongestLine)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(LongestLine + 1);
        if (line == RaiseRequest) {
            if (OnActivate)
                OnActivate();
            socket->write(RaisedAnswer);
            socket->flush();
        }
        socket->disconnectFromServer();
    });
}

bool TSingleInstance::askToRaise()
{
    QLocalSocket socket;
    const QDeadlineTimer reach(ReachMs);
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500))
            break;
        if (reach.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(RaiseRequest);
    if (!socket.waitForBytesWritten(AnswerMs))
        return false;
    QByteArray answer;
    const QDeadlineTimer answered(AnswerMs);
    while (!answer.contains('\n') && answer.size() <= LongestLine && !answered.hasExpired()) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(answered.remainingTime(), 1))))
            break;
        answer += socket.read(LongestLine + 1);
    }
    // An answer that came with the end of the connection.
    if (!answer.contains('\n'))
        answer += socket.read(LongestLine + 1);
    socket.disconnectFromServer();
    return answer == RaisedAnswer;
}
