// The game's pseudo-random generator: uniform draws over the field numbers 0..9.
#pragma once

#include <cstdint>
#include <random>

namespace tovi {

class FieldRandom {
public:
    explicit FieldRandom(std::uint32_t seed) : engine_(seed) {}

    // Rejection keeps the draw exactly uniform (2^32 is no multiple of 10).
    // Not uniform_int_distribution, whose algorithm each library picks: the same draws everywhere.
    std::uint8_t Draw() {
        constexpr std::uint32_t limit = 0xFFFFFFFFu - 0xFFFFFFFFu % 10u;
        std::uint32_t v;
        do v = static_cast<std::uint32_t>(engine_());
        while (v >= limit);
        return static_cast<std::uint8_t>(v % 10u);
    }

private:
    std::mt19937 engine_;
};

// Milliseconds since midnight of the local time of day (the system's time zone) at the given
// instant, counted in milliseconds since 1970 UTC.
std::uint32_t MillisecondsSinceLocalMidnight(std::int64_t unixMilliseconds);

// The one seeding of a run: the local time of day in milliseconds.
std::uint32_t SeedFromTimeOfDay();

}  // namespace tovi
