/*
 * Checks the window wrapper from creation to destruction: its starting state, which messages reach
 * the handler and in what order, sizes and placement, scroll bars, title, and what becomes of the
 * handle. The fixture creates one window on a headless display with a recording handler, and tests
 * compare the wrapper's view with what the platform reports for the same handle. Much of this
 * turns on ownership: the wrapper must drop its handle whether it, its owner or a bare platform
 * call destroyed the window. The last test runs the operations on a wrapper that has no window.
 */
#include "framework/shell/wsWindow.h"

#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using win32::WindowHandle;
namespace message = win32::message;

// Keeps the messages in order of arrival. If watched is set, it also notes whether that wrapper
// already held the handle at the moment of the message, which could not be found out afterwards.
struct RecordingHandler : wsMessageHandler {
    struct Seen {
        WindowHandle window;
        win32::MessageId message;
        win32::WParam wParam;
        bool windowKnown;  // the wsWindow already held its handle
    };
    void handleMessage(WindowHandle window, win32::MessageId m, win32::WParam wParam, win32::LParam) override
    {
        seen.push_back({window, m, wParam, watched && watched->handle() == window});
    }
    int count(win32::MessageId m) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Seen& s : seen)
            n += s.message == m;
        return n;
    }

    // Not owned; while null, windowKnown is recorded as false.
    const wsWindow* watched = nullptr;
    std::vector<Seen> seen;
};

class wsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = win32::setDisplayBackend(&display);
        // Set before create, because the creation message arrives while create is still running.
        handler.watched = &window;
        ASSERT_TRUE(window.create(&handler, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        window.destroy();
        win32::Message m;
        // Messages left in the thread's queue would otherwise turn up in the next test.
        while (win32::peekMessage(m, win32::Peek::Remove)) {
        }
        win32::setDisplayBackend(previous_);
    }

    win32::HeadlessDisplay display;
    RecordingHandler handler;
    wsWindow window;

private:
    win32::DisplayBackend* previous_ = nullptr;
};

TEST_F(wsWindowTest, EveryWindowStartsTheSameWay)
{
    EXPECT_EQ(win32::getWindowText(window.handle()), "Korlan  ");
    const wsWindow::Area area = window.getWindowRect();
    EXPECT_EQ(area.left, 20);
    EXPECT_EQ(area.top, 20);
    EXPECT_EQ(area.width, 320);
    EXPECT_EQ(area.height, 240);
    EXPECT_EQ(win32::getStyle(window.handle()), win32::style::overlappedWindow);
    // Class names are compared without regard to case, so registering the lower-case spelling
    // fails when the class already exists.
    EXPECT_FALSE(win32::registerClass({"korlan  ", 0, win32::defaultWindowProc})) << "the class is registered";
}

TEST_F(wsWindowTest, CreationMessageReachesTheHandlerWithTheHandleSet)
{
    ASSERT_FALSE(handler.seen.empty());
    // The first message recorded is the creation message, and by then the wrapper has stored its
    // handle, so a handler may use the wrapper from the start.
    EXPECT_EQ(handler.seen.front().message, message::create);
    EXPECT_EQ(handler.seen.front().window, window.handle());
    EXPECT_TRUE(handler.seen.front().windowKnown);
}

TEST_F(wsWindowTest, ClientSizeIsExactUnderCaptionAndBorder)
{
    // The second pass adds scroll bars, which take room from the client area; the window has to
    // grow by that much for the client area to stay exactly 640x480.
    for (const std::uint32_t scrollBars : {0u, win32::style::vScroll | win32::style::hScroll}) {
        SCOPED_TRACE(scrollBars);
        window.addStyle(scrollBars);
        window.setClientSize(640, 480);
        EXPECT_EQ(window.getClientSize(), (win32::Size{640, 480}));
        EXPECT_NE(window.getWindowSize(), (win32::Size{640, 480})) << "the frame lies outside the client area";
        EXPECT_EQ(window.getWindowRect().left, 20) << "no move";
    }
}

TEST_F(wsWindowTest, ScrollBarsTakeAClampedFractionOfTenThousand)
{
    struct Case {
        const char* name;
        float fraction;
        int position;
    };
    // The position is the fraction times 10000, clamped and with decimals dropped: 0.99999 gives
    // 9999.9 and so 9999. Not a number counts as 0, and infinity is clamped like any value above
    // 1.
    const Case cases[] = {
        {"above 1", 1.5f, 10000},
        {"below 0", -0.5f, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
        {"quarter", 0.25f, 2500},
        {"truncated", 0.99999f, 9999},
        {"infinite", std::numeric_limits<float>::infinity(), 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the bar to 5000 first, so that a case expecting 0 cannot pass just because the bar
        // was there already.
        window.setVScroll(0.5f);
        window.setVScroll(c.fraction);
        const win32::ScrollState vertical = win32::getScrollState(window.handle(), win32::ScrollBar::Vertical);
        EXPECT_EQ(vertical.position, c.position);
        EXPECT_EQ(vertical.minimum, 0);
        EXPECT_EQ(vertical.maximum, 10000);
    }
    window.setHScroll(0.125f);
    EXPECT_EQ(win32::getScrollState(window.handle(), win32::ScrollBar::Horizontal).position, 1250);
    // Six cases with two vertical calls each, plus the one horizontal call, make 13 redraws.
    EXPECT_EQ(display.count(win32::HeadlessDisplay::Event::ScrollBarDrawn, window.handle()), 2 * 6 + 1)
        << "every change redraws its bar";
}

TEST_F(wsWindowTest, CloseCommandStopsAtTheHandler)
{
    win32::sendMessage(window.handle(), message::systemCommand, win32::systemCommand::close, 0);
    EXPECT_TRUE(win32::isWindow(window.handle())) << "the system does not close the window by itself";
    ASSERT_EQ(handler.count(message::systemCommand), 1);
    // The command is also the last message seen, so nothing followed from it.
    EXPECT_EQ(handler.seen.back().wParam, win32::systemCommand::close);
    EXPECT_EQ(handler.count(message::close), 0) << "the close command was not handed to the default procedure";

    // The default procedure would have closed this very window.
    win32::defaultWindowProc(window.handle(), message::systemCommand, win32::systemCommand::close, 0);
    // Handing the same command straight to the default procedure does close the window, which
    // shows that the wrapper held it back above.
    EXPECT_FALSE(win32::isWindow(window.handle()));
    EXPECT_EQ(handler.count(message::close), 1);
    EXPECT_EQ(handler.count(message::destroy), 1);
}

TEST_F(wsWindowTest, OtherMessagesGoOnToTheDefaultHandling)
{
    // Unlike the system's close command, a plain close message is passed on after the handler has
    // seen it.
    win32::sendMessage(window.handle(), message::close, 0, 0);
    EXPECT_EQ(handler.count(message::close), 1) << "the handler hears it first";
    EXPECT_FALSE(win32::isWindow(window.handle())) << "then the default handling destroys the window";
}

TEST_F(wsWindowTest, CloseRequestThroughThePumpAlsoStops)
{
    // Posted instead of sent, so it travels through the queue and dispatchMessage before it
    // reaches the window.
    win32::postMessage(window.handle(), message::systemCommand, win32::systemCommand::close, 0);
    win32::Message m;
    while (win32::peekMessage(m, win32::Peek::Remove))
        win32::dispatchMessage(m);
    EXPECT_TRUE(win32::isWindow(window.handle()));
    EXPECT_EQ(handler.count(message::systemCommand), 1);
}

TEST_F(wsWindowTest, ParentWithoutWindowGivesATopLevelWindow)
{
    // Never created, so it has no handle to pass on as the parent.
    wsWindow noWindow;
    wsWindow child;
    ASSERT_TRUE(child.create(&handler, &noWindow, win32::style::overlappedWindow));
    EXPECT_EQ(win32::getParent(child.handle()), WindowHandle::None);

    wsWindow owned;
    ASSERT_TRUE(owned.create(&handler, &window, win32::style::overlappedWindow));
    // For an owned top-level window the platform reports the owner as its parent.
    EXPECT_EQ(win32::getParent(owned.handle()), window.handle());
}

TEST_F(wsWindowTest, FailedCreationLeavesNoHandle)
{
    // Makes the display turn down the next window, to reach the failure path of create.
    display.refuseWindows(1);
    wsWindow refused;
    EXPECT_FALSE(refused.create(&handler, nullptr, 0));
    EXPECT_EQ(refused.handle(), WindowHandle::None);
}

TEST_F(wsWindowTest, DestroyClearsTheHandleAndReportsOnce)
{
    // Copied first, because destroy clears the wrapper's own handle and the platform still has to
    // be asked about it.
    const WindowHandle handle = window.handle();
    EXPECT_TRUE(window.destroy());
    EXPECT_EQ(window.handle(), WindowHandle::None);
    EXPECT_FALSE(win32::isWindow(handle));
    // A second destroy finds no window and says so instead of repeating the work.
    EXPECT_FALSE(window.destroy());
}

TEST_F(wsWindowTest, AWindowTheSystemDestroysLeavesNoHandle)
{
    // A destroyed parent takes its owned window along; a window can also be
    // destroyed by its handle alone.
    wsWindow owned;
    ASSERT_TRUE(owned.create(&handler, &window, win32::style::overlappedWindow));
    const WindowHandle ownedHandle = owned.handle();
    // Destroys through the platform, bypassing the wrapper; both wrappers must learn of it from
    // the messages their windows receive.
    ASSERT_TRUE(win32::destroyWindow(window.handle()));
    EXPECT_EQ(window.handle(), WindowHandle::None);
    EXPECT_EQ(owned.handle(), WindowHandle::None);
    EXPECT_FALSE(win32::isWindow(ownedHandle));
    // One for the window and one for the window it owns, since both report to the same handler.
    EXPECT_EQ(handler.count(message::destroy), 2) << "the handler still hears both";
    EXPECT_FALSE(owned.destroy()) << "nothing left to destroy";
}

TEST_F(wsWindowTest, DestructorDestroysWithoutTroublingTheHandler)
{
    WindowHandle handle;
    // Declared outside the block so that its record can still be read once the window is gone.
    RecordingHandler other;
    {
        wsWindow temporary;
        ASSERT_TRUE(temporary.create(&other, nullptr, 0));
        handle = temporary.handle();
    }
    EXPECT_FALSE(win32::isWindow(handle));
    // The window is destroyed but the handler is not told, so a handler need not outlast the
    // wrapper's destructor to hear of it.
    EXPECT_EQ(other.count(message::destroy), 0);
}

TEST_F(wsWindowTest, CreatingAgainReplacesTheWindow)
{
    const WindowHandle first = window.handle();
    // Creating on a wrapper that already has a window destroys the old window instead of losing
    // its handle.
    ASSERT_TRUE(window.create(&handler, nullptr, 0));
    EXPECT_NE(window.handle(), first);
    EXPECT_FALSE(win32::isWindow(first)) << "the first window is not left behind";
}

TEST_F(wsWindowTest, TitleIsFormattedAndCut)
{
    window.setTitle("%s %d", "Korlan", 7);
    EXPECT_EQ(win32::getWindowText(window.handle()), "Korlan 7");
    // A title holds at most 127 characters, so 300 are cut, not refused.
    window.setTitle("%s", std::string(300, 'a').c_str());
    EXPECT_EQ(win32::getWindowText(window.handle()), std::string(127, 'a'));
}

TEST_F(wsWindowTest, CentreHalvesDesktopAndWindow)
{
    struct Case {
        win32::Size desktop;
        win32::Size window;
        win32::Point at;
    };
    // Desktop and window are halved separately in whole numbers: 1025 / 2 - 321 / 2 = 512 - 160 =
    // 352. A window larger than the desktop gets a negative position, 400 - 500 = -100, and is not
    // pushed back to the edge.
    const Case cases[] = {
        {{1024, 768}, {320, 240}, {352, 264}},
        {{1025, 769}, {321, 241}, {352, 264}},
        {{800, 600}, {1001, 701}, {-100, -50}},
    };
    for (const Case& c : cases) {
        // Changed while the window exists, so centre has to ask for the current desktop size.
        display.setDesktopSize(c.desktop);
        window.resize(c.window.width, c.window.height);
        window.centre();
        const wsWindow::Area area = window.getWindowRect();
        EXPECT_EQ((win32::Point{area.left, area.top}), c.at);
        EXPECT_EQ((win32::Size{area.width, area.height}), c.window);
    }
}

TEST_F(wsWindowTest, PlacementOperations)
{
    // moveTo keeps the size and resize keeps the position; each check looks at the part that
    // should not have changed.
    window.moveTo(100, 50);
    EXPECT_EQ(window.getWindowRect().left, 100);
    EXPECT_EQ(window.getWindowSize(), (win32::Size{320, 240}));
    window.resize(400, 300);
    EXPECT_EQ(window.getWindowRect().top, 50);
    EXPECT_EQ(window.getWindowSize(), (win32::Size{400, 300}));
    // The client area starts inside the frame: one frame width in from the left, and a frame width
    // plus the caption down from the top.
    EXPECT_EQ(window.clientOrigin(), (win32::Point{100 + win32::frameThick, 50 + win32::frameThick + win32::captionHeight}));

    // Painting validates the window, so finding it invalid later shows that moveResize asked for
    // the repaint.
    win32::beginPaint(window.handle());
    window.moveResize(5, 6, 400, 300);
    const wsWindow::Area area = window.getWindowRect();
    EXPECT_EQ((win32::Rect{area.left, area.top, area.width, area.height}), (win32::Rect{5, 6, 400, 300}));
    EXPECT_TRUE(win32::isInvalid(window.handle())) << "moveResize repaints";
}

TEST_F(wsWindowTest, ShowHideFrontAndInvalidate)
{
    window.show();
    EXPECT_TRUE(win32::isVisible(window.handle()));
    window.hide();
    EXPECT_FALSE(win32::isVisible(window.handle()));
    window.bringToFront();
    EXPECT_EQ(win32::getForegroundWindow(), window.handle());
    // Clears any pending repaint first, so the next check sees the effect of invalidate alone.
    win32::beginPaint(window.handle());
    window.invalidate(false);
    EXPECT_TRUE(win32::isInvalid(window.handle()));
    // Passing false asks for a repaint without erasing the background, and beginPaint reports that
    // back.
    EXPECT_FALSE(win32::beginPaint(window.handle()).erase);
    window.addStyle(win32::style::vScroll);
    EXPECT_TRUE(win32::getStyle(window.handle()) & win32::style::vScroll);
    EXPECT_TRUE(win32::getStyle(window.handle()) & win32::style::caption) << "bits are added, not replaced";
}

TEST(wsWindowWithoutWindow, EveryOperationDoesNothing)
{
    // Default constructed and without a handle; the setters must leave no trace and the getters
    // return zero sizes and points.
    wsWindow window;
    window.show();
    window.hide();
    window.bringToFront();
    window.invalidate(true);
    window.setTitle("x");
    window.setClientSize(640, 480);
    window.resize(1, 1);
    window.moveTo(1, 1);
    window.moveResize(1, 1, 1, 1);
    window.centre();
    window.addStyle(win32::style::vScroll);
    window.setHScroll(0.5f);
    window.setVScroll(0.5f);
    EXPECT_EQ(window.getClientSize(), (win32::Size{}));
    EXPECT_EQ(window.getWindowSize(), (win32::Size{}));
    EXPECT_EQ(window.clientOrigin(), (win32::Point{}));
    // bringToFront had no window to raise, so the foreground stays empty.
    EXPECT_EQ(win32::getForegroundWindow(), WindowHandle::None);
    EXPECT_FALSE(window.destroy());
}

}  // namespace
