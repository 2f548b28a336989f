/*
 * Drives dialogs built from templates registered here, with a handler that records the messages
 * routed to it. The by-id tests share a fixture with a modeless dialog, since its creation returns
 * and leaves the dialog open for the test body. The modal tests check how creation itself ends,
 * because that call returns only once the dialog is over or could not be shown. Error boxes and
 * log lines are read back from recorders.
 */
#include "editor/controls/wsUIDialog.h"

#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"

#include <string>
#include <vector>

namespace
{

constexpr int kTestDialog = 5001;
constexpr int kField = 10;
constexpr int kThreeState = 11;
constexpr int kBox = 12;
constexpr int kAbsent = 99;

// Registers two dialogs from one template value: the second has everything of 5001 plus the button
// 1199, which it also names as its cancel control.
void registerTestDialog()
{
    win32::DialogTemplate t;
    t.caption = "Test";
    t.width = 200;
    t.height = 100;
    t.controls = {
        {kField, win32::controlClass::edit, 0, "", {10, 10, 110, 22}},
        {kThreeState, win32::controlClass::button, win32::buttonStyle::autoThreeState, "Three", {10, 30, 90, 40}},
        {kBox, win32::controlClass::button, win32::buttonStyle::autoCheckBox, "Box", {10, 45, 90, 55}},
        {win32::idOk, win32::controlClass::button, win32::buttonStyle::defaultPushButton, "OK", {10, 80, 60, 94}},
        {win32::idCancel, win32::controlClass::button, 0, "Cancel", {70, 80, 120, 94}},
    };
    win32::registerDialogTemplate(kTestDialog, t);
    // The broker branch dialog's kind: its cancel control is 1199.
    t.controls.push_back({1199, win32::controlClass::button, 0, "Close", {130, 80, 180, 94}});
    t.cancelId = 1199;
    win32::registerDialogTemplate(1098, t);
}

// Records what it is told; ends its dialog on the ids it is given.
struct Handler : wsMessageHandler
{
    wsUIDialog dialog;
    std::vector<win32::MessageId> seen;
    // Whether the wrapper already held the window's handle when the init message came; two None
    // handles do not count as a match.
    bool handleKnownAtInit = false;
    std::vector<int> endingIds{win32::idOk, win32::idCancel};

    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam) override
    {
        seen.push_back(message);
        if (message == win32::message::initDialog)
            handleKnownAtInit = dialog.handle() == window && window != win32::WindowHandle::None;
        // A command carries the control id in the low 16 bits of wParam and the notification code
        // above it, so the code is masked off before the ids are compared.
        if (message == win32::message::command)
        {
            for (int id : endingIds)
                if (static_cast<int>(wParam & 0xFFFF) == id)
                    dialog.endDialog(id);
        }
    }
};

class wsUIDialogTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        registerTestDialog();
        ASSERT_TRUE(handler.dialog.create(&handler, nullptr, kTestDialog, false, nullptr));
    }
    // The window goes while its handler still exists, because messages sent during destruction are
    // routed to that handler.
    void TearDown() override
    {
        handler.dialog.destroy();
        wsEditorWindowTest::TearDown();
    }

    Handler handler;
    wsUIDialog& dialog = handler.dialog;
};

TEST_F(wsUIDialogTest, HandlerSeesInitWithTheHandleSet)
{
    // Messages sent before the init message find no handler stored yet, so the first one recorded
    // is the init message itself.
    ASSERT_FALSE(handler.seen.empty());
    EXPECT_EQ(handler.seen.front(), win32::message::initDialog);
    EXPECT_TRUE(handler.handleKnownAtInit);
}

TEST_F(wsUIDialogTest, DefaultProcessingFollowsEveryHandledMessage)
{
    // The handler sees the click's messages, and the box still ticks itself.
    const win32::WindowHandle box = dialog.getItem(kBox);
    // The click is posted in client coordinates, while the box's rectangle is in screen
    // coordinates. Subtracting the client origin converts it, and 3 more lands inside the box.
    const win32::Rect outer = win32::getWindowRect(box);
    const win32::Point origin = win32::clientToScreen(dialog.handle(), {0, 0});
    win32::postClick(dialog.handle(), {outer.left - origin.x + 3, outer.top - origin.y + 3});
    win32::pumpPending();
    EXPECT_TRUE(dialog.isChecked(kBox));
    EXPECT_NE(std::find(handler.seen.begin(), handler.seen.end(), win32::message::leftButtonDown), handler.seen.end());
}

TEST_F(wsUIDialogTest, NumbersByControlId)
{
    struct Case
    {
        const char* name;
        std::string text;
        int read;
        float value;
    };
    // In the last row 98 spaces and 52 sevens are typed. The read takes 99 characters, so a single
    // 7 is left after the spaces and the value is 7.
    const Case cases[] = {
        {"exponent", "2.5e1", 1, 25.0f},
        {"no number keeps the value", "none", 0, 3.0f},
        {"only the first 99 characters", std::string(98, ' ') + std::string(52, '7'), 1, 7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dialog.setText(kField, c.text.c_str());
        float value = 3.0f;
        EXPECT_EQ(dialog.getFloat(kField, value), c.read);
        EXPECT_EQ(value, c.value);
    }
    char text[32];
    dialog.setFloat(kField, 0.1f);
    dialog.getText(kField, text, sizeof text);
    EXPECT_STREQ(text, "0.100000");
    dialog.setInt(kField, -42);
    std::int32_t number = 0;
    EXPECT_EQ(dialog.getInt(kField, number), 1);
    EXPECT_EQ(number, -42);
    // Leading spaces and a plus sign are accepted, and reading stops at the first character after
    // the digits.
    dialog.setText(kField, "  +7 apples");
    EXPECT_EQ(dialog.getInt(kField, number), 1);
    EXPECT_EQ(number, 7);
}

// What a person may type into a number field: only a finite number (for a
// size, one above zero) is taken; anything else keeps the old value, and a
// typed text that is refused is told in an error box over the dialog.
TEST_F(wsUIDialogTest, NumberFieldsTakeOnlyFiniteValuesInTheirRangeAndSayWhatTheyRefuse)
{
    struct Case
    {
        const char* typed;
        bool taken;         // as a plain number
        bool takenAsSize;   // as a size or scale
        float value;        // the value taken
        const char* reason; // the box's words for a refusal; none when silent
    };
    // 1e400 is too large for a float and counts as not finite. -5 and 0 are taken as plain numbers
    // but refused as sizes, and the empty text is refused without a box. Where a read is refused
    // the value column goes unused, as the old 3 is expected instead.
    const Case cases[] = {
        {"nan", false, false, 0.0f, "is not a finite number"},
        {"inf", false, false, 0.0f, "is not a finite number"},
        {"-inf", false, false, 0.0f, "is not a finite number"},
        {"1e400", false, false, 0.0f, "is not a finite number"},
        {"-5", true, false, -5.0f, "must be above zero"},
        {"0", true, false, 0.0f, "must be above zero"},
        {"abc", false, false, 0.0f, "is not a number"},
        {"", false, false, 0.0f, nullptr},
        {"2.5", true, true, 2.5f, nullptr},
    };
    constexpr float kOld = 3.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        dialog.setText(kField, c.typed);
        for (const bool size : {false, true})
        {
            SCOPED_TRACE(size ? "a size" : "a number");
            const bool taken = size ? c.takenAsSize : c.taken;
            // A recorder for each read keeps the box count to that read alone: one for a refusal
            // with a reason, none otherwise.
            win32::MessageBoxRecorder boxes;
            float value = kOld;
            EXPECT_EQ(size ? dialog.getPositiveFloat(kField, value) : dialog.getFloat(kField, value), taken ? 1 : 0);
            EXPECT_EQ(value, taken ? c.value : kOld);
            const bool told = !taken && c.reason != nullptr;
            ASSERT_EQ(boxes.requests().size(), told ? 1u : 0u);
            if (!told)
                continue;
            const win32::MessageBoxRequest& box = boxes.requests()[0];
            EXPECT_EQ(box.owner, dialog.handle()) << "over the dialog";
            EXPECT_EQ(box.caption, "Test");
            EXPECT_EQ(box.icon, win32::MessageBoxIcon::Error);
            // The box has to quote what was typed: for -5 read as a size it must contain "'-5'
            // must be above zero".
            EXPECT_NE(box.text.find(std::string("'") + c.typed + "' " + c.reason), std::string::npos) << box.text;
            EXPECT_NE(box.text.find("keeps its value 3"), std::string::npos) << box.text;
        }
    }
}

TEST_F(wsUIDialogTest, TextAndStatesById)
{
    EXPECT_TRUE(dialog.isEmpty(kField));
    EXPECT_TRUE(dialog.setText(kField, "abcdef"));
    char text[4];
    EXPECT_TRUE(dialog.getText(kField, text, sizeof text));
    EXPECT_STREQ(text, "abc");
    EXPECT_FALSE(dialog.isEmpty(kField));
    dialog.clearText(kField);
    EXPECT_TRUE(dialog.isEmpty(kField));

    // getCheck returns the third state, 2, as it is, but isChecked accepts 1 alone, which setCheck
    // then writes.
    dialog.setCheckState(kThreeState, 2);
    EXPECT_EQ(dialog.getCheck(kThreeState), 2);
    EXPECT_FALSE(dialog.isChecked(kThreeState));
    dialog.setCheck(kThreeState, true);
    EXPECT_TRUE(dialog.isChecked(kThreeState));

    dialog.enable(kField, false);
    EXPECT_FALSE(win32::isWindowEnabled(dialog.getItem(kField)));
    dialog.show(kField, false);
    EXPECT_FALSE(win32::isVisible(dialog.getItem(kField)));
    dialog.setFocus(kBox);
    EXPECT_EQ(win32::getFocus(), dialog.getItem(kBox));
}

TEST_F(wsUIDialogTest, PlacesItemsInTheClientArea)
{
    int x = -1;
    int y = -1;
    // The template puts the field at 10, 10 in dialog units, which scale differently across and
    // down: 17 and 16 pixels.
    dialog.getItemPosition(kField, x, y);
    EXPECT_EQ(x, 17); // 10 dialog units
    EXPECT_EQ(y, 16);
    dialog.moveItem(kField, 30, 40);
    dialog.resizeItem(kField, 100, 25);
    // Only the width changes: the height stays the 25 set just before, and the place stays 30, 40.
    dialog.setItemWidth(kField, 60);
    int width = 0;
    int height = 0;
    dialog.getItemPosition(kField, x, y);
    dialog.getItemSize(kField, width, height);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 25);
}

TEST_F(wsUIDialogTest, AbsentControlGivesTheFailureValues)
{
    EXPECT_EQ(dialog.getItem(kAbsent), win32::WindowHandle::None);
    EXPECT_FALSE(dialog.isChecked(kAbsent));
    EXPECT_EQ(dialog.getCheck(kAbsent), -1);
    // The buffer starts filled to show that a failed read still empties it.
    char text[8] = "xyz";
    EXPECT_FALSE(dialog.getText(kAbsent, text, sizeof text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(dialog.setText(kAbsent, "a"));
    EXPECT_FALSE(dialog.isEmpty(kAbsent));
    float value = 5.0f;
    EXPECT_EQ(dialog.getFloat(kAbsent, value), 0);
    EXPECT_EQ(value, 5.0f);
    // Unlike the float read, which keeps the old value, position and size overwrite their outputs
    // with 0.
    int x = 9;
    int y = 9;
    dialog.getItemPosition(kAbsent, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    dialog.getItemSize(kAbsent, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

using wsUIDialogModalTest = wsEditorWindowTest;

TEST_F(wsUIDialogModalTest, ModalThatCannotBeShownWarnsWithoutOwner)
{
    Handler handler;
    int result = 0;
    // Only the low 16 bits of the id count, which leaves 4321. No template is registered here
    // under that number, so the dialog cannot be made.
    EXPECT_FALSE(handler.dialog.create(&handler, nullptr, 0x10000 + 4321, true, &result));
    EXPECT_EQ(result, -1);
    ASSERT_EQ(boxes.requests().size(), 1u);
    const win32::MessageBoxRequest& box = boxes.requests()[0];
    EXPECT_EQ(box.owner, win32::WindowHandle::None);
    EXPECT_EQ(box.caption, "wsUIDialog");
    EXPECT_EQ(box.icon, win32::MessageBoxIcon::Warning);
    EXPECT_EQ(box.text, win32::errorText(win32::errorCode::resourceNotFound));
    EXPECT_TRUE(handler.seen.empty());
}

TEST_F(wsUIDialogModalTest, UnscriptedModalEndsThroughItsCancelControl)
{
    registerTestDialog();
    Handler handler;
    // The handler ends its dialog on the template's cancel control, so the 1199 it passes to
    // endDialog comes out as the result.
    handler.endingIds = {1199};
    int result = 0;
    EXPECT_TRUE(handler.dialog.create(&handler, nullptr, 1098, true, &result));
    EXPECT_EQ(result, 1199);
    EXPECT_EQ(handler.dialog.handle(), win32::WindowHandle::None); // its window died with it
}

TEST_F(wsUIDialogModalTest, ModalIgnoringItsCancelControlEndsWithTwo)
{
    registerTestDialog();
    Handler handler;
    // With no ending ids the handler lets the cancel command pass. The call still returns, with 2
    // and a log line naming the dialog.
    handler.endingIds = {};
    win32::DebugOutputRecorder output;
    int result = 0;
    EXPECT_TRUE(handler.dialog.create(&handler, nullptr, kTestDialog, true, &result));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(output.joined(), "Dialog 5001 ignored its cancel control: ended with 2\n");
}

} // namespace
