#pragma once

#include <cstdint>
#include <vector>

class enEggList;

// The scenes of the network screens, as the demo data writes them: each
// holds its screen behaviour (tick priority 5) and the widgets the screen
// finds by name or reads through the broker. The browser's buttons are
// "NG_HostGame" (2) and "NG_JoinGame1" to "NG_JoinGame4" (3 to 6, captioned
// with their hosts' names) beside the "GameBrowser" panel; the lobby's are
// "StartRace", "ChangeVehicle", "ChangeRace" and "ChangeMode" (1 to 4); the
// network options' mode pages are entity groups 2 to 5.
class gaNetworkScenes
{
public:
    static constexpr std::int8_t kScreenTickPriority = 5;
    static constexpr std::int8_t kButtonTickPriority = 3;
    static constexpr const char* kScreenEntity = "Screen";

    // The screens that have a scene here.
    static const std::vector<std::int32_t>& screens();
    // Adds the screen's eggs to the list; a screen not listed adds none.
    static void addScreen(enEggList& list, std::int32_t screen);
};
