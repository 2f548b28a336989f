// Subclassing a window, the cursor and topmost windows.
#include "WindowFixture.h"

namespace win32::testing {
namespace {

// Plain globals, because a window procedure is a bare function and the window's user value already
// holds the fixture's log.
MessageLog* g_subclassLog = nullptr;
WindowProc g_previous = nullptr;

// Notes the message, then hands it to the procedure it replaced.
Result subclassProc(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    g_subclassLog->seen.push_back({window, id, wParam, lParam});
    return g_previous(window, id, wParam, lParam);
}

using WindowProcedure = WindowTest;

TEST_F(WindowProcedure, ReplacedProcedureGetsTheMessagesAndCanHandThemOn)
{
    MessageLog log;
    MessageLog subclassed;
    const WindowHandle window = make(&log);
    g_subclassLog = &subclassed;
    // The replaced procedure is the result of the call. It must be stored before the next message
    // arrives, since subclassProc calls through g_previous without a check.
    g_previous = setWindowProcedure(window, subclassProc);
    ASSERT_EQ(g_previous, &recordingProc);

    sendMessage(window, message::user, 1, 2);
    EXPECT_EQ(subclassed.count(message::user), 1);
    EXPECT_EQ(log.count(message::user), 1);

    // After this the subclass is out of the path, so the second message raises only the fixture's
    // count, from 1 to 2.
    EXPECT_EQ(setWindowProcedure(window, g_previous), &subclassProc);
    sendMessage(window, message::user, 1, 2);
    EXPECT_EQ(subclassed.count(message::user), 1);
    EXPECT_EQ(log.count(message::user), 2);

    EXPECT_EQ(setWindowProcedure(window, nullptr), nullptr);
    EXPECT_EQ(setWindowProcedure(WindowHandle{999999}, subclassProc), nullptr);
}

TEST_F(WindowProcedure, CursorAndTopmostAreKept)
{
    // setCursor returns the cursor it replaces, which lets the test put back the one it found.
    const Cursor before = setCursor(Cursor::None);
    EXPECT_EQ(currentCursor(), Cursor::None);
    EXPECT_EQ(setCursor(before), Cursor::None);

    MessageLog log;
    const WindowHandle window = make(&log);
    EXPECT_FALSE(isTopmost(window));
    EXPECT_TRUE(setTopmost(window, true));
    EXPECT_TRUE(isTopmost(window));
    EXPECT_FALSE(setTopmost(WindowHandle::None, true));
}

}  // namespace
}  // namespace win32::testing
