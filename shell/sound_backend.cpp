// The sound module: loaded at the first need so Qt Multimedia stays off the start-up path.
// Each sound is read into memory once and played through audio sinks of its own.
#include "sound_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace {

struct Pcm {
    QAudioFormat format;
    QByteArray samples;
};

std::uint32_t U32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | u[1] << 8 | u[2] << 16 | std::uint32_t(u[3]) << 24;
}
unsigned U16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | u[1] << 8;
}

// The samples of an 8- or 16-bit PCM WAV file; no samples when it is anything else.
Pcm ReadWav(const char* path) {
    Pcm pcm;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 << 20) return pcm;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return pcm;
    bool haveFormat = false;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const char* chunk = bytes.constData() + at;
        const qsizetype size = U32(chunk + 4), body = at + 8;
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16 && body + 16 <= bytes.size()) {
            const char* f = chunk + 8;
            const unsigned channels = U16(f + 2), bits = U16(f + 14);
            const std::uint32_t rate = U32(f + 4);
            if (U16(f) != 1 || channels == 0 || channels > 8 || rate == 0 || rate > 384000 ||
                (bits != 8 && bits != 16))
                return pcm;
            pcm.format.setSampleRate(int(rate));
            pcm.format.setChannelCount(int(channels));
            pcm.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!haveFormat) return pcm;
            const qsizetype frame = pcm.format.bytesPerFrame();
            qsizetype n = std::min(size, bytes.size() - body);
            n -= n % frame;
            pcm.samples = bytes.mid(body, n);
            return pcm;
        }
        at = body + size + (size & 1);
    }
    return pcm;
}

// A short soft ding: what plays for a file that cannot be played.
Pcm DefaultSound() {
    constexpr int rate = 44100, count = rate * 80 / 1000;
    Pcm pcm;
    pcm.format.setSampleRate(rate);
    pcm.format.setChannelCount(1);
    pcm.format.setSampleFormat(QAudioFormat::Int16);
    pcm.samples.resize(count * 2);
    auto* out = reinterpret_cast<std::int16_t*>(pcm.samples.data());
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double fade = std::min({1.0, i / 44.0, double(count - i) / 220.0});
        const double v = 0.4 * fade * std::exp(-t / 0.025) *
                         (std::sin(2 * std::numbers::pi * 880 * t) +
                          0.3 * std::sin(2 * std::numbers::pi * 1760 * t));
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return pcm;
}

// Serves one sound, then a stretch of silence: a sink that runs dry stops at once and drops
// what it still holds, which would swallow the sound's last fifth of a second.
class Voice : public QIODevice {
public:
    explicit Voice(const Pcm& pcm) : pcm_(pcm) {
        const qsizetype frame = std::max(1, pcm.format.bytesPerFrame());
        tail_ = qsizetype(pcm.format.sampleRate()) * 3 / 10 * frame;
        silence_ = pcm.format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
        open(QIODevice::ReadOnly);
    }
    void Rewind() { pos_ = 0; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return Total() - pos_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 len) override {
        const qint64 n = std::min(len, Total() - pos_);
        const qint64 sound = pcm_.samples.size();
        const qint64 fromSound = std::clamp<qint64>(sound - pos_, 0, n);
        std::memcpy(data, pcm_.samples.constData() + pos_, size_t(fromSound));
        std::memset(data + fromSound, silence_, size_t(n - fromSound));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 Total() const { return pcm_.samples.size() + tail_; }
    const Pcm& pcm_;
    qint64 pos_ = 0;
    qint64 tail_ = 0;
    char silence_ = 0;
};

// Two sinks per sound: the next press plays on the other one, which is idle and starts at once.
class Sound {
public:
    Sound(Pcm pcm, const QAudioDevice& device) : pcm_(std::move(pcm)) {
        for (Slot& s : slots_) {
            s.voice = std::make_unique<Voice>(pcm_);
            s.sink = std::make_unique<QAudioSink>(device, pcm_.format);
            QAudioSink* sink = s.sink.get();
            // Ran dry: only silence is left in it, and an idle stream is not worth keeping.
            QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State st) {
                if (st == QAudio::IdleState) sink->stop();
            });
        }
    }
    bool Playable() const { return !pcm_.samples.isEmpty(); }
    // Opens and closes each sink's stream once, before any data flows: the first stream of a
    // run costs several times what later ones do, and that belongs here, not on a press.
    void WarmUp() {
        if (!Playable()) return;
        for (Slot& s : slots_) {
            s.sink->start(s.voice.get());
            s.sink->stop();
        }
    }
    QAudioSink* Start() {
        Slot& s = slots_[next_];
        next_ ^= 1;
        s.voice->Rewind();
        s.sink->start(s.voice.get());
        return s.sink.get();
    }

private:
    struct Slot {
        std::unique_ptr<Voice> voice;
        std::unique_ptr<QAudioSink> sink;
    };
    Pcm pcm_;
    Slot slots_[2];
    int next_ = 0;
};

class Player {
public:
    Player() : device_(QMediaDevices::defaultAudioOutput()), fallback_(DefaultSound(), device_) {
        fallback_.WarmUp();
    }

    Sound& Load(const char* path) {
        auto it = sounds_.find(path);
        if (it == sounds_.end()) {
            it = sounds_.try_emplace(path, ReadWav(path), device_).first;
            it->second.WarmUp();
        }
        return it->second;
    }

    void Play(const char* path) {
        Sound* sound = path ? &Load(path) : &fallback_;
        if (!sound->Playable()) sound = &fallback_;
        // Two sinks playing at once would mix: the sound still playing is cut off first.
        if (current_) current_->stop();
        current_ = sound->Start();
    }

private:
    QAudioDevice device_;
    Sound fallback_;
    std::map<std::string, Sound> sounds_;
    QAudioSink* current_ = nullptr;
};

Player* player = nullptr;

Player& ThePlayer() {
    if (!player) {
        player = new Player;
        // The sinks must go before the application object does.
        qAddPostRoutine([] {
            delete player;
            player = nullptr;
        });
    }
    return *player;
}

}  // namespace

extern "C" Q_DECL_EXPORT int tovi_sound_output_count() {
    return static_cast<int>(QMediaDevices::audioOutputs().size());
}

extern "C" Q_DECL_EXPORT void tovi_sound_prepare(const char* const* paths, int count) {
    Player& p = ThePlayer();
    for (int i = 0; i < count; ++i) p.Load(paths[i]);
}

extern "C" Q_DECL_EXPORT void tovi_sound_play(const char* path) {
    ThePlayer().Play(path);
}
