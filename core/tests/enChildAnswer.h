#pragma once
// A body run in a process of its own, for tests that read back what this
// process saved: the child is a fork, and the body first empties whatever
// state it reads into, so that only the disk speaks. Its text comes back
// through a pipe; the child ends at once after it, running no test teardown.
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace childAnswer
{
inline constexpr const char* kNoAnswer = "<the child gave no answer>";

inline std::string of(const std::function<std::string()>& body)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return kNoAnswer;
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(ends[0]);
        const std::string text = body();
        const bool written = ::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; child > 0 && (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    const bool clean = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return clean ? text : kNoAnswer;
}
} // namespace childAnswer
