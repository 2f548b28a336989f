// One joinable worker thread. A start that the system refuses is a false result,
// never an exception; the owner joins before it dies (the destructor joins as a
// last resort). Not itself thread-safe: one owner starts and joins it.
#pragma once

#include <functional>
#include <thread>

namespace win32 {

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { join(); }

    // False when a thread is already started and not yet joined, or when none can be made.
    bool start(std::function<void()> body);
    // Waits without limit for a started thread and forgets it; at once when there is none.
    void join();
    bool started() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

// The scheduling priority the game gives its own thread around a draw. It is
// kept per thread and read back; the host scheduler is left alone, because an
// unprivileged Linux process cannot raise again a priority it has lowered.
enum class ThreadPriority { Normal, BelowNormal };
bool setCurrentThreadPriority(ThreadPriority priority);
ThreadPriority currentThreadPriority();

}  // namespace win32
