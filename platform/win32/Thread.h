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

// The scheduling priority the game gives a thread: lowered around a draw,
// raised for a sound stream. It is kept per thread and read back. A lowered
// priority leaves the host scheduler alone, because an unprivileged Linux
// process cannot raise again a priority it has lowered; a raised one is also
// asked of the host through the installed request, and the thread carries on
// at its old priority when the host refuses.
enum class ThreadPriority { Normal, BelowNormal, TimeCritical };
bool setCurrentThreadPriority(ThreadPriority priority);
ThreadPriority currentThreadPriority();

// Asks the host to raise the calling thread to the priority; true when granted.
// None installed (headless): nothing is asked. Install before workers start.
using PriorityRequest = bool (*)(ThreadPriority priority);
void setPriorityRequest(PriorityRequest request);

}  // namespace win32
