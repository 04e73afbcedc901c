// The requirements check and the CD-ROM test.
#include "environment.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace tovi {
namespace {

TEST(Environment, OnlyHeightAndDepthAreCompared) {
    struct Case {
        int height, depth;
        bool met;
    };
    // The least that passes is 600 and 16. 599 at 32 bits fails by height alone, and 15 bits at
    // 1024 by depth alone, so neither value can make up for the other.
    constexpr std::array cases{
        Case{600, 16, true},  Case{599, 32, false},  Case{600, 32, true},
        Case{1024, 8, false}, Case{1024, 15, false}, Case{2160, 24, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequirementsMet(c.height, c.depth), c.met)
            << c.height << " px, " << c.depth << " bit";
}

TEST(Environment, IsoAndUdfCountAsCdRom) {
    EXPECT_TRUE(IsCdFileSystem(0x9660));
    EXPECT_TRUE(IsCdFileSystem(0x15013346));
    EXPECT_FALSE(IsCdFileSystem(0xEF53));      // ext4
    EXPECT_FALSE(IsCdFileSystem(0x01021994));  // tmpfs
    EXPECT_FALSE(OnCdFileSystem(std::filesystem::temp_directory_path()));
    // A folder that does not exist counts as not on a CD and raises no error.
    EXPECT_FALSE(OnCdFileSystem("/no/such/folder"));
}

TEST(Environment, ProgramDirIsTheWorkingDirectory) {
    const auto here = std::filesystem::current_path();
    const auto there = std::filesystem::temp_directory_path();
    std::filesystem::current_path(there);
    const Environment env = ProbeEnvironment();
    // The working directory belongs to the whole process, so it is put back before the checks.
    std::filesystem::current_path(here);
    // The system reports the working directory with links resolved, so the temporary path is
    // resolved too before comparing.
    EXPECT_EQ(env.ProgramDir, std::filesystem::canonical(there));
    EXPECT_FALSE(env.StartedFromCd);
}

}  // namespace
}  // namespace tovi
