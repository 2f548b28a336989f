// Clicks on the controls of a window that is no dialog reach the controls,
// as on the system: the control acts and tells its parent; the parent never
// sees the click itself.
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/tests/WindowFixture.h"

namespace win32::testing {
namespace {

using ControlRoutingTest = WindowTest;

TEST_F(ControlRoutingTest, ClickOnAListRowSelectsItAndNotifiesTheParent)
{
    initCommonControls();
    MessageLog log;
    const WindowHandle parent = make(&log);
    const WindowHandle list = createWindow({controlClass::listView, "", style::child | style::visible |
                                            listViewStyle::report, 10, 0, 100, 80, parent, nullptr, 7});
    ASSERT_NE(list, WindowHandle::None);
    listInsertColumn(list, 0, "Name", 90, false);
    listInsertItem(list, 0, "first", 0);
    listInsertItem(list, 1, "second", 1);
    log.seen.clear();

    const int secondRow = controlMetrics::headerHeight + controlMetrics::rowHeight + 4;
    postClick(parent, {30, secondRow});
    pumpPending();
    EXPECT_TRUE(listIsSelected(list, 1));
    EXPECT_EQ(log.count(message::notify), 1) << "the list's click";
    EXPECT_EQ(log.count(message::leftButtonDown), 1) << "the parent's procedure still sees it first";

    log.seen.clear();
    postClick(parent, {5, secondRow}); // beside the list
    pumpPending();
    EXPECT_EQ(log.count(message::notify), 0);
    EXPECT_TRUE(listIsSelected(list, 1));
}

// A display hands keys to the top-level window: the field with the focus
// types them, as a Flow Builder's name field must; without a focused
// control inside, nothing types.
TEST_F(ControlRoutingTest, KeysToAWindowReachTheFieldWithTheFocus)
{
    initCommonControls();
    MessageLog log;
    const WindowHandle parent = make(&log);
    const WindowHandle field = createWindow(
        {controlClass::edit, "Default", style::child | style::visible, 10, 0, 100, 20, parent, nullptr, 8});
    ASSERT_NE(field, WindowHandle::None);
    postText(parent, "x");
    pumpPending();
    EXPECT_EQ(getWindowText(field), "Default") << "no focus, no typing";

    postClick(parent, {20, 5});
    pumpPending();
    ASSERT_EQ(getFocus(), field);
    for (int i = 0; i < 7; ++i)
        postKey(parent, key::backspace);
    postText(parent, "Typed");
    pumpPending();
    EXPECT_EQ(getWindowText(field), "Typed");
    EXPECT_GT(log.count(message::character), 0) << "the window's procedure still sees them first";
}

}  // namespace
}  // namespace win32::testing
