#pragma once

#include <cstdint>

// The ids of the screens that several screens move to: indexes of
// gaFrontendScreenNames' table. One place, so that every screen names the
// same id the same way.
namespace gaFrontendScreenIds
{
inline constexpr std::int32_t kMainMenuScreen = 1;
inline constexpr std::int32_t kGameSelectScreen = 2;
inline constexpr std::int32_t kReplayTheatreScreen = 5;
inline constexpr std::int32_t kVehicleSelectScreen = 6;
inline constexpr std::int32_t kRaceSelectScreen = 9;
inline constexpr std::int32_t kLoadingScreen = 10;
inline constexpr std::int32_t kCupSelectScreen = 17;
inline constexpr std::int32_t kMultiplayerSelectScreen = 18;
inline constexpr std::int32_t kNetworkGamesScreen = 21;
inline constexpr std::int32_t kQuickRace2Screen = 23; // split screen
inline constexpr std::int32_t kRaceRetryScreen = 25;
inline constexpr std::int32_t kQuickRaceScreen = 27;
inline constexpr std::int32_t kKorlanStartScreen = 29;
inline constexpr std::int32_t kKorlanLevelScreen = 30;
inline constexpr std::int32_t kNetworkHostScreen = 34;
inline constexpr std::int32_t kRaceDetailsScreen = 36;
inline constexpr std::int32_t kGraphicsMainScreen = 51;
inline constexpr std::int32_t kTitleScreen = 52;
inline constexpr std::int32_t kRaceDetails2Screen = 53;
} // namespace gaFrontendScreenIds
