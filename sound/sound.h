// The game's sound effects: one function plays them all, under one rule.
#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wav_file.h"

namespace tovi {

// The five sounds, by the bare names they are looked up by.
inline constexpr std::array<const char*, 5> SoundFiles{"ton1.wav", "ton2.wav", "ton3.wav",
                                                       "ton4.wav", "ton5.wav"};

// What makes the noise: the sound module, or a recorder in the tests.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Audio outputs the sound system reports; 0 when there is no sound system at all, negative
    // when it did not answer in time. May take a while and is asked on a thread of its own.
    virtual int OutputCount() = 0;
    // Gets the output ready ahead of the presses; paths: the sounds read in advance. Called on
    // the same thread, right after OutputCount found an output.
    virtual void Prepare(const std::vector<std::string>& paths) = 0;
    // Starts one sound and returns at once, cutting off the one still playing. path names the
    // file the samples came from; it is empty for the built-in default sound.
    virtual void Play(const std::string& path, const Pcm& pcm) = 0;
};

// The sound module beside the program, loaded when the sound is first wanted; missing, it
// counts no outputs and the game is silent.
std::unique_ptr<SoundPlayer> ModulePlayer(const QString& modulePath);

// A regular WAV file with 8- or 16-bit PCM samples, the only kind the player plays.
bool IsPlayableWav(const std::filesystem::path& file);

// What plays for a file that cannot be played: a short soft ding.
const Pcm& DefaultSound();

class SoundEffects {
public:
    // modulePath: the sound module beside the program. Without it the game is silent.
    explicit SoundEffects(const QString& modulePath) : SoundEffects(ModulePlayer(modulePath)) {}
    explicit SoundEffects(std::unique_ptr<SoundPlayer> player) : player_(std::move(player)) {}
    ~SoundEffects();

    // Reads the five sounds of the working directory, then asks the sound system for its
    // outputs and gets one ready, in the background, so that the first sounding press costs no
    // more than any other. Call it when the switch goes on, off the press's path. Nothing asks
    // the sound system before: the switch is off at every start, and its client library would
    // only take memory. An answer is final, unless the sound system did not give one in time:
    // then the next call asks again.
    void Prepare();

    // At least one audio output, by the answer of the question Prepare asked; false while that
    // question is still out. Never waits.
    bool SoundAvailable();

    // Waits at most limit for the question still out; true when an answer is in. For tests and
    // tools: the game never waits for the sound system.
    bool AwaitAnswer(std::chrono::milliseconds limit);

    // Plays the WAV file (a bare name, looked up in the working directory now) when there is an
    // output and the sound switch is on; returns at once. A missing or unplayable file plays
    // the default sound. A press before the sound system has answered stays silent, and asks
    // the question if nothing has yet.
    void PlaySoundEffect(const char* file, bool switchOn);

private:
    // The samples of a file, read again only when it changed; null when it cannot play.
    const Pcm* Load(const std::filesystem::path& path);

    struct Cached {
        FileStamp stamp;
        std::optional<Pcm> pcm;
    };
    // Takes the answer of the question out, if it has come.
    void Collect();

    std::unique_ptr<SoundPlayer> player_;
    std::future<int> probe_;
    std::optional<bool> available_;  // the final answer
    bool unanswered_ = false;        // the last question went without an answer
    std::map<std::string, Cached> cache_;
};

}  // namespace tovi
