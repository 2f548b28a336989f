#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <string_view>

namespace sdl {

namespace {

constexpr std::string_view kDriversWithoutScreen[] = {"dummy", "offscreen", "evdev"};

}  // namespace

bool SdlVideo::start()
{
    if (started_)
        return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Our painter hands whole pictures to the window; no renderer is made behind the game's back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot_ = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    for (std::string_view without : kDriversWithoutScreen) {
        if (driver && without == driver) {
            whyNot_ = std::string("the video driver ") + driver + " has no screen";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    started_ = true;
    whyNot_.clear();
    return true;
}

void SdlVideo::stop()
{
    if (!started_)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    started_ = false;
}

}  // namespace sdl

// Libraries below SDL (D-Bus, X, Mesa) keep allocations until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:_dri.so\n"
           "leak:libLLVM\n";
}
