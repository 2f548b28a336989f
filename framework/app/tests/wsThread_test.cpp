/*
 * Checks the life of a wsThread: start(), the running and stopRequested flags, join(), and the
 * process-wide account behind countStarted() and stopAll(). One helper loops until it is asked to
 * stop, the other returns from run() at once, so a test can hold a thread alive or let it finish
 * unjoined. A thread counts as started until it is joined, even if run() has already returned, and
 * only then can it start again.
 */
#include "framework/app/wsThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Loops until asked to stop, counting its passes; stops and joins itself when it dies.
class LoopingThread : public wsThread {
public:
    // The join has to happen here: run() uses the counters of this class, which are gone once the
    // base destructor begins.
    ~LoopingThread() override
    {
        stopRequested = true;
        join();
    }

    std::atomic<int> passes{0};
    std::atomic<bool> sawRunning{false};

protected:
    void run() override
    {
        // Read on the new thread, to show that running is already set when run() begins.
        sawRunning = running.load();
        while (!stopRequested) {
            ++passes;
            std::this_thread::yield();
        }
    }
};

// Ignores stopRequested, so its destructor needs only the join; the counter tells how many starts
// reached run().
class OnceThread : public wsThread {
public:
    ~OnceThread() override { join(); }
    std::atomic<int> runs{0};

protected:
    void run() override { ++runs; }
};

TEST(wsThread, JoiningANeverStartedThreadReturnsAtOnce)
{
    OnceThread thread;
    thread.join();
    thread.join();
    EXPECT_EQ(thread.runs, 0);
    EXPECT_FALSE(thread.running);
}

TEST(wsThread, StopFlagEndsTheLoopAndBothFlagsClear)
{
    LoopingThread thread;
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.running) << "running as soon as start returns";
    // Waits for real passes, so the request below ends a loop that is under way.
    while (thread.passes < 3)
        std::this_thread::yield();
    thread.stopRequested = true;
    thread.join();
    EXPECT_TRUE(thread.sawRunning);
    EXPECT_FALSE(thread.running);
    EXPECT_FALSE(thread.stopRequested);
}

TEST(wsThread, StopRequestedRightAfterStartIsKept)
{
    // The order of the two threads varies from run to run, so twenty rounds give a lost request
    // more chances to show.
    for (int i = 0; i < 20; ++i) {
        LoopingThread thread;
        ASSERT_TRUE(thread.start());
        thread.stopRequested = true;
        thread.join();  // would wait for ever if the new thread cleared the request
        EXPECT_FALSE(thread.running);
    }
}

TEST(wsThread, StartsAgainOnlyAfterAJoin)
{
    LoopingThread looping;
    ASSERT_TRUE(looping.start());
    // The refused start must leave the first run untouched, which the join below then ends.
    EXPECT_FALSE(looping.start()) << "a started thread is not replaced";
    looping.stopRequested = true;
    looping.join();

    OnceThread once;
    ASSERT_TRUE(once.start());
    once.join();
    ASSERT_TRUE(once.start());
    once.join();
    EXPECT_EQ(once.runs, 2);
}

TEST(wsThread, StartClearsAStaleStopRequest)
{
    LoopingThread thread;
    thread.stopRequested = true;
    ASSERT_TRUE(thread.start());
    // A pass is counted only inside the loop, so reaching one proves that start() had cleared the
    // flag.
    while (thread.passes < 1)
        std::this_thread::yield();
    EXPECT_TRUE(thread.running) << "the request made before start did not end the new run";
    thread.stopRequested = true;
    thread.join();
}

}  // namespace

TEST(wsThread, StopAllStopsAndJoinsEveryStartedThread)
{
    LoopingThread first;
    LoopingThread second;
    OnceThread finishedButNotJoined;
    // Other threads may be counted already, so the starts are measured against this number. After
    // stopAll() the count is an absolute 0.
    const int before = wsThread::countStarted();
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(finishedButNotJoined.start());
    EXPECT_EQ(wsThread::countStarted(), before + 3);

    wsThread::stopAll();
    EXPECT_EQ(wsThread::countStarted(), 0);
    EXPECT_FALSE(first.running);
    EXPECT_FALSE(second.running);
    EXPECT_EQ(finishedButNotJoined.runs, 1);
    // Joined: each can start again.
    ASSERT_TRUE(first.start());
    EXPECT_EQ(wsThread::countStarted(), 1);
}

TEST(wsThread, AJoinedOrDeadThreadLeavesTheList)
{
    const int before = wsThread::countStarted();
    {
        OnceThread thread;
        ASSERT_TRUE(thread.start());
        EXPECT_EQ(wsThread::countStarted(), before + 1);
        thread.join();
        EXPECT_EQ(wsThread::countStarted(), before);
        // Left unjoined on purpose: the destructor at the end of the scope has to take it off the
        // count.
        ASSERT_TRUE(thread.start());
    }
    EXPECT_EQ(wsThread::countStarted(), before);
}
