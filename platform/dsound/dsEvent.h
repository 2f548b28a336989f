#pragma once
// An auto-reset event: signal() wakes one wait (or the next one, when nobody
// waits yet), which resets it. Shared between a buffer's notification
// positions, the thread that waits and the owner that stops it.
#include <condition_variable>
#include <mutex>

class dsEvent
{
public:
    void signal();
    // Waits without limit until signalled, then resets.
    void wait();
    // True when signalled, resetting it; never waits.
    bool tryWait();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
};
