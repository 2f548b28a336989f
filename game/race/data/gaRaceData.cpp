#include "game/race/data/gaRaceData.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr const char* kCarPrefix = "Race/Car";
constexpr const char* kHudPrefix = "Hud/Hud";
constexpr const char* kDeviceMapPrefix = "Controller/DeviceMap/Player";
constexpr const char* kDeviceMapCopy1 = "Controller/DeviceMapCopy/Player1";
constexpr const char* kDeviceMapCopy2 = "Controller/DeviceMapCopy/Player2";
constexpr std::int32_t kGlobalLevel = 0;

// Controller kinds of the device map.
constexpr std::int32_t kKindNone = 0;
constexpr std::int32_t kKindCopy1 = 5;
constexpr std::int32_t kKindCopy2 = 6;
constexpr std::int32_t kMapNone = -2;
constexpr std::int32_t kMapOther = -1;
constexpr std::int32_t kFirstLayout = 0;  // keyboard layout 1's device map
constexpr std::int32_t kSecondLayout = 1; // layout 2's

enBroker& broker() { return enBroker::instance(); }

enString textOf(enName value) { return enString(value.getText()); }

// Values that must outlive the race scene.
void setStringGlobal(enName path, const char* value)
{
    broker().setString(path, enName(value));
    broker().setLevel(path, kGlobalLevel);
}
} // namespace

gaRaceData& gaRaceData::instance()
{
    static gaRaceData* data = new gaRaceData;
    return *data;
}

enName gaRaceData::carKey(std::int32_t car, const char* suffix) { return m_key.make(kCarPrefix, car, suffix); }

enName gaRaceData::hudKey(std::int32_t hud, const char* suffix) { return m_key.make(kHudPrefix, hud, suffix); }

// Race set-up ----------------------------------------------------------------

std::int32_t gaRaceData::getRaceType() { return broker().getInt(enName("Race/Type")); }
void gaRaceData::setRaceType(std::int32_t type) { broker().setInt(enName("Race/Type"), type); }
std::int32_t gaRaceData::getRaceParam() { return broker().getInt(enName("Race/Param")); }
void gaRaceData::setRaceParam(std::int32_t param) { broker().setInt(enName("Race/Param"), param); }
enString gaRaceData::getRaceName() { return textOf(broker().getString(enName("Race/RaceName"))); }
void gaRaceData::setRaceName(const char* name) { setStringGlobal(enName("Race/RaceName"), name); }
std::int32_t gaRaceData::getRaceId() { return broker().getInt(enName("Race/RaceID")); }
void gaRaceData::setRaceId(std::int32_t id) { broker().setInt(enName("Race/RaceID"), id); }
bool gaRaceData::getNetworked() { return broker().getBool(enName("Race/Networked")); }
void gaRaceData::setNetworked(bool networked) { broker().setBool(enName("Race/Networked"), networked); }
std::int32_t gaRaceData::getStartType() { return broker().getBool(enName("Race/StartType")) ? 1 : 0; }
void gaRaceData::setStartType(std::int32_t type) { broker().setInt(enName("Race/StartType"), type); }
std::int32_t gaRaceData::getFinishingType() { return broker().getInt(enName("Race/FinishingType")); }
void gaRaceData::setFinishingType(std::int32_t type) { broker().setInt(enName("Race/FinishingType"), type); }
bool gaRaceData::getUsePaceNotes() { return broker().getBool(enName("Race/UsePaceNotes")); }
void gaRaceData::setUsePaceNotes(bool use) { broker().setBool(enName("Race/UsePaceNotes"), use); }
bool gaRaceData::getUseSplitTimes() { return broker().getBool(enName("Race/UseSplitTimes")); }
void gaRaceData::setUseSplitTimes(bool use) { broker().setBool(enName("Race/UseSplitTimes"), use); }
std::int32_t gaRaceData::getNumCars() { return broker().getInt(enName("Race/NumCars")); }
void gaRaceData::setNumCars(std::int32_t count) { broker().setInt(enName("Race/NumCars"), count); }
std::int32_t gaRaceData::getNumPlayers() { return broker().getInt(enName("Race/NumPlayers")); }
void gaRaceData::setNumPlayers(std::int32_t count) { broker().setInt(enName("Race/NumPlayers"), count); }
std::int32_t gaRaceData::getNumNetworkPlayers() { return broker().getInt(enName("Race/NumNetworkPlayers")); }
void gaRaceData::setNumNetworkPlayers(std::int32_t count) { broker().setInt(enName("Race/NumNetworkPlayers"), count); }
enString gaRaceData::getMusic() { return textOf(broker().getString(enName("Race/Music"))); }
void gaRaceData::setMusic(const char* music) { broker().setString(enName("Race/Music"), enName(music)); }
std::int32_t gaRaceData::getDifficultyLevel() { return broker().getInt(enName("Race/DifficultyLevel")); }
void gaRaceData::setDifficultyLevel(std::int32_t level) { broker().setInt(enName("Race/DifficultyLevel"), level); }
std::int32_t gaRaceData::getGhostType() { return broker().getInt(enName("Race/GhostType")); }
void gaRaceData::setGhostType(std::int32_t type) { broker().setInt(enName("Race/GhostType"), type); }
std::int32_t gaRaceData::getOpponentClass() { return broker().getInt(enName("Race/OpponentClass")); }
void gaRaceData::setOpponentClass(std::int32_t carClass) { broker().setInt(enName("Race/OpponentClass"), carClass); }
bool gaRaceData::getCoopCountdownMode() { return broker().getBool(enName("Race/CoopCountdownMode")); }
void gaRaceData::setCoopCountdownMode(bool coop) { broker().setBool(enName("Race/CoopCountdownMode"), coop); }

// Per car ----------------------------------------------------------------------

std::int32_t gaRaceData::getCarPlayerType(std::int32_t car) { return broker().getInt(carKey(car, "/PlayerType")); }
void gaRaceData::setCarPlayerType(std::int32_t car, std::int32_t type)
{
    broker().setInt(carKey(car, "/PlayerType"), type);
}
enString gaRaceData::getCarType(std::int32_t car) { return textOf(broker().getString(carKey(car, "/CarType"))); }
void gaRaceData::setCarType(std::int32_t car, const char* type) { setStringGlobal(carKey(car, "/CarType"), type); }
std::int32_t gaRaceData::getCarId(std::int32_t car) { return broker().getInt(carKey(car, "/CarID")); }
void gaRaceData::setCarId(std::int32_t car, std::int32_t id) { broker().setInt(carKey(car, "/CarID"), id); }
enString gaRaceData::getCarWheelType(std::int32_t car) { return textOf(broker().getString(carKey(car, "/WheelType"))); }
void gaRaceData::setCarWheelType(std::int32_t car, const char* type)
{
    broker().setString(carKey(car, "/WheelType"), enName(type));
}
const geF44m& gaRaceData::getCarTransform(std::int32_t car) { return broker().getMatrix(carKey(car, "/Transform")); }
void gaRaceData::setCarTransform(std::int32_t car, const geF44m& transform)
{
    broker().setMatrix(carKey(car, "/Transform"), transform);
}
std::int32_t gaRaceData::getCarClass(std::int32_t car) { return broker().getInt(carKey(car, "/CarClass")); }
float gaRaceData::getCarTime(std::int32_t car) { return broker().getFloat(carKey(car, "/Time")); }
float gaRaceData::getCarTime2(std::int32_t car) { return getCarTime(car); }
std::int32_t gaRaceData::getCarDriverId(std::int32_t car) { return broker().getInt(carKey(car, "/DriverID")); }
void gaRaceData::setCarDriverId(std::int32_t car, std::int32_t driver)
{
    broker().setInt(carKey(car, "/DriverID"), driver);
}
bool gaRaceData::getCarFinished(std::int32_t car) { return broker().getBool(carKey(car, "/Finished")); }
std::int32_t gaRaceData::getCarFinishType(std::int32_t car) { return broker().getInt(carKey(car, "/FinishType")); }
void gaRaceData::setCarFinishType(std::int32_t car, std::int32_t type)
{
    broker().setInt(carKey(car, "/FinishType"), type);
}
void gaRaceData::setCarColour(std::int32_t car, const geF4v& colour)
{
    broker().setVector4(carKey(car, "/Colour"), colour);
}

void gaRaceData::setCarClass(std::int32_t car, std::int32_t carClass)
{
    const enName path = carKey(car, "/CarClass");
    broker().setInt(path, carClass);
    broker().setLevel(path, kGlobalLevel);
}

void gaRaceData::setCarTime(std::int32_t car, float seconds)
{
    const enName path = carKey(car, "/Time");
    broker().setFloat(path, seconds);
    broker().setLevel(path, kGlobalLevel);
}

void gaRaceData::setCarFinished(std::int32_t car, bool finished)
{
    const enName path = carKey(car, "/Finished");
    broker().setBool(path, finished);
    broker().setLevel(path, kGlobalLevel);
}

// HUD ----------------------------------------------------------------------------

std::int32_t gaRaceData::getNumHuds() { return broker().getInt(enName("Hud/NumHuds")); }
void gaRaceData::setNumHuds(std::int32_t count) { broker().setInt(enName("Hud/NumHuds"), count); }
std::int32_t gaRaceData::getHudPlayerId(std::int32_t hud) { return broker().getInt(hudKey(hud, "/PlayerID")); }
void gaRaceData::setHudPlayerId(std::int32_t hud, std::int32_t car) { broker().setInt(hudKey(hud, "/PlayerID"), car); }
void gaRaceData::setHudVisable(std::int32_t hud, bool visible) { broker().setBool(hudKey(hud, "/Visable"), visible); }
const geF2v& gaRaceData::getHudNeedlePosition(std::int32_t hud)
{
    return broker().getVector2(hudKey(hud, "/Needle/Position"));
}
void gaRaceData::setHudNeedlePosition(std::int32_t hud, const geF2v& position)
{
    broker().setVector2(hudKey(hud, "/Needle/Position"), position);
}
float gaRaceData::getHudNeedleMinAngle(std::int32_t hud) { return broker().getFloat(hudKey(hud, "/Needle/MinAngle")); }
void gaRaceData::setHudNeedleMinAngle(std::int32_t hud, float angle)
{
    broker().setFloat(hudKey(hud, "/Needle/MinAngle"), angle);
}
float gaRaceData::getHudNeedleMaxAngle(std::int32_t hud) { return broker().getFloat(hudKey(hud, "/Needle/MaxAngle")); }
void gaRaceData::setHudNeedleMaxAngle(std::int32_t hud, float angle)
{
    broker().setFloat(hudKey(hud, "/Needle/MaxAngle"), angle);
}
float gaRaceData::getHudNeedleMaxRevs(std::int32_t hud) { return broker().getFloat(hudKey(hud, "/Needle/MaxRevs")); }
void gaRaceData::setHudNeedleMaxRevs(std::int32_t hud, float revs)
{
    broker().setFloat(hudKey(hud, "/Needle/MaxRevs"), revs);
}
const geF2v& gaRaceData::getHudGearPosition(std::int32_t hud)
{
    return broker().getVector2(hudKey(hud, "/Gear/Position"));
}
void gaRaceData::setHudGearPosition(std::int32_t hud, const geF2v& position)
{
    broker().setVector2(hudKey(hud, "/Gear/Position"), position);
}
const geF2v& gaRaceData::getHudSpeedPosition(std::int32_t hud)
{
    return broker().getVector2(hudKey(hud, "/Speed/Position"));
}
void gaRaceData::setHudSpeedPosition(std::int32_t hud, const geF2v& position)
{
    broker().setVector2(hudKey(hud, "/Speed/Position"), position);
}
void gaRaceData::setHudSpeedMesuerment(std::int32_t hud, bool kph)
{
    broker().setBool(hudKey(hud, "/Speed/Mesuerment"), kph);
}
std::int32_t gaRaceData::getHudPaceNoteNumber(std::int32_t hud)
{
    return broker().getInt(hudKey(hud, "/PaceNote/Number"));
}
void gaRaceData::setHudPaceNoteNumber(std::int32_t hud, std::int32_t note)
{
    broker().setInt(hudKey(hud, "/PaceNote/Number"), note);
}
const geF3v& gaRaceData::getHudProgressBarPosition() { return broker().getVector3(enName("Hud/ProgressBar/Position")); }
void gaRaceData::setHudProgressBarPosition(const geF3v& position)
{
    broker().setVector3(enName("Hud/ProgressBar/Position"), position);
}
float gaRaceData::getHudProgressBarWidth() { return broker().getFloat(enName("Hud/ProgressBar/Width")); }
void gaRaceData::setHudProgressBarWidth(float width) { broker().setFloat(enName("Hud/ProgressBar/Width"), width); }
float gaRaceData::getHudProgressBarHeight() { return broker().getFloat(enName("Hud/ProgressBar/Height")); }
void gaRaceData::setHudProgressBarHeight(float height) { broker().setFloat(enName("Hud/ProgressBar/Height"), height); }
bool gaRaceData::getSpeedUnits() { return broker().getInt(enName("Settings/SpeedUnits")) != 0; }

// A HUD shows unless data hid it: an entry never written counts as visible.
bool gaRaceData::getHudVisable(std::int32_t hud)
{
    const enXmlData& entry = *broker().getEntry(hudKey(hud, "/Visable"));
    return entry.isEmpty() || entry.getBool();
}

// Network and lobby ----------------------------------------------------------------

void gaRaceData::setNetworkTransport(std::int32_t transport)
{
    broker().setInt(enName("Network/Transport"), transport);
}
bool gaRaceData::getNetworkBrowse() { return broker().getBool(enName("FrontEnd/Network/Browse")); }
void gaRaceData::setNetworkBrowse(bool browse) { broker().setBool(enName("FrontEnd/Network/Browse"), browse); }
void gaRaceData::setPlayer1Name(const char* name) { broker().setString(enName("Settings/Player1Name"), enName(name)); }
std::int32_t gaRaceData::getNetworkSelectedCar() { return broker().getInt(enName("FrontEnd/Network/selectedCar")); }
void gaRaceData::setNetworkSelectedCar(std::int32_t car)
{
    broker().setInt(enName("FrontEnd/Network/selectedCar"), car);
}
std::int32_t gaRaceData::getNetworkSelectedCourse()
{
    return broker().getInt(enName("FrontEnd/Network/selectedCourse"));
}
void gaRaceData::setNetworkSelectedCourse(std::int32_t course)
{
    broker().setInt(enName("FrontEnd/Network/selectedCourse"), course);
}
void gaRaceData::setNetworkSelectedGameType(std::int32_t type)
{
    broker().setInt(enName("FrontEnd/Network/selectedGameType"), type);
}
void gaRaceData::setNetworkSyncState(std::int32_t state) { broker().setInt(enName("Network/SyncState"), state); }
std::int32_t gaRaceData::getNetworkGameToken() { return broker().getInt(enName("Network/GameToken")); }
void gaRaceData::setNetworkGameToken(std::int32_t token) { broker().setInt(enName("Network/GameToken"), token); }

bool gaRaceData::isGameTokenIpAddress()
{
    return broker().getInt(enName("Network/GameToken")) == broker().getInt(enName("Network/IpAddress"));
}

std::int32_t gaRaceData::getChosenDeviceMap(std::int32_t player)
{
    const enName copy(player == 0 ? kDeviceMapCopy1 : kDeviceMapCopy2);
    return broker().isDefined(copy) ? broker().getInt(copy) : (player == 0 ? kFirstLayout : kSecondLayout);
}

void gaRaceData::setPlayerDeviceMap(std::int32_t player, std::int32_t kind)
{
    std::int32_t map = kMapOther;
    if (kind == kKindNone)
        map = kMapNone;
    else if (kind == kKindCopy1)
        map = getChosenDeviceMap(0);
    else if (kind == kKindCopy2)
        map = getChosenDeviceMap(1);
    broker().setInt(m_key.make(kDeviceMapPrefix, std::int64_t{player} + 1), map);
}
