#include "app/folderclaim.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include "platform/leftlock.h"

namespace {

const QString kLockName = QStringLiteral(".korimbo.lock");
// A start that comes at the same moment as the first gives it this long to begin listening.
constexpr int kAnswerMs = 2000;

QString serverNameOf(const QString& folder) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("korimbo-") + QString::fromLatin1(digest.toHex().left(32));
}

}  // namespace

FolderClaim::FolderClaim(const QString& folder)
    : m_lock(QDir(folder).filePath(kLockName)), m_serverName(serverNameOf(folder)) {
    // The lock lasts as long as the program runs: only a holder that is gone makes it stale.
    m_lock.setStaleLockTime(0);
    if (!m_lock.tryLock() && m_lock.error() != QLockFile::LockFailedError) {
        // A folder that takes no lock takes no settings either, so no copy can overwrite another.
        m_held = true;
        return;
    }
    m_held = m_lock.isLocked() || takeOver();
    if (m_held) listen();
}

FolderClaim::~FolderClaim() = default;

bool FolderClaim::takeOver() {
    if (!removeLeftLock(m_lock)) {
        if (askHolderForward()) return false;
        // Nobody answers for a lock that does not even say whose it is (cut short by a power
        // failure): it is taken over.
        qint64 pid = 0;
        if (m_lock.getLockInfo(&pid, nullptr, nullptr) || !m_lock.removeStaleLockFile())
            return false;
    }
    return m_lock.tryLock();
}

bool FolderClaim::askHolderForward() const {
    const QDeadlineTimer patience(kAnswerMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(kAnswerMs)) {
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    } while (!patience.hasExpired());
    return false;
}

void FolderClaim::listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The folder's lock is ours, so a socket of this name was left by a copy that is gone.
    QLocalServer::removeServer(m_serverName);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) socket->deleteLater();
        bringForward();
    });
    m_server->listen(m_serverName);
}

void FolderClaim::bringForwardOnRequest(QWidget* window) {
    m_window = window;
}

void FolderClaim::bringForward() const {
    if (!m_window) return;
    // Full screen stays full screen; only a minimised window is restored.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
