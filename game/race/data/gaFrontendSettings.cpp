/*
 * Gives typed access to the frontend, quick race, network, sound and music settings, all of which
 * live in the broker; the object itself keeps only a scratch key. A call picks a fixed name, or
 * builds one from a prefix and an index, and makes one broker read or write with it. Values are
 * stored as given, with no range test, and other code may reach the same entries by name, so
 * nothing can be assumed about who wrote them last. The effects switch differs: its name is
 * interned once and its setter also assigns a level.
 */
#include "game/race/data/gaFrontendSettings.h"

#include "core/broker/enBroker.h"

namespace
{
// The index follows directly, with no slash between: index 2 gives "Frontend/SelectedCar2".
constexpr const char* kSelectedCarPrefix = "Frontend/SelectedCar";
constexpr const char* kTrackActivePrefix = "Music/TrackActive";
// The quick race cars have two fixed keys instead of a prefix, so there is room for just two
// players.
constexpr const char* kQuickRaceCar0 = "Frontend/QuickRace/Car0";
constexpr const char* kQuickRaceCar1 = "Frontend/QuickRace/Car1";
// The level setShowEffects gives its entry so that the value is kept from scene to scene.
constexpr std::int32_t kGlobalLevel = 0;

// Interned once, when the program starts.
const enName kShowEffects("Frontend/ShowEffects");

enBroker& frontendSettingsBroker() { return enBroker::instance(); }

// Only 0 selects the first car. Every other number, be it 1, 2 or -1, shares the second key, so a
// wrong player number overwrites that car instead of failing.
enName quickRaceCarKey(std::int32_t player) { return enName(player == 0 ? kQuickRaceCar0 : kQuickRaceCar1); }
} // namespace

gaFrontendSettings& gaFrontendSettings::instance()
{
    // Made on the first call and not deleted, so it can still be used while the program's statics
    // are being destroyed.
    static gaFrontendSettings* settings = new gaFrontendSettings;
    return *settings;
}

// The name is interned again on each call, here and in the other getters with a fixed key, which
// costs a name lookup every time.
bool gaFrontendSettings::getActive() { return frontendSettingsBroker().getBool(enName("Frontend/Active")); }
void gaFrontendSettings::setActive(bool active) { frontendSettingsBroker().setBool(enName("Frontend/Active"), active); }
bool gaFrontendSettings::getRunning() { return frontendSettingsBroker().getBool(enName("Frontend/Running")); }
void gaFrontendSettings::setRunning(bool running) { frontendSettingsBroker().setBool(enName("Frontend/Running"), running); }
bool gaFrontendSettings::getXYButtonMoving() { return frontendSettingsBroker().getBool(enName("Frontend/XYButton/Moving")); }
void gaFrontendSettings::setXYButtonMoving(bool moving)
{
    frontendSettingsBroker().setBool(enName("Frontend/XYButton/Moving"), moving);
}
bool gaFrontendSettings::getXYButtonForcePosition()
{
    return frontendSettingsBroker().getBool(enName("Frontend/XYButton/ForcePosition"));
}
void gaFrontendSettings::setXYButtonForcePosition(bool force)
{
    frontendSettingsBroker().setBool(enName("Frontend/XYButton/ForcePosition"), force);
}
bool gaFrontendSettings::getOutputRaceData() { return frontendSettingsBroker().getBool(enName("Frontend/OutputRaceData")); }
void gaFrontendSettings::setOutputRaceData(bool output) { frontendSettingsBroker().setBool(enName("Frontend/OutputRaceData"), output); }
// The screen the frontend is to show after a race. Quitting a race writes this same entry by its
// name, without going through this class.
std::int32_t gaFrontendSettings::getReturnScreen() { return frontendSettingsBroker().getInt(enName("Frontend/ReturnScreen")); }
void gaFrontendSettings::setReturnScreen(std::int32_t screen)
{
    frontendSettingsBroker().setInt(enName("Frontend/ReturnScreen"), screen);
}
// Whether a quick race is on; which kind it is lies in the separate "Frontend/QuickRace/Mode", and
// setting one leaves the other as it was.
bool gaFrontendSettings::getInQuickRaceMode() { return frontendSettingsBroker().getBool(enName("Frontend/InQuickRaceMode")); }
void gaFrontendSettings::setInQuickRaceMode(bool inQuickRace)
{
    frontendSettingsBroker().setBool(enName("Frontend/InQuickRaceMode"), inQuickRace);
}
std::int32_t gaFrontendSettings::getSelectedCar(std::int32_t index)
{
    // m_key is shared with the music track methods. That is harmless in sequence, since make
    // returns an interned name, but two threads must not call in at once.
    return frontendSettingsBroker().getInt(m_key.make(kSelectedCarPrefix, index));
}
void gaFrontendSettings::setSelectedCar(std::int32_t index, std::int32_t car)
{
    frontendSettingsBroker().setInt(m_key.make(kSelectedCarPrefix, index), car);
}
// Separate from the quick race's own track entry; a change to one does not reach the other.
std::int32_t gaFrontendSettings::getSelectedTrack() { return frontendSettingsBroker().getInt(enName("Frontend/SelectedTrack")); }
void gaFrontendSettings::setSelectedTrack(std::int32_t track)
{
    frontendSettingsBroker().setInt(enName("Frontend/SelectedTrack"), track);
}
std::int32_t gaFrontendSettings::getCountryID() { return frontendSettingsBroker().getInt(enName("Frontend/CountryID")); }
void gaFrontendSettings::setCountryID(std::int32_t country) { frontendSettingsBroker().setInt(enName("Frontend/CountryID"), country); }
std::int32_t gaFrontendSettings::getQuickRaceCar(std::int32_t player)
{
    return frontendSettingsBroker().getInt(quickRaceCarKey(player));
}
void gaFrontendSettings::setQuickRaceCar(std::int32_t player, std::int32_t car)
{
    // Writes the quick race's car only; "Frontend/SelectedCar" plus index keeps its own value.
    frontendSettingsBroker().setInt(quickRaceCarKey(player), car);
}
std::int32_t gaFrontendSettings::getQuickRaceTrack() { return frontendSettingsBroker().getInt(enName("Frontend/QuickRace/Track")); }
void gaFrontendSettings::setQuickRaceTrack(std::int32_t track)
{
    frontendSettingsBroker().setInt(enName("Frontend/QuickRace/Track"), track);
}
std::int32_t gaFrontendSettings::getQuickRaceMode() { return frontendSettingsBroker().getInt(enName("Frontend/QuickRace/Mode")); }
void gaFrontendSettings::setQuickRaceMode(std::int32_t mode)
{
    frontendSettingsBroker().setInt(enName("Frontend/QuickRace/Mode"), mode);
}
std::int32_t gaFrontendSettings::getQuickRaceGhost() { return frontendSettingsBroker().getInt(enName("Frontend/QuickRace/Ghost")); }
void gaFrontendSettings::setQuickRaceGhost(std::int32_t ghost)
{
    frontendSettingsBroker().setInt(enName("Frontend/QuickRace/Ghost"), ghost);
}
std::int32_t gaFrontendSettings::getQuickRaceNumOpponents()
{
    return frontendSettingsBroker().getInt(enName("Frontend/QuickRace/NumOpponents"));
}
void gaFrontendSettings::setQuickRaceNumOpponents(std::int32_t count)
{
    frontendSettingsBroker().setInt(enName("Frontend/QuickRace/NumOpponents"), count);
}
std::int32_t gaFrontendSettings::getQuickRaceDifficulty()
{
    return frontendSettingsBroker().getInt(enName("Frontend/QuickRace/Difficulty"));
}
void gaFrontendSettings::setQuickRaceDifficulty(std::int32_t difficulty)
{
    frontendSettingsBroker().setInt(enName("Frontend/QuickRace/Difficulty"), difficulty);
}
// Kept apart from the plain quick race difficulty, so each can be set without disturbing the
// other.
std::int32_t gaFrontendSettings::getQuickRaceCountdownDifficulty()
{
    return frontendSettingsBroker().getInt(enName("Frontend/QuickRace/CountdownDifficulty"));
}
void gaFrontendSettings::setQuickRaceCountdownDifficulty(std::int32_t difficulty)
{
    frontendSettingsBroker().setInt(enName("Frontend/QuickRace/CountdownDifficulty"), difficulty);
}
// Not the same entry as the network mode below, though both are integers under "Frontend/Network".
std::int32_t gaFrontendSettings::getNetworkCheckpointMode()
{
    return frontendSettingsBroker().getInt(enName("Frontend/Network/CheckpointMode"));
}
void gaFrontendSettings::setNetworkCheckpointMode(std::int32_t mode)
{
    frontendSettingsBroker().setInt(enName("Frontend/Network/CheckpointMode"), mode);
}
std::int32_t gaFrontendSettings::getNetworkMode() { return frontendSettingsBroker().getInt(enName("Frontend/Network/Mode")); }
void gaFrontendSettings::setNetworkMode(std::int32_t mode) { frontendSettingsBroker().setInt(enName("Frontend/Network/Mode"), mode); }
bool gaFrontendSettings::getSplitScreen() { return frontendSettingsBroker().getBool(enName("Frontend/SplitScreen")); }
void gaFrontendSettings::setSplitScreen(bool split) { frontendSettingsBroker().setBool(enName("Frontend/SplitScreen"), split); }
// The key does not follow the method's name: the mode is the cup number under
// "Frontend/VandorCup/Cup", so search for that key to find its other users.
std::int32_t gaFrontendSettings::getCupMode() { return frontendSettingsBroker().getInt(enName("Frontend/VandorCup/Cup")); }
void gaFrontendSettings::setCupMode(std::int32_t cup) { frontendSettingsBroker().setInt(enName("Frontend/VandorCup/Cup"), cup); }
std::int32_t gaFrontendSettings::getRaceResultsType() { return frontendSettingsBroker().getInt(enName("Frontend/RaceResultsType")); }
void gaFrontendSettings::setRaceResultsType(std::int32_t type)
{
    frontendSettingsBroker().setInt(enName("Frontend/RaceResultsType"), type);
}
bool gaFrontendSettings::getShowEffects() { return frontendSettingsBroker().getBool(kShowEffects); }
// This and the language switch have only getters here, so their values must be put into the broker
// by other code.
bool gaFrontendSettings::getSkipTitles() { return frontendSettingsBroker().getBool(enName("Frontend/SkipTitles")); }
bool gaFrontendSettings::getSkipLanguage() { return frontendSettingsBroker().getBool(enName("Frontend/SkipLanguage")); }
// The three volumes lie under "Sound/", outside the frontend's branch, and are separate entries:
// changing the music leaves effects and engine alone.
float gaFrontendSettings::getMusicVolume() { return frontendSettingsBroker().getFloat(enName("Sound/Music/Volume")); }
// Stored without clamping, so a caller that needs a limited range must apply it before the call.
void gaFrontendSettings::setMusicVolume(float volume) { frontendSettingsBroker().setFloat(enName("Sound/Music/Volume"), volume); }
float gaFrontendSettings::getSFXVolume() { return frontendSettingsBroker().getFloat(enName("Sound/SFX/Volume")); }
void gaFrontendSettings::setSFXVolume(float volume) { frontendSettingsBroker().setFloat(enName("Sound/SFX/Volume"), volume); }
float gaFrontendSettings::getEngineVolume() { return frontendSettingsBroker().getFloat(enName("Sound/Engine/Volume")); }
void gaFrontendSettings::setEngineVolume(float volume) { frontendSettingsBroker().setFloat(enName("Sound/Engine/Volume"), volume); }
// Style and track switches use the "Music/" branch, while the music volume is under "Sound/Music";
// clearing or saving one branch would miss the other.
std::int32_t gaFrontendSettings::getMusicStyle() { return frontendSettingsBroker().getInt(enName("Music/Style")); }
void gaFrontendSettings::setMusicStyle(std::int32_t style) { frontendSettingsBroker().setInt(enName("Music/Style"), style); }
bool gaFrontendSettings::getMusicTrackActive(std::int32_t index)
{
    // Index 3 reads "Music/TrackActive3". The index is not tested against the number of tracks.
    return frontendSettingsBroker().getBool(m_key.make(kTrackActivePrefix, index));
}
void gaFrontendSettings::setMusicTrackActive(std::int32_t index, bool active)
{
    frontendSettingsBroker().setBool(m_key.make(kTrackActivePrefix, index), active);
}

// The effects switch outlives every scene.
void gaFrontendSettings::setShowEffects(bool show)
{
    // The value is written first and the level is then set on the same key. Without the second
    // call the switch would not be marked to last beyond the scene; it is repeated on each change,
    // which leaves the level the same.
    frontendSettingsBroker().setBool(kShowEffects, show);
    frontendSettingsBroker().setLevel(kShowEffects, kGlobalLevel);
}
