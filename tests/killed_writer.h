// For crash tests: starts a writer program, lets it write for a random moment after its first
// complete write (it says so with one byte on standard output), and kills it with SIGKILL.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace tovi::crash {

// True when the writer was running when it was killed (not ended by itself or failed to start).
inline bool KillWhileWriting(const std::string& program, std::vector<std::string> args,
                             std::mt19937& random, int maxDelayUs = 3000) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }
    char started = 0;
    const bool running = ::read(out[0], &started, 1) == 1;
    ::close(out[0]);
    if (running) ::usleep(useconds_t(std::uniform_int_distribution<int>(0, maxDelayUs)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return running && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace tovi::crash
