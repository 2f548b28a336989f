#pragma once

#include <cstdint>
#include <string>

// What the frontend and the game modes know of one race number ("Race/RaceID"):
// its scene, the pictures and texts of the race select screen, and for the
// challenges (25 to 35) the player's and the opponent's car. A race number
// the table does not hold reads as this default entry.
struct gaRaceTableEntry
{
    // The pictures' codes and the name's text variant (name number + 10)
    // must stay 16-bit numbers: a record beyond these is refused.
    static constexpr std::int32_t kMostImage = 32767;
    static constexpr std::int32_t kMostNameNumber = 32767;

    // The race's pictures are images 2 x image and 2 x image + 1 of the
    // race select screen; -1 none; at most kMostImage.
    std::int32_t image = -1;
    std::int32_t value2 = 0; // stored with the race; nothing reads it
    std::int32_t nameNumber = 0; // picks the race's localised name; 0 to kMostNameNumber
    std::int32_t rating = 0; // 0 easy, 1 medium, 2 difficult; text 9, variant rating + 13
    std::int32_t value5 = 0; // stored with the race; nothing reads it
    std::int32_t value6 = 0; // stored with the race; nothing reads it
    std::string scene; // the race scene the frontend loads; empty for none
    float distance = 0.0f; // km, shown with "%.2f"
    std::int32_t playerCar = -1;   // a challenge's car for the player; -1 none
    std::int32_t opponentCar = -1; // a challenge's opponent car; -1 none
};
