// The lock is flock() on the folder, the call for a later start a local socket named
// after the folder: unlike an X11 activation message it works without a window manager and on
// any platform plugin, and the running game raises its own window. The socket is a plain Unix
// one watched by the event loop, so the game needs no network library for it.
#include "single_game.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace tovi {
namespace fs = std::filesystem;

namespace {

// The socket lives in the player's private runtime folder where there is one.
std::string SocketFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    }
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    return ec ? std::string("/tmp") : temp.string();
}

// Its name tells the folder by device and inode, so another path to the same folder finds the
// same game.
std::optional<sockaddr_un> SocketAddress(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    std::string dir = SocketFolder();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    char name[64];
    std::snprintf(name, sizeof name, "/tovi-%u-%llx-%llx", unsigned(::geteuid()),
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    const std::string path = dir + name;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

int Socket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

const sockaddr* AsSockaddr(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// The folder itself is locked, so the game makes no file of its own for it. Opened once and
// never closed: the lock lasts as long as the process.
int OpenFolder(const fs::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A listening game accepts at once; a refused or missing socket means it does not listen yet.
bool AskToComeToFront(const sockaddr_un& address) {
    const int fd = Socket();
    if (fd < 0) return false;
    bool asked = false;
    if (::connect(fd, AsSockaddr(address), sizeof address) == 0) {
        static const char message[] = "front\n";
        // The game may close its end before reading: no SIGPIPE for that.
        ::send(fd, message, sizeof message - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        asked = true;
    }
    ::close(fd);
    return asked;
}

}  // namespace

FolderClaim ClaimFolder(const fs::path& folder, std::chrono::milliseconds wait) {
    const int fd = OpenFolder(folder);
    const std::optional<sockaddr_un> address = SocketAddress(folder);
    if (fd < 0 || !address) return FolderClaim::Ours;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderClaim::Ours;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return FolderClaim::Ours;
        }
        // The other game may not listen yet, or may just have ended: try both again.
        if (AskToComeToFront(*address) || std::chrono::steady_clock::now() >= deadline)
            return FolderClaim::ElsewhereUp;
        QThread::msleep(50);
    }
}

void AnswerLaterStarts(const fs::path& folder, std::function<void()> comeToFront) {
    const std::optional<sockaddr_un> address = SocketAddress(folder);
    if (!address) return;
    const int fd = Socket();
    if (fd < 0) return;
    // Only the lock's holder gets here, so a socket left under the name is a dead game's. Only
    // the player may connect: the mode is set before anyone can, between bind and listen.
    ::unlink(address->sun_path);
    if (::bind(fd, AsSockaddr(*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, comeToFront] {
        for (int call; (call = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(call);
            comeToFront();
        }
    });
    // The lock is still held when the application goes, so the name is still ours to clear.
    QObject::connect(notifier, &QObject::destroyed, [fd, path = std::string(address->sun_path)] {
        ::close(fd);
        ::unlink(path.c_str());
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
