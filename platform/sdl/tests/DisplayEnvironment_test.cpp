/*
 * Runs on a display started for the whole program, and checks that a server start that cannot
 * succeed gives its reason and leaves DISPLAY as it was.
 */
#include "platform/sdl/tests/DisplayEnvironment.h"
#include "platform/sdl/tests/XvfbServer.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace sdl::testing {

namespace {

// Registered during static initialisation, before the tests run; GoogleTest takes ownership and
// deletes it. False leaves SdlDisplay uninstalled.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment(false));

TEST(XvfbServerTest, AMissingServerFailsAtOnceWithTheReason)
{
    win32::testing::ScopedEnvironment environment;
    environment.set("PATH", "/nonexistent");
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    XvfbServer server;
    std::string error;
    EXPECT_FALSE(server.start(error));
    EXPECT_NE(error.find("install the xvfb package"), std::string::npos) << error;
    EXPECT_EQ(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "", display) << "the display in use stays";
}

}  // namespace

}  // namespace sdl::testing
