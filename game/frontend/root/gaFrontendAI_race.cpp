// The race launch of the frontend root: the race kind, the cars (local,
// competitor or network), replays, music and best time, the screen to come
// back to, and the race scene.

#include "game/frontend/root/gaFrontendAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/scene/enSceneManager.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaMusicJukebox.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceLineUp.h"
#include "game/race/player/gaVehicleSetup.h"
#include "game/race/replay/gaReplayStore.h"
#include "physics/simulation/gaPhysicsNetwork.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
// Race types ("Race/Type").
using gaFrontendSharedNames::kPractice;
constexpr std::int32_t kQuickRace = 2;
using gaFrontendSharedNames::kCheckpoint;
using gaFrontendSharedNames::kChampionship;
using gaFrontendSharedNames::kRallyCup;
using gaFrontendSharedNames::kChallenge;
using gaFrontendSharedNames::kInvitation;
constexpr std::int32_t kNetworkRace = 9;
constexpr std::int32_t kNetworkCheckpoint = 10;
constexpr std::int32_t kNetworkRocks = 11;
constexpr std::int32_t kNetworkTag = 12;
constexpr std::int32_t kNetworkOther = 13;
constexpr std::int32_t kAttract = 14;
constexpr std::int32_t kSixCarShow = 15;

// Player types and controller kinds.
constexpr std::int32_t kHuman = 1;
constexpr std::int32_t kComputer = 2;
constexpr std::int32_t kNetworkPlayer = 3;
// A car given this kind reads back -2 in its device map, as the split-screen test shows for a
// computer car.
constexpr std::int32_t kNoController = 0;
constexpr std::int32_t kOnlyPlayer = 4;
constexpr std::int32_t kFirstOfTwo = 5;
constexpr std::int32_t kSecondOfTwo = 6;

// Driver ids.
constexpr std::int32_t kFirstPlayerDriver = 30;
constexpr std::int32_t kSecondPlayerDriver = 31;
using gaFrontendSharedNames::kFirstNetworkDriver;

// Cars of one race: what the race data, the line-ups and the network keep.
constexpr std::int32_t kRaceMaxCars = gaRaceLineUp::kMaxCars;
// The grid of championship, rally cup and invitation races, and of the attract race as well.
constexpr std::int32_t kLeagueCars = 4;
constexpr std::int32_t kShowCars = 6;
constexpr std::int32_t kNetworkSyncLoaded = 6;

// Screens to come back to.
using gaFrontendScreenIds::kReplayTheatreScreen;
using gaFrontendScreenIds::kRaceRetryScreen;
constexpr std::int32_t kRaceResultsScreen = 11;

using gaFrontendSharedNames::kAttractModePath;
constexpr const char* kAttractCounterPath = "Race/Attract";
constexpr const char* kPlaybackPath = "Race/PlaybackReplay";
constexpr const char* kRecordPath = "Race/RecordReplay";
// A one-shot request: prepareRaceKind turns it into kPlaybackPath and clears it, so the launch
// after the replay is an ordinary race again.
constexpr const char* kReplayRequestPath = "FrontEnd/Replay";
constexpr const char* kNumSplitsPath = "Race/NumSplits";
constexpr const char* kBestTimePath = "Race/BestTime";
constexpr const char* kDeviceMap1Path = "Controller/DeviceMap/Player1";
constexpr const char* kDeviceMap2Path = "Controller/DeviceMap/Player2";
constexpr const char* kOwnAddressPath = "Network/IpAddress";
constexpr const char* kGameTokenPath = "Network/GameToken";
constexpr const char* kNetworkPlayersPath = "Network/numPlayers";
using gaFrontendSharedNames::kPlayer1NameKey;
using gaFrontendSharedNames::kGlobalLevel;

constexpr const char* kAttractScenes[] = {"Racetest/france2",  "Racetest/italy2",  "Racetest/turkey3",
                                          "Racetest/spain1",   "Racetest/turkeys1", "Racetest/francew"};
// attractScene indexes the table with a remainder of kAttractSceneCount, so a table of another
// length would be read past its end or leave scenes that are not reached.
static_assert(std::size(kAttractScenes) == gaFrontendAI::kAttractSceneCount);

bool brokerBool(const char* path)
{
    return enBroker::instance().getBool(enName(path));
}

void setBrokerBool(const char* path, bool value)
{
    enBroker::instance().setBool(enName(path), value);
}

// Writes the value first and then moves the entry to kGlobalLevel, whatever level it had before; a
// device map left at level 3 ends at level 0.
void setIntAtGlobalLevel(const char* path, std::int32_t value)
{
    enBroker::instance().setInt(enName(path), value);
    enBroker::instance().setLevel(enName(path), kGlobalLevel);
}

// Joins the key of one network car: carKey(2, "/Name") gives "Network/Car2/Name". Host and client
// must build the same keys, because the client finds the addresses under them.
std::string carKey(std::int32_t car, const char* suffix)
{
    return "Network/Car" + std::to_string(car) + suffix;
}

// A car number from a peer or the lobby that the roster does not hold races as car 0.
std::int32_t rosterCarOrFirst(std::int32_t car)
{
    // Relies on getCar answering a number outside the roster with a record whose id is negative.
    return gaPlayerState::instance().getCar(car).id >= 0 ? car : 0;
}

// Car k of a network race from a roster car, with its description written
// without damage: network cars take none.
void writeNetworkCar(std::int32_t slot, std::int32_t carId)
{
    gaRaceData& race = gaRaceData::instance();
    // Resolved once, before anything is written, so that the id, name, class, colour and
    // description in the slot all come from the same roster car.
    const std::int32_t car = rosterCarOrFirst(carId);
    const gaRosterCar& record = gaPlayerState::instance().getCar(car);
    race.setCarType(slot, record.name.c_str());
    race.setCarId(slot, car);
    race.setCarClass(slot, record.carClass);
    race.setCarWheelType(slot, record.name.c_str());
    race.setCarColour(slot, record.colour);
    const gaVehicleParamBroker params;
    gaVehicleDescription description;
    params.readNamed(record.name.c_str(), description);
    // Only the local description is changed; it goes to the race slot below, while the parameters
    // stored under the car's name keep their damage strengths.
    for (gaVehicleDamagePart& part : description.damage.parts)
        part.DamageStrength = 0.0f;
    params.writeCar(slot, description);
}

void setCarController(std::int32_t car, std::int32_t playerType, std::int32_t kind)
{
    gaRaceData& race = gaRaceData::instance();
    race.setCarPlayerType(car, playerType);
    race.setPlayerDeviceMap(car, kind);
}
} // namespace

// Wraps the counter round the six scenes: 7 % 6 is 1 and gives "Racetest/italy2". In C++ the
// remainder takes the sign of the counter, so -1 % 6 is -1; a remainder that is not positive falls
// back to the first scene instead of indexing before the table.
const char* gaFrontendAI::attractScene(std::int32_t counter)
{
    const std::int32_t remainder = counter % kAttractSceneCount;
    return remainder > 0 ? kAttractScenes[remainder] : kAttractScenes[0];
}

// Works in a fixed order. The attract flag settles the race type, prepareRaceData settles cars,
// race id and the playback flag, and after that the return screen and the scene are chosen from
// those results. The scene load comes last, when the race data is complete.
void gaFrontendAI::launchRace()
{
    gaRaceData& race = gaRaceData::instance();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    const bool attract = brokerBool(kAttractModePath);
    // Must precede prepareRaceData, which branches on the race type; otherwise the type of the
    // last menu choice would be prepared.
    if (attract)
        race.setRaceType(kAttract);
    // Takes back the request that led to this launch.
    settings.setOutputRaceData(false);
    prepareRaceData();
    // With Running off and a return screen stored, the next start of the root opens that screen
    // instead of the title.
    settings.setRunning(false);

    const std::int32_t type = race.getRaceType();
    // A range check, so it takes in challenge (7) between rally cup (6) and invitation (8). It is
    // wider than the competitor test in prepareLocalCars, which leaves challenge out.
    const bool league = type >= kChampionship && type <= kInvitation;
    // The flag is read after prepareRaceData because prepareRaceKind has only then derived it from
    // the replay request. A championship replay goes back to the replay theatre, a quick race
    // replay to the retry screen, and a race that is not a replay to the results.
    if (!brokerBool(kPlaybackPath))
        settings.setReturnScreen(kRaceResultsScreen);
    else
        settings.setReturnScreen(league ? kReplayTheatreScreen : kRaceRetryScreen);

    std::string scene;
    if (attract)
    {
        const enName counterPath(kAttractCounterPath);
        const std::int32_t counter = enBroker::instance().getInt(counterPath);
        // Counted unsigned: the counter only grows, and wraps rather than overflows.
        enBroker::instance().setInt(counterPath, static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u));
        scene = attractScene(counter);
    }
    else
    {
        // Looked up this late because a network launch replaces the race id with the selected
        // course inside prepareRaceData.
        scene = gaPlayerState::instance().getRaceEntry(race.getRaceId()).scene;
    }
    enSceneManager::instance().loadScene(enName(scene.c_str()), true, true);
}

// The race kind comes first, since it sets the playback flag and the local player count the rest
// depends on. Cars then come from the network, from the local set-up, or, in a replay, stay as
// they are in the race data. The best time goes last because it needs the final race id.
void gaFrontendAI::prepareRaceData()
{
    gaRaceData& race = gaRaceData::instance();
    prepareRaceKind();
    if (race.getNetworkBrowse())
    {
        gaPhysicsNetwork& network = gaPhysicsNetwork::instance();
        prepareNetworkCars(race.isGameTokenIpAddress());
        // Sent once the cars are written and again below once the race id holds the selected
        // course.
        network.sendSessionStateNow();
        race.setRaceId(race.getNetworkSelectedCourse());
        network.sendSessionStateNow();
        // Overrides what prepareRaceKind left, which outside attract mode is recording switched
        // on: a network race is neither recorded nor played back.
        setBrokerBool(kRecordPath, false);
        setBrokerBool(kPlaybackPath, false);
    }
    else if (!brokerBool(kPlaybackPath))
    {
        prepareLocalCars();
    }
    prepareRaceMusic();
    const float best = gaProgress::instance().getBestTimes(race.getRaceId());
    enBroker::instance().setFloat(enName(kBestTimePath), best);
    logPrintf("&&& Set float: %1.4f\n", static_cast<double>(best));
}

// Settles the local players before the switch, because practice and checkpoint take their number
// of cars from m_localPlayers. The switch then sets start, finish and, for some kinds, the grid.
// The replay request is handled last and does not depend on the kind.
void gaFrontendAI::prepareRaceKind()
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t type = race.getRaceType();
    // Split screen is tested before the type, so it decides the players for whatever kind is
    // chosen.
    if (gaFrontendSettings::instance().getSplitScreen())
    {
        race.setCarDriverId(0, kFirstPlayerDriver);
        race.setCarDriverId(1, kSecondPlayerDriver);
        race.setNumPlayers(2);
        race.setPlayerDeviceMap(0, kFirstOfTwo);
        race.setPlayerDeviceMap(1, kSecondOfTwo);
        setIntAtGlobalLevel(kDeviceMap1Path, race.getChosenDeviceMap(0));
        setIntAtGlobalLevel(kDeviceMap2Path, race.getChosenDeviceMap(1));
        m_localPlayers = 2;
    }
    else if (type != kAttract && type != kSixCarShow)
    {
        race.setCarDriverId(0, kFirstPlayerDriver);
        race.setNumPlayers(1);
        // A single player gets -1 here instead of a chosen map, unlike the two players above.
        setIntAtGlobalLevel(kDeviceMap1Path, -1);
        m_localPlayers = 1;
    }
    else
    {
        m_localPlayers = 0;
    }
    setIntAtGlobalLevel(kNumSplitsPath, 0);

    // Quick race, challenge and the network kinds set no number of cars: the first two keep what
    // the screens wrote, and a network launch counts its cars in prepareNetworkCars.
    switch (type)
    {
    case kPractice:
        // One car alone or two in split screen; no computer cars join in.
        race.setNumCars(m_localPlayers);
        race.setStartType(0);
        race.setFinishingType(0);
        break;
    case kCheckpoint:
        race.setNumCars(m_localPlayers);
        race.setStartType(0);
        race.setFinishingType(2);
        race.setCoopCountdownMode(true);
        break;
    case kChampionship:
        race.setNumCars(kLeagueCars);
        race.setStartType(1);
        race.setFinishingType(0);
        break;
    case kRallyCup:
    case kInvitation:
        race.setNumCars(kLeagueCars);
        race.setStartType(0);
        race.setFinishingType(0);
        break;
    case kChallenge:
        race.setStartType(0);
        race.setFinishingType(1);
        break;
    case kNetworkCheckpoint:
    case kNetworkRocks:
        race.setCoopCountdownMode(gaFrontendSettings::instance().getNetworkCheckpointMode() == 0);
        race.setStartType(0);
        race.setFinishingType(2);
        break;
    case kQuickRace:
    case kNetworkRace:
    case kNetworkTag:
    case kNetworkOther:
        race.setStartType(0);
        race.setFinishingType(0);
        break;
    case kAttract:
    case kSixCarShow:
        race.setNumCars(type == kAttract ? kLeagueCars : kShowCars);
        // Also replaces the 2 written above when split screen is still switched on.
        race.setNumPlayers(0);
        gaRaceLineUp::instance().buildForRace(type == kSixCarShow);
        race.setStartType(0);
        race.setFinishingType(0);
        break;
    default: break;
    }

    if (brokerBool(kReplayRequestPath))
    {
        setBrokerBool(kPlaybackPath, true);
        setBrokerBool(kRecordPath, false);
        setBrokerBool(kReplayRequestPath, false);
    }
    else
    {
        // The old recording goes before a new race. The branch above must not do this, since the
        // store then holds the very recording to be played.
        gaReplayStore::instance().clear();
        setBrokerBool(kRecordPath, !brokerBool(kAttractModePath));
        setBrokerBool(kPlaybackPath, false);
    }
}

// Gives the first cars to the human players and the rest to the computer, then fills each car from
// the competitor table or from the id the screens chose. Runs after prepareRaceKind, whose player
// count and grid it reads, and writes a driver id just for competitor cars.
void gaFrontendAI::prepareLocalCars()
{
    gaRaceData& race = gaRaceData::instance();
    // The screens and modes write at most the race's eight cars.
    const std::int32_t cars = std::clamp(race.getNumCars(), 0, kRaceMaxCars);
    const bool attract = brokerBool(kAttractModePath);
    const std::int32_t players = attract ? 0 : race.getNumPlayers();
    const std::int32_t type = race.getRaceType();
    const bool fromCompetitors = type == kChampionship || type == kRallyCup || type == kInvitation;
    const bool playback = brokerBool(kPlaybackPath);
    for (std::int32_t i = 0; i < cars; ++i)
    {
        const bool human = i < players;
        race.setCarPlayerType(i, human ? kHuman : kComputer);
        // The second human shows that two are playing, so car 0, given kOnlyPlayer one pass
        // earlier, is changed too. With two players and three cars, car 0 goes from 4 to 5, car 1
        // gets 6 and car 2 gets 0.
        if (human && i == 1)
        {
            race.setPlayerDeviceMap(0, kFirstOfTwo);
            race.setPlayerDeviceMap(1, kSecondOfTwo);
        }
        else
        {
            race.setPlayerDeviceMap(i, human ? kOnlyPlayer : kNoController);
        }
        if (playback)
            race.setPlayerDeviceMap(i, kNoController);

        if (fromCompetitors)
        {
            setCompetitorCar(i);
            // Replaces the driver id 30 that prepareRaceKind wrote for car 0, so in these races
            // the player drives under the competitor's id.
            race.setCarDriverId(i, gaCompetitorTable::instance().getCompetitorDriverId(i));
        }
        else
        {
            setOwnCar(i);
        }
        // Called after the car itself is written. The flag asks for the player's stored set-up:
        // computer cars go without, and so does a challenge, which is driven with the car's base
        // values.
        gaVehicleSetup::instance().prepareRaceCar(i, human && !attract && type != kChallenge);
    }
    race.setHudPlayerId(0, 0);
    race.setNumNetworkPlayers(0);
}

// Reads the car id already in the race data and fills in what follows from it; the id itself must
// be set before.
void gaFrontendAI::setOwnCar(std::int32_t car)
{
    gaRaceData& race = gaRaceData::instance();
    const gaRosterCar& record = gaPlayerState::instance().getCar(race.getCarId(car));
    race.setCarType(car, record.name.c_str());
    race.setCarWheelType(car, record.name.c_str());
    race.setCarColour(car, record.colour);
}

// Unlike setOwnCar, takes the car from the competitor table and therefore writes its id and class
// as well.
void gaFrontendAI::setCompetitorCar(std::int32_t car)
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t carId = gaCompetitorTable::instance().getCompetitorCarId(car);
    const gaRosterCar& record = gaPlayerState::instance().getCar(carId);
    race.setCarType(car, record.name.c_str());
    race.setCarId(car, carId);
    race.setCarClass(car, record.carClass);
    race.setCarWheelType(car, record.name.c_str());
    race.setCarColour(car, record.colour);
}

// The host numbers the cars, itself as 0, and publishes addresses and count. A client walks the
// same numbers and finds its own car by its address. Both branches leave k as the number of cars,
// which the shared lines at the end use.
void gaFrontendAI::prepareNetworkCars(bool isHost)
{
    gaRaceData& race = gaRaceData::instance();
    const std::vector<gaPhysicsNetwork::Peer> peers = gaPhysicsNetwork::instance().peers();
    const char* const stored = enBroker::instance().getStringText(kPlayer1NameKey).getText();
    // Building a std::string from a null pointer is undefined, so a missing name becomes an empty
    // one.
    const std::string playerName = stored != nullptr ? stored : "";
    std::int32_t k = 0;
    if (isHost)
    {
        enBroker::instance().setInt(enName(carKey(0, "/IpAddress").c_str()), race.getNetworkGameToken());
        setCarController(0, kHuman, kOnlyPlayer);
        writeNetworkCar(0, race.getNetworkSelectedCar());
        const std::int32_t token = enBroker::instance().getInt(enName(kGameTokenPath));
        k = 1;
        // k rises only for a peer that is taken, so the numbers have no gaps: if the second of
        // three peers holds another token, the first and third become cars 1 and 2.
        for (const gaPhysicsNetwork::Peer& peer : peers)
        {
            // Peers beyond the race's eight cars are left out.
            if (peer.gameToken != token || k >= kRaceMaxCars)
                continue;
            enBroker::instance().setInt(enName(carKey(k, "/IpAddress").c_str()), peer.address);
            setCarController(k, kNetworkPlayer, kNoController);
            writeNetworkCar(k, peer.selectedCar);
            enBroker::instance().setStringText(carKey(k, "/Name").c_str(), peer.name.c_str());
            race.setCarDriverId(k, kFirstNetworkDriver + k);
            ++k;
        }
        // The count includes the host, and a client uses it as its loop bound.
        enBroker::instance().setInt(enName(kNetworkPlayersPath), k);
        race.setHudPlayerId(0, 0);
        race.setCarDriverId(0, kFirstNetworkDriver);
        enBroker::instance().setStringText(carKey(0, "/Name").c_str(), playerName.c_str());
    }
    else
    {
        // The host's count is a peer's value: at most the race's eight cars.
        const std::int32_t count = std::clamp(enBroker::instance().getInt(enName(kNetworkPlayersPath)), 0, kRaceMaxCars);
        const std::int32_t own = enBroker::instance().getInt(enName(kOwnAddressPath));
        for (k = 0; k < count; ++k)
        {
            const std::int32_t address = enBroker::instance().getInt(enName(carKey(k, "/IpAddress").c_str()));
            std::int32_t carId = 0;
            if (address == own)
            {
                carId = race.getNetworkSelectedCar();
                setCarController(k, kHuman, kOnlyPlayer);
                // The local player can be any car here, so the HUD must follow the slot whose
                // address matched, not car 0.
                race.setHudPlayerId(0, k);
                enBroker::instance().setStringText(carKey(k, "/Name").c_str(), playerName.c_str());
            }
            else
            {
                // The last peer of that address; none leaves a nameless car 0,
                // so every machine still numbers the cars alike.
                const gaPhysicsNetwork::Peer* match = nullptr;
                for (const gaPhysicsNetwork::Peer& peer : peers)
                    if (peer.address == address)
                        match = &peer;
                carId = match != nullptr ? match->selectedCar : 0;
                enBroker::instance().setStringText(carKey(k, "/Name").c_str(), match != nullptr ? match->name.c_str() : "");
                setCarController(k, kNetworkPlayer, kNoController);
            }
            race.setCarDriverId(k, kFirstNetworkDriver + k);
            writeNetworkCar(k, carId);
        }
    }
    race.setNumCars(k);
    race.setNumPlayers(1);
    // This machine's own car is not a network player: a host with two peers has k = 3, thus three
    // cars, one local player and two network players.
    race.setNumNetworkPlayers(k - 1);
    race.setNetworkSyncState(kNetworkSyncLoaded);
}

void gaFrontendAI::prepareRaceMusic()
{
    const std::int32_t track = gaMusicJukebox::instance().nextTrack();
    gaRaceData::instance().setMusic(gaPlayerState::getMusicTrackName(track));
}
