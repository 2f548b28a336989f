#include "framework/app/wsThread.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex startedMutex;

// Never destroyed: threads may be joined during program exit.
std::vector<wsThread*>& startedThreads()
{
    static auto* threads = new std::vector<wsThread*>;
    return *threads;
}

void forget(wsThread* thread)
{
    std::lock_guard lock(startedMutex);
    std::vector<wsThread*>& threads = startedThreads();
    threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
}

}  // namespace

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
    if (!started) {
        running = false;
        return false;
    }
    std::lock_guard lock(startedMutex);
    startedThreads().push_back(this);
    return true;
}

void wsThread::join()
{
    thread_.join();
    if (!thread_.started())
        forget(this);
}

void wsThread::stopAll()
{
    std::vector<wsThread*> threads;
    {
        std::lock_guard lock(startedMutex);
        threads = startedThreads();
    }
    // All are asked first, so they wind down together; then each is waited for.
    for (wsThread* thread : threads)
        thread->stopRequested = true;
    for (wsThread* thread : threads)
        thread->join();
}

int wsThread::countStarted()
{
    std::lock_guard lock(startedMutex);
    return static_cast<int>(startedThreads().size());
}
