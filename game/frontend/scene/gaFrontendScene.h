#pragma once

#include <cstdint>

class enEggList;

// The scene "Frontend": the menu effects and one entity, "Frontend", holding the frontend root in
// slot 0 and the keyboard's and the pad's menu producers in slots 1 and 2.
// It ticks first (6), so the step's UI event is written before the screen
// (5), popups and sliders (4) and buttons (3) read it; its group is none of
// those that screen changes (0), the effects pool (1) and the race screens
// (2 to 5) kill, so it outlives every screen.
class gaFrontendScene
{
public:
    static constexpr const char* kSceneName = "Frontend";
    static constexpr const char* kRootEntity = "Frontend";
    static constexpr std::int32_t kGroup = 6;
    static constexpr std::int8_t kTickPriority = 6;
    static constexpr const char* kEffectsEntity = "FrontendEffects";
    static constexpr const char* kNetworkEntity = "Network";

    // Adds the "Frontend" egg to the list.
    static void addRootEgg(enEggList& list);
    // Adds the menu effects' egg, in the root's group: their shapes outlive
    // every screen.
    static void addEffectsEgg(enEggList& list);
    // Adds "Network", in the root's group: the network manager's tick while
    // the menus are up, so the network screens find, join and start games
    // (idle while no network game is open).
    static void addNetworkEgg(enEggList& list);
};
