/*
 * Runs the name dialog with a scripted step in the user's place, then checks the name and the
 * accepted flag. The script is set up before run(), because run() returns after the dialog has
 * ended. Inside the step the window is open and can be read; results wanted later are copied to
 * locals. Posted keys and text wait in the message queue until the dialog or an explicit pump
 * handles them.
 */
#include "editor/dialogs/wsEditNameDialog.h"

#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <cstring>
#include <string>

namespace
{

using wsEditNameDialogTest = wsEditorWindowTest;

// Looks the edit field up afresh by its id, since each run of the dialog has its own window.
win32::WindowHandle field(win32::WindowHandle dialog)
{
    return win32::findChildById(dialog, wsEditNameDialog::kNameField);
}

TEST_F(wsEditNameDialogTest, OkOnTheUnchangedTextKeepsTheName)
{
    wsEditNameDialog dialog;
    dialog.name = enName("Fred");
    win32::DialogScript script;
    std::string shown;
    script.add([&](win32::WindowHandle window) {
        shown = win32::getWindowText(field(window));
        win32::postKey(window, win32::key::enter);
    });
    EXPECT_TRUE(dialog.run());
    EXPECT_EQ(shown, "Fred");
    EXPECT_TRUE(dialog.accepted);
    EXPECT_EQ(dialog.name, enName("Fred"));
    EXPECT_EQ(script.shown(), std::vector<int>{1028});
}

TEST_F(wsEditNameDialogTest, CancelAfterTypingKeepsTheCallersName)
{
    wsEditNameDialog dialog;
    dialog.name = enName("Fred");
    win32::DialogScript script;
    script.add([&](win32::WindowHandle window) {
        win32::setFocus(field(window));
        // The characters land after the existing "Fred", so the test also shows that the opening
        // text is not replaced by typing.
        win32::postText(window, "dy");
        // Without this pump the posted characters would still be queued and the field would read
        // "Fred".
        win32::pumpPending();
        EXPECT_EQ(win32::getWindowText(field(window)), "Freddy");
        win32::postKey(window, win32::key::escape);
    });
    // The result of run() is true for a cancelled dialog too; the accepted flag is what tells OK
    // from Cancel.
    EXPECT_TRUE(dialog.run());
    EXPECT_FALSE(dialog.accepted);
    EXPECT_EQ(dialog.name, enName("Fred"));
}

TEST_F(wsEditNameDialogTest, TypedNameIsTakenOnOk)
{
    wsEditNameDialog dialog;
    win32::DialogScript script;
    std::string shown;
    script.add([&](win32::WindowHandle window) {
        shown = win32::getWindowText(field(window));
        // Empties the field first, so that the result is "abc" with nothing left of the opening
        // text.
        win32::setWindowText(field(window), "");
        win32::setFocus(field(window));
        win32::postText(window, "abc");
        // Queued behind the characters, so the field holds the whole text by the time Enter ends
        // the dialog.
        win32::postKey(window, win32::key::enter);
    });
    dialog.run();
    EXPECT_EQ(shown, "Null"); // the text of the name with id 0
    EXPECT_TRUE(dialog.accepted);
    EXPECT_STREQ(dialog.name.getText(), "abc");
}

TEST_F(wsEditNameDialogTest, LongTextIsCutTo255Characters)
{
    wsEditNameDialog dialog;
    win32::DialogScript script;
    // 45 characters more than the name can take, so the cut shows in the result.
    const std::string typed(300, 'q');
    script.add([&](win32::WindowHandle window) {
        win32::setWindowText(field(window), typed);
        win32::postKey(window, win32::key::enter);
    });
    dialog.run();
    EXPECT_EQ(std::string(dialog.name.getText()), typed.substr(0, 255));
}

TEST_F(wsEditNameDialogTest, OpensAtTheMousePointerEvenPartlyOffScreen)
{
    wsEditNameDialog dialog;
    win32::setCursorPos({1000, 760});
    win32::DialogScript script;
    win32::Rect placed;
    win32::Rect client;
    script.add([&](win32::WindowHandle window) {
        placed = win32::getWindowRect(window);
        client = win32::getClientRect(window);
    });
    dialog.run();
    EXPECT_EQ(placed.left, 1000);
    EXPECT_EQ(placed.top, 760);
    // The client area alone is 325 pixels wide, so the right edge is at 1325 or beyond: the dialog
    // is not moved back to fit.
    EXPECT_GT(placed.right, 1024);
    // 186 x 68 dialog units in cells of 7 x 13 pixels.
    EXPECT_EQ(client.width(), 186 * 7 / 4);
    // Both sizes round down: 1302 / 4 gives 325 and 884 / 8 gives 110.
    EXPECT_EQ(client.height(), 68 * 13 / 8);
    EXPECT_FALSE(dialog.accepted); // unscripted after the step: its cancel control
}

TEST_F(wsEditNameDialogTest, PaintsItsFieldAndButtonsWhereTheTemplatePutsThem)
{
    // The same rectangles the display test probes: dialog units in cells of 7 x 13.
    const win32::Rect fieldArea{16 * 7 / 4, 16 * 13 / 8, 169 * 7 / 4, 28 * 13 / 8};
    // Pixels 26, 68, 113, 91. Each edge is rounded down by itself, which makes the height 91 - 68
    // = 23, while converting the 14 units at once would give 22.
    const win32::Rect okArea{15 * 7 / 4, 42 * 13 / 8, 65 * 7 / 4, 56 * 13 / 8};
    wsEditNameDialog dialog;
    dialog.name = enName("abc");
    win32::DialogScript script;
    script.add([&](win32::WindowHandle window) {
        // Lets the pending paint messages run, so that the display has recorded the controls'
        // drawing before it is read below.
        win32::pumpPending();
        const win32::Point origin = win32::clientToScreen(window, {0, 0});
        const auto inDialog = [&](win32::WindowHandle control) {
            // Window rectangles are in screen coordinates; taking off the dialog's client origin
            // makes them comparable with the template's places.
            const win32::Rect outer = win32::getWindowRect(control);
            return win32::Rect{outer.left - origin.x, outer.top - origin.y, outer.right - origin.x,
                               outer.bottom - origin.y};
        };
        const win32::WindowHandle ok = win32::findChildById(window, win32::idOk);
        EXPECT_EQ(inDialog(field(window)), fieldArea);
        EXPECT_EQ(inDialog(ok), okArea);
        const auto& edit = display.shown(field(window));
        ASSERT_FALSE(edit.fills.empty());
        // The bordered field's client area lies one pixel inside its place.
        EXPECT_EQ(edit.fills[0].area, (win32::Rect{0, 0, fieldArea.width() - 2, fieldArea.height() - 2}));
        EXPECT_EQ(edit.fills[0].brush, win32::Brush::White);
        ASSERT_FALSE(edit.texts.empty());
        EXPECT_EQ(edit.texts[0].text, "abc");
        const auto& button = display.shown(ok);
        ASSERT_GE(button.fills.size(), 2u);
        EXPECT_EQ(button.fills[1].area, (win32::Rect{0, 0, okArea.width(), 1})); // the frame's top edge
        EXPECT_EQ(button.fills[1].brush, win32::Brush::Black);
    });
    dialog.run();
}

} // namespace
