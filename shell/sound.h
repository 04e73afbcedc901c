// The game's sound effects: one function plays them all, under one rule.
#pragma once

#include <QString>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovi {

// The five sounds, by the bare names they are looked up by.
inline constexpr std::array<const char*, 5> SoundFiles{"ton1.wav", "ton2.wav", "ton3.wav",
                                                       "ton4.wav", "ton5.wav"};

// What makes the noise: the sound module, or a recorder in the tests.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Audio outputs the sound system reports; 0 when there is no sound system at all.
    virtual int OutputCount() = 0;
    // Opens the output and loads the sounds (absolute paths) ahead of the presses that need them.
    virtual void Prepare(const std::vector<std::string>& paths) = 0;
    // Starts one sound and returns at once, cutting off the one still playing; an empty path is
    // the built-in default sound.
    virtual void Play(const std::string& path) = 0;
};

// The sound module beside the program, loaded at the first need; missing, it counts no outputs.
std::unique_ptr<SoundPlayer> ModulePlayer(const QString& modulePath);

// A RIFF WAVE file with 8- or 16-bit PCM samples, the only kind the player can play.
bool IsPlayableWav(const std::filesystem::path& file);

class SoundEffects {
public:
    // modulePath: the sound module beside the program. Without it the game is silent.
    explicit SoundEffects(const QString& modulePath) : SoundEffects(ModulePlayer(modulePath)) {}
    explicit SoundEffects(std::unique_ptr<SoundPlayer> player) : player_(std::move(player)) {}

    // At least one audio output. Asked once, at the first need: loading and probing the sound
    // system costs more than the whole first frame, and nothing needs the answer before a sound.
    bool SoundAvailable();

    // Loads the sound system and the five sounds of the working directory, once, so that the
    // first sounding press costs no more than any other. Call it off the press's path.
    void Prepare();

    // Plays the WAV file (a bare name, looked up in the working directory now) when there is an
    // output and the sound switch is on; returns at once. A missing or unplayable file plays
    // the default sound.
    void PlaySoundEffect(const char* file, bool switchOn);

private:
    std::unique_ptr<SoundPlayer> player_;
    std::optional<bool> available_;
    bool prepared_ = false;
};

}  // namespace tovi
