// One game per folder, in one process: a lock on the folder is held per opening, so a second
// claim here meets the first as a second game would.
#include "single_game.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

// The socket later starts call is the player's alone.
TEST(SingleGame, OnlyThePlayerMayCallTheRunningGame) {
    QTemporaryDir runtime, game;
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const fs::path folder = game.path().toStdString();
    ASSERT_EQ(ClaimFolder(folder, 0ms), FolderClaim::Ours);
    AnswerLaterStarts(folder, [] {});
    if (before.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", before);
    const std::vector<std::string> names = Names(runtime.path().toStdString());
    ASSERT_EQ(names.size(), 1u);
    const fs::path socket = fs::path(runtime.path().toStdString()) / names[0];
    EXPECT_TRUE(fs::is_socket(socket));
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(socket).permissions() & others, fs::perms::none) << names[0];
}

// Held by a game that does not answer (still starting, or hung), a later start gives up after
// the wait instead of starting a second game.
TEST(SingleGame, AGameThatDoesNotAnswerStillKeepsTheFolder) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    ASSERT_EQ(ClaimFolder(folder, 0ms), FolderClaim::Ours);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ClaimFolder(folder, 300ms), FolderClaim::ElsewhereUp);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
}

}  // namespace
}  // namespace tovi
