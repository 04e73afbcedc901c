// The sound module: loaded at run time so the game starts and runs without a sound server.
// One thread of its own talks to the server through a main loop that never waits on it; a press
// only hands that thread the samples.
#include "sound_backend.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#define TOVI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Sound {
    pa_sample_spec spec{};
    std::vector<std::uint8_t> samples;
};

bool SameSpec(const pa_sample_spec& a, const pa_sample_spec& b) {
    return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

// The game's name and icon, so a desktop's volume control can tell its sounds apart.
pa_context* NewContext(pa_mainloop_api* api) {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Tovi");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "tovi");
    pa_context* context = pa_context_new_with_proplist(api, "Tovi", props);
    pa_proplist_free(props);
    return context;
}

// A stream dropped before the server finished making it goes once it is made.
void DisconnectWhenReady(pa_stream* stream, void*) {
    if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
}

// Plays one sound at a time on one stream. Each sound is followed by silence as long as the
// stream's start threshold, so the server always has enough to play the sound to its end.
// The server's callbacks only note what happened; the loop acts on it between polls.
class Player {
public:
    Player() : loop_(pa_mainloop_new()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            if (loop_) pa_mainloop_free(loop_);
            throw;
        }
    }

    // At exit: true when the thread has finished; a thread that does not finish in time is left
    // behind rather than hang the exit.
    bool Shutdown() {
        Request([this] { quit_ = true; });
        std::unique_lock lock(mutex_);
        const bool finished = done_.wait_for(lock, 300ms, [this] { return finished_; });
        lock.unlock();
        if (finished)
            thread_.join();
        else
            thread_.detach();
        return finished;
    }

    void Connect() {
        Request([this] { connectAhead_ = true; });
    }

    void Play(std::unique_ptr<Sound> sound) {
        Request([&] { next_ = std::move(sound); });
    }

private:
    static constexpr int ChunkMs = 10, BufferMs = 30;
    // A lost server is looked for again after 50 ms, then at doubling intervals up to 2 s; after
    // about half a minute only the next sound looks.
    static constexpr int RetryLimit = 20;

    template <typename Change>
    void Request(Change change) {
        std::lock_guard lock(mutex_);
        change();
        if (loop_) pa_mainloop_wakeup(loop_);
    }

    void Run() {
        if (loop_) {
            api_ = pa_mainloop_get_api(loop_);
            for (;;) {
                std::unique_ptr<Sound> sound;
                bool ahead = false;
                {
                    std::lock_guard lock(mutex_);
                    if (quit_) break;
                    sound = std::move(next_);
                    ahead = std::exchange(connectAhead_, false);
                }
                // What the last callbacks noted comes first: a new sound finds no dead stream.
                Settle();
                if (sound)
                    Start(std::move(sound));
                else if (ahead && !context_)
                    OpenContext();
                if (retryAt_ && Clock::now() >= *retryAt_) {
                    retryAt_.reset();
                    if (!context_) OpenContext();
                }
                Settle();
                if (pa_mainloop_prepare(loop_, Timeout()) < 0 || pa_mainloop_poll(loop_) < 0 ||
                    pa_mainloop_dispatch(loop_) < 0)
                    break;
            }
            DropContext();
        }
        std::lock_guard lock(mutex_);
        if (loop_) pa_mainloop_free(loop_);
        loop_ = nullptr;
        finished_ = true;
        done_.notify_all();
    }

    // Microseconds until the next look for a lost server; -1: none is due.
    int Timeout() const {
        if (!retryAt_) return -1;
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(*retryAt_ - Clock::now());
        return int(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
    }

    void Start(std::unique_ptr<Sound> sound) {
        const std::uint8_t silence = sound->spec.format == PA_SAMPLE_U8 ? 0x80 : 0;
        sound->samples.insert(sound->samples.end(),
                              pa_usec_to_bytes((BufferMs + ChunkMs) * 1000, &sound->spec), silence);
        current_ = std::move(sound);
        written_ = 0;
        // Without a connection or a stream the sound waits for them; a lost server is looked for
        // at once.
        if (!context_) return OpenContext();
        if (pa_context_get_state(context_) != PA_CONTEXT_READY) return;
        if (stream_ && !SameSpec(current_->spec, spec_)) DropStream();
        if (!stream_) return OpenStream(current_->spec);
        if (pa_stream_get_state(stream_) != PA_STREAM_READY) return;
        // Whatever still plays is cut off here; the server takes the flush before the new samples.
        if (pa_operation* op = pa_stream_flush(stream_, nullptr, nullptr)) pa_operation_unref(op);
        Feed();
    }

    void OpenContext() {
        context_ = NewContext(api_);
        if (!context_) {
            contextLost_ = true;
            return;
        }
        pa_context_set_state_callback(context_, OnContextState, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            contextLost_ = true;
    }

    void OpenStream(const pa_sample_spec& spec) {
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "event");
        stream_ = pa_stream_new_with_proplist(context_, "sound effect", &spec, nullptr, props);
        pa_proplist_free(props);
        spec_ = spec;
        if (!stream_) return;  // the next sound tries again
        pa_stream_set_state_callback(stream_, OnStreamState, this);
        pa_stream_set_write_callback(stream_, OnWritable, this);
        const std::uint32_t bytesPerMs = std::uint32_t(pa_bytes_per_second(&spec) / 1000);
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = bytesPerMs * BufferMs;
        attr.prebuf = std::uint32_t(-1);  // the server's choice: tlength
        attr.minreq = bytesPerMs * ChunkMs;
        attr.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0)
            streamLost_ = true;
    }

    // Hands the server as much of the sound as it asks for; the rest follows as it asks again.
    void Feed() {
        if (!current_ || !stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return;
        const std::size_t room = pa_stream_writable_size(stream_);
        if (room == std::size_t(-1)) return;
        std::size_t n = std::min(room, current_->samples.size() - written_);
        n -= n % pa_frame_size(&spec_);
        if (n && pa_stream_write(stream_, current_->samples.data() + written_, n, nullptr, 0,
                                 PA_SEEK_RELATIVE) < 0) {
            streamLost_ = true;
            return;
        }
        written_ += n;
        if (written_ >= current_->samples.size()) current_.reset();
    }

    // Acts on what the callbacks noted. A lost server takes the waiting sound with it and is
    // looked for again soon; a lost stream is made again by the next sound.
    void Settle() {
        if (contextLost_) {
            DropContext();
            current_.reset();
            if (failures_ < RetryLimit) {
                retryAt_ = Clock::now() +
                           std::chrono::milliseconds(std::min(50 << std::min(failures_, 6), 2000));
                ++failures_;
            }
        } else if (streamLost_) {
            DropStream();
        }
    }

    void DropStream() {
        if (stream_) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_CREATING)
                pa_stream_set_state_callback(stream_, DisconnectWhenReady, nullptr);
            else
                pa_stream_set_state_callback(stream_, nullptr, nullptr);
            if (state == PA_STREAM_READY) pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        streamLost_ = false;
    }

    void DropContext() {
        DropStream();
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        contextLost_ = false;
    }

    static void OnContextState(pa_context* context, void* data) {
        auto* self = static_cast<Player*>(data);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY:
                self->failures_ = 0;
                self->retryAt_.reset();
                // Ready before the first sound needs it, in that sound's format if one waits.
                self->OpenStream(self->current_     ? self->current_->spec
                                 : self->spec_.rate ? self->spec_
                                                    : pa_sample_spec{PA_SAMPLE_S16LE, 44100, 1});
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                self->contextLost_ = true;
                break;
            default:
                break;
        }
    }

    static void OnStreamState(pa_stream* stream, void* data) {
        auto* self = static_cast<Player*>(data);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                self->Feed();
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                self->streamLost_ = true;
                break;
            default:
                break;
        }
    }

    static void OnWritable(pa_stream*, std::size_t, void* data) {
        static_cast<Player*>(data)->Feed();
    }

    std::mutex mutex_;
    std::condition_variable done_;
    // Under the mutex: the requests of the other threads, and the loop while it exists.
    pa_mainloop* loop_;
    std::unique_ptr<Sound> next_;
    bool connectAhead_ = false, quit_ = false, finished_ = false;
    // Only the thread touches these.
    pa_mainloop_api* api_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_sample_spec spec_{};
    std::unique_ptr<Sound> current_;  // playing, or waiting for the stream
    std::size_t written_ = 0;
    bool contextLost_ = false, streamLost_ = false;
    int failures_ = 0;
    std::optional<Clock::time_point> retryAt_;
    std::thread thread_;
};

Player* player = nullptr;

struct AtExit {
    ~AtExit() {
        if (player && player->Shutdown()) delete player;
    }
} atExit;

// Null while no thread can be had (a process limit reached): the sound is silent then, and the
// next call tries again. No exception may leave the module's entry points.
Player* ThePlayer() {
    static std::mutex making;
    std::lock_guard lock(making);
    if (!player) {
        try {
            player = new Player;
        } catch (const std::system_error&) {
        }
    }
    return player;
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
    pa_context* context = NewContext(pa_mainloop_get_api(loop));
    Listing listing;
    bool refused = true;  // no server, or one that said no: nothing to ask again
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = Clock::now() + 2s;
        pa_operation* op = nullptr;
        refused = false;
        while (!listing.done && Clock::now() < deadline) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) {
                refused = true;
                break;
            }
            if (state == PA_CONTEXT_READY && !op &&
                !(op = pa_context_get_sink_info_list(context, CountSink, &listing))) {
                refused = true;
                break;
            }
            // Blocks at most 5 ms, so the deadline holds on a server that never answers.
            if (pa_mainloop_prepare(loop, 5000) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0) {
                refused = true;
                break;
            }
        }
        if (op) pa_operation_unref(op);
        pa_context_disconnect(context);
    }
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return listing.done ? listing.sinks : refused ? 0 : -1;
}

}  // namespace

TOVI_EXPORT int tovi_sound_output_count() {
    return CountSinks();
}

TOVI_EXPORT void tovi_sound_prepare() {
    if (Player* p = ThePlayer()) p->Connect();
}

TOVI_EXPORT void tovi_sound_play(unsigned rate, unsigned channels, unsigned bits,
                                 const void* samples, std::size_t bytes) {
    if ((bits != 8 && bits != 16) || channels == 0 || channels > PA_CHANNELS_MAX || rate == 0 ||
        !samples)
        return;
    auto sound = std::make_unique<Sound>();
    sound->spec = {bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, rate, std::uint8_t(channels)};
    if (!pa_sample_spec_valid(&sound->spec)) return;
    bytes -= bytes % pa_frame_size(&sound->spec);  // the server takes whole frames only
    if (bytes == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(samples);
    sound->samples.assign(p, p + bytes);
    if (Player* p = ThePlayer()) p->Play(std::move(sound));
}
