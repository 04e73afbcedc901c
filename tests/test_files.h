// For tests that look at what the game wrote: a file's bytes, read whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outcome.h"

namespace tovi::files {

// The file a failed write names first in its reason; empty for one that did not fail.
inline std::filesystem::path FileNamed(const Outcome<>& failed) {
    if (failed.Ok()) return {};
    return failed.Reason().substr(0, failed.Reason().find(": "));
}

// Empty when the file is missing.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
    const std::string text = ReadText(p);
    return {text.begin(), text.end()};
}

}  // namespace tovi::files
