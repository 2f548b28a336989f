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

}  // namespace
}  // namespace win32::testing
