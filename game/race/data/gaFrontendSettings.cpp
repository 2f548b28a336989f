#include "game/race/data/gaFrontendSettings.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr const char* kSelectedCarPrefix = "Frontend/SelectedCar";
constexpr const char* kTrackActivePrefix = "Music/TrackActive";
constexpr const char* kQuickRaceCar0 = "Frontend/QuickRace/Car0";
constexpr const char* kQuickRaceCar1 = "Frontend/QuickRace/Car1";
constexpr std::int32_t kGlobalLevel = 0;

// Interned once, when the program starts.
const enName kShowEffects("Frontend/ShowEffects");

enBroker& broker() { return enBroker::instance(); }

enName quickRaceCarKey(std::int32_t player) { return enName(player == 0 ? kQuickRaceCar0 : kQuickRaceCar1); }
} // namespace

gaFrontendSettings& gaFrontendSettings::instance()
{
    static gaFrontendSettings* settings = new gaFrontendSettings;
    return *settings;
}

bool gaFrontendSettings::getActive() { return broker().getBool(enName("Frontend/Active")); }
void gaFrontendSettings::setActive(bool active) { broker().setBool(enName("Frontend/Active"), active); }
bool gaFrontendSettings::getRunning() { return broker().getBool(enName("Frontend/Running")); }
void gaFrontendSettings::setRunning(bool running) { broker().setBool(enName("Frontend/Running"), running); }
bool gaFrontendSettings::getXYButtonMoving() { return broker().getBool(enName("Frontend/XYButton/Moving")); }
void gaFrontendSettings::setXYButtonMoving(bool moving)
{
    broker().setBool(enName("Frontend/XYButton/Moving"), moving);
}
bool gaFrontendSettings::getXYButtonForcePosition()
{
    return broker().getBool(enName("Frontend/XYButton/ForcePosition"));
}
void gaFrontendSettings::setXYButtonForcePosition(bool force)
{
    broker().setBool(enName("Frontend/XYButton/ForcePosition"), force);
}
bool gaFrontendSettings::getOutputRaceData() { return broker().getBool(enName("Frontend/OutputRaceData")); }
void gaFrontendSettings::setOutputRaceData(bool output) { broker().setBool(enName("Frontend/OutputRaceData"), output); }
std::int32_t gaFrontendSettings::getReturnScreen() { return broker().getInt(enName("Frontend/ReturnScreen")); }
void gaFrontendSettings::setReturnScreen(std::int32_t screen)
{
    broker().setInt(enName("Frontend/ReturnScreen"), screen);
}
bool gaFrontendSettings::getInQuickRaceMode() { return broker().getBool(enName("Frontend/InQuickRaceMode")); }
void gaFrontendSettings::setInQuickRaceMode(bool inQuickRace)
{
    broker().setBool(enName("Frontend/InQuickRaceMode"), inQuickRace);
}
std::int32_t gaFrontendSettings::getSelectedCar(std::int32_t index)
{
    return broker().getInt(m_key.make(kSelectedCarPrefix, index));
}
void gaFrontendSettings::setSelectedCar(std::int32_t index, std::int32_t car)
{
    broker().setInt(m_key.make(kSelectedCarPrefix, index), car);
}
std::int32_t gaFrontendSettings::getSelectedTrack() { return broker().getInt(enName("Frontend/SelectedTrack")); }
void gaFrontendSettings::setSelectedTrack(std::int32_t track)
{
    broker().setInt(enName("Frontend/SelectedTrack"), track);
}
std::int32_t gaFrontendSettings::getCountryID() { return broker().getInt(enName("Frontend/CountryID")); }
void gaFrontendSettings::setCountryID(std::int32_t country) { broker().setInt(enName("Frontend/CountryID"), country); }
std::int32_t gaFrontendSettings::getQuickRaceCar(std::int32_t player)
{
    return broker().getInt(quickRaceCarKey(player));
}
void gaFrontendSettings::setQuickRaceCar(std::int32_t player, std::int32_t car)
{
    broker().setInt(quickRaceCarKey(player), car);
}
std::int32_t gaFrontendSettings::getQuickRaceTrack() { return broker().getInt(enName("Frontend/QuickRace/Track")); }
void gaFrontendSettings::setQuickRaceTrack(std::int32_t track)
{
    broker().setInt(enName("Frontend/QuickRace/Track"), track);
}
std::int32_t gaFrontendSettings::getQuickRaceMode() { return broker().getInt(enName("Frontend/QuickRace/Mode")); }
void gaFrontendSettings::setQuickRaceMode(std::int32_t mode)
{
    broker().setInt(enName("Frontend/QuickRace/Mode"), mode);
}
std::int32_t gaFrontendSettings::getQuickRaceGhost() { return broker().getInt(enName("Frontend/QuickRace/Ghost")); }
void gaFrontendSettings::setQuickRaceGhost(std::int32_t ghost)
{
    broker().setInt(enName("Frontend/QuickRace/Ghost"), ghost);
}
std::int32_t gaFrontendSettings::getQuickRaceNumOpponents()
{
    return broker().getInt(enName("Frontend/QuickRace/NumOpponents"));
}
void gaFrontendSettings::setQuickRaceNumOpponents(std::int32_t count)
{
    broker().setInt(enName("Frontend/QuickRace/NumOpponents"), count);
}
std::int32_t gaFrontendSettings::getQuickRaceDifficulty()
{
    return broker().getInt(enName("Frontend/QuickRace/Difficulty"));
}
void gaFrontendSettings::setQuickRaceDifficulty(std::int32_t difficulty)
{
    broker().setInt(enName("Frontend/QuickRace/Difficulty"), difficulty);
}
std::int32_t gaFrontendSettings::getQuickRaceCountdownDifficulty()
{
    return broker().getInt(enName("Frontend/QuickRace/CountdownDifficulty"));
}
void gaFrontendSettings::setQuickRaceCountdownDifficulty(std::int32_t difficulty)
{
    broker().setInt(enName("Frontend/QuickRace/CountdownDifficulty"), difficulty);
}
std::int32_t gaFrontendSettings::getNetworkCheckpointMode()
{
    return broker().getInt(enName("Frontend/Network/CheckpointMode"));
}
void gaFrontendSettings::setNetworkCheckpointMode(std::int32_t mode)
{
    broker().setInt(enName("Frontend/Network/CheckpointMode"), mode);
}
std::int32_t gaFrontendSettings::getNetworkMode() { return broker().getInt(enName("Frontend/Network/Mode")); }
void gaFrontendSettings::setNetworkMode(std::int32_t mode) { broker().setInt(enName("Frontend/Network/Mode"), mode); }
bool gaFrontendSettings::getSplitScreen() { return broker().getBool(enName("Frontend/SplitScreen")); }
void gaFrontendSettings::setSplitScreen(bool split) { broker().setBool(enName("Frontend/SplitScreen"), split); }
std::int32_t gaFrontendSettings::getCupMode() { return broker().getInt(enName("Frontend/VandorCup/Cup")); }
void gaFrontendSettings::setCupMode(std::int32_t cup) { broker().setInt(enName("Frontend/VandorCup/Cup"), cup); }
std::int32_t gaFrontendSettings::getRaceResultsType() { return broker().getInt(enName("Frontend/RaceResultsType")); }
void gaFrontendSettings::setRaceResultsType(std::int32_t type)
{
    broker().setInt(enName("Frontend/RaceResultsType"), type);
}
bool gaFrontendSettings::getShowEffects() { return broker().getBool(kShowEffects); }
bool gaFrontendSettings::getSkipTitles() { return broker().getBool(enName("Frontend/SkipTitles")); }
bool gaFrontendSettings::getSkipLanguage() { return broker().getBool(enName("Frontend/SkipLanguage")); }
float gaFrontendSettings::getMusicVolume() { return broker().getFloat(enName("Sound/Music/Volume")); }
void gaFrontendSettings::setMusicVolume(float volume) { broker().setFloat(enName("Sound/Music/Volume"), volume); }
float gaFrontendSettings::getSFXVolume() { return broker().getFloat(enName("Sound/SFX/Volume")); }
void gaFrontendSettings::setSFXVolume(float volume) { broker().setFloat(enName("Sound/SFX/Volume"), volume); }
float gaFrontendSettings::getEngineVolume() { return broker().getFloat(enName("Sound/Engine/Volume")); }
void gaFrontendSettings::setEngineVolume(float volume) { broker().setFloat(enName("Sound/Engine/Volume"), volume); }
std::int32_t gaFrontendSettings::getMusicStyle() { return broker().getInt(enName("Music/Style")); }
void gaFrontendSettings::setMusicStyle(std::int32_t style) { broker().setInt(enName("Music/Style"), style); }
bool gaFrontendSettings::getMusicTrackActive(std::int32_t index)
{
    return broker().getBool(m_key.make(kTrackActivePrefix, index));
}
void gaFrontendSettings::setMusicTrackActive(std::int32_t index, bool active)
{
    broker().setBool(m_key.make(kTrackActivePrefix, index), active);
}

// The effects switch outlives every scene.
void gaFrontendSettings::setShowEffects(bool show)
{
    broker().setBool(kShowEffects, show);
    broker().setLevel(kShowEffects, kGlobalLevel);
}
