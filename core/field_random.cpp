// Seeding the game's generator from the clock.
#include "field_random.h"

#include <chrono>

namespace tovi {

std::uint32_t SeedFromTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

}  // namespace tovi
