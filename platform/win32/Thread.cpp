#include "platform/win32/Thread.h"

#include <atomic>
#include <system_error>

namespace win32 {

bool Thread::start(std::function<void()> body)
{
    if (thread_.joinable() || !body)
        return false;
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Thread::join()
{
    // A worker that joins itself would wait forever; it is left to its owner.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

namespace {

thread_local ThreadPriority threadPriority = ThreadPriority::Normal;
std::atomic<PriorityRequest> priorityRequest{nullptr};

}  // namespace

bool setCurrentThreadPriority(ThreadPriority priority)
{
    threadPriority = priority;
    // A refusal is no failure: the thread runs on at the host's priority.
    if (priority == ThreadPriority::TimeCritical) {
        if (const PriorityRequest request = priorityRequest.load())
            request(priority);
    }
    return true;
}

void setPriorityRequest(PriorityRequest request)
{
    priorityRequest.store(request);
}

ThreadPriority currentThreadPriority()
{
    return threadPriority;
}

}  // namespace win32
