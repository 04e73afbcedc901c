// One game per folder, in one process: a lock on the folder is held per opening, so a second
// claim here meets the first as a second game would.
#include "single_game.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tovi {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
}

TEST(SingleGame, ALaterStartInTheFolderCallsTheRunningGameAndOtherFoldersStayFree) {
    QTemporaryDir first, other;
    const fs::path folder = first.path().toStdString();
    ASSERT_EQ(ClaimFolder(folder, 0ms), FolderClaim::Ours);
    int calls = 0;
    AnswerLaterStarts(folder, [&] { ++calls; });

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ClaimFolder(folder, 3s), FolderClaim::ElsewhereUp);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "answered, not timed out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));

    // Another path to the same folder is the same folder.
    fs::create_directory_symlink(folder, fs::path(other.path().toStdString()) / "link");
    EXPECT_EQ(ClaimFolder(fs::path(other.path().toStdString()) / "link", 0ms),
              FolderClaim::ElsewhereUp);
    QTest::qWait(50);

    EXPECT_EQ(ClaimFolder(other.path().toStdString(), 0ms), FolderClaim::Ours) << "another folder";
    EXPECT_TRUE(Names(folder).empty()) << "no file of the game's own in the folder";
}

// The runtime and temporary folders a start sees, set for as long as it lives.
struct Folders {
    std::optional<std::string> runtime, temp;  // unset where empty
};

class StartFolders {
public:
    explicit StartFolders(const Folders& f) {
        Set("XDG_RUNTIME_DIR", f.runtime);
        Set("TMPDIR", f.temp);
    }
    ~StartFolders() {
        Restore("XDG_RUNTIME_DIR", runtime_);
        Restore("TMPDIR", temp_);
    }

private:
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            qputenv(name, QByteArray::fromStdString(*value));
        else
            qunsetenv(name);
    }
    static void Restore(const char* name, const QByteArray& before) {
        if (before.isNull())
            qunsetenv(name);
        else
            qputenv(name, before);
    }
    QByteArray runtime_ = qgetenv("XDG_RUNTIME_DIR"), temp_ = qgetenv("TMPDIR");
};

// Whatever runtime or temporary folder the game and the later start see, even one too long for
// a socket's path, the later start finds the folder taken and reaches the game.
TEST(SingleGame, ALaterStartReachesTheGameWhateverFoldersEitherSees) {
    QTemporaryDir base;
    const std::string a = base.filePath("a").toStdString(), b = base.filePath("b").toStdString();
    // Far over the 108 bytes a socket's address holds.
    const std::string longA = a + "/" + std::string(150, 'r'),
                      longB = b + "/" + std::string(150, 'r');
    for (const std::string& dir : {longA, longB}) fs::create_directories(dir);
    const std::string temp = fs::temp_directory_path();
    struct Case {
        const char* what;
        Folders game, later;
    } cases[] = {
        {"another runtime folder", {a, temp}, {b, temp}},
        {"no runtime folder at the later start", {a, temp}, {std::nullopt, longB}},
        {"runtime folders too long for a socket's path", {longA, temp}, {longB, temp}},
        {"no runtime folder, temporary folder too long",
         {std::nullopt, longA},
         {std::nullopt, longA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        int calls = 0;
        {
            StartFolders game(c.game);
            ASSERT_EQ(ClaimFolder(folder, 0ms), FolderClaim::Ours);
            AnswerLaterStarts(folder, [&] { ++calls; });
        }
        {
            StartFolders later(c.later);
            EXPECT_EQ(ClaimFolder(folder, 1s), FolderClaim::ElsewhereUp) << "a second game ran";
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000)) << "the game was not called";
    }
}

// The game listens from the moment it has the lock: a later start that comes while it still
// starts leaves at once, and its call is answered when the game's event loop answers.
TEST(SingleGame, ACallWhileTheGameStillStartsIsAnsweredOnceTheGameAnswers) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    ASSERT_EQ(ClaimFolder(folder, 0ms), FolderClaim::Ours);
    EXPECT_EQ(ClaimFolder(folder, 1s), FolderClaim::ElsewhereUp);
    int calls = 0;
    AnswerLaterStarts(folder, [&] { ++calls; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
}

// Any user can reach the game's socket; a start of another user's meets the lock all the same,
// but only the player's own starts bring the game to the front.
TEST(SingleGame, OnlyThePlayersOwnStartsCallTheRunningGame) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to start as another user";
    QTemporaryDir dir;
    // Another user may open the folder, and so meets its lock.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
    const fs::path folder = dir.path().toStdString();
    ASSERT_EQ(ClaimFolder(folder, 0ms), FolderClaim::Ours);
    int calls = 0;
    AnswerLaterStarts(folder, [&] { ++calls; });

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The user daemon (1), as a later start of its own.
        if (::setgroups(0, nullptr) != 0 || ::setgid(1) != 0 || ::setuid(1) != 0) ::_exit(2);
        if (::access(folder.c_str(), R_OK | X_OK) != 0) ::_exit(3);
        ::_exit(ClaimFolder(folder, 0ms) == FolderClaim::ElsewhereUp ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the temporary folder is closed to other users";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's start did not meet the lock";
    QTest::qWait(200);
    EXPECT_EQ(calls, 0) << "another user's start called the game";

    EXPECT_EQ(ClaimFolder(folder, 0ms), FolderClaim::ElsewhereUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000)) << "the player's own start";
}

// Held by a game that cannot be called (its socket could not be made), a later start still
// gives up instead of starting a second game.
TEST(SingleGame, AGameThatCannotBeCalledStillKeepsTheFolder) {
    QTemporaryDir dir;
    const int holder = ::open(dir.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(ClaimFolder(dir.path().toStdString(), 100ms), FolderClaim::ElsewhereUp);
    ::close(holder);
    EXPECT_EQ(ClaimFolder(dir.path().toStdString(), 0ms), FolderClaim::Ours) << "once it ends";
}

}  // namespace
}  // namespace tovi
