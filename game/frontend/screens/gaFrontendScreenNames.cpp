/*
 * Maps a screen id to its name and to the scene path that a change of screen loads. Both functions
 * are pure lookups in one constant table, and scenePath builds on name, so the range check is made
 * in a single place.
 */
#include "game/frontend/screens/gaFrontendScreenNames.h"

#include <array>

namespace
{
// A row's position is its id, so rows must not be moved or removed. The array's size is kCount:
// one row too many doesn't compile, while a missing one would leave a null pointer at the end, so
// kCount and the table change together.
constexpr std::array<const char*, gaFrontendScreenNames::kCount> kScreenNames{
    "Title",                   // 0
    "ShortDemo/MainMenu",      // 1
    "ShortDemo/GameSelect",    // 2
    "Name",                    // 3
    "LoadSave",                // 4
    "ReplayTheatre",           // 5
    "ShortDemo/VehicleSelect", // 6
    "VehicleSetup",            // 7
    "Progress",                // 8
    "ShortDemo/RaceSelect",    // 9
    "Loading",                 // 10
    "RaceResults",             // 11
    "Options",                 // 12
    "PS2ControllerOptions",    // 13
    "GameOptions",             // 14
    "AudioOptions",            // 15
    "Language",                // 16
    "CupSelect",               // 17
    "MultiplayerSelect",       // 18
    "LANOptions",              // 19
    "InternetOptions",         // 20
    "NetworkGames",            // 21
    "NetworkWait",             // 22
    "QuickRace2",              // 23
    "PracticeSelect",          // 24
    "RaceRetry",               // 25
    "DifficultyLevel",         // 26
    "QuickRace",               // 27
    "QuickModeSelect",         // 28
    "KorlanStart",             // 29
    "KorlanLevel",             // 30
    "CountryDetails",          // 31
    "KorlanResults",           // 32
    "DemoEnd",                 // 33
    "NetworkHost",             // 34
    "NetworkOptions",          // 35
    "RaceDetails",             // 36
    "PCControllerOptions",     // 37
    "PCControllerSetup",       // 38
    "Challenge",               // 39
    "VehicleSetup2",           // 40
    "VehicleSetup3",           // 41
    "Unlock",                  // 42
    "Trophy",                  // 43
    "Credits",                 // 44
    "GraphicsOptions",         // 45
    "PCGraphicsCardSetup",     // 46
    "VehicleSetup4",           // 47
    "Progress2",               // 48
    "Progress3",               // 49
    "Progress4",               // 50
    "GraphicsMain",            // 51
    "Title",                   // 52
    "RaceDetails2",            // 53
};
} // namespace

std::string gaFrontendScreenNames::name(std::int32_t screen)
{
    // Negative ids are caught before the cast to an unsigned index, which would make them huge.
    if (screen < 0 || screen >= kCount)
        return {};
    return kScreenNames[static_cast<std::size_t>(screen)];
}

std::string gaFrontendScreenNames::scenePath(std::int32_t screen)
{
    // Id 9 gives "FrontendScreens/ShortDemo/RaceSelect"; an id outside the table gives the folder
    // alone, "FrontendScreens/".
    return kFolder + name(screen);
}
