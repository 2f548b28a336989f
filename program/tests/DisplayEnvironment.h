#pragma once
// The X server, SDL's video and the SDL windows for a whole test program of
// the game drawn by OpenGL: registered once however many of its files
// include this.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/tests/OpenGlWarmUp.h"
#include "platform/sdl/tests/XvfbServer.h"

class DisplayEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // OpenGL drawn by the processor, the same on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        ASSERT_TRUE(m_server.start(error)) << error;
        ASSERT_TRUE(m_video.start()) << "SDL's video did not start on Xvfb: " << m_video.whyNot();
        sdl::testing::warmUpOpenGl();
        m_display = std::make_unique<sdl::SdlDisplay>();
        m_display->install();
    }
    void TearDown() override
    {
        if (m_display)
            m_display->uninstall();
        m_display.reset();
        m_video.stop();
        m_server.stop();
    }

private:
    sdl::testing::XvfbServer m_server;
    sdl::SdlVideo m_video;
    std::unique_ptr<sdl::SdlDisplay> m_display;
};

[[maybe_unused]] inline ::testing::Environment* const displayEnvironment =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
