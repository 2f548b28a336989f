// The X server and SDL's video for a whole test program drawn on a display,
// with OpenGL drawn by the processor; with windows, SDL's windows stand in
// for the platform's from the first test to the last.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/tests/OpenGlWarmUp.h"
#include "platform/sdl/tests/XvfbServer.h"

namespace sdl::testing {

class DisplayEnvironment final : public ::testing::Environment {
public:
    explicit DisplayEnvironment(bool windows) : windows_(windows) {}

    void SetUp() override
    {
        // The same pixels on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        std::string error;
        ASSERT_TRUE(server_.start(error)) << error;
        ASSERT_TRUE(video_.start()) << "SDL's video did not start on Xvfb: " << video_.whyNot();
        warmUpOpenGl();
        if (windows_) {
            display_ = std::make_unique<SdlDisplay>();
            display_->install();
        }
    }
    void TearDown() override
    {
        if (display_)
            display_->uninstall();
        display_.reset();
        video_.stop();
        server_.stop();
    }

private:
    bool windows_;
    XvfbServer server_;
    SdlVideo video_;
    std::unique_ptr<SdlDisplay> display_;
};

}  // namespace sdl::testing
