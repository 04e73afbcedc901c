// A private PulseAudio server with one null sink, for tests and benchmarks that must hear the
// game: its clients are this process (through PULSE_SERVER) and the recorders it starts.
#pragma once

#include <sys/types.h>

#include <string>

namespace tovi::testing {

class PulseServer {
public:
    PulseServer() = default;
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;
    ~PulseServer();

    // Starts the server and points this process at it. Empty when it runs, else why it does not.
    std::string Start();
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
    std::string dir_;
    pid_t server_ = 0;
    pid_t recorder_ = 0;
};

}  // namespace tovi::testing
