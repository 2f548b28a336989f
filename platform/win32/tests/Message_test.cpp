/*
 * Pins down how a thread's queue hands out messages: posted ones in order, then a pending quit,
 * then paint for a window that is both visible and invalid. The windows can record what their
 * procedure receives in a MessageLog, and a HeadlessDisplay counts drawing events. Posted messages
 * wait for peekMessage or getMessage, while dispatchMessage and sendMessage go to the window's
 * procedure directly. Two tests add a worker thread to show which queue a message lands in.
 */
#include "platform/win32/tests/WindowFixture.h"

#include "platform/win32/Thread.h"

#include <gtest/gtest.h>

namespace win32::testing {
namespace {

using MessageTest = WindowTest;

TEST_F(MessageTest, PostedMessagesComeFirstInOrderThenQuitThenPaint)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    showWindow(window, true);  // now invalid: a paint message is due
    // Quit is requested before the two posts and still has to come after them, so plain arrival
    // order would fail this test.
    postQuitMessage(3);
    ASSERT_TRUE(postMessage(window, message::user + 1, 10, 20));
    ASSERT_TRUE(postMessage(WindowHandle::None, message::user + 2, 0, 0));

    Message m;
    ASSERT_TRUE(peekMessage(m, Peek::Keep));
    EXPECT_EQ(m.id, message::user + 1);
    ASSERT_TRUE(getMessage(m)) << "peeking without removing leaves the message in place";
    EXPECT_EQ(m.window, window);
    EXPECT_EQ(m.id, message::user + 1);
    EXPECT_EQ(m.wParam, 10u);
    EXPECT_EQ(m.lParam, 20);
    ASSERT_TRUE(peekMessage(m, Peek::Remove));
    EXPECT_EQ(m.id, message::user + 2);
    EXPECT_EQ(m.window, WindowHandle::None);

    // getMessage returns false for quit, which is what ends a message loop, but it still fills in
    // m, with the exit code 3 as wParam.
    EXPECT_FALSE(getMessage(m));
    EXPECT_EQ(m.id, message::quit);
    EXPECT_EQ(m.wParam, 3u);

    ASSERT_TRUE(getMessage(m)) << "the quit message comes once";
    EXPECT_EQ(m.id, message::paint);
    EXPECT_EQ(m.window, window);
}

TEST_F(MessageTest, PaintIsDueUntilTheWindowIsValidated)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    Message m;
    invalidate(window, false);
    EXPECT_FALSE(peekMessage(m, Peek::Remove)) << "a hidden window is not painted";

    showWindow(window, true);
    // Paint behaves like a state of the window and not like a stored message: it can be removed
    // twice and stops only when the dispatch below validates the window.
    ASSERT_TRUE(peekMessage(m, Peek::Remove));
    ASSERT_TRUE(peekMessage(m, Peek::Remove)) << "removing a paint message does not validate the window";
    EXPECT_EQ(m.id, message::paint);

    dispatchMessage(m);  // the recording procedure hands paint to the default procedure
    EXPECT_EQ(log.count(message::paint), 1);
    EXPECT_FALSE(isInvalid(window));
    EXPECT_FALSE(peekMessage(m, Peek::Remove));
    EXPECT_EQ(display.count(HeadlessDisplay::Event::Painted, window), 1);
}

TEST_F(MessageTest, InvalidationRemembersTheEraseRequest)
{
    const WindowHandle window = make(nullptr);
    // The erase flag adds up over requests until beginPaint takes it. The first paint therefore
    // erases, and the one after the third request, made without erasing, does not.
    invalidate(window, true);
    invalidate(window, false);
    const PaintInfo paint = beginPaint(window);
    EXPECT_TRUE(paint.erase) << "a later request without erasing keeps the earlier one";
    EXPECT_EQ(paint.area, getClientRect(window));
    invalidate(window, false);
    EXPECT_FALSE(beginPaint(window).erase);
    EXPECT_EQ(display.count(HeadlessDisplay::Event::Erased, window), 1);
    // The count matches the two paints and not the three invalidate calls.
    EXPECT_EQ(display.count(HeadlessDisplay::Event::Invalidated, window), 2);
}

TEST_F(MessageTest, DeadWindowsTakeNoMessages)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    ASSERT_TRUE(postMessage(window, message::user, 0, 0));
    destroyWindow(window);
    EXPECT_FALSE(postMessage(window, message::user, 0, 0));
    EXPECT_EQ(sendMessage(window, message::user, 0, 0), 0);

    Message m;
    // The message posted before the destruction is still queued and can be fetched; only its
    // dispatch finds no window and returns 0.
    ASSERT_TRUE(peekMessage(m, Peek::Remove));
    const std::size_t seen = log.seen.size();
    EXPECT_EQ(dispatchMessage(m), 0);
    EXPECT_EQ(log.seen.size(), seen) << "a message left for a dead window is dropped";
}

TEST_F(MessageTest, TranslationTypesCharactersForCharacterKeys)
{
    const WindowHandle window = make(nullptr);
    struct Case {
        WParam key;
        WParam character;  // 0: none typed
    };
    // Letter keys type lower case, so 'A' gives 'a', while the digit and the control codes listed
    // here come through unchanged.
    const Case cases[] = {{'A', 'a'}, {'Z', 'z'}, {'7', '7'}, {0x20, 0x20}, {0x0D, 0x0D}, {0x08, 0x08}, {0x70, 0}, {0x10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Message m;
        EXPECT_EQ(translateMessage({window, message::keyDown, c.key, 7}), c.character != 0);
        if (c.character) {
            ASSERT_TRUE(peekMessage(m, Peek::Remove));
            EXPECT_EQ(m.id, message::character);
            EXPECT_EQ(m.wParam, c.character);
            EXPECT_EQ(m.lParam, 7);
        }
        // Makes sure that a key types at most one character, and that the queue is empty before
        // the next case.
        EXPECT_FALSE(peekMessage(m, Peek::Remove));
    }
    EXPECT_FALSE(translateMessage({window, message::user, 'A', 0}));
}

TEST_F(MessageTest, EachThreadHasItsOwnQueue)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    // Each start value is the opposite of what is expected or, for the result, differs from it, so
    // a worker that did nothing would fail the test.
    bool workerSawAnything = true;
    bool postedFromWorker = false;
    Result sentFromWorker = -1;
    Thread worker;
    ASSERT_TRUE(worker.start([&] {
        postMessage(WindowHandle::None, message::user, 1, 0);  // the worker's own queue
        Message m;
        workerSawAnything = peekMessage(m, Peek::Remove) && m.id != message::user;
        postedFromWorker = postMessage(window, message::user + 5, 2, 0);  // the window's thread's queue
        sentFromWorker = sendMessage(window, message::user + 6, 0, 0);
    }));
    // The worker writes to these locals by reference, so they may be read only after the join.
    worker.join();

    EXPECT_FALSE(workerSawAnything);
    EXPECT_TRUE(postedFromWorker);
    EXPECT_EQ(sentFromWorker, 0);
    EXPECT_EQ(log.count(message::user + 6), 0) << "only the window's own thread may send to it";
    Message m;
    ASSERT_TRUE(peekMessage(m, Peek::Remove));
    EXPECT_EQ(m.id, message::user + 5);
    EXPECT_FALSE(peekMessage(m, Peek::Remove)) << "the worker's thread message stayed on the worker";
}

TEST_F(MessageTest, GetMessageWaitsForAPostFromAnotherThread)
{
    const WindowHandle window = make(nullptr);
    Thread worker;
    // The post may arrive before or after getMessage starts to wait, and both orders have to end
    // with the same message.
    ASSERT_TRUE(worker.start([window] { postMessage(window, message::user + 9, 0, 0); }));
    Message m;
    ASSERT_TRUE(getMessage(m));
    EXPECT_EQ(m.id, message::user + 9);
    worker.join();
}

}  // namespace
}  // namespace win32::testing
