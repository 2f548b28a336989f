#pragma once

#include <cstdint>
#include <vector>

class enEggList;

// The scenes of the race set-up screens, as the demo data writes them: each
// holds its screen behaviour (tick priority 5) and the widgets of its
// controls, every one in group 0 so a change of screen kills them. A popup
// or a slider is followed by a standard button of its id in a later slot,
// which reports it enabled to the screen.
class gaFrontendSetupScenes
{
public:
    static constexpr std::int8_t kScreenTickPriority = 5;
    static constexpr std::int8_t kWidgetTickPriority = 4;
    static constexpr std::int8_t kButtonTickPriority = 3;

    // The screens that have a scene here.
    static const std::vector<std::int32_t>& screens();
    // Adds the screen's eggs to the list; a screen not listed adds none.
    static void addScreen(enEggList& list, std::int32_t screen);
};
