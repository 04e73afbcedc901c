// Seeding the game's generator from the clock.
#include "field_random.h"

#include <chrono>
#include <ctime>

namespace tovi {

// Turns the system clock into a seed by way of the local time of day, with 0 as the result when
// the conversion to local time fails.
std::uint32_t MillisecondsSinceLocalMidnight(std::int64_t unixMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    const std::int64_t sinceMidnight = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    // The division above dropped the milliseconds; they are added back here, so 01:00:00.250 gives
    // 3600250.
    return static_cast<std::uint32_t>(sinceMidnight * 1000 + unixMilliseconds % 1000);
}

std::uint32_t SeedFromTimeOfDay() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return MillisecondsSinceLocalMidnight(now.count());
}

}  // namespace tovi
