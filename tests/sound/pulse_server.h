// A private sound server with one null sink, for tests and benchmarks that must hear the game:
// its clients are this process (through PULSE_SERVER) and the recorders it starts. It is
// PulseAudio, or PipeWire's PulseAudio service where that is what the machine has: the two
// conflict as the desktop's services, so a machine has one of them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovi::testing {

enum class SoundServerKind { PulseAudio, PipeWire };

// The server to start, given which programs are installed; none when neither can run.
// PulseAudio where it is there; else PipeWire with its session manager (which joins streams to
// the sink) and a message bus of its own for that.
std::optional<SoundServerKind> ChooseSoundServer(
    const std::function<bool(std::string_view program)>& installed);

// An executable of that name on PATH.
bool ProgramInstalled(std::string_view program);

class PulseServer {
public:
    PulseServer() = default;
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;
    ~PulseServer();

    // Starts the server (the one ChooseSoundServer picks, or the given one) and points this
    // process at it. Empty when it runs, else why it does not.
    std::string Start();
    std::string Start(SoundServerKind kind);
    // Ends the server and its recorder, as a crash of the sound server would; Start may follow.
    void Stop();

    // Stops the server where it is, as a hung sound server would be (SIGSTOP), and lets it run
    // on again (SIGCONT).
    void Stall();
    void Resume();

    // What pactl tells of the streams playing to the server ("pactl list sink-inputs").
    std::string SinkInputs() const;

    // Records the null sink's monitor, 44.1 kHz mono 16-bit, into a WAV file until StopRecording.
    // Returns once the recorder delivers samples; false when it cannot.
    bool StartRecording(const std::string& wavFile);
    void StopRecording();

    const std::string& Dir() const { return dir_; }

private:
    std::string StartPulseAudio();
    std::string StartPipeWire();
    std::string AwaitSocket(const std::string& socket, const char* name);

    std::string dir_;
    // The processes this server is made of, the one clients talk to first; ended last to first.
    std::vector<pid_t> processes_;
    pid_t recorder_ = 0;
};

}  // namespace tovi::testing
