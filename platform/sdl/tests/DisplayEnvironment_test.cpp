#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/tests/XvfbServer.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <SDL.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORLAN_HAS_LSAN 1
#endif

#include <cstdlib>
#include <string>

namespace sdl::testing {

namespace {

// The software rasteriser compiles its first pipeline into memory it keeps for
// the process, reached only through frames the leak checker cannot walk: one
// triangle drawn before the tests, with leak checking off, keeps that out of
// the report.
void warmUpOpenGl()
{
#ifdef KORLAN_HAS_LSAN
    __lsan_disable();
#endif
    SDL_Window* window = SDL_CreateWindow("warm-up", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context) {
        glBegin(GL_TRIANGLES);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        glFinish();
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
#ifdef KORLAN_HAS_LSAN
    __lsan_enable();
#endif
}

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
