/*
 * Checks drawing through a DeviceContext, which works from beginPaint to endPaint of its window.
 * The text runs and fills made in between are read back from HeadlessDisplay as the frame the
 * window shows, and a paint replaces that frame only if the window was invalid when it began.
 * Further tests cover measuring text, painting on demand with updateWindow, and the background
 * fill that scrollChildren leaves for the next paint.
 */
#include "platform/win32/Paint.h"

#include "platform/win32/tests/WindowFixture.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

using testing::MessageLog;

class PaintTest : public testing::WindowTest {
};

TEST_F(PaintTest, TextRunsAndFillsOfThePaintAreWhatTheWindowShows)
{
    MessageLog log;
    const WindowHandle window = make(&log, style::overlappedWindow | style::visible);

    // No invalidate is needed first: a new window is ready to take its first paint.
    const PaintInfo paint = beginPaint(window);
    ASSERT_NE(paint.context, DeviceContext::None);
    // Both setters return the earlier setting, so these lines also show what a fresh context
    // starts with: the system font and an opaque background.
    EXPECT_EQ(selectFont(paint.context, StockFont::FixedPitch), StockFont::System);
    EXPECT_EQ(setBackgroundMode(paint.context, BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_TRUE(fillRect(paint.context, {0, 0, 100, 16}, Brush::LightGrey));
    // A start left of the client area is allowed, and the display keeps the position as given,
    // here -3.
    EXPECT_TRUE(textOut(paint.context, -3, 0, "first"));
    EXPECT_TRUE(textOut(paint.context, -3, 16, "second"));
    endPaint(window);

    const HeadlessDisplay::Frame& frame = display.shown(window);
    ASSERT_EQ(frame.texts.size(), 2u);
    EXPECT_EQ(frame.texts[0].text, "first");
    EXPECT_EQ(frame.texts[1].at, (Point{-3, 16}));
    EXPECT_EQ(frame.texts[1].font, StockFont::FixedPitch);
    ASSERT_EQ(frame.fills.size(), 1u);
    EXPECT_EQ(frame.fills[0].area, (Rect{0, 0, 100, 16}));
    EXPECT_EQ(frame.fills[0].brush, Brush::LightGrey);

    // A paint of a valid window draws nothing and leaves what the window shows.
    const PaintInfo valid = beginPaint(window);
    EXPECT_EQ(valid.area, (Rect{}));
    // An empty paint area does not make the call fail: textOut still returns true, and the frame
    // keeps its two texts.
    EXPECT_TRUE(textOut(valid.context, 0, 0, "clipped"));
    endPaint(window);
    EXPECT_EQ(display.shown(window).texts.size(), 2u);

    // The next paint of an invalid window replaces what it shows.
    invalidate(window, false);
    const PaintInfo again = beginPaint(window);
    textOut(again.context, 0, 0, "only");
    endPaint(window);
    ASSERT_EQ(display.shown(window).texts.size(), 1u);
    EXPECT_EQ(display.shown(window).texts[0].text, "only");
}

TEST_F(PaintTest, EveryCharacterTakesOneCellOfItsFont)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    const PaintInfo paint = beginPaint(window);
    // Measuring goes by the font selected at that moment. The width is the character count times
    // the cell width, and the height is one cell whatever the length.
    EXPECT_EQ(measureText(paint.context, "abc"), (Size{3 * systemFontCell.width, systemFontCell.height}));
    selectFont(paint.context, StockFont::FixedPitch);
    EXPECT_EQ(measureText(paint.context, "abcd"), (Size{4 * fixedFontCell.width, fixedFontCell.height}));
    EXPECT_EQ(measureText(paint.context, ""), (Size{0, fixedFontCell.height})) << "an empty run is a line high";
    endPaint(window);

    // A new paint starts with the system font again.
    const PaintInfo next = beginPaint(window);
    EXPECT_EQ(measureText(next.context, "a").height, systemFontCell.height);
    endPaint(window);
}

TEST_F(PaintTest, AContextDrawsNothingOutsideItsPaint)
{
    MessageLog log;
    const WindowHandle window = make(&log);
    invalidate(window, false);
    const PaintInfo paint = beginPaint(window);
    endPaint(window);
    // The context value is still held here although its paint is over. The drawing calls refuse it
    // with false, and measuring gives a zero size.
    EXPECT_FALSE(textOut(paint.context, 0, 0, "late"));
    EXPECT_FALSE(fillRect(paint.context, {0, 0, 1, 1}, Brush::LightGrey));
    EXPECT_EQ(measureText(paint.context, "late"), (Size{}));
    EXPECT_FALSE(textOut(DeviceContext::None, 0, 0, "none"));
    EXPECT_TRUE(display.shown(window).texts.empty());
    // A handle that names no window gives the None context, which textOut rejects as shown above.
    EXPECT_EQ(beginPaint(static_cast<WindowHandle>(999999)).context, DeviceContext::None);
}

TEST_F(PaintTest, UpdateWindowPaintsAnInvalidVisibleWindowAtOnce)
{
    MessageLog log;
    const WindowHandle window = make(&log, style::overlappedWindow | style::visible);
    // The new window is still due a paint. This empty one validates it, so that updateWindow has
    // nothing to do, and clearing the log lets the later count of 1 stand for updateWindow alone.
    beginPaint(window);
    endPaint(window);
    log.seen.clear();

    EXPECT_FALSE(updateWindow(window)) << "nothing to paint";
    invalidate(window, false);
    EXPECT_TRUE(updateWindow(window));
    // The paint message has already reached the procedure, although no message loop ran here.
    EXPECT_EQ(log.count(message::paint), 1);
    EXPECT_FALSE(isInvalid(window)) << "the default procedure validated it";

    showWindow(window, false);
    invalidate(window, false);
    EXPECT_FALSE(updateWindow(window)) << "a hidden window is not painted";
}

TEST_F(PaintTest, ScrolledChildrenLeaveTheClassBackgroundForTheNextPaint)
{
    // The background brush belongs to the window class, so this test registers a class of its own
    // with a white one.
    registerClass({"paint test backed", 0, testing::recordingProc, Cursor::None, Brush::White});
    MessageLog log;
    const WindowHandle window =
        createWindow({"paint test backed", "", style::overlappedWindow | style::visible, 0, 0, 200, 100,
                      WindowHandle::None, &log});
    ASSERT_NE(window, WindowHandle::None);
    const WindowHandle child = make(&log, style::child | style::visible, window, {10, 10, 60, 30});
    const Rect client = getClientRect(window);

    // Even with an erase request, the class brush does not show up among the fills of an ordinary
    // paint.
    invalidate(window, true);
    beginPaint(window);
    endPaint(window);
    EXPECT_TRUE(display.shown(window).fills.empty()) << "an ordinary paint draws only what its window draws";

    ASSERT_TRUE(scrollChildren(window, 0, -40));
    // The child started at y = 10 in the client area, and 10 - 40 = -30. Taking off the client
    // origin turns the screen position back into a client one.
    EXPECT_EQ(getWindowRect(child).top - clientToScreen(window, {0, 0}).y, -30);
    EXPECT_TRUE(isInvalid(child));
    beginPaint(window);
    endPaint(window);
    // The test draws nothing itself, so this single fill of the whole client area comes from the
    // scroll. The paint after it finds the request used up.
    ASSERT_EQ(display.shown(window).fills.size(), 1u);
    EXPECT_EQ(display.shown(window).fills[0].area, client);
    EXPECT_EQ(display.shown(window).fills[0].brush, Brush::White);

    invalidate(window, true);
    beginPaint(window);
    endPaint(window);
    EXPECT_TRUE(display.shown(window).fills.empty()) << "once only";
    setUserData(window, 0);
    destroyWindow(window);
}

}  // namespace
}  // namespace win32
