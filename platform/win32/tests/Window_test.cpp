/*
 * Exercises the window calls against a headless display, from class registration and creation
 * through geometry, painting and scroll bars to destruction. A test that follows messages passes a
 * MessageLog as creation data; the fixture's procedure keeps its address in the window and fills
 * it. Other tests pass null and look at the window's state or at the events the display counted.
 * Logs live on a test's stack, so the fixture clears the windows' pointers to them before it
 * destroys what is left. The fixture's default outer size is 320 by 240, which recurs in the
 * expected values.
 */
#include "platform/win32/tests/WindowFixture.h"

#include <gtest/gtest.h>

namespace win32::testing {
namespace {

using Event = HeadlessDisplay::Event;

// Records nothing, so a class that wrongly took this procedure would leave the log empty.
Result otherProc(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    return defaultWindowProc(window, id, wParam, lParam);
}

TEST_F(WindowTest, ClassRegistersOnceAndKeepsItsFirstProcedure)
{
    // SetUp has already registered the lower-case name, so this one collides with it.
    EXPECT_FALSE(registerClass({"RECORDING WINDOW", 0, otherProc})) << "names compare without regard to case";
    EXPECT_FALSE(registerClass({"", 0, otherProc}));
    EXPECT_FALSE(registerClass({"no procedure", 0, nullptr}));

    MessageLog log;
    const WindowHandle window = make(&log);
    ASSERT_NE(window, WindowHandle::None);
    EXPECT_EQ(log.count(message::create), 1) << "the first registration's procedure still serves the class";
}

TEST_F(WindowTest, CreationHandsTheCreatorsDataToTheProcedure)
{
    MessageLog log;
    // Rect holds edges while creation takes a position and a size: make passes 7, 9, 100 and 50,
    // and the creation record must give the edges 7, 9, 107 and 59 again.
    const WindowHandle window = make(&log, style::overlappedWindow, WindowHandle::None, {7, 9, 107, 59});
    ASSERT_NE(window, WindowHandle::None);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.front().id, message::create);
    EXPECT_EQ(log.created.createData, &log);
    EXPECT_EQ(log.created.style, style::overlappedWindow);
    EXPECT_EQ(log.created.outer, (Rect{7, 9, 107, 59}));
    EXPECT_EQ(getWindowText(window), "test");
    EXPECT_EQ(display.count(Event::Created, window), 1);
}

TEST_F(WindowTest, CreationFailures)
{
    MessageLog refusing;
    // The fixture's procedure returns this for the create message, after logging it.
    refusing.createAnswer = -1;
    MessageLog log;
    const WindowHandle parent = make(&log);
    // Leaves a handle that was valid once, for the case of the dead parent below.
    destroyWindow(parent);

    EXPECT_EQ(make(&refusing), WindowHandle::None) << "a procedure answering -1 refuses the window";
    // The window already exists when its procedure refuses it, so it is still taken down with a
    // destroy message.
    EXPECT_EQ(refusing.count(message::destroy), 1);
    EXPECT_EQ(createWindow({"no such class", "", 0, 0, 0, 10, 10}), WindowHandle::None);
    EXPECT_EQ(make(&log, style::child), WindowHandle::None) << "a child needs a parent";
    EXPECT_EQ(make(&log, 0, parent), WindowHandle::None) << "the parent is gone";

    // Applies to the next window only. This refusal comes before the create message, unlike the
    // one by the procedure above.
    display.refuseWindows(1);
    MessageLog refused;
    EXPECT_EQ(make(&refused), WindowHandle::None) << "the display cannot show it";
    EXPECT_TRUE(refused.seen.empty()) << "a refused window hears nothing";
    EXPECT_NE(make(&log), WindowHandle::None) << "only the requested number is refused";
}

TEST_F(WindowTest, NonClientMarginFollowsTheStyle)
{
    struct Case {
        const char* name;
        std::uint32_t style;
        Size client;  // of a 320 by 240 outer window
    };
    // A border takes 1 from each side, the caption style 3 and a thick frame 4; a caption takes 18
    // more from the height and a scroll bar 16 from its direction. The last case has the thick
    // frame, the caption and both bars: 320 - 8 - 16 = 296 wide and 240 - 8 - 18 - 16 = 198 high.
    const Case cases[] = {
        {"no frame", style::popup, {320, 240}},
        {"thin border", style::border, {318, 238}},
        {"caption", style::caption, {314, 216}},
        {"thick frame", style::thickFrame, {312, 232}},
        {"overlapped window", style::overlappedWindow, {312, 214}},
        {"with scroll bars", style::overlappedWindow | style::vScroll | style::hScroll, {296, 198}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog log;
        const WindowHandle window = make(&log, c.style);
        const Rect client = getClientRect(window);
        EXPECT_EQ((Size{client.width(), client.height()}), c.client);
        // The reverse calculation must lead back to the outer size for each style, so the two
        // cannot drift apart.
        EXPECT_EQ(outerForClient(client, c.style).width(), 320);
        EXPECT_EQ(outerForClient(client, c.style).height(), 240);
        // The log ends with this pass, so the window pointing to it goes first. TearDown meets the
        // dead handle again, and the calls there refuse it.
        destroyWindow(window);
    }
}

TEST_F(WindowTest, ChildrenArePlacedInTheirParentsClientArea)
{
    MessageLog log;
    const WindowHandle parent = make(&log, style::overlappedWindow, WindowHandle::None, {20, 20, 340, 260});
    const WindowHandle child = make(&log, style::child, parent, {10, 5, 60, 25});
    ASSERT_NE(child, WindowHandle::None);
    EXPECT_EQ(getParent(child), parent);
    EXPECT_EQ(getChildren(parent), std::vector<WindowHandle>{child});

    const Point parentClient = clientToScreen(parent, {0, 0});
    EXPECT_EQ(parentClient, (Point{20 + frameThick, 20 + frameThick + captionHeight}));
    // With a frame of 4 and a caption of 18 the parent's client area begins at 24, 42, so the
    // child's corner at 10, 5 lies at 34, 47 on the screen.
    EXPECT_EQ(getWindowRect(child), (Rect{parentClient.x + 10, parentClient.y + 5, parentClient.x + 60, parentClient.y + 25}));

    setWindowPos(parent, 100, 200, 0, 0, placement::noSize);
    EXPECT_EQ(getWindowRect(child).left, 100 + frameThick + 10) << "a child moves with its parent";
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildrenAfterIt)
{
    MessageLog parentLog;
    MessageLog childLog;
    const WindowHandle parent = make(&parentLog);
    const WindowHandle child = make(&childLog, style::child, parent);
    // Has a parent but not the child style, and must still die with it. It shares childLog with
    // the child, which is why that log ends with two destroy messages.
    const WindowHandle owned = make(&childLog, style::overlappedWindow, parent);

    EXPECT_TRUE(destroyWindow(parent));
    EXPECT_FALSE(isWindow(parent));
    EXPECT_FALSE(isWindow(child));
    EXPECT_FALSE(isWindow(owned));
    EXPECT_EQ(parentLog.count(message::destroy), 1);
    EXPECT_EQ(childLog.count(message::destroy), 2);
    EXPECT_FALSE(destroyWindow(parent)) << "a second destroy finds nothing";
}

TEST_F(WindowTest, StaleHandlesAreRefusedAndNeverReused)
{
    MessageLog log;
    const WindowHandle first = make(&log);
    destroyWindow(first);
    const WindowHandle second = make(&log);
    // If the number came back for a new window, a call through the old handle would reach the
    // wrong one.
    EXPECT_NE(first, second);

    EXPECT_FALSE(setWindowText(first, "x"));
    EXPECT_FALSE(showWindow(first, true));
    EXPECT_FALSE(invalidate(first, true));
    EXPECT_FALSE(setWindowPos(first, 0, 0, 10, 10, 0));
    EXPECT_EQ(setUserData(first, 5), 0u);
    EXPECT_EQ(getWindowRect(first), Rect{});
    EXPECT_EQ(getWindowText(first), "");
    EXPECT_EQ(getUserData(second), reinterpret_cast<std::uintptr_t>(&log)) << "the live window is untouched";
}

TEST_F(WindowTest, PlacementFlagsAndTheSizeMessage)
{
    MessageLog log;
    const WindowHandle window = make(&log, style::overlappedWindow, WindowHandle::None, {20, 20, 340, 260});

    // The size of 999 by 999 must have no effect under noSize: the window stays 320 by 240 and its
    // far corner lands at 370, 300.
    setWindowPos(window, 50, 60, 999, 999, placement::noSize);
    EXPECT_EQ(getWindowRect(window), (Rect{50, 60, 370, 300}));
    EXPECT_EQ(log.count(message::size), 0) << "a move alone keeps the client size";

    setWindowPos(window, 999, 999, 400, 300, placement::noMove);
    EXPECT_EQ(getWindowRect(window), (Rect{50, 60, 450, 360}));
    ASSERT_EQ(log.count(message::size), 1);
    // The message carries the client size and not the outer one: 400 by 300 gives 392 by 274 with
    // a frame of 4 and a caption of 18.
    EXPECT_EQ(log.seen.back().lParam, packSize(400 - 2 * frameThick, 300 - 2 * frameThick - captionHeight));
}

TEST_F(WindowTest, RedrawClassesRepaintWhenResized)
{
    const WindowHandle window = make(nullptr);
    // Takes away any paint mark left from creation, so the checks below see only what setWindowPos
    // does.
    beginPaint(window);
    setWindowPos(window, 0, 0, 0, 0, placement::noSize);
    EXPECT_FALSE(isInvalid(window)) << "a move does not repaint";
    // Only the width changes, from 320 to 500, and that alone must ask for a repaint.
    setWindowPos(window, 0, 0, 500, 240, placement::noMove);
    EXPECT_TRUE(isInvalid(window));
    EXPECT_TRUE(beginPaint(window).erase);

    registerClass({"plain", 0, otherProc});
    // Made without the fixture's helper, so TearDown does not know this window and the test
    // destroys it itself.
    const WindowHandle plain = createWindow({"plain", "", style::overlappedWindow, 0, 0, 100, 100});
    setWindowPos(plain, 0, 0, 300, 300, placement::noMove);
    EXPECT_FALSE(isInvalid(plain)) << "a class without the redraw bits is not repainted";
    destroyWindow(plain);
}

TEST_F(WindowTest, ShowingMarksTheWindowForPaint)
{
    const WindowHandle window = make(nullptr);
    EXPECT_FALSE(isVisible(window));
    // False is no failure here: the window was hidden until this call.
    EXPECT_FALSE(showWindow(window, true));
    EXPECT_TRUE(isVisible(window));
    EXPECT_TRUE(getStyle(window) & style::visible);
    EXPECT_TRUE(isInvalid(window));
    EXPECT_TRUE(showWindow(window, false)) << "the result is the visibility before";
    EXPECT_FALSE(isVisible(window));
    EXPECT_EQ(display.count(Event::Shown, window), 1);
    EXPECT_EQ(display.count(Event::Hidden, window), 1);
}

TEST_F(WindowTest, StyleChangesMoveTheClientEdge)
{
    const WindowHandle window = make(nullptr, style::overlappedWindow);
    const int before = getClientRect(window).width();
    // Adds one bit to the present style, since setStyle takes the whole value. The client width
    // falls from 312 to 296.
    setStyle(window, getStyle(window) | style::vScroll);
    EXPECT_EQ(getClientRect(window).width(), before - scrollBarThickness);
    EXPECT_EQ(getWindowRect(window).width(), 320) << "the outer rectangle stays";
}

TEST_F(WindowTest, ScrollBarsKeepTheirPositionInRange)
{
    const WindowHandle window = make(nullptr);
    EXPECT_EQ(getScrollState(window, ScrollBar::Vertical).maximum, 100);
    EXPECT_TRUE(setScrollRange(window, ScrollBar::Vertical, 0, 10000, false));
    // A minimum above the maximum is refused and the range stays 0 to 10000, as the position
    // limited to 10000 below shows.
    EXPECT_FALSE(setScrollRange(window, ScrollBar::Vertical, 5, 4, false));
    // The result is the position before the call, so this gives 0 and the next call 10000, the
    // limited value and not the 12000 asked for.
    EXPECT_EQ(setScrollPos(window, ScrollBar::Vertical, 12000, true), 0);
    EXPECT_EQ(getScrollState(window, ScrollBar::Vertical).position, 10000);
    EXPECT_EQ(setScrollPos(window, ScrollBar::Vertical, -3, false), 10000);
    EXPECT_EQ(getScrollState(window, ScrollBar::Vertical).position, 0);
    EXPECT_EQ(getScrollState(window, ScrollBar::Horizontal).position, 0) << "the bars are apart";
    setScrollPos(window, ScrollBar::Horizontal, 50, false);
    setScrollRange(window, ScrollBar::Horizontal, 0, 10, false);
    EXPECT_EQ(getScrollState(window, ScrollBar::Horizontal).position, 10) << "a narrower range pulls the position in";
    EXPECT_EQ(display.count(Event::ScrollBarDrawn, window), 1) << "only a redraw request draws";
}

TEST_F(WindowTest, DefaultProcedureClosesOnTheCloseCommand)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    sendMessage(window, message::systemCommand, systemCommand::close, 0);
    EXPECT_FALSE(isWindow(window));
    // The default procedure turns the command into a close message and that into destruction. Each
    // step passes through the recording procedure, so the log shows the whole chain in order.
    EXPECT_EQ(log.ids(), (std::vector<MessageId>{message::create, message::systemCommand, message::close,
                                                 message::destroy}));
}

TEST_F(WindowTest, OtherSystemCommandsDoNotClose)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    // The command is compared in full, so even the value next to close must leave the window
    // alone.
    sendMessage(window, message::systemCommand, systemCommand::close + 1, 0);
    EXPECT_TRUE(isWindow(window));
}

TEST_F(WindowTest, ForegroundFollowsRequestsAndDeath)
{
    const WindowHandle a = make(nullptr);
    const WindowHandle b = make(nullptr);
    EXPECT_TRUE(setForegroundWindow(a));
    EXPECT_EQ(getForegroundWindow(), a);
    EXPECT_TRUE(setForegroundWindow(b));
    EXPECT_EQ(getForegroundWindow(), b);
    destroyWindow(b);
    // The foreground does not fall back to the window that had it before; the single event counted
    // for it below confirms that.
    EXPECT_EQ(getForegroundWindow(), WindowHandle::None);
    EXPECT_FALSE(setForegroundWindow(b));
    EXPECT_EQ(display.count(Event::Foreground, a), 1);
}

TEST_F(WindowTest, DesktopSizeAndDepthComeFromTheDisplay)
{
    // Set on the fixture's display, which SetUp made the current backend, and read back through
    // the general calls.
    display.setDesktopSize({1600, 1200});
    display.setBitsPerPixel(8);
    EXPECT_EQ(desktopSize(), (Size{1600, 1200}));
    EXPECT_EQ(desktopBitsPerPixel(), 8);
}

}  // namespace
}  // namespace win32::testing
