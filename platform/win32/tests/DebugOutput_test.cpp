/*
 * Checks that the innermost live recorder takes the debug texts, and that the outer one takes over
 * when it ends, without the inner texts.
 */
#include "platform/win32/DebugOutput.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

TEST(DebugOutput, RecorderKeepsEachTextWhileItLives)
{
    DebugOutputRecorder outer;
    {
        DebugOutputRecorder inner;
        outputDebugString("one\n");
        // The view ends after 4 characters, so "three" must not be recorded.
        outputDebugString(std::string_view("two\nthree", 4));
        EXPECT_EQ(inner.texts(), (std::vector<std::string>{"one\n", "two\n"}));
    }
    outputDebugString("after");
    EXPECT_EQ(outer.joined(), "after");
}

}  // namespace
}  // namespace win32
