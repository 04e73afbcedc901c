// The values start-up finds out once about the machine: the working directory and whether it is
// on a CD-ROM. The sound outputs are asked apart, when the sound is first switched on.
#pragma once

#include <filesystem>

namespace tovi {

inline constexpr int MinScreenHeight = 600;
inline constexpr int MinColourDepth = 16;

// Only the height and the depth are compared; the width never is.
constexpr bool RequirementsMet(int screenHeight, int colourDepth) {
    return screenHeight >= MinScreenHeight && colourDepth >= MinColourDepth;
}

// ISO 9660 or UDF: what a CD-ROM or DVD carries.
bool IsCdFileSystem(long fileSystemType);

// The file system of path, by statfs; false when it cannot be asked.
bool OnCdFileSystem(const std::filesystem::path& path);

struct Environment {
    std::filesystem::path ProgramDir;  // the working directory at start-up
    bool StartedFromCd = false;        // while true the program writes no file
};

// Working directory and CD-ROM test.
Environment ProbeEnvironment();

}  // namespace tovi
