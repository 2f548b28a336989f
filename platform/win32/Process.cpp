/*
 * Spawns a child and either hands back its process id or waits and folds its wait status into one
 * int. The folder change is queued as a spawn file action, so it takes place in the child alone.
 * ownProgramPath stands apart and reads the system's link to the running executable.
 */
#include "platform/win32/Process.h"

#include <cerrno>
#include <climits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace win32 {

namespace {

constexpr int signalExitBase = 128;  // as shells report a child ended by a signal

// Releases the spawn file actions on every path out.
class FileActions {
public:
    FileActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions()
    {
        if (ok_)
            ::posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

}  // namespace

int startProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, bool wait)
{
    if (program.empty())
        return -1;
    FileActions actions;
    if (!actions.ok())
        return -1;
    if (!directory.empty() && ::posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str()) != 0)
        return -1;

    // Borrows the callers' strings, which outlive the spawn call. The two extra places are for the
    // program's path, which comes first, and the closing null.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv.data(), environ) != 0)
        return -1;
    if (!wait)
        return static_cast<int>(child);

    int status = 0;
    // A signal handled during the wait, such as the quit request, interrupts waitpid; the child is
    // still running then, so the wait starts again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by signal 9 is reported as 128 + 9 = 137.
    return WIFSIGNALED(status) ? signalExitBase + WTERMSIG(status) : -1;
}

std::string ownProgramPath()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // A full buffer may hold a cut path: better none than a wrong one.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return {};
    return std::string(path, static_cast<std::size_t>(length));
}

}  // namespace win32
