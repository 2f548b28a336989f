#pragma once

#include <cstdint>

// What the game modes tell the trophy screen (screen 43) when an event ends:
// the Int values under "Frontend/Trophy/": the trophy won (0 to 2 the
// championships of T1 to T3, 3 + 3 cup + class the cups, 18 the challenges,
// 19 the invitation), the car unlocked and the two modes opened (-1 none),
// and the screen to return to. No state; main thread only.
class gaTrophyScreen
{
public:
    static constexpr std::int32_t kNone = -1;

    // "CarUnlocked", "ModeOpened" and "ModeOpened2" back to kNone.
    static void clearUnlocks();
    static void setTrophyWon(std::int32_t trophy);     // "TrophyWon"
    static void setCarUnlocked(std::int32_t car);      // "CarUnlocked"
    static void setModeOpened(std::int32_t mode);      // "ModeOpened"
    static void setModeOpened2(std::int32_t mode);     // "ModeOpened2"
    static void setReturnScreen(std::int32_t screen);  // "ReturnScreen"
};
