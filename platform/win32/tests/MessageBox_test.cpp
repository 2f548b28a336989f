/*
 * Exercises messageBox along the routes its answer can take: a script held by a live
 * MessageBoxRecorder, the default button where no script answers, and a modal dialog driven by a
 * DialogScript. The first tests show no dialog and check the recorded requests, the choice of the
 * default and the line written to standard error. The later fixture meets the box as a window,
 * finds its controls by id and answers it with posted clicks and keys. A recorder works by being
 * alive, so its scope decides which calls it sees.
 */
#include "platform/win32/MessageBox.h"

#include "platform/win32/MessageBoxDialog.h"
#include "platform/win32/tests/DialogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace win32 {
namespace {

TEST(MessageBox, RecorderKeepsEveryBoxAndAnswersFromItsScript)
{
    // The recorder is not passed to messageBox. Constructing it is enough for the calls below to
    // reach it, so it has to exist before the first box.
    MessageBoxRecorder recorder;
    recorder.queueAnswer(MessageBoxAnswer::No);
    recorder.queueAnswer(MessageBoxAnswer::Cancel);

    // An arbitrary handle other than None, so that the recorded request can be seen to carry the
    // owner through. No window is made for it.
    const auto owner = static_cast<WindowHandle>(42);
    EXPECT_EQ(messageBox(owner, "Reset?", "Editor", MessageBoxIcon::Question, MessageBoxButtons::YesNo),
              MessageBoxAnswer::No);
    EXPECT_EQ(messageBox(WindowHandle::None, "Go on?", "Editor", MessageBoxIcon::None, MessageBoxButtons::OkCancel),
              MessageBoxAnswer::Cancel);
    // This call leaves out the buttons. Both queued answers went to the two boxes above, so Ok can
    // only come from the default of the box itself.
    EXPECT_EQ(messageBox(WindowHandle::None, "Maximum Number of Open Editors Reached", "Editor", MessageBoxIcon::Error),
              MessageBoxAnswer::Ok)
        << "with the script used up, the default answer";

    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(recorder.requests().size(), 3u);
    const MessageBoxRequest& first = recorder.requests()[0];
    EXPECT_EQ(first.owner, owner);
    EXPECT_EQ(first.text, "Reset?");
    EXPECT_EQ(first.caption, "Editor");
    EXPECT_EQ(first.icon, MessageBoxIcon::Question);
    EXPECT_EQ(first.buttons, MessageBoxButtons::YesNo);
    EXPECT_EQ(recorder.requests()[2].icon, MessageBoxIcon::Error);
}

TEST(MessageBox, DefaultAnswerIsTheFirstButton)
{
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::Ok), MessageBoxAnswer::Ok);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::OkCancel), MessageBoxAnswer::Ok);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::YesNo), MessageBoxAnswer::Yes);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::YesNoCancel), MessageBoxAnswer::Yes);
}

TEST(MessageBox, TheCallerCanMakeALaterButtonTheDefault)
{
    // Button numbers count from 1, so 3 of Yes, No and Cancel is Cancel. A number that names no
    // button, such as 2 for OK alone or 0, falls back to the first one.
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::OkCancel, 2), MessageBoxAnswer::Cancel);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::YesNo, 2), MessageBoxAnswer::No);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::YesNoCancel, 3), MessageBoxAnswer::Cancel);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::Ok, 2), MessageBoxAnswer::Ok) << "no second button";
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::OkCancel, 0), MessageBoxAnswer::Ok);

    MessageBoxRecorder recorder;
    // Nothing is queued in the recorder, so the last argument decides: button 2 of OK and Cancel
    // gives Cancel.
    EXPECT_EQ(messageBox(WindowHandle::None, "Are you sure that you want to reset the game?", "Reset Game",
                         MessageBoxIcon::Warning, MessageBoxButtons::OkCancel, 2),
              MessageBoxAnswer::Cancel);
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].defaultButton, 2);
}

TEST(MessageBox, AnAnswerTheBoxDoesNotOfferIsNotUsed)
{
    MessageBoxRecorder recorder;
    // Yes is not among the answers of a box with OK alone, so the first box below has to give its
    // own default instead of the scripted answer.
    recorder.queueAnswer(MessageBoxAnswer::Yes);
    EXPECT_EQ(messageBox(WindowHandle::None, "text", "caption"), MessageBoxAnswer::Ok);
    EXPECT_EQ(messageBox(WindowHandle::None, "text", "caption", MessageBoxIcon::None, MessageBoxButtons::YesNo),
              MessageBoxAnswer::Yes)
        << "the unusable answer was dropped, not kept for the next box";
}

TEST(MessageBox, WithoutScriptItWritesToStandardErrorAndNeverWaits)
{
    ::testing::internal::CaptureStderr();
    // No recorder is alive here, so the answer is the first of Yes, No and Cancel. The line
    // carries the caption, the text and, in brackets, the label of the button that was taken.
    const MessageBoxAnswer answer = messageBox(WindowHandle::None, "Korlan has either not been installed.",
                                               "Korlan Error", MessageBoxIcon::None, MessageBoxButtons::YesNoCancel);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, MessageBoxAnswer::Yes);
    EXPECT_EQ(written, "[message box] Korlan Error: Korlan has either not been installed. [Yes]\n");
}

TEST(MessageBox, StandardErrorShowsTheCodePageTextsAsUtf8)
{
    MessageBoxRecorder recorder;
    ::testing::internal::CaptureStderr();
    // The bytes follow Windows code page 1252: 0xE9 becomes U+00E9, 0x80 becomes U+20AC and 0x9F
    // becomes U+0178, while 0x81, which has no character there, passes through as U+0081. When
    // editing the literal, remember that a hex escape swallows every hex digit after it, so a byte
    // followed by a letter from a to f needs a split string.
    messageBox(WindowHandle::None, "Korlan n'a pas \xE9t\xE9 install\xE9 \x80\x81\x9F\xFF", "Erreur Korlan");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[message box] Erreur Korlan: "
              "Korlan n'a pas \u00E9t\u00E9 install\u00E9 \u20AC\u0081\u0178\u00FF [OK]\n");
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].text, "Korlan n'a pas \xE9t\xE9 install\xE9 \x80\x81\x9F\xFF")
        << "the recorder keeps the bytes as given";
}

TEST(MessageBox, RecordersNest)
{
    // The newest living recorder gets the boxes. When the inner one is destroyed at the end of its
    // block, the outer one takes over again.
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        ::testing::internal::CaptureStderr();
        // The capture only keeps the box's line out of the test output, so its text is thrown
        // away.
        messageBox(WindowHandle::None, "inner", "c");
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(inner.requests().size(), 1u);
    }
    ::testing::internal::CaptureStderr();
    messageBox(WindowHandle::None, "outer", "c");
    ::testing::internal::GetCapturedStderr();
    // A size of 1 also shows that the inner box never reached the outer recorder.
    ASSERT_EQ(outer.requests().size(), 1u);
    EXPECT_EQ(outer.requests()[0].text, "outer");
}

}  // namespace
}  // namespace win32

// The box as a person meets it where modal dialogs are shown (a display, or
// here a script of dialog steps): the caption, the text line by line, one
// button per answer with the default focused, and the answer taken by
// click or key.
namespace win32::testing {
namespace {

class MessageBoxDialogTest : public DialogTest {
protected:
    // Gives the centre of a control relative to the client area of the box. getWindowRect answers
    // in screen coordinates, so the client origin has to be taken off: a control from 110 to 190
    // in a box whose client area starts at 100 has its middle at 150 - 100 = 50.
    static Point middle(WindowHandle box, std::uint32_t id)
    {
        const Rect outer = getWindowRect(findChildById(box, id));
        const Point origin = clientToScreen(box, {0, 0});
        return {(outer.left + outer.right) / 2 - origin.x, (outer.top + outer.bottom) / 2 - origin.y};
    }
    // Collects the text lines from consecutive control ids and stops at the first id without a
    // child, so a gap in the ids would hide the lines after it. A box without text controls gives
    // an empty list.
    static std::vector<std::string> lines(WindowHandle box)
    {
        std::vector<std::string> out;
        for (std::uint32_t id = messageBoxDialog::firstTextId; findChildById(box, id) != WindowHandle::None; ++id)
            out.push_back(getWindowText(findChildById(box, id)));
        return out;
    }
};

TEST_F(MessageBoxDialogTest, ShowsItsTextAndButtonsAndTakesTheAnswerByClickOrKey)
{
    // The default button counts from 1, and act runs while the box is open and has to bring about
    // the answer.
    struct Case {
        const char* name;
        MessageBoxButtons buttons;
        int defaultButton;
        std::vector<std::uint32_t> ids;  // the buttons, left to right
        std::function<void(WindowHandle)> act;
        MessageBoxAnswer answer;
    };
    // The key code is captured by value because the returned action runs long after this call has
    // ended.
    const auto press = [](WParam keyCode) {
        return [keyCode](WindowHandle box) {
            postKey(box, keyCode);
            pumpPending();
        };
    };
    const auto clickOn = [](std::uint32_t id) {
        return [id](WindowHandle box) {
            postClick(box, middle(box, id));
            pumpPending();
        };
    };
    const Case cases[] = {
        {"Return takes the default Cancel of a reset", MessageBoxButtons::OkCancel, 2, {idOk, idCancel},
         press(key::enter), MessageBoxAnswer::Cancel},
        {"a click on OK", MessageBoxButtons::OkCancel, 2, {idOk, idCancel}, clickOn(idOk), MessageBoxAnswer::Ok},
        {"a click on No", MessageBoxButtons::YesNoCancel, 1, {messageBoxDialog::idYes, messageBoxDialog::idNo, idCancel},
         clickOn(messageBoxDialog::idNo), MessageBoxAnswer::No},
        {"Escape answers Cancel", MessageBoxButtons::YesNoCancel, 1,
         {messageBoxDialog::idYes, messageBoxDialog::idNo, idCancel}, press(key::escape), MessageBoxAnswer::Cancel},
        {"Escape on OK alone answers OK", MessageBoxButtons::Ok, 1, {idOk}, press(key::escape), MessageBoxAnswer::Ok},
        {"Tab then Return takes the next button", MessageBoxButtons::YesNo, 1,
         {messageBoxDialog::idYes, messageBoxDialog::idNo},
         [](WindowHandle box) {
             // Escape must leave this box open, so that Tab can still move the focus from Yes to
             // No and Return can take No.
             postKey(box, key::escape);  // a box without Cancel stays
             postKey(box, key::tab);
             postKey(box, key::enter);
             pumpPending();
         },
         MessageBoxAnswer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        std::vector<std::string> shown;
        std::string caption;
        std::vector<int> buttonLefts;
        WindowHandle focused = WindowHandle::None;
        // This step runs while messageBox below is still waiting for its answer, so it has to be
        // added beforehand. It fills the locals by reference, and they are checked once the call
        // has returned.
        script.add([&](WindowHandle box) {
            EXPECT_EQ(dialogResourceId(box), messageBoxDialog::resourceId);
            caption = getWindowText(box);
            shown = lines(box);
            for (std::uint32_t id : c.ids) {
                // A failed ASSERT leaves only this lambda, not the test, and then c.act is not
                // reached.
                ASSERT_NE(findChildById(box, id), WindowHandle::None) << id;
                buttonLefts.push_back(getWindowRect(findChildById(box, id)).left);
            }
            focused = getFocus();
            // Button 2 of {idOk, idCancel} is index 1, so Cancel is expected to have the focus.
            EXPECT_EQ(focused, findChildById(box, c.ids[static_cast<std::size_t>(c.defaultButton - 1)]))
                << "the default button has the focus";
            c.act(box);
        });
        ::testing::internal::CaptureStderr();
        const MessageBoxAnswer answer = messageBox(WindowHandle::None, "Can't save scene -\nThe folder is missing",
                                                   "Save Scene", MessageBoxIcon::Error, c.buttons, c.defaultButton);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(script.done()) << "the box was shown";
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(caption, "Save Scene");
        EXPECT_EQ(shown, (std::vector<std::string>{"Can't save scene -", "The folder is missing"}));
        // The positions were gathered in the order of c.ids, so a sorted list means that the
        // screen order matches the case.
        EXPECT_TRUE(std::is_sorted(buttonLefts.begin(), buttonLefts.end())) << "left to right";
        EXPECT_NE(written.find("[message box] Save Scene: "), std::string::npos) << "the line on standard error too";
    }
}

}  // namespace
}  // namespace win32::testing
