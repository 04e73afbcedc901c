// The lock is flock() on the folder, the call for a later start a local socket named after the
// folder: unlike an X11 activation message it works without a window manager and on any platform
// plugin, and the running game raises its own window. The socket is a plain Unix one watched by
// the event loop, so the game needs no network library for it.
//
// Its name is in Linux's abstract namespace rather than a file: no path length to outgrow, the
// same name whatever runtime or temporary folder a start sees, and nothing left behind however
// the game ends. Any user may bind or call an abstract name, so both ends check the other's user
// (SO_PEERCRED): another user can at worst keep a later start from raising the game, never make
// it hang, never be taken for the game, and never raise it.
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
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace tovi {
namespace fs = std::filesystem;

namespace {

struct Address {
    sockaddr_un un{};
    socklen_t length = 0;
    std::string name;  // without the leading NUL, for the list of listeners
};

// The name tells the folder by device and inode, so another path to the same folder finds the
// same game.
std::optional<Address> CallAddress(const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    char name[64];
    std::snprintf(name, sizeof name, "tovi-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    Address address;
    address.name = name;
    address.un.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace. The length, not a terminator, ends the name.
    std::memcpy(address.un.sun_path + 1, name, address.name.size());
    address.length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.name.size());
    return address;
}

const sockaddr* AsSockaddr(const Address& address) {
    return reinterpret_cast<const sockaddr*>(&address.un);
}

int Socket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

bool PeerIsOurUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// Sockets bound when their folder's lock was taken, until the event loop answers them.
std::map<std::string, int>& WaitingListeners() {
    static std::map<std::string, int> listeners;
    return listeners;
}

// Listening from the moment the lock is ours: a later start's call waits in the backlog while
// this game still starts, and is answered once the event loop runs.
void Listen(const Address& address) {
    const int fd = Socket();
    if (fd < 0) return;
    if (::bind(fd, AsSockaddr(address), address.length) != 0 || ::listen(fd, 8) != 0) {
        // Taken by another user, or no sockets here: later starts still find the folder locked
        // and end, they only cannot raise this game.
        ::close(fd);
        return;
    }
    const auto [it, added] = WaitingListeners().try_emplace(address.name, fd);
    if (!added) {
        ::close(it->second);
        it->second = fd;
    }
}

// The folder itself is locked, so the game makes no file of its own for it. Opened once and
// never closed: the lock lasts as long as the process.
int OpenFolder(const fs::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

enum class Call {
    Answered,  // our own game has the call
    Foreign,   // another user listens under the name: nothing to say to it
    NotYet     // nobody listens, or the backlog is full
};

// Never blocks: a listener that does not accept (a hung game, another user's socket) fills its
// backlog, and a blocking connect would then wait for good.
Call CallRunningGame(const Address& address) {
    const int fd = Socket();
    if (fd < 0) return Call::NotYet;
    Call call = Call::NotYet;
    if (::connect(fd, AsSockaddr(address), address.length) == 0) {
        if (PeerIsOurUser(fd)) {
            static const char message[] = "front\n";
            // The game may close its end before reading: no SIGPIPE for that.
            ::send(fd, message, sizeof message - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            call = Call::Answered;
        } else {
            call = Call::Foreign;
        }
    }
    ::close(fd);
    return call;
}

}  // namespace

FolderClaim ClaimFolder(const fs::path& folder, std::chrono::milliseconds wait) {
    const int fd = OpenFolder(folder);
    if (fd < 0) return FolderClaim::Ours;
    const std::optional<Address> address = CallAddress(folder);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (address) Listen(*address);
            return FolderClaim::Ours;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return FolderClaim::Ours;
        }
        // The holder listens from the moment it has the lock; only in that instant, or with a
        // full backlog, is there reason to try again. It may also just have ended: then the lock
        // is free on the next round.
        if (!address || CallRunningGame(*address) != Call::NotYet ||
            std::chrono::steady_clock::now() >= deadline)
            return FolderClaim::ElsewhereUp;
        QThread::msleep(20);
    }
}

void AnswerLaterStarts(const fs::path& folder, std::function<void()> comeToFront) {
    const std::optional<Address> address = CallAddress(folder);
    if (!address) return;
    const auto waiting = WaitingListeners().find(address->name);
    if (waiting == WaitingListeners().end()) return;
    const int fd = waiting->second;
    WaitingListeners().erase(waiting);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, comeToFront] {
        for (int call; (call = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            // Another user can reach an abstract name too; only the player's own starts count.
            const bool ours = PeerIsOurUser(call);
            ::close(call);
            if (ours) comeToFront();
        }
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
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
