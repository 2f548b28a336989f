/*
 * Checks what the options dialog shows on opening and what it leaves in its options after OK or
 * Cancel. A test that opens the dialog first adds a step to a DialogScript, because run() comes
 * back only once the dialog has ended. The step receives the open window, works the controls by
 * their ids and posts the key that closes it. The outcome is then read from ok and options on the
 * dialog object.
 */
#include "editor/dialogs/wsEditorOptionsDialog.h"

#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <string>

namespace
{

using wsEditorOptionsDialogTest = wsEditorWindowTest;

// The dialog's control ids are plain ints while the child lookup takes an unsigned id, hence the
// cast here and in fieldText.
void setField(win32::WindowHandle dialog, int id, const char* text)
{
    win32::setWindowText(win32::findChildById(dialog, static_cast<std::uint32_t>(id)), text);
}

std::string fieldText(win32::WindowHandle dialog, int id)
{
    return win32::getWindowText(win32::findChildById(dialog, static_cast<std::uint32_t>(id)));
}

TEST_F(wsEditorOptionsDialogTest, NewOptionsHaveTheDefaults)
{
    const wsEditorOptions options;
    EXPECT_EQ(options.gridSpacingX, 1.0f);
    EXPECT_EQ(options.gridSpacingY, 1.0f);
    EXPECT_EQ(options.gridSpacingZ, 1.0f);
    EXPECT_EQ(options.gridAxes, 0);
    EXPECT_EQ(options.snapDistance, 1.0f);
    EXPECT_EQ(options.heightOffset, 0.0f);
    EXPECT_FALSE(options.lockToTerrain);
    EXPECT_FALSE(options.alignToNormal);
    // A dialog that has not run reports the same ok value, 0, as a cancelled one.
    const wsEditorOptionsDialog dialog;
    EXPECT_EQ(dialog.ok, 0);
    EXPECT_EQ(dialog.options.snapDistance, 1.0f);
}

TEST_F(wsEditorOptionsDialogTest, OkReadsTheFieldsBack)
{
    wsEditorOptionsDialog dialog;
    // Y is unticked and Z ticked below, so 0x80 with Y goes in and 0x80 with Z must come out: OK
    // may change only the bits that have a check box.
    dialog.options.gridAxes = 0x80 | wsEditorOptions::kAxisY; // a bit the dialog does not show stays
    dialog.options.heightOffset = 0.25f;
    // The dialog opens with its top-left corner at the pointer, which the checks on placed rely
    // on.
    win32::setCursorPos({5, 6});
    win32::DialogScript script;
    // Captured inside the step, while the window exists, and compared after run().
    std::string offsetShown;
    win32::Rect placed;
    script.add([&](win32::WindowHandle window) {
        placed = win32::getWindowRect(window);
        offsetShown = fieldText(window, wsEditorOptionsDialog::kHeightOffset);
        EXPECT_EQ(win32::buttonState(win32::findChildById(window, wsEditorOptionsDialog::kAxisY)), 1);
        // A negative snap distance becomes 0, whereas a refused spacing keeps its old value.
        setField(window, wsEditorOptionsDialog::kSnapDistance, "-5");
        setField(window, wsEditorOptionsDialog::kSpacingX, "2.5");
        setField(window, wsEditorOptionsDialog::kSpacingZ, "not a number");
        win32::setButtonState(win32::findChildById(window, wsEditorOptionsDialog::kAxisY), 0);
        win32::setButtonState(win32::findChildById(window, wsEditorOptionsDialog::kAxisZ), 1);
        win32::setButtonState(win32::findChildById(window, wsEditorOptionsDialog::kLockToTerrain), 1);
        // Goes last, because Enter ends the dialog with whatever the fields hold by then.
        win32::postKey(window, win32::key::enter);
    });
    dialog.run();
    EXPECT_EQ(placed.left, 5);
    EXPECT_EQ(placed.top, 6);
    EXPECT_EQ(offsetShown, "0.250000");
    EXPECT_EQ(dialog.ok, 1);
    EXPECT_EQ(dialog.options.snapDistance, 0.0f);
    EXPECT_EQ(dialog.options.gridSpacingX, 2.5f);
    EXPECT_EQ(dialog.options.gridSpacingZ, 1.0f); // kept
    EXPECT_EQ(dialog.options.gridAxes, 0x80 | wsEditorOptions::kAxisZ);
    EXPECT_TRUE(dialog.options.lockToTerrain);
    EXPECT_FALSE(dialog.options.alignToNormal);
}

TEST_F(wsEditorOptionsDialogTest, CancelChangesNothing)
{
    wsEditorOptionsDialog dialog;
    win32::DialogScript script;
    script.add([&](win32::WindowHandle window) {
        // Both edits differ from the defaults, 1.0 and unticked, so one that got through Escape
        // would show below.
        setField(window, wsEditorOptionsDialog::kSnapDistance, "9");
        win32::setButtonState(win32::findChildById(window, wsEditorOptionsDialog::kAlignToNormal), 1);
        win32::postKey(window, win32::key::escape);
    });
    dialog.run();
    EXPECT_EQ(dialog.ok, 0);
    EXPECT_EQ(dialog.options.snapDistance, 1.0f);
    EXPECT_FALSE(dialog.options.alignToNormal);
}

// A spacing snapping divides by keeps its old value unless the typed one is
// finite and positive: otherwise snapped eggs and markers would land on
// infinite or undefined positions, which scene saves then write.
TEST_F(wsEditorOptionsDialogTest, ASpacingThatIsNotFiniteAndPositiveKeepsItsValue)
{
    struct Case
    {
        const char* typed;
        // The spacing expected after OK: the starting 2.0 when the text is refused, otherwise the
        // typed number.
        float kept;
    };
    // Two cases are refused because of float's range: 1e39 is above the largest float, about
    // 3.4e38, and 1e-39 is positive but so small that dividing 1 by it would exceed that limit
    // too.
    for (const Case& c : {Case{"inf", 2.0f}, Case{"-inf", 2.0f}, Case{"nan", 2.0f}, Case{"1e-39", 2.0f},
                          Case{"0", 2.0f}, Case{"-3", 2.0f}, Case{"1e39", 2.0f}, Case{"0.5", 0.5f}})
    {
        // The cases share their assertions, so a failure needs the typed text to tell which one it
        // was.
        SCOPED_TRACE(c.typed);
        wsEditorOptionsDialog dialog;
        // Starts from 2.0 and not the default 1.0, so that keeping the value can be told from
        // resetting it.
        dialog.options.gridSpacingX = dialog.options.gridSpacingY = dialog.options.gridSpacingZ = 2.0f;
        win32::DialogScript script;
        script.add([&](win32::WindowHandle window) {
            for (int field : {wsEditorOptionsDialog::kSpacingX, wsEditorOptionsDialog::kSpacingY,
                              wsEditorOptionsDialog::kSpacingZ})
                setField(window, field, c.typed);
            win32::postKey(window, win32::key::enter);
        });
        dialog.run();
        // A refused spacing does not stop OK; the dialog still ends as accepted.
        EXPECT_EQ(dialog.ok, 1);
        EXPECT_EQ(dialog.options.gridSpacingX, c.kept);
        EXPECT_EQ(dialog.options.gridSpacingY, c.kept);
        EXPECT_EQ(dialog.options.gridSpacingZ, c.kept);
    }
}

} // namespace
