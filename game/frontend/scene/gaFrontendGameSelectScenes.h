#pragma once

#include <cstdint>
#include <vector>

class enEggList;

// The scenes of the game select, the championship's start and class, the
// cup and challenge selects, the progress pages and the name entry, as the
// demo data writes them: each holds its screen behaviour (tick priority 5)
// and the widgets of its controls, all in group 0. Locked choices are
// enabled by unlockers over the broker's flags; the progress pages' list
// widget moves "Frontend/Progress/Class"; the name entry builds its own
// pictures.
class gaFrontendGameSelectScenes
{
public:
    static constexpr std::int8_t kScreenTickPriority = 5;
    static constexpr int kUnlockerSlot = 3; // beside the button it enables

    // The screens that have a scene here.
    static const std::vector<std::int32_t>& screens();
    // Adds the screen's eggs to the list; a screen not listed adds none.
    static void addScreen(enEggList& list, std::int32_t screen);
};
