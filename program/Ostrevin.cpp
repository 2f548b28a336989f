// Ostrevin: the launcher program.
#include "launcher/launcher.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlVideo.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

bool headlessWanted()
{
    const char* headless = std::getenv("KORLAN_HEADLESS");
    return headless && std::strcmp(headless, "1") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    // The launcher's boxes show on the host's display when there is one.
    sdl::SdlVideo video;
    std::optional<sdl::SdlDisplay> display;
    if (!headlessWanted() && video.start())
    {
        display.emplace();
        display->install();
    }
    return launcherMain(arguments);
}
