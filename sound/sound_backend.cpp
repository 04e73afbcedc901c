// The sound module: loaded at run time so the game starts and runs without a sound server.
// One thread of its own talks to the server; a press only hands it the samples.
#include "sound_backend.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#define TOVI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

struct Sound {
    pa_sample_spec spec{};
    std::vector<std::uint8_t> samples;
};

bool SameSpec(const pa_sample_spec& a, const pa_sample_spec& b) {
    return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

// Plays one sound at a time on one stream. Each sound is followed by silence as long as the
// stream's start threshold, so the server always has enough to play the sound to its end.
class Player {
public:
    Player() : thread_([this] { Run(); }) {}

    // At exit: true when the thread has finished; a thread stuck on a server that does not
    // answer is left behind rather than hang the exit.
    bool Shutdown() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        std::unique_lock lock(mutex_);
        const bool finished =
            done_.wait_for(lock, std::chrono::milliseconds(300), [this] { return finished_; });
        lock.unlock();
        if (finished)
            thread_.join();
        else
            thread_.detach();
        return finished;
    }

    void Connect() {
        {
            std::lock_guard lock(mutex_);
            connectAhead_ = true;
        }
        wake_.notify_all();
    }

    void Play(std::unique_ptr<Sound> sound) {
        {
            std::lock_guard lock(mutex_);
            next_ = std::move(sound);
        }
        wake_.notify_all();
    }

private:
    static constexpr int ChunkMs = 10, BufferMs = 30;

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || next_ || connectAhead_; });
            if (quit_) break;
            std::unique_ptr<Sound> sound = std::move(next_);
            const bool ahead = std::exchange(connectAhead_, false);
            lock.unlock();
            if (sound)
                PlayOut(*sound);
            else if (ahead && !stream_)
                Open(spec_.rate ? spec_ : pa_sample_spec{PA_SAMPLE_S16LE, 44100, 1});
            lock.lock();
        }
        lock.unlock();
        Close();
        lock.lock();
        finished_ = true;
        done_.notify_all();
    }

    bool Pending() {
        std::lock_guard lock(mutex_);
        return next_ != nullptr || quit_;
    }

    void Close() {
        if (stream_) pa_simple_free(stream_);
        stream_ = nullptr;
    }

    // A stream for the format; a server that has gone is asked again at every sound.
    bool Open(const pa_sample_spec& spec) {
        if (stream_ && SameSpec(spec, spec_)) return true;
        Close();
        const std::uint32_t bytesPerMs = std::uint32_t(pa_bytes_per_second(&spec) / 1000);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = bytesPerMs * BufferMs;
        attr.prebuf = std::uint32_t(-1);  // the server's choice: tlength
        attr.minreq = bytesPerMs * ChunkMs;
        attr.fragsize = std::uint32_t(-1);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Tovi", PA_STREAM_PLAYBACK, nullptr, "sound effect",
                                &spec, nullptr, &attr, &error);
        spec_ = spec;
        return stream_ != nullptr;
    }

    bool Write(const std::uint8_t* data, std::size_t bytes) {
        int error = 0;
        if (pa_simple_write(stream_, data, bytes, &error) == 0) return true;
        Close();  // the server went away; the next sound connects anew
        return false;
    }

    void PlayOut(const Sound& sound) {
        if (stream_ && SameSpec(sound.spec, spec_)) {
            int error = 0;
            // Whatever still plays is cut off here.
            if (pa_simple_flush(stream_, &error) < 0) Close();
        }
        if (!Open(sound.spec)) return;
        const std::size_t frame = pa_frame_size(&sound.spec);
        std::size_t chunk = pa_usec_to_bytes(ChunkMs * 1000, &sound.spec);
        chunk = std::max(frame, chunk - chunk % frame);
        for (std::size_t at = 0; at < sound.samples.size(); at += chunk) {
            if (Pending()) return;  // cut off by the next sound
            if (!Write(sound.samples.data() + at, std::min(chunk, sound.samples.size() - at)))
                return;
        }
        const std::uint8_t silence = sound.spec.format == PA_SAMPLE_U8 ? 0x80 : 0;
        const std::vector<std::uint8_t> tail(pa_usec_to_bytes(BufferMs * 1000, &sound.spec) + chunk,
                                             silence);
        Write(tail.data(), tail.size());
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::unique_ptr<Sound> next_;
    bool connectAhead_ = false, quit_ = false, finished_ = false;
    // Only the thread touches these.
    pa_simple* stream_ = nullptr;
    pa_sample_spec spec_{};
    std::thread thread_;
};

Player* player = nullptr;

struct AtExit {
    ~AtExit() {
        if (player && player->Shutdown()) delete player;
    }
} atExit;

Player& ThePlayer() {
    static std::once_flag made;
    std::call_once(made, [] { player = new Player; });
    return *player;
}

struct Listing {
    int sinks = 0;
    bool done = false;
};

void CountSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    auto* listing = static_cast<Listing*>(data);
    if (eol)
        listing->done = true;
    else if (info)
        ++listing->sinks;
}

// Counts the server's sinks over a connection of its own, without starting a server.
int CountSinks() {
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return 0;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Tovi");
    Listing listing;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        pa_operation* op = nullptr;
        while (!listing.done && Clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            if (state == PA_CONTEXT_READY && !op &&
                !(op = pa_context_get_sink_info_list(context, CountSink, &listing)))
                break;
            // Blocks at most 5 ms, so the deadline holds on a server that never answers.
            if (pa_mainloop_prepare(loop, 5000) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0)
                break;
        }
        if (op) pa_operation_unref(op);
        pa_context_disconnect(context);
    }
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return listing.done ? listing.sinks : 0;
}

}  // namespace

TOVI_EXPORT int tovi_sound_output_count() {
    return CountSinks();
}

TOVI_EXPORT void tovi_sound_prepare() {
    ThePlayer().Connect();
}

TOVI_EXPORT void tovi_sound_play(unsigned rate, unsigned channels, unsigned bits,
                                 const void* samples, std::size_t bytes) {
    if ((bits != 8 && bits != 16) || channels == 0 || channels > PA_CHANNELS_MAX || rate == 0 ||
        !samples || bytes == 0)
        return;
    auto sound = std::make_unique<Sound>();
    sound->spec = {bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, rate, std::uint8_t(channels)};
    if (!pa_sample_spec_valid(&sound->spec)) return;
    const auto* p = static_cast<const std::uint8_t*>(samples);
    sound->samples.assign(p, p + bytes);
    ThePlayer().Play(std::move(sound));
}
