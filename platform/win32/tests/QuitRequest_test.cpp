/*
 * Checks that SIGINT and SIGTERM, once the handler is installed, raise a flag that stays up until
 * clearQuitRequest.
 */
#include "platform/win32/QuitRequest.h"

#include <gtest/gtest.h>

#include <csignal>

namespace win32 {
namespace {

TEST(QuitRequest, InterruptAndTerminationOnlySetTheFlag)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        clearQuitRequest();
        ASSERT_TRUE(installQuitRequestHandler());
        EXPECT_FALSE(quitRequested());
        ASSERT_EQ(std::raise(signal), 0);  // the process lives on
        EXPECT_TRUE(quitRequested());
        clearQuitRequest();
        EXPECT_FALSE(quitRequested());
        // Restores the default action, so that later tests do not run with this handler.
        std::signal(signal, SIG_DFL);
    }
}

}  // namespace
}  // namespace win32
