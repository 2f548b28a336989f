#pragma once

#include "core/geometry/geF2v.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4v.h"
#include "core/text/enString.h"
#include "game/race/data/gaBrokerKey.h"

#include <cstdint>

// The typed front of the broker for one race: the set-up that the frontend
// and the game modes write before a race scene loads, the per-car values the
// race behaviours, the car boot and the HUD share while it runs, the HUD
// layout and a few network-lobby values. It keeps no values: every operation
// builds its path, interns it and makes one typed broker call, so a get of a
// value never written leaves an empty entry and reads the type's default
// (false, 0, 0.0, zero vectors and matrix, the text "Null"). The paths and
// types below are the contract with everything that names the same entries
// by path (data files, the broker editor, code that formats them itself).
//
// Per-car paths are "Race/Car" + car index + suffix ("Race/Car0/Transform"),
// per-HUD paths "Hud/Hud" + HUD index + suffix ("Hud/Hud1/PlayerID"); the
// index is written in decimal and never range-tested.
//
// Numbering shared with the game modes and the frontend: race types
// ("Race/Type") 0 none, 1 practice, 2 race and 3 checkpoint race (quick
// races), 5 championship leg, 6 rally cup race, 7 challenge, 8 invitation,
// 9 to 13 network races, 14 attract race; race ids ("Race/RaceID") 0 to 9 the
// championship legs, 10 to 24 the cup races, 25 to 35 the challenges, 36 to 38
// the invitation; car classes 0 T1, 1 T2, 2 T3; player types 1 human,
// 2 computer, 3 network (4 a network car whose machine left).
//
// Made on first use, never destroyed. Main thread only: the operations share
// one scratch key.
class gaRaceData
{
public:
    static gaRaceData& instance();

    // Race set-up -----------------------------------------------------------

    std::int32_t getRaceType(); // Int "Race/Type"
    void setRaceType(std::int32_t type);
    std::int32_t getRaceParam(); // Int "Race/Param": the mode's parameter
    void setRaceParam(std::int32_t param);
    enString getRaceName(); // String "Race/RaceName": the race scene
    void setRaceName(const char* name); // then level 0
    std::int32_t getRaceId(); // Int "Race/RaceID"
    void setRaceId(std::int32_t id);
    bool getNetworked(); // Bool "Race/Networked"
    void setNetworked(bool networked);
    // "Race/StartType" is written as an Int but read as a Bool: 1 only for a
    // Bool true placed by data or the editor, so what setStartType stores
    // reads back as 0. Races rely on that (championship grids are set up
    // with start type 1 and still start from the standing grid).
    std::int32_t getStartType();
    void setStartType(std::int32_t type);
    // Int "Race/FinishingType": -1 none, 0 every player finishes, 1 the first
    // finisher ends the race, 2 against the clock.
    std::int32_t getFinishingType();
    void setFinishingType(std::int32_t type);
    bool getUsePaceNotes(); // Bool "Race/UsePaceNotes"
    void setUsePaceNotes(bool use);
    bool getUseSplitTimes(); // Bool "Race/UseSplitTimes"
    void setUseSplitTimes(bool use);
    std::int32_t getNumCars(); // Int "Race/NumCars"
    void setNumCars(std::int32_t count);
    std::int32_t getNumPlayers(); // Int "Race/NumPlayers": local players
    void setNumPlayers(std::int32_t count);
    std::int32_t getNumNetworkPlayers(); // Int "Race/NumNetworkPlayers"
    void setNumNetworkPlayers(std::int32_t count);
    enString getMusic(); // String "Race/Music"
    void setMusic(const char* music);
    std::int32_t getDifficultyLevel(); // Int "Race/DifficultyLevel", 0 to 4
    void setDifficultyLevel(std::int32_t level);
    std::int32_t getGhostType(); // Int "Race/GhostType"
    void setGhostType(std::int32_t type);
    std::int32_t getOpponentClass(); // Int "Race/OpponentClass"
    void setOpponentClass(std::int32_t carClass);
    bool getCoopCountdownMode(); // Bool "Race/CoopCountdownMode"
    void setCoopCountdownMode(bool coop);

    // Per car: "Race/Car" + car + suffix -------------------------------------

    std::int32_t getCarPlayerType(std::int32_t car); // Int "/PlayerType"
    void setCarPlayerType(std::int32_t car, std::int32_t type);
    enString getCarType(std::int32_t car); // String "/CarType": description and model name
    void setCarType(std::int32_t car, const char* type); // then level 0
    std::int32_t getCarId(std::int32_t car); // Int "/CarID"
    void setCarId(std::int32_t car, std::int32_t id);
    enString getCarWheelType(std::int32_t car); // String "/WheelType"
    void setCarWheelType(std::int32_t car, const char* type);
    const geF44m& getCarTransform(std::int32_t car); // Matrix "/Transform": the start pose
    void setCarTransform(std::int32_t car, const geF44m& transform);
    std::int32_t getCarClass(std::int32_t car); // Int "/CarClass"
    void setCarClass(std::int32_t car, std::int32_t carClass); // then level 0
    float getCarTime(std::int32_t car); // Float "/Time", seconds
    float getCarTime2(std::int32_t car); // the same read
    void setCarTime(std::int32_t car, float seconds); // then level 0
    std::int32_t getCarDriverId(std::int32_t car); // Int "/DriverID"
    void setCarDriverId(std::int32_t car, std::int32_t driver);
    bool getCarFinished(std::int32_t car); // Bool "/Finished"
    void setCarFinished(std::int32_t car, bool finished); // then level 0
    std::int32_t getCarFinishType(std::int32_t car); // Int "/FinishType"
    void setCarFinishType(std::int32_t car, std::int32_t type);
    void setCarColour(std::int32_t car, const geF4v& colour); // Vector4 "/Colour": red, green, blue, alpha

    // HUD: "Hud/Hud" + HUD + suffix, and the HUD-wide values ----------------

    std::int32_t getNumHuds(); // Int "Hud/NumHuds"
    void setNumHuds(std::int32_t count);
    std::int32_t getHudPlayerId(std::int32_t hud); // Int "/PlayerID": the car the HUD shows
    void setHudPlayerId(std::int32_t hud, std::int32_t car);
    bool getHudVisable(std::int32_t hud); // Bool "/Visable"; true while the entry is empty
    void setHudVisable(std::int32_t hud, bool visible);
    const geF2v& getHudNeedlePosition(std::int32_t hud); // Vector2 "/Needle/Position"
    void setHudNeedlePosition(std::int32_t hud, const geF2v& position);
    float getHudNeedleMinAngle(std::int32_t hud); // Float "/Needle/MinAngle"
    void setHudNeedleMinAngle(std::int32_t hud, float angle);
    float getHudNeedleMaxAngle(std::int32_t hud); // Float "/Needle/MaxAngle"
    void setHudNeedleMaxAngle(std::int32_t hud, float angle);
    float getHudNeedleMaxRevs(std::int32_t hud); // Float "/Needle/MaxRevs"
    void setHudNeedleMaxRevs(std::int32_t hud, float revs);
    const geF2v& getHudGearPosition(std::int32_t hud); // Vector2 "/Gear/Position"
    void setHudGearPosition(std::int32_t hud, const geF2v& position);
    const geF2v& getHudSpeedPosition(std::int32_t hud); // Vector2 "/Speed/Position"
    void setHudSpeedPosition(std::int32_t hud, const geF2v& position);
    void setHudSpeedMesuerment(std::int32_t hud, bool kph); // Bool "/Speed/Mesuerment"
    std::int32_t getHudPaceNoteNumber(std::int32_t hud); // Int "/PaceNote/Number"
    void setHudPaceNoteNumber(std::int32_t hud, std::int32_t note);
    const geF3v& getHudProgressBarPosition(); // Vector3 "Hud/ProgressBar/Position"
    void setHudProgressBarPosition(const geF3v& position);
    float getHudProgressBarWidth(); // Float "Hud/ProgressBar/Width"
    void setHudProgressBarWidth(float width);
    float getHudProgressBarHeight(); // Float "Hud/ProgressBar/Height"
    void setHudProgressBarHeight(float height);
    bool getSpeedUnits(); // Int "Settings/SpeedUnits" is not 0: kilometres per hour

    // Network and lobby -------------------------------------------------------

    void setNetworkTransport(std::int32_t transport); // Int "Network/Transport": 4 local network, 1 internet, 0 off
    bool getNetworkBrowse(); // Bool "FrontEnd/Network/Browse"
    void setNetworkBrowse(bool browse);
    void setPlayer1Name(const char* name); // String "Settings/Player1Name"
    std::int32_t getNetworkSelectedCar(); // Int "FrontEnd/Network/selectedCar"
    void setNetworkSelectedCar(std::int32_t car);
    std::int32_t getNetworkSelectedCourse(); // Int "FrontEnd/Network/selectedCourse"
    void setNetworkSelectedCourse(std::int32_t course);
    void setNetworkSelectedGameType(std::int32_t type); // Int "FrontEnd/Network/selectedGameType"
    void setNetworkSyncState(std::int32_t state); // Int "Network/SyncState"
    std::int32_t getNetworkGameToken(); // Int "Network/GameToken": the host's address
    void setNetworkGameToken(std::int32_t token);
    // Int "Network/GameToken" equals Int "Network/IpAddress": this machine hosts.
    bool isGameTokenIpAddress();

    // Int "Controller/DeviceMap/Player" + (player + 1), the device map of a
    // local player that the car controller reads, by controller kind: 0 gives
    // -2, 5 and 6 copy "Controller/DeviceMapCopy/Player1" and "/Player2",
    // every other kind gives -1.
    void setPlayerDeviceMap(std::int32_t player, std::int32_t kind);
    // The controller options' device choice of player 1 or 2 (0 or 1); while
    // none was made, keyboard layout 1 for player 1 and layout 2 for player
    // 2, so two players never share a layout unasked.
    std::int32_t getChosenDeviceMap(std::int32_t player);

private:
    gaRaceData() = default;

    enName carKey(std::int32_t car, const char* suffix);
    enName hudKey(std::int32_t hud, const char* suffix);

    gaBrokerKey m_key;
};
