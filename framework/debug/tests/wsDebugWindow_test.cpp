/*
 * Drives the debug window through a headless display and checks its text buffer, its scrolling and
 * what it paints. Text goes in through write and input through window messages; results come from
 * the window's own getters, its scroll bars and the display's latest frame. Scrolling only marks
 * the window for painting, so a test that looks at the frame after a scroll calls updateWindow
 * first, while write paints by itself. Window heights are set in whole text lines, which makes the
 * expected top lines simple sums.
 */
#include "framework/debug/wsDebugWindow.h"

#include "core/text/enLog.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using win32::HeadlessDisplay;

// Both scroll bars are part of the style because the tests read their positions back.
constexpr std::uint32_t kStyle = win32::style::overlappedWindow | win32::style::vScroll | win32::style::hScroll;
constexpr int kLineHeight = win32::fixedFontCell.height;

// Installs a headless display for each test and puts the previous backend back at the end. The
// display is declared before the window, so it is destroyed after it.
class wsDebugWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = win32::setDisplayBackend(&display); }
    void TearDown() override
    {
        // The window has to go while the headless display is still the backend that it was created
        // on.
        debug.close();
        win32::Message m;
        // Empties the message queue, so that nothing posted in this test reaches the next one.
        while (win32::peekMessage(m, win32::Peek::Remove))
        {
        }
        win32::setDisplayBackend(m_previous);
    }

    // Opens the window with room for exactly that many lines.
    void openShowing(int lines, bool closable = false)
    {
        // A failing ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(debug.open(nullptr, kStyle, closable));
        // Replaces the 480 x 520 client area that open sets.
        debug.getWindow().setClientSize(480, lines * kLineHeight);
    }

    void writeLines(int from, int count)
    {
        // Line i of the text reads "line i" when numbering starts at 0, so a painted text tells
        // its own line index.
        for (int i = from; i < from + count; ++i)
            debug.write(("line " + std::to_string(i) + "\n").c_str());
    }

    // The texts of the window's latest paint, top to bottom.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        // Empty lines draw no text run, so the result can be shorter than the number of lines
        // shown.
        for (const HeadlessDisplay::TextRun& run : display.shown(debug.getWindow().handle()).texts)
            texts.push_back(run.text);
        return texts;
    }

    void send(win32::MessageId message, win32::WParam wParam)
    {
        // sendMessage returns after the window has handled the message, so the effect can be
        // checked on the next line.
        win32::sendMessage(debug.getWindow().handle(), message, wParam, 0);
    }

    int scrollPosition(win32::ScrollBar bar) const
    {
        return win32::getScrollState(debug.getWindow().handle(), bar).position;
    }

    HeadlessDisplay display;
    wsDebugWindow debug;

private:
    win32::DisplayBackend* m_previous = nullptr;
};

TEST_F(wsDebugWindowTest, OpensAtItsPlaceAndSize)
{
    ASSERT_TRUE(debug.open(nullptr, kStyle, false));
    const wsWindow& window = debug.getWindow();
    EXPECT_EQ(window.getClientSize(), (win32::Size{480, 520}));
    EXPECT_EQ(window.getWindowRect().left, 160);
    EXPECT_EQ(window.getWindowRect().top, 40);
    EXPECT_EQ(win32::getWindowText(window.handle()), "Debug");
    EXPECT_TRUE(win32::isVisible(window.handle()));
    // The bar's range is fixed and does not grow with the text; positions are scaled to it.
    EXPECT_EQ(win32::getScrollState(window.handle(), win32::ScrollBar::Vertical).maximum, 10000);
    EXPECT_EQ(scrollPosition(win32::ScrollBar::Vertical), 0);

    debug.centre();
    const wsWindow::Area centred = window.getWindowRect();
    // The headless desktop is 1024 x 768.
    EXPECT_EQ(centred.left, 1024 / 2 - centred.width / 2);
    EXPECT_EQ(centred.top, 768 / 2 - centred.height / 2);

    debug.close();
    // Makes the next window creation fail, which open has to pass on as false.
    display.refuseWindows(1);
    EXPECT_FALSE(debug.open(nullptr, kStyle, false));
    EXPECT_FALSE(debug.isOpen());
}

TEST_F(wsDebugWindowTest, TextWrittenBeforeItOpensIsDropped)
{
    debug.write("early\n");
    EXPECT_EQ(debug.getLineCount(), 0);
    EXPECT_EQ(debug.getLength(), 0u);

    openShowing(10);
    debug.write("late\n");
    EXPECT_EQ(debug.getLineCount(), 1);
    EXPECT_STREQ(debug.getText(), "late\n");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"late"}));
}

TEST_F(wsDebugWindowTest, FollowsTheEndOfTheText)
{
    openShowing(40);
    writeLines(0, 600);
    EXPECT_EQ(debug.getLinesShown(), 40);
    // 600 lines with room for 40 put the top at 600 - 40 = 560.
    EXPECT_EQ(debug.getTopLine(), 560);

    const HeadlessDisplay::Frame& frame = display.shown(debug.getWindow().handle());
    ASSERT_EQ(frame.texts.size(), 40u);
    EXPECT_EQ(frame.texts.front().text, "line 560");
    EXPECT_EQ(frame.texts.back().text, "line 599");
    EXPECT_EQ(frame.texts.back().at, (win32::Point{0, 39 * kLineHeight}));
    EXPECT_EQ(frame.texts.back().font, win32::StockFont::FixedPitch);
}

// A long session logs hundreds of thousands of lines: a line written while
// the window follows the end looks through that line, not through every line
// before the top, and the window shows the same lines as one scrolled there.
TEST_F(wsDebugWindowTest, ALineWrittenToALongLogWalksOnlyThatLine)
{
    openShowing(40);
    // The lines are 0 to 4999; the one written next makes 5001, and 5001 - 40 = 4961 becomes the
    // top.
    writeLines(0, 5000);
    const std::string last = "line 5000\n";
    debug.write(last.c_str());
    EXPECT_EQ(debug.getTopLine(), 4961);
    EXPECT_LE(debug.lastScrollWalk(), last.size()) << "the scroll walked the log from its start";
    EXPECT_EQ(shownTexts().front(), "line 4961");
    EXPECT_EQ(shownTexts().back(), "line 5000");
    debug.scrollTo(100);
    // scrollTo leaves the window waiting for its paint; without this call the frame would still
    // show the old lines.
    win32::updateWindow(debug.getWindow().handle());
    EXPECT_EQ(shownTexts().front(), "line 100") << "back up: from the text's start";
    debug.scrollTo(4000);
    win32::updateWindow(debug.getWindow().handle());
    EXPECT_EQ(shownTexts().front(), "line 4000");
}

TEST_F(wsDebugWindowTest, ANewLineAfterScrollingUpJumpsBackToTheEnd)
{
    openShowing(40);
    writeLines(0, 600);
    // One page is the 40 lines shown, so the top goes from 560 to 520.
    send(win32::message::keyDown, win32::key::pageUp);
    EXPECT_EQ(debug.getTopLine(), 520);
    debug.write("one more\n");
    // The text now has 601 lines, and 601 - 40 = 561.
    EXPECT_EQ(debug.getTopLine(), 561);
    EXPECT_EQ(shownTexts().back(), "one more");
}

TEST_F(wsDebugWindowTest, TextWithoutLineFeedExtendsTheLastLine)
{
    openShowing(10);
    debug.write("abc");
    debug.write("def");
    // Lines are counted by their line feeds, so an unfinished line is painted but not counted.
    EXPECT_EQ(debug.getLineCount(), 0);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"abcdef"}));
}

TEST_F(wsDebugWindowTest, PastTheEndTheWindowIsFilledWithEmptyGreyLines)
{
    openShowing(10);
    debug.write("one\n\nthree\n");
    const HeadlessDisplay::Frame& frame = display.shown(debug.getWindow().handle());
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"one", "three"}));
    // Every line position gets its grey background, ten in all, while only the two lines with text
    // add a text run.
    ASSERT_EQ(frame.fills.size(), 10u);
    EXPECT_EQ(frame.fills[9].area, (win32::Rect{0, 9 * kLineHeight, 480, 10 * kLineHeight}));
    EXPECT_EQ(frame.fills[9].brush, win32::Brush::LightGrey);
    EXPECT_EQ(frame.texts[1].at.y, 2 * kLineHeight) << "the empty line keeps its place";

    // A window whose height is not a whole number of lines shows a part line too.
    debug.getWindow().setClientSize(480, 10 * kLineHeight + 1);
    // Writing repaints and so counts the lines anew: the eleventh starts at 10 x kLineHeight, one
    // pixel above the lower edge.
    debug.write("x");
    EXPECT_EQ(debug.getLinesShown(), 11);
}

TEST_F(wsDebugWindowTest, OnlyAClosableWindowClosesOnTheCloseCommand)
{
    openShowing(10, false);
    send(win32::message::systemCommand, win32::systemCommand::close);
    EXPECT_TRUE(debug.isOpen()) << "the application's window stays";
    debug.close();

    openShowing(10, true);
    debug.write("help text\n");
    send(win32::message::systemCommand, win32::systemCommand::close);
    EXPECT_FALSE(debug.isOpen()) << "a help window closes";

    // Neither close nor open touches the text buffer; only clear empties it.
    openShowing(10);
    EXPECT_STREQ(debug.getText(), "help text\n") << "the text survives a close and a reopen";
}

TEST_F(wsDebugWindowTest, TheVerticalBarAndKeysMoveTheTopLine)
{
    openShowing(40);
    writeLines(0, 600);

    send(win32::message::vScroll, win32::packScroll(win32::scroll::thumbTrack, 5000));
    EXPECT_EQ(debug.getTopLine(), 300);
    EXPECT_EQ(scrollPosition(win32::ScrollBar::Vertical), 5000);
    win32::updateWindow(debug.getWindow().handle());
    EXPECT_EQ(shownTexts().front(), "line 300");

    struct Case
    {
        const char* name;
        win32::MessageId message;
        win32::WParam wParam;
        int top; // after the step, from 300
    };
    // A page is 40 lines here, which gives 340 and 260 from 300; the thumb at the end of its range
    // gives the line count itself.
    const Case cases[] = {
        {"line down", win32::message::vScroll, win32::scroll::lineDown, 301},
        {"line up", win32::message::vScroll, win32::scroll::lineUp, 299},
        {"page down", win32::message::vScroll, win32::scroll::pageDown, 340},
        {"page up", win32::message::vScroll, win32::scroll::pageUp, 260},
        {"thumb position", win32::message::vScroll, win32::packScroll(win32::scroll::thumbPosition, 10000), 600},
        {"key down", win32::message::keyDown, win32::key::down, 301},
        {"key up", win32::message::keyDown, win32::key::up, 299},
        {"key page down", win32::message::keyDown, win32::key::pageDown, 340},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        debug.scrollTo(300);
        send(c.message, c.wParam);
        EXPECT_EQ(debug.getTopLine(), c.top);
    }

    debug.scrollTo(-5);
    EXPECT_EQ(debug.getTopLine(), 0);
    debug.scrollTo(5000);
    // The top may reach 600, one past the last line's index, which shows only empty lines.
    EXPECT_EQ(debug.getTopLine(), 600) << "clamped to the line count";
    EXPECT_EQ(scrollPosition(win32::ScrollBar::Vertical), 10000);
}

TEST_F(wsDebugWindowTest, TheHorizontalBarShiftsTheText)
{
    openShowing(10);
    debug.write("wide line\n");
    send(win32::message::hScroll, win32::scroll::lineDown);
    EXPECT_EQ(debug.getHorizontalOffset(), 10);
    send(win32::message::hScroll, win32::scroll::pageDown);
    // A line step is 10 pixels and a page step 100, so 10 + 100 = 110.
    EXPECT_EQ(debug.getHorizontalOffset(), 110);
    // The offset's range of 1000 pixels is spread over the bar's 10000 positions, so 110 pixels
    // stand at 1100.
    EXPECT_EQ(scrollPosition(win32::ScrollBar::Horizontal), 1100);
    win32::updateWindow(debug.getWindow().handle());
    // Scrolling right moves text and background to the left, hence the negative x.
    EXPECT_EQ(display.shown(debug.getWindow().handle()).texts[0].at.x, -110);
    EXPECT_EQ(display.shown(debug.getWindow().handle()).fills[0].area.left, -110);

    send(win32::message::hScroll, win32::packScroll(win32::scroll::thumbTrack, 5000));
    // Ten thumb positions make one pixel: 5000 / 10 = 500.
    EXPECT_EQ(debug.getHorizontalOffset(), 500);
    send(win32::message::hScroll, win32::packScroll(win32::scroll::thumbPosition, 10000));
    EXPECT_EQ(debug.getHorizontalOffset(), 1000);
    send(win32::message::hScroll, win32::scroll::pageDown);
    EXPECT_EQ(debug.getHorizontalOffset(), 1000) << "clamped";
    debug.setHorizontalOffset(-7);
    EXPECT_EQ(debug.getHorizontalOffset(), 0);
    send(win32::message::hScroll, win32::scroll::pageUp);
    EXPECT_EQ(debug.getHorizontalOffset(), 0);
}

TEST_F(wsDebugWindowTest, TheBufferDoublesAndClearEmptiesIt)
{
    openShowing(10);
    EXPECT_EQ(debug.getCapacity(), wsDebugWindow::kInitialSize);
    const std::string block(3000, 'a');
    debug.write(block.c_str());
    debug.write("\nend\n");
    // The 3000 characters and their terminator do not fit in 2048 bytes but do in 4096; the five
    // characters of the second write then fit without growing.
    EXPECT_EQ(debug.getCapacity(), 4096u);
    EXPECT_EQ(std::string(debug.getText()), block + "\nend\n");
    EXPECT_EQ(debug.getLineCount(), 2);

    // Moves both offsets away from zero, so that clear has something to reset.
    debug.scrollTo(1);
    debug.setHorizontalOffset(30);
    debug.clear();
    EXPECT_EQ(debug.getLength(), 0u);
    EXPECT_EQ(debug.getLineCount(), 0);
    EXPECT_EQ(debug.getTopLine(), 0);
    EXPECT_EQ(debug.getHorizontalOffset(), 0);
    debug.write("after\n");
    win32::updateWindow(debug.getWindow().handle());
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"after"}));
}

TEST_F(wsDebugWindowTest, TextBeyondTheLimitIsDropped)
{
    openShowing(2);
    // A single write may go past the limit, because only the length stored before it is compared.
    // The next write then finds the limit exceeded and is dropped, even though it is one
    // character.
    const std::string huge(wsDebugWindow::kMaxStored + 1, 'x');
    debug.write(huge.c_str());
    EXPECT_EQ(debug.getLength(), huge.size()) << "the limit applies to what is stored already";
    debug.write("\n");
    EXPECT_EQ(debug.getLength(), huge.size());
    EXPECT_EQ(debug.getLineCount(), 0);
}

TEST_F(wsDebugWindowTest, TheProgramsWindowEchoesTheLogToTheDebuggerOutput)
{
    win32::DebugOutputRecorder debugger;
    // Built with the echo switched on, unlike the fixture's window.
    wsDebugWindow program(true);
    ASSERT_TRUE(program.open(nullptr, kStyle, false));
    // The window is not the log's sink yet, so this text is stored but must not reach the debugger
    // output.
    program.write("not from the log\n");
    enWriter* previous = enLog::swapSink(&program);
    logPrintf("from the log\n");
    // Puts the old sink back, since the log must not keep pointing at a window that ends with this
    // test.
    enLog::setSink(previous);
    EXPECT_EQ(debugger.joined(), "from the log\n");
    EXPECT_NE(std::string(program.getText()).find("from the log\n"), std::string::npos);

    // An editor's help window keeps its text to itself.
    ASSERT_TRUE(debug.open(nullptr, kStyle, true));
    previous = enLog::swapSink(&debug);
    logPrintf("help\n");
    enLog::setSink(previous);
    EXPECT_EQ(debugger.joined(), "from the log\n");
    // Closed here, while the headless display is still installed.
    program.close();
}

} // namespace
