// The sound rule, the sounds' samples and the module's player.
#include "sound.h"

#include <QLibrary>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <system_error>

#include "sound_backend.h"

namespace tovi {
namespace {

// Nothing is loaded at construction: QLibrary loads the module at the first resolve. A missing
// library or symbol resolves to null, and each call then does nothing or counts 0 outputs. No lock
// guards the members, because SoundEffects calls Play only after the background question has
// delivered its answer.
class Module : public SoundPlayer {
public:
    explicit Module(const QString& path) : library_(path) {}

    int OutputCount() override {
        auto count = Resolve<decltype(&tovi_sound_output_count)>("tovi_sound_output_count");
        return count ? count() : 0;
    }

    void Prepare(const std::vector<std::string>&) override {
        if (auto prepare = Resolve<decltype(&tovi_sound_prepare)>("tovi_sound_prepare")) prepare();
    }

    void Play(const std::string&, const Pcm& pcm) override {
        if (!play_) play_ = Resolve<decltype(&tovi_sound_play)>("tovi_sound_play");
        if (play_) play_(pcm.rate, pcm.channels, pcm.bits, pcm.samples.data(), pcm.samples.size());
    }

private:
    // F comes from the declaration in sound_backend.h, but the cast is unchecked, so the name must
    // match that same function.
    template <typename F>
    F Resolve(const char* name) {
        return reinterpret_cast<F>(library_.resolve(name));
    }

    QLibrary library_;
    decltype(&tovi_sound_play) play_ = nullptr;
};

Pcm MakeDefaultSound() {
    // 80 ms at 44100 Hz gives 3528 mono samples, hence 7056 bytes.
    constexpr int rate = 44100, count = rate * 80 / 1000;
    Pcm pcm{rate, 1, 16, std::vector<std::uint8_t>(count * 2)};
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // Rises over the first 44 samples and falls over the last 220, so neither end clicks; i =
        // 22 gives 0.5. The two sines peak below 0.4 * 1.3 = 0.52, which keeps the value inside 16
        // bits.
        const double fade = std::min({1.0, i / 44.0, double(count - i) / 220.0});
        const double v = 0.4 * fade * std::exp(-t / 0.025) *
                         (std::sin(2 * std::numbers::pi * 880 * t) +
                          0.3 * std::sin(2 * std::numbers::pi * 1760 * t));
        // Split by hand so the low byte comes first on any host: -2 becomes 0xfffe and is stored
        // as fe, ff.
        const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767)));
        pcm.samples[2 * i] = std::uint8_t(s & 0xff);
        pcm.samples[2 * i + 1] = std::uint8_t(s >> 8);
    }
    return pcm;
}

}  // namespace

std::unique_ptr<SoundPlayer> ModulePlayer(const QString& modulePath) {
    return std::make_unique<Module>(modulePath);
}

bool IsPlayableWav(const std::filesystem::path& file) {
    return SoundFile(file).Read().Ok();
}

const Pcm& DefaultSound() {
    static const Pcm ding = MakeDefaultSound();
    return ding;
}

SoundEffects::~SoundEffects() {
    // A question still out must not outlive the player it asks.
    if (probe_.valid()) probe_.wait();
}

void SoundEffects::Collect() {
    if (!probe_.valid() || probe_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() empties the future, so probe_.valid() means a question is still out.
    const int outputs = probe_.get();
    unanswered_ = outputs < 0;
    if (!unanswered_) available_ = outputs > 0;
}

bool SoundEffects::SoundAvailable() {
    Collect();
    return available_.value_or(false);
}

bool SoundEffects::AwaitAnswer(std::chrono::milliseconds limit) {
    if (probe_.valid()) probe_.wait_for(limit);
    Collect();
    return available_.has_value();
}

const Pcm* SoundEffects::Load(const std::filesystem::path& path) {
    SoundFile file(path);
    if (!file.Open()) return nullptr;
    // A new entry has a zero stamp, so the size test forces its first read. A failed parse is
    // cached too and not repeated until the stamp changes. Map nodes stay put, so the returned
    // pointer holds until this same file is read again.
    Cached& c = cache_[path.string()];
    if (!(c.stamp == file.Stamp()) || !c.stamp.size) {
        Outcome<Pcm> pcm = file.Read();
        c = {file.Stamp(), pcm.Ok() ? std::optional(std::move(*pcm)) : std::nullopt};
    }
    return c.pcm ? &*c.pcm : nullptr;
}

void SoundEffects::Prepare() {
    Collect();
    // Replacing a running std::async future would block here until its task ended.
    if (available_ || probe_.valid()) return;
    unanswered_ = false;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    std::vector<std::string> paths;
    for (const char* name : SoundFiles)
        if (Load(dir / name)) paths.push_back((dir / name).string());
    DefaultSound();
    // Loading the module and asking the server costs more than a frame: not on the window's path.
    try {
        // The task gets its own paths and the bare player pointer, never this, so cache_ and
        // available_ stay with the calling thread.
        probe_ = std::async(std::launch::async, [player = player_.get(), paths = std::move(paths)] {
            const int outputs = player->OutputCount();
            if (outputs > 0) player->Prepare(paths);
            return outputs;
        });
    } catch (const std::system_error&) {
        // No thread to be had: silent, and asked again at the next switch-on, never on a press.
        unanswered_ = true;
    }
}

void SoundEffects::PlaySoundEffect(const char* file, bool switchOn) {
    if (!switchOn) return;
    Collect();
    // Tests whether an answer exists, not what it says; that follows below.
    if (!available_) {
        // Silent until the answer is in; a question that went unanswered waits for the switch.
        if (!probe_.valid() && !unanswered_) Prepare();
        return;
    }
    if (!*available_) return;
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::current_path(ec) / file;
    if (const Pcm* pcm = Load(path))
        player_->Play(path.string(), *pcm);
    else
        player_->Play({}, DefaultSound());
}

}  // namespace tovi
