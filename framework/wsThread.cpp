#include "framework/wsThread.h"

wsThread::~wsThread()
{
    join();
}

bool wsThread::start()
{
    if (thread_.started())
        return false;
    // Set before the thread exists, not on it: a stop requested right after
    // start must not be wiped out by a thread that begins late.
    stopRequested = false;
    running = true;
    const bool started = thread_.start([this] {
        run();
        running = false;
        stopRequested = false;
    });
    if (!started)
        running = false;
    return started;
}

void wsThread::join()
{
    thread_.join();
}
