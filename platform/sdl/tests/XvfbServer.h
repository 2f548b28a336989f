// An X server of the test program's own (Xvfb on a free display number, screen
// 1024x768x24), started once before the first test with SDL's video on it, and
// ended after the last. A missing or silent Xvfb fails the run with the reason
// instead of hanging it.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sdl::testing {

class XvfbServer {
public:
    ~XvfbServer() { stop(); }

    // Sets DISPLAY for this process; false with the reason in error.
    bool start(std::string& error);
    void stop();

private:
    static constexpr int kStartTimeoutMs = 15000;
    static constexpr int kDisplayFd = 3;  // where the server writes its display number

    pid_t pid_ = -1;
};

inline bool XvfbServer::start(std::string& error)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(kDisplayFd);
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>(fd.c_str()),
                    const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, ::environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        pid_ = -1;
        error = std::string("cannot start Xvfb (install the xvfb package): ") + std::strerror(spawned);
        return false;
    }

    std::string number;
    pollfd wanted{ends[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        if (poll(&wanted, 1, kStartTimeoutMs) <= 0) {
            error = "Xvfb did not report its display in time";
            break;
        }
        char buffer[32];
        const ssize_t got = read(ends[0], buffer, sizeof buffer);
        if (got <= 0) {
            error = "Xvfb ended before it reported its display";
            break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (number.find('\n') == std::string::npos) {
        stop();
        return false;
    }
    number.erase(number.find('\n'));
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

inline void XvfbServer::stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace sdl::testing
