// What a save of "tovi.dat" keeps besides the bytes (extended attributes, the access list), and
// which links it follows: none to nothing, and in a sticky folder anyone may write only those
// the player or the folder's owner made.
#include "best_list_file.h"
#include "save_came.h"

#include "test_files.h"

#include "regular_file.h"
#include "save_whole.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovi {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Attributes = std::map<std::string, std::string>;

constexpr uid_t Daemon = 1;  // Debian's user and group "daemon"
constexpr const char* AccessList = "system.posix_acl_access";
constexpr const char* DefaultList = "system.posix_acl_default";

Bytes Pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = std::uint8_t(i * 7 + 3);
    return b;
}

void WriteAll(const fs::path& p, const Bytes& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes AsBytes(const BestList& list) {
    return Bytes(list.Data().begin(), list.Data().end());
}

BestList Saved() {
    BestList list = BestList::Fresh();
    list.SetName(1, 1, "Behalten");
    list.SetMoves(1, 1, 17);
    return list;
}

// An access list as the kernel stores it: version 2, then (tag, permissions, id) in the order
// of the tags, ids only for named users and groups.
struct AclEntry {
    std::uint16_t tag, perm;
    std::uint32_t id = 0xFFFFFFFF;
};
enum : std::uint16_t { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20 };

std::string Acl(std::initializer_list<AclEntry> entries) {
    std::string bytes(4, '\0');
    bytes[0] = 2;
    for (const AclEntry& e : entries) {
        char raw[8];
        std::memcpy(raw, &e.tag, 2);
        std::memcpy(raw + 2, &e.perm, 2);
        std::memcpy(raw + 4, &e.id, 4);
        bytes.append(raw, 8);
    }
    return bytes;
}

// Every attribute root can see on the file, with its value.
Attributes AttributesOf(const fs::path& file) {
    Attributes all;
    char names[4096];
    const ssize_t size = ::llistxattr(file.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        std::string value(65536, '\0');
        const ssize_t got = ::lgetxattr(file.c_str(), names + at, value.data(), value.size());
        if (got >= 0) all[names + at] = value.substr(0, std::size_t(got));
    }
    return all;
}

// False where the file system has no such attributes: the test is skipped there.
bool Set(const fs::path& file, const std::string& name, const std::string& value) {
    if (::lsetxattr(file.c_str(), name.c_str(), value.data(), value.size(), 0) == 0) return true;
    EXPECT_TRUE(errno == EOPNOTSUPP) << name << ": " << std::strerror(errno);
    return false;
}

// Runs save in a child process as the user and group "daemon"; true when it says it saved.
bool AsDaemon(const std::function<bool()>& save) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setresgid(Daemon, Daemon, Daemon) == 0 &&
                        ::setresuid(Daemon, Daemon, Daemon) == 0 && save();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class SavedFile : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: other users' files and links";
        // Others may pass through, so a save as another user reaches its folder.
        fs::permissions(dir, fs::perms(0755));
    }

    // A folder of its own for each case.
    fs::path Folder(const std::string& name, mode_t mode = 0755) {
        const fs::path folder = dir / name;
        fs::create_directory(folder);
        ::chmod(folder.c_str(), mode);
        return folder;
    }

    QTemporaryDir scratch;
    fs::path dir{scratch.path().toStdString()};
};

// The player's attributes and access list stay with the file: the list's mask and the mode's
// group bits agree, a read-only file still becomes writable, and a folder's default list does
// not slip in where the file had none.
TEST_F(SavedFile, KeepsItsExtendedAttributesAndAccessList) {
    const std::string binary("\0\xff value", 8);
    const std::string named =
        Acl({{UserObj, 6}, {User, 6, Daemon}, {GroupObj, 4}, {Mask, 6}, {Other, 4}});
    struct Case {
        const char* what;
        mode_t mode;
        Attributes before;
        std::optional<std::string> folderDefault;  // set on the folder after the file is there
        uid_t owner;
        mode_t modeAfter;
        Attributes after;
    };
    const std::vector<Case> cases = {
        {"the player's own attributes",
         0644,
         {{"user.note", "mine"}, {"user.bytes", binary}},
         {},
         0,
         0644,
         {{"user.note", "mine"}, {"user.bytes", binary}}},
        {"a named user's access, the mask as the group bits",
         0644,
         {{AccessList, named}},
         {},
         0,
         0664,
         {{AccessList, named}}},
        {"a read-only file: writable, the named user kept",
         0400,
         {{AccessList,
           Acl({{UserObj, 4}, {User, 6, Daemon}, {GroupObj, 4}, {Mask, 4}, {Other, 0}})}},
         {},
         0,
         0640,
         {{AccessList,
           Acl({{UserObj, 6}, {User, 6, Daemon}, {GroupObj, 4}, {Mask, 4}, {Other, 0}})}}},
        {"another user's file saved by root",
         0644,
         {{AccessList, named}, {"user.note", "nobody"}},
         {},
         65534,
         0664,
         {{AccessList, named}, {"user.note", "nobody"}}},
        {"no list, though the folder's default has one",
         0644,
         {},
         Acl({{UserObj, 7}, {User, 6, Daemon}, {GroupObj, 5}, {Mask, 7}, {Other, 5}}),
         0,
         0644,
         {}},
    };
    int number = 0;
    std::string unsupported;  // cases the file system has no attributes for
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Folder("case" + std::to_string(++number));
        const fs::path file = folder / BestListFileName;
        WriteAll(file, Pattern(1616));
        ::chmod(file.c_str(), c.mode);
        ASSERT_EQ(::lchown(file.c_str(), c.owner, c.owner), 0);
        bool supported = !c.folderDefault || Set(folder, DefaultList, *c.folderDefault);
        for (const auto& [name, value] : c.before) supported = supported && Set(file, name, value);
        if (!supported) {
            unsupported += std::string(" \"") + c.what + "\"";
            continue;
        }

        ASSERT_EQ(Came(SaveBestList(Saved(), file, false)), SaveCame::Written);
        EXPECT_EQ(files::ReadBytes(file), AsBytes(Saved()));
        EXPECT_EQ(AttributesOf(file), c.after);
        EXPECT_EQ(ModeOf(file), c.modeAfter);
        struct stat st {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
    }
    if (!unsupported.empty()) GTEST_SKIP() << "not on this file system:" << unsupported;
}

// A name this process may not set (a file's capabilities, as another user than root) is left
// out; the save and the other attributes go on.
TEST_F(SavedFile, AnAttributeTheSaveMayNotSetIsNoFailure) {
    const fs::path folder = Folder("shared", 0777);
    const fs::path file = folder / BestListFileName;
    WriteAll(file, Pattern(1616));
    ::chmod(file.c_str(), 0666);
    // Version 2, no capability bits.
    std::string capabilities(20, '\0');
    capabilities[3] = 2;
    if (!Set(file, "user.note", "mine")) GTEST_SKIP() << "no user attributes on this file system";
    ASSERT_TRUE(Set(file, "security.capability", capabilities));

    EXPECT_TRUE(
        AsDaemon([&] { return Came(SaveBestList(Saved(), file, false)) == SaveCame::Written; }));
    EXPECT_EQ(files::ReadBytes(file), AsBytes(Saved()));
    EXPECT_EQ(AttributesOf(file), (Attributes{{"user.note", "mine"}}));
}

// A link to nothing is a name the save cannot use: no target is made, the save fails as any
// failed write does, and the list loads fresh.
TEST_F(SavedFile, ALinkToNothingIsNotFollowedIntoMakingItsTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, target; the first is
                                                                 // "tovi.dat"
        fs::path absent;
    };
    const std::vector<Case> cases = {
        {"a link to a name in its folder", {{BestListFileName, "absent.dat"}}, "absent.dat"},
        {"a link to a link to nothing",
         {{BestListFileName, "hop"}, {"hop", "sub/absent.dat"}},
         "sub/absent.dat"},
        {"a link by its absolute path",
         {{BestListFileName, (dir / "abs" / "x.dat").string()}},
         dir / "abs" / "x.dat"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Folder("dangling" + std::to_string(++number));
        fs::create_directory(folder / "sub");
        fs::create_directory(dir / "abs");
        for (const auto& [name, target] : c.links) fs::create_symlink(target, folder / name);
        const fs::path file = folder / BestListFileName;
        EXPECT_EQ(AsBytes(LoadBestList(file)), AsBytes(BestList::Fresh()));
        EXPECT_TRUE(RegularFile(file, 2000).Missing());
        EXPECT_EQ(Came(SaveBestList(Saved(), file, false)), SaveCame::NotWritten);
        const fs::path absent = c.absent.is_absolute() ? c.absent : folder / c.absent;
        EXPECT_FALSE(fs::exists(fs::symlink_status(absent))) << "the target was made";
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_TRUE(fs::is_empty(folder / "sub"));
        EXPECT_TRUE(fs::is_empty(dir / "abs"));
    }
}

// A sticky folder anyone may write (like /tmp) lets anyone add a link there; the save follows
// it only where the player or the folder's owner made it, as the kernel's protected_symlinks
// rule does, and the load reads by the same rule.
TEST_F(SavedFile, LinksInASharedStickyFolderAreFollowedOnlyWhenTrusted) {
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool folderLink;  // the link in the folder names a folder on the way, not the file
        bool followed;
    };
    const std::vector<Case> cases = {
        {"another user's link", 01777, 0, Daemon, false, false},
        {"another user's link to a folder on the way", 01777, 0, Daemon, true, false},
        {"the player's own link", 01777, 0, 0, false, true},
        {"a link of the folder's owner", 01777, Daemon, Daemon, false, true},
        {"the folder's owner's link to a folder on the way", 01777, Daemon, Daemon, true, true},
        {"a folder without the sticky bit", 0777, 0, Daemon, false, true},
        {"a sticky folder only its group may write", 01770, 0, Daemon, false, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path base = Folder("shared" + std::to_string(++number));
        const fs::path shared = Folder("shared" + std::to_string(number) + "/tmp", c.folderMode);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, 0), 0);
        ::chmod(shared.c_str(), c.folderMode);  // a change of owner drops the sticky bit
        const fs::path real = Folder("shared" + std::to_string(number) + "/real");
        const fs::path target = real / BestListFileName;
        WriteAll(target, Pattern(1616));
        // The player's own link in a folder of the player's, into the shared one.
        const fs::path file =
            Folder("shared" + std::to_string(number) + "/data") / BestListFileName;
        const fs::path planted = shared / (c.folderLink ? "folder" : "list.dat");
        fs::create_symlink(c.folderLink ? real : target, planted);
        fs::create_symlink(c.folderLink ? planted / BestListFileName : planted, file);
        ASSERT_EQ(::lchown(planted.c_str(), c.linkOwner, c.linkOwner), 0);

        EXPECT_EQ(AsBytes(LoadBestList(file)),
                  c.followed ? Pattern(1616) : AsBytes(BestList::Fresh()));
        EXPECT_FALSE(RegularFile(file, 2000).Missing()) << "not missing, refused";
        EXPECT_EQ(Came(SaveBestList(Saved(), file, false)),
                  c.followed ? SaveCame::Written : SaveCame::NotWritten);
        EXPECT_EQ(files::ReadBytes(target), c.followed ? AsBytes(Saved()) : Pattern(1616));
        EXPECT_TRUE(fs::is_symlink(planted));
        EXPECT_TRUE(fs::is_symlink(file));
        for (const fs::path& folder : {base / "data", real, shared}) {
            for (const auto& e : fs::directory_iterator(folder)) {
                EXPECT_NE(e.path().filename(), SaveLeftoverName(BestListFileName)) << folder;
            }
        }
    }
}

}  // namespace
}  // namespace tovi
