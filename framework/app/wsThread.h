// The base of every worker thread (engine-sound streaming, sockets, music
// start): the derived class gives run(), which returns soon after its owner sets
// stopRequested; the owner then joins. A derived class stops and joins in its
// own destructor: by the time this base's destructor joins, the derived part
// that run() uses is gone. The flags are shared with the worker, so atomic.
// Started threads are listed until joined, so the program can stop and join
// whatever is left before it returns.
#pragma once

#include "platform/win32/Thread.h"

#include <atomic>

class wsThread {
public:
    wsThread() = default;
    wsThread(const wsThread&) = delete;
    wsThread& operator=(const wsThread&) = delete;
    virtual ~wsThread();

    // True when the thread was started; false while one is started and not joined.
    bool start();
    // Waits without limit for a started thread and forgets it; at once when none was started.
    void join();

    // Asks every started, not yet joined thread to stop, then joins each. The
    // program entry calls it last: no worker may outlive the program's objects.
    static void stopAll();
    static int countStarted();

    std::atomic<bool> running{false};  // true while the body runs
    std::atomic<bool> stopRequested{false};  // set by the owner; cleared at start and when the body ends

protected:
    virtual void run() = 0;

private:
    win32::Thread thread_;
};
