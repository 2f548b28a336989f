// Korlan: the game program. The libraries above the framework hand it their
// classes, and the parts built apart from the framework are installed into
// wsSubsystems, before the entry runs; a part not yet installed runs in its
// absent form.
#include "framework/app/wsEntryPoint.h"
#include "program/KorlanParts.h"
#include "platform/d3d8/d3dBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/d3dGlBackend.h"
#include "platform/win32/DebugOutput.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{

// KORLAN_HEADLESS=1 keeps the windows off the screen, as every scripted run wants.
bool headlessWanted()
{
    const char* headless = std::getenv("KORLAN_HEADLESS");
    return headless && std::strcmp(headless, "1") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    installKorlanPrototypeMakers();
    installKorlanSubsystems();

    // The windows show on the host's display when there is one; the engine never knows.
    sdl::SdlVideo video;
    std::optional<sdl::SdlDisplay> display;
    // Drawn with OpenGL where the windows show; the headless device answers otherwise.
    static d3dGlBackend glBackend;
    // Heard and driven on the host's devices where the windows show; the headless
    // mixer and input answer otherwise.
    sdl::SdlAudio audio;
    sdl::SdlInput input;
    if (!headlessWanted())
    {
        if (video.start())
        {
            display.emplace();
            display->install();
            d3dSetBackend(&glBackend);
            audio.install();
            if (!input.start())
                win32::outputDebugString("Korlan: no game controllers - " + input.whyNot() + "\n");
            input.install();
            display->setKeyHook([&input](int scancode, bool down) { input.keyEvent(scancode, down); });
            display->setFocusHook([&input](bool active) { input.focusChanged(active); });
        }
        else
        {
            win32::outputDebugString("Korlan: no display - " + video.whyNot() + " - the windows stay hidden\n");
        }
    }
    const int status = wsEntryPoint::run(argc, argv);
    d3dSetBackend(nullptr);
    if (display)
    {
        display->setKeyHook(nullptr);
        display->setFocusHook(nullptr);
    }
    input.uninstall();
    audio.uninstall();
    return status;
}
