#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/tests/OpenGlWarmUp.h"
#include "platform/sdl/tests/XvfbServer.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace sdl::testing {

namespace {

// The server and SDL's video for the whole test program.
class DisplayEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // OpenGL drawn by the processor, the same on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        ASSERT_TRUE(server_.start(error)) << error;
        ASSERT_TRUE(video_.start()) << "SDL's video did not start on Xvfb: " << video_.whyNot();
        warmUpOpenGl();
    }
    void TearDown() override
    {
        video_.stop();
        server_.stop();
    }

private:
    XvfbServer server_;
    SdlVideo video_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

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
