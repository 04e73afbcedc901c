// The lock is flock() on the folder, the call for a later start a local socket named
// after the folder: unlike an X11 activation message it works without a window manager and on
// any platform plugin, and the running game raises its own window.
#include "single_game.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace tovi {
namespace fs = std::filesystem;

namespace {

// The socket lives in the player's private runtime folder where there is one; its name tells
// the folder by device and inode, so another path to the same folder finds the same game.
std::optional<QString> ServerName(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const QString dir = runtime && *runtime && QDir(QString::fromLocal8Bit(runtime)).exists()
                            ? QString::fromLocal8Bit(runtime)
                            : QDir::tempPath();
    return QStringLiteral("%1/tovi-%2-%3-%4")
        .arg(dir)
        .arg(::geteuid())
        .arg(qulonglong(st.st_dev), 0, 16)
        .arg(qulonglong(st.st_ino), 0, 16);
}

// The folder itself is locked, so the game makes no file of its own for it. Opened once and
// never closed: the lock lasts as long as the process.
int OpenFolder(const fs::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool AskToComeToFront(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(200)) return false;
    socket.write("front\n");
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

FolderClaim ClaimFolder(const fs::path& folder, std::chrono::milliseconds wait) {
    const int fd = OpenFolder(folder);
    const std::optional<QString> name = ServerName(folder);
    if (fd < 0 || !name) return FolderClaim::Ours;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderClaim::Ours;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return FolderClaim::Ours;
        }
        // The other game may not listen yet, or may just have ended: try both again.
        if (AskToComeToFront(*name) || std::chrono::steady_clock::now() >= deadline)
            return FolderClaim::ElsewhereUp;
        QThread::msleep(50);
    }
}

void AnswerLaterStarts(const fs::path& folder, std::function<void()> comeToFront) {
    const std::optional<QString> name = ServerName(folder);
    if (!name) return;
    auto* server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder gets here, so a socket left under the name is a dead game's.
    QLocalServer::removeServer(*name);
    if (!server->listen(*name)) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, comeToFront] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            comeToFront();
        }
    });
}

void BringToFront(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace tovi
