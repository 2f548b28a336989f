/*
 * Checks the Tree Editor by itself: its panes, scrolling, message routing and stored placement,
 * and the list that holds open editors. A recording owner stands where an EditTool window would
 * be, so a test can see which messages are passed on and which stop at the editor. Most checks
 * read the real windows back, with positions taken relative to the parent's client area. Opening
 * runs a parameters panel first, and that panel's units later decide how many pixels a scroll step
 * moves the panes.
 */
#include "editor/tree/wsTreeEditor.h"

#include "editor/tests/wsEditorTestTools.h"
#include "editor/tree/wsTreeEditorList.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <vector>

namespace
{

// The Tree Editor's owner: the messages it was handed.
struct TreeEditorOwner : wsMessageHandler
{
    void handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam, win32::LParam) override
    {
        // Only the message and its wParam are kept, which is enough to tell a close request from
        // other system commands.
        heard.push_back({message, wParam});
    }
    std::vector<std::pair<win32::MessageId, win32::WParam>> heard;
};

// A child's outer rectangle on its parent's client area.
win32::Rect treeEditorPlace(win32::WindowHandle child)
{
    // Window rectangles are in screen coordinates, so the screen position of the parent's client
    // corner is taken off: a child at 310 in a client area starting at 10 lies at 300.
    const win32::Rect outer = win32::getWindowRect(child);
    const win32::Point origin = win32::clientToScreen(win32::getParent(child), {0, 0});
    return {outer.left - origin.x, outer.top - origin.y, outer.right - origin.x, outer.bottom - origin.y};
}

class wsTreeEditorTest : public wsEditorWindowTest
{
protected:
    void TearDown() override
    {
        // Also runs after the list test, which never opens this editor, so close() has to accept
        // an editor that isn't open.
        editor.close();
        wsEditorWindowTest::TearDown();
    }

    void openEditor() { ASSERT_TRUE(editor.open(nullptr, &owner)); }
    // The position matters only for the two thumb requests; the line and page cases pass 0.
    void scrollMessage(bool vertical, win32::WParam request, int position)
    {
        win32::sendMessage(editor.window().handle(), vertical ? win32::message::vScroll : win32::message::hScroll,
                           win32::packScroll(request, position), 0);
    }

    // Declared before the editor, so it outlives the editor that sends it messages.
    TreeEditorOwner owner;
    wsTreeEditor editor;
};

TEST_F(wsTreeEditorTest, OpensWithItsPanesListAndScrollBarsAfterItsParametersPanel)
{
    win32::DialogScript script;
    openEditor();
    EXPECT_EQ(script.shown(), std::vector<int>{1097}) << "the parameters panel ran, and was closed";
    EXPECT_EQ(editor.parameters().controlCount(), 0) << "no values, no rows";

    const win32::WindowHandle window = editor.window().handle();
    EXPECT_EQ(win32::getWindowText(window), "Tree Editor");
    const win32::Rect outer = win32::getWindowRect(window);
    EXPECT_EQ(outer.left, 10);
    EXPECT_EQ(outer.top, 10);
    EXPECT_EQ(outer.width(), 900);
    EXPECT_EQ(outer.height(), 800);
    const std::uint32_t bars = win32::style::vScroll | win32::style::hScroll;
    // Compared with the whole mask, so that a single missing scroll bar fails the check.
    EXPECT_EQ(win32::getStyle(window) & bars, bars);
    EXPECT_EQ(win32::getStyle(editor.tree().handle()) & bars, bars);
    EXPECT_TRUE(win32::isVisible(window));

    ASSERT_EQ(editor.list().getItemCount(), 50);
    char text[64];
    // Rows are numbered from 0, so 49 is the last of the 50.
    ASSERT_TRUE(editor.list().getItemText(49, 0, text, sizeof text));
    EXPECT_STREQ(text, "49_BigLongTestName");
    EXPECT_EQ(editor.list().getItemParam(49), 49);

    const win32::Rect client = win32::getClientRect(window);
    const win32::Rect tree = treeEditorPlace(editor.tree().handle());
    const win32::Rect list = treeEditorPlace(editor.list().handle());
    EXPECT_EQ(tree.left, 0);
    EXPECT_EQ(tree.width(), 300);
    EXPECT_EQ(tree.height(), client.height());
    EXPECT_EQ(list.left, 300);
    EXPECT_EQ(list.width(), 200);
}

TEST_F(wsTreeEditorTest, OpeningAnOpenEditorOnlyRaisesIt)
{
    win32::DialogScript script;
    openEditor();
    const win32::WindowHandle window = editor.window().handle();
    // Takes the foreground away first; otherwise the window could be in front without having been
    // raised.
    win32::setForegroundWindow(win32::WindowHandle::None);
    ASSERT_TRUE(editor.open(nullptr, &owner));
    EXPECT_EQ(editor.window().handle(), window);
    EXPECT_EQ(win32::getForegroundWindow(), window);
    EXPECT_EQ(script.shown().size(), 1u) << "no second panel";
}

TEST_F(wsTreeEditorTest, PanesFollowTheClientWidth)
{
    struct Case
    {
        int width;
        int treeWidth;
        int listX;
        int rightWidth;
    };
    // The tree takes up to 300 and the list follows it directly, but the right pane keeps its
    // start at 500 and gets what is left: 900 - 500 = 400, 500 - 500 = 0 and 250 - 500 = -250,
    // which isn't clamped.
    for (const Case& c : {Case{900, 300, 300, 400}, Case{250, 250, 250, -250}, Case{500, 300, 300, 0}})
    {
        SCOPED_TRACE(c.width);
        const wsTreeEditor::Panes panes = wsTreeEditor::panesFor(c.width, 77);
        EXPECT_EQ(panes.tree.X, 0);
        EXPECT_EQ(panes.tree.W, c.treeWidth);
        EXPECT_EQ(panes.list.X, c.listX);
        EXPECT_EQ(panes.list.W, 200);
        EXPECT_EQ(panes.right.X, 500);
        EXPECT_EQ(panes.right.W, c.rightWidth);
        for (const enArea2d& pane : {panes.tree, panes.list, panes.right})
        {
            EXPECT_EQ(pane.Y, 0);
            EXPECT_EQ(pane.H, 77);
        }
    }

    openEditor();
    // At 250 the client area is narrower than the tree's usual 300, so the tree fills it and the
    // list starts at its right edge.
    editor.window().setClientSize(250, 300);
    EXPECT_EQ(treeEditorPlace(editor.list().handle()).left, 250);
    EXPECT_EQ(treeEditorPlace(editor.tree().handle()).width(), 250);

    // A pane put in on the right starts at 500 once there is room.
    auto pane = std::make_unique<wsWindow>();
    ASSERT_TRUE(pane->create(nullptr, &editor.window(), win32::style::child));
    // Taken before the move below, which leaves the local pointer empty.
    const win32::WindowHandle right = pane->handle();
    editor.setRightPane(std::move(pane));
    editor.window().setClientSize(800, 300);
    EXPECT_EQ(treeEditorPlace(right).left, 500);
    // 800 - 500 = 300.
    EXPECT_EQ(treeEditorPlace(right).width(), 300);
    EXPECT_TRUE(win32::isVisible(right));
    editor.setRightPane(nullptr);
    EXPECT_FALSE(win32::isWindow(right)) << "the previous pane goes";
}

TEST_F(wsTreeEditorTest, ScrollRequestsMoveThePositionsWithinTheirRange)
{
    openEditor();
    struct Case
    {
        bool vertical;
        win32::WParam request;
        int thumb;
        int expected;
    };
    using win32::scroll::lineDown, win32::scroll::lineUp, win32::scroll::pageDown, win32::scroll::pageUp,
        win32::scroll::thumbPosition, win32::scroll::thumbTrack;
    // The cases run on one editor, each from the position the last one left, so their order
    // matters. Across, a line is 10 and a page 100: 0, 10, 110, then 100. A thumb at 10000 gives
    // 10000 / 10 = 1000, the upper end, where a page down changes nothing. Request 8 leaves the
    // position as it is. Down, a line is 1 and a page 100: 1, 101, then 500 from the thumb, 400
    // and 399.
    for (const Case& c : {Case{false, lineDown, 0, 10}, Case{false, pageDown, 0, 110}, Case{false, lineUp, 0, 100},
                          Case{false, thumbTrack, 10000, 1000}, Case{false, pageDown, 0, 1000},
                          Case{false, pageUp, 0, 900}, Case{false, thumbPosition, 0, 0}, Case{false, lineUp, 0, 0},
                          Case{false, 8, 0, 0}, Case{true, lineDown, 0, 1}, Case{true, pageDown, 0, 101},
                          Case{true, thumbPosition, 5000, 500}, Case{true, pageUp, 0, 400}, Case{true, lineUp, 0, 399}})
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.request << " " << c.thumb);
        scrollMessage(c.vertical, c.request, c.thumb);
        EXPECT_EQ(c.vertical ? editor.vScroll() : editor.hScroll(), c.expected);
        const win32::ScrollState bar = win32::getScrollState(
            editor.window().handle(), c.vertical ? win32::ScrollBar::Vertical : win32::ScrollBar::Horizontal);
        // The bar's range is ten times that of the positions, and one step of rounding is allowed.
        EXPECT_NEAR(bar.position, c.expected * 10, 1) << "the bar runs to 10000";
    }
}

TEST_F(wsTreeEditorTest, ScrollingMovesThePanesByThePanelsUnits)
{
    openEditor();
    const int h = editor.parameters().horizontalUnit();
    const int v = editor.parameters().verticalUnit();
    // With a unit of 0 the expected shifts below would be 0 and prove nothing.
    ASSERT_GT(h, 0);
    ASSERT_GT(v, 0);
    const win32::WindowHandle list = editor.list().handle();
    // Taken with both positions at 0, so every later place is this one minus the scrolled
    // distance.
    const win32::Rect before = treeEditorPlace(list);

    editor.setHScroll(10000); // clamped to the whole range: 300 units across
    EXPECT_EQ(editor.hScroll(), 1000);
    // A higher position moves the panes left: 1000 of 1000 is the full 300 units of h pixels each.
    EXPECT_EQ(treeEditorPlace(list).left, before.left - 300 * h);
    editor.setVScroll(100); // a tenth of 5000 units down
    // 100 of 1000 is a tenth of the range, so 5000 / 10 = 500 units of v pixels each.
    EXPECT_EQ(treeEditorPlace(list).top, before.top - 500 * v);
    editor.setVScroll(100);
    EXPECT_EQ(treeEditorPlace(list).top, before.top - 500 * v) << "unchanged: nothing moves";
    editor.setHScroll(0);
    editor.setVScroll(0);
    // Back at 0 the panes must be exactly where they began, with no pixels lost to rounding.
    EXPECT_EQ(treeEditorPlace(list).left, before.left);
    EXPECT_EQ(treeEditorPlace(list).top, before.top);
}

TEST_F(wsTreeEditorTest, TheCloseBoxGoesToTheOwnerAndMenuCommandsStopHere)
{
    openEditor();
    const win32::WindowHandle window = editor.window().handle();
    win32::sendMessage(window, win32::message::command, 2, 0);
    EXPECT_TRUE(owner.heard.empty());
    // Unlike the menu command, this one is passed on. The recording owner does nothing with it, so
    // the editor stays open.
    win32::sendMessage(window, win32::message::systemCommand, win32::systemCommand::close, 0);
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(owner.heard[0].first, win32::message::systemCommand);
    EXPECT_EQ(owner.heard[0].second, win32::systemCommand::close);
    EXPECT_TRUE(editor.isOpen()) << "the owner decides";
}

TEST_F(wsTreeEditorTest, ClosingKeepsThePlacementForTheNextOpening)
{
    openEditor();
    editor.window().moveResize(30, 40, 600, 500);
    // Copied before closing, to check afterwards that the tree control went with its window.
    const win32::WindowHandle tree = editor.tree().handle();
    editor.close();
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(win32::isWindow(tree));
    EXPECT_EQ(editor.placement().x, 30);
    EXPECT_EQ(editor.placement().width, 600);
    // The second opening uses the stored placement instead of the first one's corner at 10, 10.
    openEditor();
    const win32::Rect outer = win32::getWindowRect(editor.window().handle());
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    EXPECT_EQ(outer.height(), 500);
}

TEST_F(wsTreeEditorTest, TheListCountsOpenEditorsAndClosesRemovedOnes)
{
    wsTreeEditorList& list = wsTreeEditorList::instance();
    // The list is shared by the process, so the checks count from what is already open.
    const int open = list.openCount();
    wsTreeEditor* made = list.create();
    EXPECT_EQ(list.openCount(), open + 1);
    // A new editor goes to the end, at the index equal to the old count. Indexes past the end or
    // below 0 give null.
    EXPECT_EQ(list.at(open), made);
    EXPECT_EQ(list.at(open + 1), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    ASSERT_TRUE(made->open(nullptr, &owner));
    const win32::WindowHandle window = made->window().handle();
    // Removing an editor also closes its window, so the caller needn't call close() first.
    list.remove(made);
    EXPECT_FALSE(win32::isWindow(window));
    EXPECT_EQ(list.openCount(), open);
    list.remove(made); // no longer open: nothing
    EXPECT_EQ(wsTreeEditorList::instance().openCount(), open);
}

} // namespace
