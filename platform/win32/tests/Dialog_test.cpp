/*
 * Takes dialogs through their life on the headless display: made from a template, fed keys and
 * clicks, ended, destroyed and painted. A modeless dialog comes from the fixture and acts on
 * posted input once pumpPending runs. dialogBox does not return until its dialog has ended, so a
 * modal test sets up its input beforehand as a DialogScript step, which is handed the dialog; with
 * no script, the cancel control is pressed for it. The tests then check the result, the log, the
 * controls and the frames shown.
 */
#include "platform/win32/tests/DialogFixture.h"

#include "platform/win32/DebugOutput.h"
#include "platform/win32/tests/WindowFixture.h"

namespace win32::testing {
namespace {

TEST_F(DialogTest, ModelessDialogIsMadeFromItsTemplate)
{
    const WindowHandle dialog = modeless();
    ASSERT_NE(dialog, WindowHandle::None);
    EXPECT_TRUE(isDialog(dialog));
    EXPECT_EQ(dialogResourceId(dialog), testDialogId);
    EXPECT_EQ(getWindowText(dialog), "Test");
    // 300 x 200 dialog units in cells of 7 x 13 pixels.
    EXPECT_EQ(getClientRect(dialog), (Rect{0, 0, 525, 325}));
    // Nothing has been pumped yet: the init message is sent while createDialog runs, so its
    // effects are there when the handle comes back.
    ASSERT_EQ(log.count(message::initDialog), 1);
    EXPECT_EQ(log.initParameter, 77);
    const WindowHandle edit = findChildById(dialog, editId);
    ASSERT_NE(edit, WindowHandle::None);
    EXPECT_EQ(getControlId(edit), editId);
    const Point origin = clientToScreen(dialog, {0, 0});
    // Units are cut down to whole pixels: 10 * 7 / 4 = 17.5 gives 17 across, and 10 * 13 / 8 =
    // 16.25 gives 16 down.
    EXPECT_EQ(getWindowRect(edit).left - origin.x, 17);  // 10 units
    EXPECT_EQ(getWindowRect(edit).top - origin.y, 16);
    EXPECT_EQ(findChildById(dialog, 999), WindowHandle::None);
    EXPECT_EQ(getDialogBaseUnits(), packSize(7, 13));
}

TEST_F(DialogTest, ModalThatCannotBeShownAnswersMinusOneWithTheReason)
{
    // Clears what an earlier call may have left, so the error read below is the one that dialogBox
    // set.
    setLastError(errorCode::success);
    EXPECT_EQ(dialogBox(4999, WindowHandle::None, recordingDialogProc, 0), -1);
    EXPECT_EQ(lastError(), errorCode::resourceNotFound);
    EXPECT_EQ(errorText(lastError()), "The specified resource name cannot be found in the image file.\r\n");

    // Now the template is found but its window cannot be made, which gives the same -1 with
    // another error, and the procedure never hears the init message.
    display.refuseWindows(1);
    EXPECT_EQ(dialogBox(testDialogId, WindowHandle::None, recordingDialogProc, 0), -1);
    EXPECT_EQ(lastError(), errorCode::invalidWindowHandle);
    EXPECT_EQ(log.count(message::initDialog), 0);
}

TEST_F(DialogTest, UnscriptedModalPressesItsCancelControl)
{
    DialogTemplate t = testTemplate();
    // An id other than idCancel shows that the press follows the template's cancelId. No control
    // in the template has this id; the command is sent all the same.
    t.cancelId = 1199;
    registerDialogTemplate(4002, t);
    log.endingIds = {1199};
    EXPECT_EQ(dialogBox(4002, WindowHandle::None, recordingDialogProc, 0), 1199);
}

TEST_F(DialogTest, ModalIgnoringItsCancelControlEndsWithTwoAndSaysSo)
{
    // With no ending ids the procedure hears the cancel command but does not call endDialog, so
    // the modal loop has to end the dialog by itself.
    log.endingIds = {};
    DebugOutputRecorder output;
    EXPECT_EQ(dialogBox(testDialogId, WindowHandle::None, recordingDialogProc, 0), idCancel);
    EXPECT_EQ(output.joined(), "Dialog 4001 ignored its cancel control: ended with 2\n");
}

TEST_F(DialogTest, ScriptedModalTypesAndPressesReturn)
{
    std::string typed;
    // Reads the field while the command is handled, before endDialog is called; once dialogBox has
    // returned, the dialog's field is no longer there to ask.
    log.onCommand = [&](WindowHandle dialog, WParam wParam) {
        if ((wParam & 0xFFFF) == idOk)
            typed = getWindowText(findChildById(dialog, editId));
    };
    DialogScript script;
    script.add([](WindowHandle dialog) {
        // Characters posted to the dialog go to the field with the focus, so the focus must be set
        // before they are handled.
        setFocus(findChildById(dialog, editId));
        // "abx" loses its x to the backspace and gains c, which makes "abc"; Enter then presses
        // the default button, OK.
        postText(dialog, "abx");
        postKey(dialog, key::backspace);
        postText(dialog, "c");
        postKey(dialog, key::enter);
    });
    EXPECT_EQ(dialogBox(testDialogId, WindowHandle::None, recordingDialogProc, 0), idOk);
    EXPECT_EQ(typed, "abc");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.shown(), std::vector<int>{testDialogId});
}

TEST_F(DialogTest, EscapeAndTheCloseBoxPressTheCancelControl)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "escape");
        DialogScript script;
        script.add([&](WindowHandle dialog) {
            // The close box arrives as a system command and Escape as a key, yet both must come
            // out as the one command of the cancel control.
            if (closeBox)
                postMessage(dialog, message::systemCommand, systemCommand::close, 0);
            else
                postKey(dialog, key::escape);
        });
        // Both rounds write to the same log, so without this the second round would count the
        // first one's command as well.
        log.seen.clear();
        EXPECT_EQ(dialogBox(testDialogId, WindowHandle::None, recordingDialogProc, 0), idCancel);
        EXPECT_EQ(log.count(message::command), 1);  // pressed once, by the script's input
    }
}

TEST_F(DialogTest, TabMovesTheFocusThroughTheControls)
{
    const WindowHandle dialog = modeless();
    setFocus(findChildById(dialog, editId));
    postKey(dialog, key::tab);
    pumpPending();
    // The check box comes right after the edit field in the template, and Tab goes by the
    // template's order.
    EXPECT_EQ(getFocus(), findChildById(dialog, checkId));
}

TEST_F(DialogTest, ClicksReachTheButtonUnderThePointer)
{
    const WindowHandle dialog = modeless();
    const WindowHandle check = findChildById(dialog, checkId);
    postClick(dialog, centreOf(dialog, checkId));
    pumpPending();
    // An auto check box flips its own state; the recording procedure only takes note of the
    // command that follows.
    EXPECT_EQ(buttonState(check), 1);
    ASSERT_EQ(log.count(message::command), 1);
    EXPECT_EQ(log.lastCommand().wParam, packCommand(checkId, commandCode::buttonClicked));
    EXPECT_EQ(log.lastCommand().lParam, static_cast<LParam>(check));

    // A radio button clears the others of its group.
    const WindowHandle a = findChildById(dialog, radioA);
    const WindowHandle b = findChildById(dialog, radioB);
    postClick(dialog, centreOf(dialog, radioA));
    pumpPending();
    postClick(dialog, centreOf(dialog, radioB));
    pumpPending();
    // The first button was set by its own click before, so the 0 here shows that the click on the
    // second cleared it.
    EXPECT_EQ(buttonState(a), 0);
    EXPECT_EQ(buttonState(b), 1);

    // A disabled control takes no click.
    enableWindow(check, false);
    postClick(dialog, centreOf(dialog, checkId));
    pumpPending();
    // The state is still the 1 from the first click; a click that got through would have turned it
    // back to 0.
    EXPECT_EQ(buttonState(check), 1);
}

TEST_F(DialogTest, ModelessDialogEndsHiddenAndDiesWithItsWindow)
{
    const WindowHandle dialog = modeless();
    EXPECT_TRUE(isVisible(dialog));
    // Ending a modeless dialog hides it but leaves the window alive, so whoever made it still has
    // to call destroyWindow.
    EXPECT_TRUE(endDialog(dialog, 5));
    EXPECT_FALSE(isVisible(dialog));
    destroyWindow(dialog);
    EXPECT_FALSE(isDialog(dialog));
    EXPECT_FALSE(endDialog(dialog, 5));
}

TEST_F(DialogTest, ChildPageLiesInsideItsOwner)
{
    DialogTemplate page;
    // The child style makes the owner the page's parent, so the page is placed in the owner's
    // client area and not on the screen.
    page.style = style::child | style::visible;
    page.width = 40;
    page.height = 16;
    page.controls = {{editId, controlClass::edit, 0, "x", {0, 0, 40, 16}}};
    registerDialogTemplate(4003, page);
    const WindowHandle owner = modeless();
    // Made without modeless(), so it is not on the fixture's list; as a child window it goes when
    // its owner is destroyed.
    const WindowHandle inner = createDialog(4003, owner, recordingDialogProc, 0);
    ASSERT_NE(inner, WindowHandle::None);
    EXPECT_EQ(getParent(inner), owner);
    EXPECT_EQ(getWindowRect(inner).left, clientToScreen(owner, {0, 0}).x);
    // Typing reaches the page's field through the outer dialog.
    setFocus(findChildById(inner, editId));
    postText(owner, "y");
    pumpPending();
    // The field began with "x" from the template, and the typed character goes in behind it.
    EXPECT_EQ(getWindowText(findChildById(inner, editId)), "xy");
}

TEST_F(DialogTest, DialogFaceAndControlsPaint)
{
    const WindowHandle dialog = modeless();
    pumpPending();
    ASSERT_FALSE(display.shown(dialog).fills.empty());
    // The face must be the first fill, as later ones are drawn over it.
    EXPECT_EQ(display.shown(dialog).fills[0].brush, Brush::LightGrey);
    // The button is a window of its own, so its text is in its own frame and not in the dialog's.
    const auto& ok = display.shown(findChildById(dialog, idOk));
    ASSERT_EQ(ok.texts.size(), 1u);
    EXPECT_EQ(ok.texts[0].text, "OK");
}

// The user's input to its owner and to another top-level window while a modal
// dialog runs: each dropped, while a click on the dialog's own button still
// ends it; once it has ended, the owner hears its menu again.
TEST_F(DialogTest, ModalHoldsItsOwnerAndTheOtherWindows)
{
    registerClass({recordingClass, 0, recordingProc});
    MessageLog ownerLog;
    MessageLog otherLog;
    const auto makeWindow = [](MessageLog* windowLog) {
        return createWindow({recordingClass, "w", style::overlappedWindow, 0, 0, 200, 100, WindowHandle::None,
                             windowLog});
    };
    const WindowHandle owner = makeWindow(&ownerLog);
    const WindowHandle other = makeWindow(&otherLog);
    struct Input {
        const char* edge;
        MessageId id;
        WParam wParam;
    };
    const Input inputs[] = {
        {"a click", message::leftButtonDown, mouseKey::left},
        {"a key", message::keyDown, key::del},
        {"a typed character", message::character, 'x'},
        {"a menu command", message::command, 46},
        {"the close box", message::systemCommand, systemCommand::close},
        {"a scroll bar", message::vScroll, scroll::pageDown},
    };
    DialogScript script;
    script.add([&](WindowHandle dialog) {
        for (const Input& input : inputs) {
            postMessage(owner, input.id, input.wParam, 0);
            postMessage(other, input.id, input.wParam, 0);
        }
        pumpPending();  // a step that hands out the queue itself is held as well
        // The first batch was handed out by the step's own pump. This second one stays queued for
        // the loop inside dialogBox, so both ways out of the queue are tried.
        for (const Input& input : inputs) {
            postMessage(owner, input.id, input.wParam, 0);
            postMessage(other, input.id, input.wParam, 0);
        }
        // Posted behind the held input, so the dialog can end by it only if the messages before it
        // do not block the queue.
        postClick(dialog, centreOf(dialog, idOk));
    });
    EXPECT_EQ(dialogBox(testDialogId, owner, recordingDialogProc, 0), idOk);
    // The hold is over now, so input that had been kept back and not dropped would arrive here and
    // show in the counts below.
    pumpPending();
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.edge);
        EXPECT_EQ(ownerLog.count(input.id), 0);
        EXPECT_EQ(otherLog.count(input.id), 0);
    }
    postMessage(owner, message::command, 46, 0);
    pumpPending();
    EXPECT_EQ(ownerLog.count(message::command), 1) << "the hold ends with the dialog";
    setUserData(owner, 0);
    setUserData(other, 0);
    destroyWindow(owner);
    destroyWindow(other);
}

}  // namespace
}  // namespace win32::testing
