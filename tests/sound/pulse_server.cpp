// Starting and stopping the private sound server and its recorder, by their process ids.
#include "pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace tovi::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string FindProgram(std::string_view program) {
    const char* path = getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) continue;
        std::string file = std::string(folder) + "/" + std::string(program);
        if (access(file.c_str(), X_OK) == 0 && !fs::is_directory(file)) return file;
    }
    return {};
}

// Runs args with its output in logFile and extra settings added to this process's environment;
// 0 when it cannot start. The child ends with the thread that started it, so a test that dies
// leaves no server behind.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile,
            const std::vector<std::string>& env = {}) {
    const std::string file = FindProgram(args[0]);
    if (file.empty()) return 0;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> settings = env;
    for (char** e = environ; *e; ++e) {
        const std::string_view s = *e;
        bool replaced = false;
        for (const std::string& n : env)
            replaced = replaced || s.substr(0, s.find('=') + 1) == n.substr(0, n.find('=') + 1);
        if (!replaced) settings.emplace_back(s);
    }
    std::vector<char*> envp;
    for (std::string& s : settings) envp.push_back(s.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec: the test has threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execve(file.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid > 0 ? pid : 0;
}

bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void End(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    for (int i = 0; i < 200 && !Exited(pid); ++i) std::this_thread::sleep_for(10ms);
    pid = 0;
}

// Runs a command to its end; true when it succeeded.
bool Run(const std::vector<std::string>& args, const std::string& logFile) {
    const pid_t pid = Spawn(args, logFile);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<SoundServerKind> ChooseSoundServer(
    const std::function<bool(std::string_view)>& installed) {
    if (installed("pulseaudio")) return SoundServerKind::PulseAudio;
    if (installed("pipewire") && installed("pipewire-pulse") && installed("wireplumber") &&
        installed("dbus-daemon"))
        return SoundServerKind::PipeWire;
    return std::nullopt;
}

bool ProgramInstalled(std::string_view program) {
    return !FindProgram(program).empty();
}

PulseServer::~PulseServer() {
    Stop();
}

void PulseServer::Stop() {
    StopRecording();
    while (!processes_.empty()) {
        pid_t pid = processes_.back();
        processes_.pop_back();
        kill(pid, SIGCONT);  // a stalled server would not end
        End(pid, SIGTERM);
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        dir_.clear();
    }
}

std::string PulseServer::Start() {
    const std::optional<SoundServerKind> kind = ChooseSoundServer(ProgramInstalled);
    if (!kind)
        return "no sound server to start: neither pulseaudio nor pipewire, pipewire-pulse, "
               "wireplumber and dbus-daemon are installed";
    return Start(*kind);
}

std::string PulseServer::Start(SoundServerKind kind) {
    char pattern[] = "/tmp/tovi-pulse-XXXXXX";  // mkdtemp makes it 0700, as the servers want
    if (!mkdtemp(pattern)) return "no scratch folder for the sound server";
    dir_ = pattern;
    // The servers' own state stays in the scratch folder too.
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    // Whatever started of a server that failed ends with Stop or the destructor.
    return kind == SoundServerKind::PulseAudio ? StartPulseAudio() : StartPipeWire();
}

std::string PulseServer::AwaitSocket(const std::string& socket, const char* name) {
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) {
        for (pid_t pid : processes_)
            if (Exited(pid)) {
                std::erase(processes_, pid);
                return std::string(name) + " ended at once; see its log in " + dir_;
            }
        std::this_thread::sleep_for(10ms);
    }
    if (!fs::exists(socket)) return std::string(name) + " opened no socket within 5 s";
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    return {};
}

std::string PulseServer::StartPulseAudio() {
    const std::string socket = dir_ + "/native";
    // Should this process die unawares, the server also ends once nobody is connected.
    const pid_t server = Spawn(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=10", "--use-pid-file=no",
         "--disable-shm=yes", "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket,
         "-L", "module-null-sink sink_name=nul norewinds=1"},
        dir_ + "/server.log", {"HOME=" + dir_});
    if (!server) return "pulseaudio cannot be started (is it installed?)";
    processes_.push_back(server);
    return AwaitSocket(socket, "pulseaudio");
}

std::string PulseServer::StartPipeWire() {
    // The session manager wants a message bus; the desktop's is not ours to use.
    const std::string bus = "unix:path=" + dir_ + "/bus";
    const std::vector<std::string> env = {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_,
                                          "DBUS_SESSION_BUS_ADDRESS=" + bus};
    auto start = [&](std::vector<std::string> args) {
        const std::string log = dir_ + "/" + args[0] + ".log";
        const pid_t pid = Spawn(args, log, env);
        if (pid) processes_.push_back(pid);
        return pid != 0;
    };
    // Last to end: the bus, then PipeWire; the PulseAudio service, which clients talk to, first.
    if (!start({"dbus-daemon", "--session", "--address=" + bus, "--nofork", "--nopidfile"}))
        return "dbus-daemon cannot be started";
    if (std::string why = AwaitSocket(dir_ + "/bus", "dbus-daemon"); !why.empty()) return why;
    if (!start({"pipewire"})) return "pipewire cannot be started";
    if (std::string why = AwaitSocket(dir_ + "/pipewire-0", "pipewire"); !why.empty()) return why;
    if (!start({"wireplumber"})) return "wireplumber cannot be started";
    if (!start({"pipewire-pulse"})) return "pipewire-pulse cannot be started";
    if (std::string why = AwaitSocket(dir_ + "/pulse/native", "pipewire-pulse"); !why.empty())
        return why;
    const std::string log = dir_ + "/pactl.log";
    if (!Run({"pactl", "load-module", "module-null-sink", "sink_name=nul"}, log) ||
        !Run({"pactl", "set-default-sink", "nul"}, log))
        return "pipewire-pulse made no null sink; see " + log;
    return {};
}

void PulseServer::Stall() {
    if (!processes_.empty()) kill(processes_.back(), SIGSTOP);
}

void PulseServer::Resume() {
    if (!processes_.empty()) kill(processes_.back(), SIGCONT);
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
        if (fs::file_size(wavFile, ec) > 4096 && !ec) return true;
        if (Exited(recorder_)) {
            recorder_ = 0;
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

void PulseServer::StopRecording() {
    End(recorder_, SIGINT);  // lets it finish the WAV header
}

}  // namespace tovi::testing
