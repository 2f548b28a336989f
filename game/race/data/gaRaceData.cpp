/*
 * Gives typed access to the broker entries that describe a race: its set-up, its cars, the HUD
 * layout, the network lobby and the players' device maps. Fixed keys are named in place, while
 * keys with a car, HUD or player number are built through the one member m_key. Values live in the
 * broker, so a setter here and a getter called from elsewhere meet through the key text alone, and
 * both must spell it alike. A few setters also move their entry to level 0 so that the value
 * outlives the race scene. Indices are not range checked: any number simply names another entry.
 */
#include "game/race/data/gaRaceData.h"

#include "core/broker/enBroker.h"

namespace
{
// The number follows the prefix directly and the suffix brings its own slash, so car 1 with
// "/Time" becomes "Race/Car1/Time".
constexpr const char* kRaceDataCarPrefix = "Race/Car";
constexpr const char* kHudPrefix = "Hud/Hud";
constexpr const char* kDeviceMapPrefix = "Controller/DeviceMap/Player";
constexpr const char* kDeviceMapCopy1 = "Controller/DeviceMapCopy/Player1";
constexpr const char* kDeviceMapCopy2 = "Controller/DeviceMapCopy/Player2";
constexpr std::int32_t kRaceDataGlobalLevel = 0;

// Controller kinds of the device map.
constexpr std::int32_t kKindNone = 0;
// Kinds 5 and 6 do not name a map themselves: they pick up the map stored in the first or second
// DeviceMapCopy entry.
constexpr std::int32_t kKindCopy1 = 5;
constexpr std::int32_t kKindCopy2 = 6;
// Both special values are negative, which keeps them apart from the layout maps 0 and 1.
constexpr std::int32_t kMapNone = -2;
constexpr std::int32_t kMapOther = -1;
constexpr std::int32_t kFirstLayout = 0;  // keyboard layout 1's device map
constexpr std::int32_t kSecondLayout = 1; // layout 2's

enBroker& raceDataBroker() { return enBroker::instance(); }

// The broker hands strings out as enName; this turns one into the enString that the text getters
// return.
enString textOf(enName value) { return enString(value.getText()); }

// Values that must outlive the race scene.
void setStringGlobal(enName path, const char* value)
{
    // The value is written first and the level set after it, on every call, so the entry ends at
    // level 0 whatever level it had before.
    raceDataBroker().setString(path, enName(value));
    raceDataBroker().setLevel(path, kRaceDataGlobalLevel);
}
} // namespace

// The object is made at the first call and never deleted, so a reference to it stays good until
// the program ends. There is one m_key for all callers.
gaRaceData& gaRaceData::instance()
{
    static gaRaceData* data = new gaRaceData;
    return *data;
}

// Every per-car key is built here in the shared m_key, so two threads must not build indexed keys
// at the same time.
enName gaRaceData::carKey(std::int32_t car, const char* suffix) { return m_key.make(kRaceDataCarPrefix, car, suffix); }

enName gaRaceData::hudKey(std::int32_t hud, const char* suffix) { return m_key.make(kHudPrefix, hud, suffix); }

// Race set-up ----------------------------------------------------------------

std::int32_t gaRaceData::getRaceType() { return raceDataBroker().getInt(enName("Race/Type")); }
void gaRaceData::setRaceType(std::int32_t type) { raceDataBroker().setInt(enName("Race/Type"), type); }
std::int32_t gaRaceData::getRaceParam() { return raceDataBroker().getInt(enName("Race/Param")); }
void gaRaceData::setRaceParam(std::int32_t param) { raceDataBroker().setInt(enName("Race/Param"), param); }
enString gaRaceData::getRaceName() { return textOf(raceDataBroker().getString(enName("Race/RaceName"))); }
// Goes through setStringGlobal, so the name is still there after the race scene has gone; most of
// the other set-up values are written without a level.
void gaRaceData::setRaceName(const char* name) { setStringGlobal(enName("Race/RaceName"), name); }
// gaProgress::currentChallenge subtracts 25 from this id, and the ids also serve as BestTimes
// indices: id 25 is challenge 0, id 35 challenge 10.
std::int32_t gaRaceData::getRaceId() { return raceDataBroker().getInt(enName("Race/RaceID")); }
void gaRaceData::setRaceId(std::int32_t id) { raceDataBroker().setInt(enName("Race/RaceID"), id); }
bool gaRaceData::getNetworked() { return raceDataBroker().getBool(enName("Race/Networked")); }
void gaRaceData::setNetworked(bool networked) { raceDataBroker().setBool(enName("Race/Networked"), networked); }
std::int32_t gaRaceData::getStartType() { return raceDataBroker().getBool(enName("Race/StartType")) ? 1 : 0; }
void gaRaceData::setStartType(std::int32_t type) { raceDataBroker().setInt(enName("Race/StartType"), type); }
std::int32_t gaRaceData::getFinishingType() { return raceDataBroker().getInt(enName("Race/FinishingType")); }
void gaRaceData::setFinishingType(std::int32_t type) { raceDataBroker().setInt(enName("Race/FinishingType"), type); }
bool gaRaceData::getUsePaceNotes() { return raceDataBroker().getBool(enName("Race/UsePaceNotes")); }
void gaRaceData::setUsePaceNotes(bool use) { raceDataBroker().setBool(enName("Race/UsePaceNotes"), use); }
bool gaRaceData::getUseSplitTimes() { return raceDataBroker().getBool(enName("Race/UseSplitTimes")); }
void gaRaceData::setUseSplitTimes(bool use) { raceDataBroker().setBool(enName("Race/UseSplitTimes"), use); }
std::int32_t gaRaceData::getNumCars() { return raceDataBroker().getInt(enName("Race/NumCars")); }
void gaRaceData::setNumCars(std::int32_t count) { raceDataBroker().setInt(enName("Race/NumCars"), count); }
std::int32_t gaRaceData::getNumPlayers()
{
    // A static key works because its text never varies; it is made at the first call, not at
    // program start. Keys with a car or HUD number cannot be kept this way, as one static would
    // freeze the first index asked for.
    static const enName key("Race/NumPlayers"); // interned once: asked for every tick
    return raceDataBroker().getInt(key);
}
void gaRaceData::setNumPlayers(std::int32_t count) { raceDataBroker().setInt(enName("Race/NumPlayers"), count); }
std::int32_t gaRaceData::getNumNetworkPlayers()
{
    static const enName key("Race/NumNetworkPlayers"); // interned once: asked for every tick
    return raceDataBroker().getInt(key);
}
void gaRaceData::setNumNetworkPlayers(std::int32_t count) { raceDataBroker().setInt(enName("Race/NumNetworkPlayers"), count); }
enString gaRaceData::getMusic() { return textOf(raceDataBroker().getString(enName("Race/Music"))); }
// Written with setString alone, so unlike the race name it is not moved to level 0 here.
void gaRaceData::setMusic(const char* music) { raceDataBroker().setString(enName("Race/Music"), enName(music)); }
std::int32_t gaRaceData::getDifficultyLevel() { return raceDataBroker().getInt(enName("Race/DifficultyLevel")); }
void gaRaceData::setDifficultyLevel(std::int32_t level) { raceDataBroker().setInt(enName("Race/DifficultyLevel"), level); }
std::int32_t gaRaceData::getGhostType() { return raceDataBroker().getInt(enName("Race/GhostType")); }
void gaRaceData::setGhostType(std::int32_t type) { raceDataBroker().setInt(enName("Race/GhostType"), type); }
std::int32_t gaRaceData::getOpponentClass() { return raceDataBroker().getInt(enName("Race/OpponentClass")); }
void gaRaceData::setOpponentClass(std::int32_t carClass) { raceDataBroker().setInt(enName("Race/OpponentClass"), carClass); }
bool gaRaceData::getCoopCountdownMode() { return raceDataBroker().getBool(enName("Race/CoopCountdownMode")); }
void gaRaceData::setCoopCountdownMode(bool coop) { raceDataBroker().setBool(enName("Race/CoopCountdownMode"), coop); }

// Per car ----------------------------------------------------------------------

std::int32_t gaRaceData::getCarPlayerType(std::int32_t car) { return raceDataBroker().getInt(carKey(car, "/PlayerType")); }
void gaRaceData::setCarPlayerType(std::int32_t car, std::int32_t type)
{
    raceDataBroker().setInt(carKey(car, "/PlayerType"), type);
}
enString gaRaceData::getCarType(std::int32_t car) { return textOf(raceDataBroker().getString(carKey(car, "/CarType"))); }
// The car type is one of the per-car values kept at level 0, together with class, time and
// finished flag, so these can still be read once the race scene is gone.
void gaRaceData::setCarType(std::int32_t car, const char* type) { setStringGlobal(carKey(car, "/CarType"), type); }
std::int32_t gaRaceData::getCarId(std::int32_t car) { return raceDataBroker().getInt(carKey(car, "/CarID")); }
void gaRaceData::setCarId(std::int32_t car, std::int32_t id) { raceDataBroker().setInt(carKey(car, "/CarID"), id); }
enString gaRaceData::getCarWheelType(std::int32_t car) { return textOf(raceDataBroker().getString(carKey(car, "/WheelType"))); }
// No level is set here, so code that needs the wheel type after the race cannot count on it as it
// can on the car type.
void gaRaceData::setCarWheelType(std::int32_t car, const char* type)
{
    raceDataBroker().setString(carKey(car, "/WheelType"), enName(type));
}
// Passes on the broker's own reference without making a copy; a caller that needs the matrix to
// stay fixed while the entry may be written again should copy it.
const geF44m& gaRaceData::getCarTransform(std::int32_t car) { return raceDataBroker().getMatrix(carKey(car, "/Transform")); }
void gaRaceData::setCarTransform(std::int32_t car, const geF44m& transform)
{
    raceDataBroker().setMatrix(carKey(car, "/Transform"), transform);
}
std::int32_t gaRaceData::getCarClass(std::int32_t car) { return raceDataBroker().getInt(carKey(car, "/CarClass")); }
float gaRaceData::getCarTime(std::int32_t car) { return raceDataBroker().getFloat(carKey(car, "/Time")); }
// Reads the same "/Time" entry as getCarTime, so the two cannot differ; a change to that key
// reaches both.
float gaRaceData::getCarTime2(std::int32_t car) { return getCarTime(car); }
std::int32_t gaRaceData::getCarDriverId(std::int32_t car) { return raceDataBroker().getInt(carKey(car, "/DriverID")); }
void gaRaceData::setCarDriverId(std::int32_t car, std::int32_t driver)
{
    raceDataBroker().setInt(carKey(car, "/DriverID"), driver);
}
bool gaRaceData::getCarFinished(std::int32_t car) { return raceDataBroker().getBool(carKey(car, "/Finished")); }
std::int32_t gaRaceData::getCarFinishType(std::int32_t car) { return raceDataBroker().getInt(carKey(car, "/FinishType")); }
// Sets the value without a level, whereas setCarFinished puts its flag at level 0; the two entries
// of one car can therefore have different lifetimes.
void gaRaceData::setCarFinishType(std::int32_t car, std::int32_t type)
{
    raceDataBroker().setInt(carKey(car, "/FinishType"), type);
}
void gaRaceData::setCarColour(std::int32_t car, const geF4v& colour)
{
    raceDataBroker().setVector4(carKey(car, "/Colour"), colour);
}

void gaRaceData::setCarClass(std::int32_t car, std::int32_t carClass)
{
    // The key is built once and used for both calls, so value and level are sure to go to the same
    // entry.
    const enName path = carKey(car, "/CarClass");
    raceDataBroker().setInt(path, carClass);
    raceDataBroker().setLevel(path, kRaceDataGlobalLevel);
}

// After setCarTime(0, 92.5f) the entry "Race/Car0/Time" holds 92.5 at level 0, and both time
// getters return it, even from a later scene.
void gaRaceData::setCarTime(std::int32_t car, float seconds)
{
    const enName path = carKey(car, "/Time");
    raceDataBroker().setFloat(path, seconds);
    raceDataBroker().setLevel(path, kRaceDataGlobalLevel);
}

// Clearing the flag matters as much as setting it: at level 0 a true left from one race is still
// there for the next until false is written.
void gaRaceData::setCarFinished(std::int32_t car, bool finished)
{
    const enName path = carKey(car, "/Finished");
    raceDataBroker().setBool(path, finished);
    raceDataBroker().setLevel(path, kRaceDataGlobalLevel);
}

// HUD ----------------------------------------------------------------------------

std::int32_t gaRaceData::getNumHuds() { return raceDataBroker().getInt(enName("Hud/NumHuds")); }
void gaRaceData::setNumHuds(std::int32_t count) { raceDataBroker().setInt(enName("Hud/NumHuds"), count); }
std::int32_t gaRaceData::getHudPlayerId(std::int32_t hud) { return raceDataBroker().getInt(hudKey(hud, "/PlayerID")); }
// The number stored under "/PlayerID" is the one passed as car, so it ties HUD and car together;
// the HUD index and the car index need not be equal.
void gaRaceData::setHudPlayerId(std::int32_t hud, std::int32_t car) { raceDataBroker().setInt(hudKey(hud, "/PlayerID"), car); }
// The spelling "/Visable" is part of the key. getHudVisable reads the same text, so the two have
// to change together with whatever data names the entry.
void gaRaceData::setHudVisable(std::int32_t hud, bool visible) { raceDataBroker().setBool(hudKey(hud, "/Visable"), visible); }
// Returns the broker's reference, as getCarTransform does; the same goes for the gear, speed and
// progress bar positions.
const geF2v& gaRaceData::getHudNeedlePosition(std::int32_t hud)
{
    return raceDataBroker().getVector2(hudKey(hud, "/Needle/Position"));
}
void gaRaceData::setHudNeedlePosition(std::int32_t hud, const geF2v& position)
{
    raceDataBroker().setVector2(hudKey(hud, "/Needle/Position"), position);
}
float gaRaceData::getHudNeedleMinAngle(std::int32_t hud) { return raceDataBroker().getFloat(hudKey(hud, "/Needle/MinAngle")); }
void gaRaceData::setHudNeedleMinAngle(std::int32_t hud, float angle)
{
    // The angle is stored as given, with no conversion or check that it lies below the maximum;
    // the same holds for the maximum angle and the revs.
    raceDataBroker().setFloat(hudKey(hud, "/Needle/MinAngle"), angle);
}
float gaRaceData::getHudNeedleMaxAngle(std::int32_t hud) { return raceDataBroker().getFloat(hudKey(hud, "/Needle/MaxAngle")); }
void gaRaceData::setHudNeedleMaxAngle(std::int32_t hud, float angle)
{
    raceDataBroker().setFloat(hudKey(hud, "/Needle/MaxAngle"), angle);
}
float gaRaceData::getHudNeedleMaxRevs(std::int32_t hud) { return raceDataBroker().getFloat(hudKey(hud, "/Needle/MaxRevs")); }
void gaRaceData::setHudNeedleMaxRevs(std::int32_t hud, float revs)
{
    raceDataBroker().setFloat(hudKey(hud, "/Needle/MaxRevs"), revs);
}
const geF2v& gaRaceData::getHudGearPosition(std::int32_t hud)
{
    return raceDataBroker().getVector2(hudKey(hud, "/Gear/Position"));
}
void gaRaceData::setHudGearPosition(std::int32_t hud, const geF2v& position)
{
    raceDataBroker().setVector2(hudKey(hud, "/Gear/Position"), position);
}
const geF2v& gaRaceData::getHudSpeedPosition(std::int32_t hud)
{
    return raceDataBroker().getVector2(hudKey(hud, "/Speed/Position"));
}
void gaRaceData::setHudSpeedPosition(std::int32_t hud, const geF2v& position)
{
    raceDataBroker().setVector2(hudKey(hud, "/Speed/Position"), position);
}
void gaRaceData::setHudSpeedMesuerment(std::int32_t hud, bool kph)
{
    raceDataBroker().setBool(hudKey(hud, "/Speed/Mesuerment"), kph);
}
std::int32_t gaRaceData::getHudPaceNoteNumber(std::int32_t hud)
{
    return raceDataBroker().getInt(hudKey(hud, "/PaceNote/Number"));
}
void gaRaceData::setHudPaceNoteNumber(std::int32_t hud, std::int32_t note)
{
    raceDataBroker().setInt(hudKey(hud, "/PaceNote/Number"), note);
}
// The progress bar keys carry no HUD number, so one position, width and height serve the whole
// screen however many HUDs there are.
const geF3v& gaRaceData::getHudProgressBarPosition() { return raceDataBroker().getVector3(enName("Hud/ProgressBar/Position")); }
void gaRaceData::setHudProgressBarPosition(const geF3v& position)
{
    raceDataBroker().setVector3(enName("Hud/ProgressBar/Position"), position);
}
float gaRaceData::getHudProgressBarWidth() { return raceDataBroker().getFloat(enName("Hud/ProgressBar/Width")); }
void gaRaceData::setHudProgressBarWidth(float width) { raceDataBroker().setFloat(enName("Hud/ProgressBar/Width"), width); }
float gaRaceData::getHudProgressBarHeight() { return raceDataBroker().getFloat(enName("Hud/ProgressBar/Height")); }
void gaRaceData::setHudProgressBarHeight(float height) { raceDataBroker().setFloat(enName("Hud/ProgressBar/Height"), height); }
// The entry is an Int, not a Bool: any value but 0 gives true, and an entry never written gives
// false.
bool gaRaceData::getSpeedUnits() { return raceDataBroker().getInt(enName("Settings/SpeedUnits")) != 0; }

// A HUD shows unless data hid it: an entry never written counts as visible.
bool gaRaceData::getHudVisable(std::int32_t hud)
{
    // Looks at the entry itself because getBool alone cannot tell "never written" from "written as
    // false": both would read false and a HUD without data would stay hidden. isEmpty is asked
    // first, so a stored false still hides the HUD.
    const enXmlData& entry = *raceDataBroker().getEntry(hudKey(hud, "/Visable"));
    return entry.isEmpty() || entry.getBool();
}

// Network and lobby ----------------------------------------------------------------

void gaRaceData::setNetworkTransport(std::int32_t transport)
{
    raceDataBroker().setInt(enName("Network/Transport"), transport);
}
// The lobby keys begin with "FrontEnd", capital E, while gaFrontendSettings uses "Frontend"; keep
// each spelling as it is, since getter and setter meet through the exact text.
bool gaRaceData::getNetworkBrowse() { return raceDataBroker().getBool(enName("FrontEnd/Network/Browse")); }
void gaRaceData::setNetworkBrowse(bool browse) { raceDataBroker().setBool(enName("FrontEnd/Network/Browse"), browse); }
// The name is interned like any other broker string and stored under "Settings", not with the
// lobby values around it.
void gaRaceData::setPlayer1Name(const char* name) { raceDataBroker().setString(enName("Settings/Player1Name"), enName(name)); }
std::int32_t gaRaceData::getNetworkSelectedCar() { return raceDataBroker().getInt(enName("FrontEnd/Network/selectedCar")); }
void gaRaceData::setNetworkSelectedCar(std::int32_t car)
{
    raceDataBroker().setInt(enName("FrontEnd/Network/selectedCar"), car);
}
std::int32_t gaRaceData::getNetworkSelectedCourse()
{
    return raceDataBroker().getInt(enName("FrontEnd/Network/selectedCourse"));
}
void gaRaceData::setNetworkSelectedCourse(std::int32_t course)
{
    raceDataBroker().setInt(enName("FrontEnd/Network/selectedCourse"), course);
}
void gaRaceData::setNetworkSelectedGameType(std::int32_t type)
{
    raceDataBroker().setInt(enName("FrontEnd/Network/selectedGameType"), type);
}
void gaRaceData::setNetworkSyncState(std::int32_t state) { raceDataBroker().setInt(enName("Network/SyncState"), state); }
std::int32_t gaRaceData::getNetworkGameToken() { return raceDataBroker().getInt(enName("Network/GameToken")); }
void gaRaceData::setNetworkGameToken(std::int32_t token) { raceDataBroker().setInt(enName("Network/GameToken"), token); }

// Compares two Int entries, so the address has to be held as a number in the same form as the
// token. While neither has been written both read 0 and the answer is true.
bool gaRaceData::isGameTokenIpAddress()
{
    return raceDataBroker().getInt(enName("Network/GameToken")) == raceDataBroker().getInt(enName("Network/IpAddress"));
}

std::int32_t gaRaceData::getChosenDeviceMap(std::int32_t player)
{
    // Player 0 uses the first copy and any other number the second, so the result does not depend
    // on a valid player index.
    const enName copy(player == 0 ? kDeviceMapCopy1 : kDeviceMapCopy2);
    // isDefined is asked first because a missing Int reads 0, which is a real map. Without the
    // test a second player with no stored choice would get layout 1's map 0 instead of layout 2's
    // map 1.
    return raceDataBroker().isDefined(copy) ? raceDataBroker().getInt(copy) : (player == 0 ? kFirstLayout : kSecondLayout);
}

// Turns a controller kind into the map number stored for the player. The kind alone decides whose
// copy is read: player 0 with kind 6 receives the second player's chosen map.
void gaRaceData::setPlayerDeviceMap(std::int32_t player, std::int32_t kind)
{
    // Starts from -1, which stands for every kind not handled below; kind 0 becomes -2.
    std::int32_t map = kMapOther;
    if (kind == kKindNone)
        map = kMapNone;
    else if (kind == kKindCopy1)
        map = getChosenDeviceMap(0);
    else if (kind == kKindCopy2)
        map = getChosenDeviceMap(1);
    // Players count from 0 but the key from 1, and the sum is made in 64 bits so that the largest
    // int cannot overflow. Player 1 with kind 6 and no stored copy writes 1 to
    // "Controller/DeviceMap/Player2".
    raceDataBroker().setInt(m_key.make(kDeviceMapPrefix, std::int64_t{player} + 1), map);
}
