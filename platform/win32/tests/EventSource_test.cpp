/*
 * Runs peekMessage and getMessage on a thread with a registered event source, with ScriptedSource
 * standing where a display would. Control goes from the message call into pump, where onPump may
 * post a message, and into wait when nothing is due. A second thread calls awaitWaits to hold its
 * action back until the test thread is waiting, so the tests need no sleeps. The wait and wake
 * counters share one mutex with the pending flag.
 */
#include "platform/win32/EventSource.h"

#include "platform/win32/Thread.h"
#include "platform/win32/internal/WindowSystem.h"
#include "platform/win32/tests/TestPatience.h"
#include "platform/win32/tests/WindowFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

namespace win32::testing {
namespace {

const auto kGiveUp = patience(10);  // a lost wake fails instead of hanging

// Counts its calls; what it "receives" is scripted. Its wait ends on a wake.
class ScriptedSource final : public EventSource {
public:
    void pump() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }

    void wait() override
    {
        // The flag keeps a wake that comes before the wait: the predicate is then true at once and
        // the wait returns. Several wakes before one wait count as one, since the flag holds no
        // number.
        std::unique_lock lock(mutex_);
        ++waits;
        // The count rises under the lock, and the lock is given up only inside wait_for, so a
        // thread let through by awaitWaits finds the source already waiting.
        waitEntered_.notify_all();
        if (!woken_.wait_for(lock, kGiveUp, [this] { return wakePending_; }))
            ADD_FAILURE() << "the wait was never woken";
        wakePending_ = false;
    }

    void wake() override
    {
        std::lock_guard lock(mutex_);
        ++wakes;
        wakePending_ = true;
        woken_.notify_all();
    }

    // For another thread: returns once the source has waited count times.
    void awaitWaits(int count)
    {
        std::unique_lock lock(mutex_);
        // This returns after kGiveUp too, so a worker goes on with its action instead of blocking
        // the join.
        waitEntered_.wait_for(lock, kGiveUp, [&] { return waits >= count; });
    }

    std::function<void()> onPump;
    int pumps = 0;
    int waits = 0;  // guarded by mutex_
    int wakes = 0;  // guarded by mutex_

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    std::condition_variable waitEntered_;
    bool wakePending_ = false;
};

// True when another thread can take the window system's lock right now.
bool lockIsFree()
{
    // Asked on a new thread because try_lock on a std::mutex that the calling thread already holds
    // is undefined. get() blocks until the answer is in, so the caller's own hold on the lock
    // cannot change meanwhile.
    return std::async(std::launch::async, [] {
               std::mutex& mutex = internal::WindowSystem::instance().mutex;
               if (!mutex.try_lock())
                   return false;
               mutex.unlock();
               return true;
           }).get();
}

class EventSourceTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(setEventSource(&source), nullptr);
    }
    void TearDown() override
    {
        // The source comes off while it is still alive and before the base fixture is torn down.
        EXPECT_EQ(setEventSource(nullptr), &source);
        WindowTest::TearDown();
    }

    ScriptedSource source;
};

TEST_F(EventSourceTest, PumpRunsOutsideTheLockAndWhatItPostsComesOutAtOnce)
{
    const WindowHandle window = make(nullptr);
    bool free = false;
    source.onPump = [&] {
        free = lockIsFree();
        postMessage(window, message::keyDown, 'A', keyState::once);
        // Posts once: the later peek pumps again but must find an empty queue.
        source.onPump = nullptr;
    };
    Message m;
    ASSERT_TRUE(peekMessage(m, Peek::Remove));
    EXPECT_TRUE(free) << "the source is pumped without the window system's lock";
    EXPECT_EQ(m.id, message::keyDown);
    EXPECT_EQ(m.window, window);
    EXPECT_EQ(source.pumps, 1);
    EXPECT_FALSE(peekMessage(m, Peek::Remove));
    EXPECT_EQ(source.pumps, 2) << "every look pumps";
}

TEST_F(EventSourceTest, WaitingGetMessageIsWokenByWhatBecomesDue)
{
    struct Case {
        const char* name;
        std::function<void(WindowHandle)> fromWorker;
        MessageId expected;
    };
    const Case cases[] = {
        {"a post", [](WindowHandle window) { postMessage(window, message::user + 3, 0, 0); }, message::user + 3},
        {"an invalidated window", [](WindowHandle window) { invalidate(window, false); }, message::paint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle window = make(nullptr);
        showWindow(window, true);
        // Showing the window makes a paint due. Painting it here clears that, so the paint seen
        // later comes from the worker's invalidate.
        beginPaint(window);  // nothing due yet
        endPaint(window);
        Message m;
        ASSERT_FALSE(peekMessage(m, Peek::Keep));

        // The counter runs on through both cases, so each takes its own starting value.
        const int waitsBefore = source.waits;  // no other thread runs yet
        Thread worker;
        ASSERT_TRUE(worker.start([&] {
            source.awaitWaits(waitsBefore + 1);
            c.fromWorker(window);
        }));
        ASSERT_TRUE(getMessage(m));
        worker.join();
        EXPECT_EQ(m.id, c.expected);
        EXPECT_EQ(m.window, window);
        EXPECT_GE(source.waits, waitsBefore + 1) << "getMessage waited on the source, not on the queue alone";
        destroyWindow(window);
    }
}

TEST_F(EventSourceTest, AnEventHandledInTheWaitEndsIt)
{
    const WindowHandle window = make(nullptr);
    bool arrived = false;
    // waits is read without the mutex here because pump and wait run on the same thread, the one
    // that writes it.
    source.onPump = [&] {
        // The second pump, after the first wait, finds the outside event.
        if (source.waits > 0 && !arrived) {
            arrived = true;
            postMessage(window, message::leftButtonDown, mouseKey::left, packSize(10, 20));
        }
    };
    Thread waker;
    // The wake itself brings no message. getMessage has to pump once more after it, and that pump
    // posts the click it returns.
    ASSERT_TRUE(waker.start([&] {
        source.awaitWaits(1);
        source.wake();  // as the display does when its event comes in
    }));
    Message m;
    ASSERT_TRUE(getMessage(m));
    waker.join();
    EXPECT_EQ(m.id, message::leftButtonDown);
    EXPECT_EQ(m.lParam, packSize(10, 20));
}

TEST_F(EventSourceTest, TheSourceTypesCharactersSoTranslationAddsNone)
{
    const WindowHandle window = make(nullptr);
    EXPECT_FALSE(translateMessage({window, message::keyDown, 'A', keyState::once}));
    Message m;
    EXPECT_FALSE(peekMessage(m, Peek::Remove));

    // Another thread has no source: its keys still type.
    bool typed = false;
    bool pumpedHere = false;
    Thread worker;
    ASSERT_TRUE(worker.start([&] {
        // The test thread is blocked in join while this runs, so the counter can be read without a
        // lock.
        const int pumps = source.pumps;
        typed = translateMessage({WindowHandle::None, message::keyDown, 'A', keyState::once});
        Message own;
        typed = typed && peekMessage(own, Peek::Remove) && own.id == message::character && own.wParam == 'a';
        pumpedHere = source.pumps != pumps;
    }));
    worker.join();
    EXPECT_TRUE(typed);
    EXPECT_FALSE(pumpedHere) << "only the source's own thread pumps it";
}

TEST_F(EventSourceTest, RemovingTheSourceOfAnotherThreadIsRefused)
{
    // Starts non-null, so the null checked below must come from the refused call.
    EventSource* removed = &source;
    Thread worker;
    ASSERT_TRUE(worker.start([&] { removed = setEventSource(nullptr); }));
    worker.join();
    EXPECT_EQ(removed, nullptr);
    const WindowHandle window = make(nullptr);
    EXPECT_FALSE(translateMessage({window, message::keyDown, 'A', keyState::once})) << "the source is still there";
}

}  // namespace
}  // namespace win32::testing
