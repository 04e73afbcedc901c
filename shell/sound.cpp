// The sound rule, the check that a file is a WAV the player takes, and the module's player.
#include "sound.h"

#include <QLibrary>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "sound_backend.h"

namespace tovi {
namespace {

// Plays short WAV effects through a library loaded at run time and decides when that library is
// reached at all. PlaySoundEffect tests the switch first, so a press with sound off loads nothing.
// SoundAvailable then keeps the verdict on the outputs, and Prepare hands the playable files over
// once. Each play checks its file again, and an empty path, which Module turns into null, asks for
// the default sound.
class Module : public SoundPlayer {
public:
    explicit Module(const QString& path) : library_(path) {}

    int OutputCount() override {
        auto count = Resolve<decltype(&tovi_sound_output_count)>("tovi_sound_output_count");
        return count ? count() : 0;
    }

    void Prepare(const std::vector<std::string>& paths) override {
        std::vector<const char*> list;
        // These pointers borrow from paths, so they hold only while its strings stay unchanged.
        for (const std::string& p : paths) list.push_back(p.c_str());
        if (auto prepare = Resolve<decltype(&tovi_sound_prepare)>("tovi_sound_prepare"))
            prepare(list.data(), static_cast<int>(list.size()));
    }

    void Play(const std::string& path) override {
        // Kept after the first success; while it is null, each call looks it up again.
        if (!play_) play_ = Resolve<decltype(&tovi_sound_play)>("tovi_sound_play");
        if (play_) play_(path.empty() ? nullptr : path.c_str());
    }

private:
    template <typename F>
    F Resolve(const char* name) {
        // QLibrary loads the library on demand here and gives null when it or the symbol is
        // missing, so callers test the result.
        return reinterpret_cast<F>(library_.resolve(name));
    }

    QLibrary library_;
    decltype(&tovi_sound_play) play_ = nullptr;
};

// Little-endian: bytes 10 01 00 00 (hex) give 0x0110, or 272. The top byte is widened first so
// that its shift cannot reach an int's sign bit.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

std::unique_ptr<SoundPlayer> ModulePlayer(const QString& modulePath) {
    return std::make_unique<Module>(modulePath);
}

bool IsPlayableWav(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned char head[12];
    bool pcm = false, playable = false;
    if (std::fread(head, 1, 12, f) == 12 && !std::memcmp(head, "RIFF", 4) &&
        !std::memcmp(head + 8, "WAVE", 4)) {
        // Walk the chunks to the samples; a few suffice for any file the game ships.
        unsigned char chunk[8];
        for (int i = 0; i < 32 && std::fread(chunk, 1, 8, f) == 8; ++i) {
            const std::uint32_t size = U32(chunk + 4);
            if (!std::memcmp(chunk, "fmt ", 4)) {
                unsigned char fmt[16];
                if (size < 16 || std::fread(fmt, 1, 16, f) != 16) break;
                const unsigned format = fmt[0] | fmt[1] << 8, channels = fmt[2] | fmt[3] << 8;
                const unsigned bits = fmt[14] | fmt[15] << 8;
                pcm = format == 1 && channels > 0 && (bits == 8 || bits == 16);
                // The 16 bytes just read are taken off, and an odd size has one pad byte after it:
                // size 18 skips 2, size 17 skips 1 + 1.
                if (std::fseek(f, long(size - 16 + (size & 1)), SEEK_CUR) != 0) break;
            } else if (!std::memcmp(chunk, "data", 4)) {
                // The first data chunk settles the answer. It counts only when an accepted fmt
                // chunk came before it.
                playable = pcm && size > 0;
                break;
            } else if (std::fseek(f, long(size + (size & 1)), SEEK_CUR) != 0) {
                break;
            }
        }
    }
    std::fclose(f);
    return playable;
}

bool SoundEffects::SoundAvailable() {
    // An empty optional means not asked yet. A count of 0 is stored as false, so it is not asked
    // again either.
    if (!available_) available_ = player_->OutputCount() > 0;
    return *available_;
}

void SoundEffects::Prepare() {
    if (prepared_ || !SoundAvailable()) return;
    prepared_ = true;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    std::vector<std::string> paths;
    for (const char* name : SoundFiles)
        if (IsPlayableWav(dir / name)) paths.push_back((dir / name).string());
    player_->Prepare(paths);
}

void SoundEffects::PlaySoundEffect(const char* file, bool switchOn) {
    if (!switchOn || !SoundAvailable()) return;
    Prepare();
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::current_path(ec) / file;
    player_->Play(IsPlayableWav(path) ? path.string() : std::string());
}

}  // namespace tovi
