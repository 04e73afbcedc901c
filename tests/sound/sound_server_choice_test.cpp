// Which private sound server the tests start, given what the machine has installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pulse_server.h"

namespace tovi::testing {

void PrintTo(SoundServerKind kind, std::ostream* out) {
    *out << (kind == SoundServerKind::PulseAudio ? "PulseAudio" : "PipeWire");
}

namespace {

TEST(SoundServerChoice, PulseAudioWhereItIsElsePipeWireWithItsSessionManagerAndBus) {
    using enum SoundServerKind;
    const struct {
        std::vector<std::string> installed;
        std::optional<SoundServerKind> chosen;
    } cases[] = {
        {{}, std::nullopt},
        {{"pulseaudio"}, PulseAudio},
        {{"pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon"}, PipeWire},
        {{"pulseaudio", "pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon"}, PulseAudio},
        // Without its PulseAudio service, its session manager or a bus for that, PipeWire plays
        // nothing a PulseAudio client can reach.
        {{"pipewire", "wireplumber", "dbus-daemon"}, std::nullopt},
        {{"pipewire", "pipewire-pulse", "dbus-daemon"}, std::nullopt},
        {{"pipewire", "pipewire-pulse", "wireplumber"}, std::nullopt},
        {{"pipewire-pulse", "wireplumber", "dbus-daemon"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string names;
        for (const std::string& n : c.installed) names += n + " ";
        const auto installed = [&](std::string_view program) {
            return std::find(c.installed.begin(), c.installed.end(), program) != c.installed.end();
        };
        EXPECT_EQ(ChooseSoundServer(installed), c.chosen) << "installed: " << names;
    }
}

}  // namespace
}  // namespace tovi::testing
