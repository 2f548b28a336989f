#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

TEST(MessageBox, RecorderKeepsEveryBoxAndAnswersFromItsScript)
{
    MessageBoxRecorder recorder;
    recorder.queueAnswer(MessageBoxAnswer::No);
    recorder.queueAnswer(MessageBoxAnswer::Cancel);

    const auto owner = static_cast<WindowHandle>(42);
    EXPECT_EQ(messageBox(owner, "Reset?", "Editor", MessageBoxIcon::Question, MessageBoxButtons::YesNo),
              MessageBoxAnswer::No);
    EXPECT_EQ(messageBox(WindowHandle::None, "Go on?", "Editor", MessageBoxIcon::None, MessageBoxButtons::OkCancel),
              MessageBoxAnswer::Cancel);
    EXPECT_EQ(messageBox(WindowHandle::None, "Maximum Number of Open Editors Reached", "Editor", MessageBoxIcon::Error),
              MessageBoxAnswer::Ok)
        << "with the script used up, the default answer";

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
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::OkCancel, 2), MessageBoxAnswer::Cancel);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::YesNo, 2), MessageBoxAnswer::No);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::YesNoCancel, 3), MessageBoxAnswer::Cancel);
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::Ok, 2), MessageBoxAnswer::Ok) << "no second button";
    EXPECT_EQ(defaultAnswer(MessageBoxButtons::OkCancel, 0), MessageBoxAnswer::Ok);

    MessageBoxRecorder recorder;
    EXPECT_EQ(messageBox(WindowHandle::None, "Are you sure that you want to reset the game?", "Reset Game",
                         MessageBoxIcon::Warning, MessageBoxButtons::OkCancel, 2),
              MessageBoxAnswer::Cancel);
    ASSERT_EQ(recorder.requests().size(), 1u);
    EXPECT_EQ(recorder.requests()[0].defaultButton, 2);
}

TEST(MessageBox, AnAnswerTheBoxDoesNotOfferIsNotUsed)
{
    MessageBoxRecorder recorder;
    recorder.queueAnswer(MessageBoxAnswer::Yes);
    EXPECT_EQ(messageBox(WindowHandle::None, "text", "caption"), MessageBoxAnswer::Ok);
    EXPECT_EQ(messageBox(WindowHandle::None, "text", "caption", MessageBoxIcon::None, MessageBoxButtons::YesNo),
              MessageBoxAnswer::Yes)
        << "the unusable answer was dropped, not kept for the next box";
}

TEST(MessageBox, WithoutScriptItWritesToStandardErrorAndNeverWaits)
{
    ::testing::internal::CaptureStderr();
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
    MessageBoxRecorder outer;
    {
        MessageBoxRecorder inner;
        ::testing::internal::CaptureStderr();
        messageBox(WindowHandle::None, "inner", "c");
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(inner.requests().size(), 1u);
    }
    ::testing::internal::CaptureStderr();
    messageBox(WindowHandle::None, "outer", "c");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(outer.requests().size(), 1u);
    EXPECT_EQ(outer.requests()[0].text, "outer");
}

}  // namespace
}  // namespace win32
