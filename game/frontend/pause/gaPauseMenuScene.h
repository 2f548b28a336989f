#pragma once

#include <cstdint>

class enEggList;

// What a race scene holds for pausing: the game keys (gaGameController) and,
// ticking after them, the pause menu with its "Tiles" backdrop, none of them
// freezable. The order matters: the Escape that closes the menu is also the
// game keys' pause press, which keys ticking after the menu would turn into
// a new request at once.
class gaPauseMenuScene
{
public:
    static constexpr const char* kGameKeysEntity = "GameKeys";
    static constexpr const char* kMenuEntity = "PauseMenu";
    static constexpr const char* kTilesEntity = "PauseMenuTiles";
    static constexpr std::int8_t kGameKeysTickPriority = 5;
    static constexpr std::int8_t kMenuTickPriority = 4;

    static void addEggs(enEggList& list);
};
