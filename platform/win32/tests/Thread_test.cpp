/*
 * Checks the life of a Thread, from start through join to a possible second start, and the
 * priority that belongs to one thread alone. What a worker finds out goes mostly into plain
 * variables of the test, read only after join, so the tests rely on join to order those accesses.
 * The refusal test swaps in its own request function and must take it out again before it ends.
 */
#include "platform/win32/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace win32 {
namespace {

TEST(Thread, RunsItsBodyOnceAndJoins)
{
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    Thread thread;
    EXPECT_FALSE(thread.started());
    ASSERT_TRUE(thread.start([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    }));
    EXPECT_TRUE(thread.started());
    thread.join();
    EXPECT_FALSE(thread.started());
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(Thread, OneThreadAtATime)
{
    // Keeps the first body running, so the second start surely meets a started thread. It must
    // turn true before the join, which would otherwise wait for ever.
    std::atomic<bool> release{false};
    Thread thread;
    ASSERT_TRUE(thread.start([&] {
        while (!release)
            std::this_thread::yield();
    }));
    EXPECT_FALSE(thread.start([] {})) << "a started thread is not replaced";
    release = true;
    thread.join();
    EXPECT_TRUE(thread.start([] {})) << "after the join it may start again";
    thread.join();
    // The thread is free again here, so it is the missing body that is refused.
    EXPECT_FALSE(thread.start(nullptr));
}

TEST(Thread, JoiningWithoutAThreadReturnsAtOnce)
{
    Thread thread;
    thread.join();
    thread.join();
    EXPECT_FALSE(thread.started());
}

}  // namespace
}  // namespace win32

namespace win32 {
namespace {

TEST(ThreadPriority, KeptPerThread)
{
    EXPECT_EQ(currentThreadPriority(), ThreadPriority::Normal);
    ASSERT_TRUE(setCurrentThreadPriority(ThreadPriority::BelowNormal));
    EXPECT_EQ(currentThreadPriority(), ThreadPriority::BelowNormal);

    // Begins as the value the worker must not report, so a priority inherited from this thread
    // would fail the check.
    ThreadPriority seenByWorker = ThreadPriority::BelowNormal;
    Thread worker;
    ASSERT_TRUE(worker.start([&] { seenByWorker = currentThreadPriority(); }));
    worker.join();
    EXPECT_EQ(seenByWorker, ThreadPriority::Normal);

    ASSERT_TRUE(setCurrentThreadPriority(ThreadPriority::Normal));
    EXPECT_EQ(currentThreadPriority(), ThreadPriority::Normal);
}

// Records what the host was asked, and refuses it.
std::vector<ThreadPriority> asked;
bool refuse(ThreadPriority priority)
{
    asked.push_back(priority);
    return false;
}

TEST(ThreadPriority, OnlyARaiseIsAskedOfTheHostAndARefusalIsNoFailure)
{
    asked.clear();
    setPriorityRequest(refuse);
    ThreadPriority seen = ThreadPriority::Normal;
    bool raised = false;
    Thread worker;
    ASSERT_TRUE(worker.start([&] {
        EXPECT_TRUE(setCurrentThreadPriority(ThreadPriority::BelowNormal));
        // The host refuses this, yet the call succeeds and the thread keeps the new value.
        raised = setCurrentThreadPriority(ThreadPriority::TimeCritical);
        seen = currentThreadPriority();
    }));
    worker.join();
    setPriorityRequest(nullptr);
    EXPECT_TRUE(raised);
    EXPECT_EQ(seen, ThreadPriority::TimeCritical);
    EXPECT_EQ(asked, std::vector<ThreadPriority>{ThreadPriority::TimeCritical});
}

}  // namespace
}  // namespace win32
