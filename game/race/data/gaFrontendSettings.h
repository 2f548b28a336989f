#pragma once

#include "game/race/data/gaBrokerKey.h"

#include <cstdint>

// The broker values that the menus and the race share: what the frontend is
// doing, the quick-race set-up, split screen, the selected cup, and the sound
// and music settings. It keeps no values: each operation builds one key,
// interns it and makes one typed broker call, so a value never written reads
// as false, 0 or 0.0 (as does one of another type) and leaves an empty entry.
// Only setShowEffects touches a level; the facade sets no save flags, so a
// value reaches a file only when the data that declared its entry gave it one
// (the volumes in the "options" group, for example).
//
// Made on first use, never destroyed. Main thread only: indexed keys are
// built in one shared scratch key.
class gaFrontendSettings
{
public:
    static gaFrontendSettings& instance();

    // Bool "Frontend/Active": the frontend root runs; race behaviours and the car boot test it.
    bool getActive();
    void setActive(bool active);
    bool getRunning(); // Bool "Frontend/Running"
    void setRunning(bool running);
    bool getXYButtonMoving(); // Bool "Frontend/XYButton/Moving"
    void setXYButtonMoving(bool moving);
    bool getXYButtonForcePosition(); // Bool "Frontend/XYButton/ForcePosition"
    void setXYButtonForcePosition(bool force);
    // Bool "Frontend/OutputRaceData": a screen asks the frontend root to write the race set-up.
    bool getOutputRaceData();
    void setOutputRaceData(bool output);
    // Int "Frontend/ReturnScreen": the screen id to open when the frontend scene starts again.
    std::int32_t getReturnScreen();
    void setReturnScreen(std::int32_t screen);
    bool getInQuickRaceMode(); // Bool "Frontend/InQuickRaceMode"
    void setInQuickRaceMode(bool inQuickRace);
    // Int "Frontend/SelectedCar" + index, the index right after the word
    // ("Frontend/SelectedCar0", "Frontend/SelectedCar-1").
    std::int32_t getSelectedCar(std::int32_t index);
    void setSelectedCar(std::int32_t index, std::int32_t car);
    std::int32_t getSelectedTrack(); // Int "Frontend/SelectedTrack"
    void setSelectedTrack(std::int32_t track);
    std::int32_t getCountryID(); // Int "Frontend/CountryID"
    void setCountryID(std::int32_t country);
    // Int "Frontend/QuickRace/Car0" for player 0, "Frontend/QuickRace/Car1" for any other.
    std::int32_t getQuickRaceCar(std::int32_t player);
    void setQuickRaceCar(std::int32_t player, std::int32_t car);
    std::int32_t getQuickRaceTrack(); // Int "Frontend/QuickRace/Track"
    void setQuickRaceTrack(std::int32_t track);
    std::int32_t getQuickRaceMode(); // Int "Frontend/QuickRace/Mode"
    void setQuickRaceMode(std::int32_t mode);
    std::int32_t getQuickRaceGhost(); // Int "Frontend/QuickRace/Ghost": read by the ghost loader
    void setQuickRaceGhost(std::int32_t ghost);
    std::int32_t getQuickRaceNumOpponents(); // Int "Frontend/QuickRace/NumOpponents"
    void setQuickRaceNumOpponents(std::int32_t count);
    std::int32_t getQuickRaceDifficulty(); // Int "Frontend/QuickRace/Difficulty"
    void setQuickRaceDifficulty(std::int32_t difficulty);
    std::int32_t getQuickRaceCountdownDifficulty(); // Int "Frontend/QuickRace/CountdownDifficulty"
    void setQuickRaceCountdownDifficulty(std::int32_t difficulty);
    std::int32_t getNetworkCheckpointMode(); // Int "Frontend/Network/CheckpointMode"
    void setNetworkCheckpointMode(std::int32_t mode);
    std::int32_t getNetworkMode(); // Int "Frontend/Network/Mode"
    void setNetworkMode(std::int32_t mode);
    bool getSplitScreen(); // Bool "Frontend/SplitScreen": two players on one screen
    void setSplitScreen(bool split);
    // Int "Frontend/VandorCup/Cup": the cup being raced, 0 to 4, 5 the invitation.
    std::int32_t getCupMode();
    void setCupMode(std::int32_t cup);
    std::int32_t getRaceResultsType(); // Int "Frontend/RaceResultsType"
    void setRaceResultsType(std::int32_t type);
    bool getShowEffects(); // Bool "Frontend/ShowEffects"
    void setShowEffects(bool show); // then level 0, whatever it was
    bool getSkipTitles(); // Bool "Frontend/SkipTitles"
    bool getSkipLanguage(); // Bool "Frontend/SkipLanguage"
    float getMusicVolume(); // Float "Sound/Music/Volume", 0 to 1
    void setMusicVolume(float volume);
    float getSFXVolume(); // Float "Sound/SFX/Volume", 0 to 1
    void setSFXVolume(float volume);
    float getEngineVolume(); // Float "Sound/Engine/Volume", 0 to 1
    void setEngineVolume(float volume);
    std::int32_t getMusicStyle(); // Int "Music/Style"
    void setMusicStyle(std::int32_t style);
    // Bool "Music/TrackActive" + index ("Music/TrackActive3").
    bool getMusicTrackActive(std::int32_t index);
    void setMusicTrackActive(std::int32_t index, bool active);

private:
    gaFrontendSettings() = default;

    gaBrokerKey m_key;
};
