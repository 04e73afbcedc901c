// Starting and stopping the private sound server and its recorder, by their process ids.
#include "pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

// Runs a private PulseAudio server and a parec recorder as child processes, with their output in
// logs under one scratch folder. Start makes the folder, spawns the server and waits for its
// socket before PULSE_SERVER points this process there. The recorder and pactl inherit that
// setting, so StartRecording and SinkInputs need a successful Start first. A process id of 0 means
// there is no such child, which lets Stop run repeatedly.
extern char** environ;

namespace tovi::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs argv with its output in logFile; 0 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // Must follow the open of descriptor 1: the other way round, stderr would copy this process's
    // stdout instead of the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Also reaps the child, so true comes once per process and the caller must then forget the id.
bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void End(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    // Polls for at most 200 x 10 ms = 2 s, reaping the child on the way.
    for (int i = 0; i < 200 && !Exited(pid); ++i) std::this_thread::sleep_for(10ms);
    pid = 0;
}

}  // namespace

PulseServer::~PulseServer() {
    Stop();
}

// The recorder goes first, while the server still exists, and the folder last, since it holds the
// socket and the logs.
void PulseServer::Stop() {
    StopRecording();
    if (server_ > 0) kill(server_, SIGCONT);  // a stalled server would not end
    End(server_, SIGTERM);
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        dir_.clear();
    }
}

std::string PulseServer::Start() {
    char pattern[] = "/tmp/tovi-pulse-XXXXXX";  // mkdtemp makes it 0700, as the server wants
    if (!mkdtemp(pattern)) return "no scratch folder for the sound server";
    dir_ = pattern;
    const std::string socket = dir_ + "/native";
    // The server's own state stays in the scratch folder too.
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    // The child takes its environment at spawn time, so HOME is changed just around that call.
    setenv("HOME", dir_.c_str(), 1);
    // Should this process die unawares, the server ends by itself once nobody is connected.
    server_ = Spawn(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no",
         "--disable-shm=yes", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket,
         "-L", "module-null-sink sink_name=nul norewinds=1"},
        dir_ + "/server.log");
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    if (!server_) return "pulseaudio cannot be started (is it installed?)";
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) {
        if (Exited(server_)) {
            // Exited has reaped it already; clearing the id keeps Stop from signalling a number
            // the system may reuse.
            server_ = 0;
            return "pulseaudio ended at once; see " + dir_ + "/server.log";
        }
        std::this_thread::sleep_for(10ms);
    }
    if (!fs::exists(socket)) return "pulseaudio opened no socket within 5 s";
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    return {};
}

void PulseServer::Stall() {
    if (server_ > 0) kill(server_, SIGSTOP);
}

void PulseServer::Resume() {
    if (server_ > 0) kill(server_, SIGCONT);
}

std::string PulseServer::SinkInputs() const {
    std::string out;
    if (FILE* p = popen("pactl list sink-inputs 2>/dev/null", "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

bool PulseServer::StartRecording(const std::string& wavFile) {
    recorder_ = Spawn({"parec", "-d", "nul.monitor", "--format=s16le", "--rate=44100",
                       "--channels=1", "--latency-msec=20", "--file-format=wav", wavFile},
                      dir_ + "/recorder.log");
    if (!recorder_) return false;
    // Samples flow once the file grows past its header.
    for (int i = 0; i < 300; ++i) {
        std::error_code ec;
        // On an error file_size returns the largest value, which passes the comparison, so ec must
        // be checked too. 4096 bytes are about 46 ms at 88200 bytes per second.
        if (fs::file_size(wavFile, ec) > 4096 && !ec) return true;
        if (Exited(recorder_)) {
            recorder_ = 0;
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    // After 300 x 10 ms = 3 s without enough samples the recorder may still run; StopRecording or
    // Stop ends it.
    return false;
}

void PulseServer::StopRecording() {
    End(recorder_, SIGINT);  // lets it finish the WAV header
}

}  // namespace tovi::testing
