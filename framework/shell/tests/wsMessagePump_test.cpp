/*
 * Checks that the message pump hands queued messages to the window's handler, reports a quit
 * request through its return value and comes back at once when nothing is queued. The fixture
 * tests post to a window on the test's own thread and then look at what its handler recorded. The
 * last test runs the pump on a second thread, because a pump that blocked would otherwise hang the
 * whole run.
 */
#include "framework/shell/wsMessagePump.h"

#include "core/tests/enTestPatience.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/Message.h"
#include "platform/win32/Thread.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

namespace message = win32::message;

// Records message ids in order of arrival, and separately the wParam of character messages, which
// carries the typed character.
struct Handler : wsMessageHandler {
    void handleMessage(win32::WindowHandle, win32::MessageId m, win32::WParam wParam, win32::LParam) override
    {
        seen.push_back(m);
        if (m == message::character)
            typed.push_back(wParam);
    }
    std::vector<win32::MessageId> seen;
    std::vector<win32::WParam> typed;
};

class wsMessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.create(&handler, nullptr, win32::style::overlappedWindow));
        // Creating the window already sends messages to the handler; they are dropped so that
        // tests see just their own.
        handler.seen.clear();
    }
    void TearDown() override
    {
        window.destroy();
        win32::Message m;
        // The queue belongs to the thread and outlives the window, so leftovers, a quit message
        // among them, would reach the next test.
        while (win32::peekMessage(m, win32::Peek::Remove)) {
        }
    }

    wsMessagePump& pump = wsMessagePump::instance();
    Handler handler;
    wsWindow window;
};

TEST_F(wsMessagePumpTest, EmptyQueueGivesTrue)
{
    EXPECT_TRUE(pump.pump());
    EXPECT_TRUE(handler.seen.empty());
}

TEST_F(wsMessagePumpTest, QuitGivesFalseAfterTheMessagesBeforeIt)
{
    win32::postMessage(window.handle(), message::user + 1, 0, 0);
    pump.quit();
    // Posted after the quit request but still expected before it: the quit message is given out
    // once no posted messages remain.
    win32::postMessage(window.handle(), message::user + 2, 0, 0);

    EXPECT_FALSE(pump.pump());
    EXPECT_EQ(handler.seen, (std::vector<win32::MessageId>{message::user + 1, message::user + 2}))
        << "posted messages come before the quit message";
    EXPECT_TRUE(pump.pump()) << "the quit message is taken once";
}

TEST_F(wsMessagePumpTest, QuitCarriesExitCodeZero)
{
    pump.quit();
    win32::Message m;
    // Keep leaves the message in the queue; TearDown takes it out.
    ASSERT_TRUE(win32::peekMessage(m, win32::Peek::Keep));
    EXPECT_EQ(m.id, message::quit);
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(wsMessagePumpTest, KeysAreTranslatedAndPaintEnds)
{
    window.show();  // due for painting
    win32::postMessage(window.handle(), message::keyDown, 'Q', 0);
    EXPECT_TRUE(pump.pump());
    // The key code 'Q' without shift is translated to the character 'q'.
    EXPECT_EQ(handler.typed, (std::vector<win32::WParam>{'q'}));
    int paints = 0;
    for (win32::MessageId m : handler.seen)
        paints += m == message::paint;
    EXPECT_EQ(paints, 1) << "the default handling validated the window, so the pump could finish";
    EXPECT_FALSE(win32::isInvalid(window.handle()));
}

// Run on a thread of its own so that a pump that waited could be woken and the
// test could fail instead of hanging.
TEST(wsMessagePumpWaiting, NeverWaits)
{
    const auto patience = enTestPatience(5);
    std::atomic<win32::WindowHandle> window{win32::WindowHandle::None};
    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
    std::atomic<bool> release{false};
    win32::Thread worker;
    // The lambda captures the test's locals by reference, so the worker has to be joined before
    // the test returns.
    ASSERT_TRUE(worker.start([&] {
        Handler handler;
        wsWindow own;
        // A window's messages go to the queue of the thread that created it, hence a window made
        // on the worker.
        own.create(&handler, nullptr, 0);
        window = own.handle();
        result = wsMessagePump::instance().pump();
        // Set after result, so a reader that sees returned can rely on result.
        returned = true;
        // Keeps the window and its handler alive until the test thread has finished with the
        // handle.
        while (!release)
            std::this_thread::yield();
    }));
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!returned && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(returned) << "the pump waited on an empty queue";
    if (!returned)
        win32::postMessage(window, message::quit, 0, 0);  // wake it and end it, so the worker can be joined
    release = true;
    worker.join();
    EXPECT_TRUE(result);
}

}  // namespace
