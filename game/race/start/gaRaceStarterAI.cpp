/*
 * Sets a race up in one go and then drives the cars' race states for a limited number of updates.
 * start() fades the old music out, makes the helper entities, builds the grid and puts the loading
 * picture on its own entity. For the grid, startGhost may claim a slot first; placeCars then walks
 * the slots and hands each car's pose to placeCar. Results reach the helpers through the broker,
 * so a key has to be written before the entity that reads it at its start is made.
 */
#include "game/race/start/gaRaceStarterAI.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/services/enFader.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "core/text/enLog.h"
#include "game/race/attract/gaTransitionAI.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/ghost/gaVehicleSplinePlaybackAI.h"
#include "game/race/ghost/gaVehicleSplineRecordAI.h"
#include "game/race/limits/gaLimitsAI.h"
#include "game/race/replay/gaReplayPlaybackAI.h"
#include "game/race/replay/gaReplayRecorderAI.h"
#include "game/race/start/gaRaceMusicStarter.h"
#include "game/race/start/gaRaceNetworkStarterAI.h"
#include "game/race/start/gaRaceStartCountdownAI.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMusicFallSpeed = 0.95f;
constexpr std::int32_t kSetUpUpdates = 10; // then held
constexpr std::int32_t kFadeUpdate = 6;
constexpr std::int32_t kRaceStarterAIFadeMode = 1; // from the bottom-right corner
constexpr std::int32_t kRaceStarterAIFadeExtraHold = 10;
constexpr std::int8_t kLoadingDrawPriority = 1;
// Grid: cars stand 6 apart in a row, rows 8 behind each other.
constexpr float kCarSpacing = 6.0f;
constexpr float kRowSpacing = 8.0f;
constexpr std::int32_t kFallbackRowLength = 2;
constexpr std::int8_t kRecorderTickPriority = 0;
constexpr std::int8_t kReplayRecorderTickPriority = 1;
constexpr std::int8_t kReplayPlaybackTickPriority = 5;

// A new entity with the behaviour in slot 0; the manager ticks it from the next step.
enEntity* makeEntity(enName name, std::unique_ptr<enAI> behaviour)
{
    auto* entity = new enEntity;
    if (name != enName())
        entity->setName(name);
    entity->setAI(0, std::move(behaviour));
    return entity;
}

// The slots in one row: the marker distance over the car spacing, 2 when
// that is 0. Beyond slotCount + 1 a longer row changes no car's place, so
// the length is held there (distances from data may be anything).
std::int32_t rowLength(float distance, std::int32_t slotCount)
{
    // With 4 slots the most is 5. A distance of 18 gives 3 in a row, 5 gives 0 and so the fallback
    // of 2, and an infinite or undefined distance gives 5. The comparison comes before the cast,
    // as a float too large for the integer must not be converted.
    const std::int32_t most = std::max(slotCount + 1, kFallbackRowLength);
    const float slots = std::fabs(distance / kCarSpacing);
    const std::int32_t n = std::isfinite(slots) && slots < static_cast<float>(most) ? static_cast<std::int32_t>(slots)
                                                                                     : most;
    return n == 0 ? kFallbackRowLength : n;
}

// The pose goes to the race data in any case, and to the car's entity if there is one by that
// name. The slot is passed on only to the spline recorder, which is made just for cars that ask
// for one.
void placeCar(std::int32_t car, std::int32_t slot, const geF44m& pose)
{
    gaBrokerKey key;
    gaRaceData::instance().setCarTransform(car, pose);
    if (enEntity* entity = enEntityManager::instance().findEntity(key.make("Car", car)))
        entity->get3d().transform = pose;
    if (!enBroker::instance().getBool(key.make("Race/Car", car, "/RecordSpline")))
        return;
    enEntity* recorder =
        makeEntity(key.make("SplineRecorder", car), std::make_unique<gaVehicleSplineRecordAI>(car, slot));
    recorder->setTickPriority(kRecorderTickPriority);
}
} // namespace

void gaRaceStarterAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    broker.setBool(enName("BeenInRace"), true);
    m_carCount = std::clamp(race.getNumCars(), 0, kMaxCars);

    enFader& fader = enFader::instance();
    // Listener and fall speed are set before fadeOut(), because the end of that fade is what
    // starts the race music.
    if (broker.isDefined(enName("Race/Music")))
        fader.listener = &gaRaceMusicStarter::instance();
    fader.fallSpeed = kMusicFallSpeed;
    fader.fadeOut();

    enCameraManager& cameras = enCameraManager::instance();
    const std::int32_t players = race.getNumPlayers();
    // A race without local players still needs one camera to be seen through.
    cameras.setCamerasInUse(players == 0 ? 1 : players);
    cameras.getCamera(0).snapCount = 1;
    cameras.getCamera(1).snapCount = 1;

    const bool networkStart = race.getNetworkBrowse();
    // Written in both cases, so a value from an earlier race does not linger, and before the
    // countdown is made, whose start reads it to decide on its waiting text.
    broker.setBool(enName("Race/NetworkSyncActive"), networkStart);
    if (networkStart)
        makeEntity(enName("NetworkSyncEnforcer"), std::make_unique<gaRaceNetworkStarterAI>());

    // Without a countdown nobody would release the cars later, so update() writes them as racing
    // from its first run.
    if (broker.getBool(enName("Race/Debug")) || broker.getBool(enName("Race/AttractMode")))
        m_noCountdown = 1;
    else
    {
        makeEntity(enName("RaceStartTimer"), std::make_unique<gaRaceStartCountdownAI>());
        m_noCountdown = 0;
    }

    if (broker.getBool(enName("Race/RecordReplay")))
    {
        enEntity* recorder = makeEntity(enName("ReplayRecorder"), std::make_unique<gaReplayRecorderAI>());
        recorder->setTickPriority(kReplayRecorderTickPriority);
    }
    if (broker.getBool(enName("Race/PlaybackReplay")))
    {
        enEntity* playback = makeEntity(enName("ReplayPlayback"), std::make_unique<gaReplayPlaybackAI>());
        playback->setTickPriority(kReplayPlaybackTickPriority);
    }
    makeEntity(enName("RaceLimits"), std::make_unique<gaLimitsAI>());

    // Start types 1 to 3 would skip the grid, yet the facade reads the type as a Bool.
    const std::int32_t startType = race.getStartType();
    if (startType < 1 || startType > 3)
        buildStartGrid(m_carCount);

    entity.setDrawPriority(kLoadingDrawPriority);
    auto picture = std::make_unique<en2d>();
    enName bank;
    bank.setFromPath(kLoadingPicture);
    picture->setRunImageBank(bank);
    picture->drawMode = en2d::kDrawOnFrame;
    picture->raiseAppearanceRevision();
    picture->appendCode(0);
    // Only a plain pointer is kept, taken before the move; the entity owns the picture.
    m_loadingPicture = picture.get();
    entity.set2d(std::move(picture));

    m_stepCount = 0;
}

void gaRaceStarterAI::update(enEntity& entity)
{
    // Uses the count before it is raised: updates 1 to 10 write the set-up state, later ones the
    // held state. The fade below compares the raised count and so falls in the 6th update.
    const std::int32_t state = m_stepCount < kSetUpUpdates ? gaRaceStateRules::kSetUp : gaRaceStateRules::kHeld;
    ++m_stepCount;
    if (m_stepCount == kFadeUpdate)
        gaTransitionAI::fadeScreen(kRaceStarterAIFadeMode, kRaceStarterAIFadeExtraHold);
    // The loop below still writes the states in this last update.
    if (m_stepCount == kLastUpdate)
        entity.kill();
    enBroker& broker = enBroker::instance();
    gaBrokerKey key;
    for (std::int32_t car = 0; car < m_carCount; ++car)
        broker.setInt(key.make("Race/Car", car, "/RaceState"), m_noCountdown != 0 ? gaRaceStateRules::kRacing : state);
}

void gaRaceStarterAI::buildStartGrid(std::int32_t count)
{
    enBroker& broker = enBroker::instance();
    if (broker.getBool(enName("Race/Debug")))
    {
        const enName stored("Physics/Car0/Transform");
        if (broker.isDefined(stored))
        {
            broker.setMatrix(enName("Race/Car0/Transform"), broker.getMatrix(stored));
            // A stored pose replaces the whole grid: no ghost is started and no other car is
            // placed. A debug run without one goes on to the normal grid.
            return;
        }
        // So that a debug run can store car 0's pose for the next.
        broker.setSaveFlag(stored, true);
        broker.setSaveFile(stored, enName("dev"));
    }

    // Slots count from 0, so -1 matches none and no place is left free.
    std::int32_t ghostSlot = -1;
    std::int32_t slotCount = count;
    // Comes before the marker checks, so the ghost is started or old splines are cleared even on a
    // track without a start area.
    startGhost(ghostSlot, slotCount);

    const enMarkerList* startArea = enMarkerManager::instance().getList(enName("StartArea"));
    if (startArea == nullptr)
    {
        logPrintf("StartArea:  No markerlist found!  Exiting\n");
        return;
    }
    // The grid needs two markers; with fewer the cars stay where they are.
    if (startArea->getCount() < 2)
        return;
    placeCars(*startArea, count, slotCount, ghostSlot);
}

void gaRaceStarterAI::startGhost(std::int32_t& slot, std::int32_t& count)
{
    enBroker& broker = enBroker::instance();
    const enName playback("Race/GhostPlayback");
    if (!broker.getBool(playback))
    {
        gaSplineManager::instance().clearAll();
        return;
    }
    gaSplineManager::instance().loadGhost();
    const enName startPosition("Race/Ghost/StartPosition");
    // Reset first, so that a -1 read back below means that the ghost car has not written its slot.
    // The making of the entity starts the behaviour at once, which is why the answer can be read
    // straight after it.
    broker.setInt(startPosition, -1);
    makeEntity(enName("GhostCar"), std::make_unique<gaVehicleSplinePlaybackAI>());
    slot = broker.getInt(startPosition);
    // Without a slot the playback is switched off for the rest of the race. Otherwise the grid
    // grows by one place, which stays empty for the ghost.
    if (slot == -1)
        broker.setBool(playback, false);
    else
        ++count;
}

void gaRaceStarterAI::placeCars(const enMarkerList& startArea, std::int32_t count, std::int32_t slotCount,
    std::int32_t ghostSlot)
{
    const geF3v first = startArea.get(0).getPosition();
    const geF3v second = startArea.get(1).getPosition();
    geF3v along = second - first;
    // Flattened so that cars stand level even if one marker is higher; the distance below still
    // uses the full length between the two.
    along.y = 0.0f;
    along.normalise(along);
    // A quarter turn in the ground plane: along (1, 0, 0) gives side (0, 0, 1). Row 1 of the pose
    // keeps the identity's upward axis, which is square to both.
    geF3v side{-along.z, 0.0f, along.x};
    side.normalise(side);
    const float distance = (second - first).length();
    const std::int32_t perRow = rowLength(distance, slotCount);

    // The car faces along side, across the line between the markers.
    geF44m pose = geF44m::identity;
    pose.setRow(0, along);
    pose.setRow(2, side);

    std::int32_t slot = 0;
    // Filled from the last car down, so the highest number gets the first free slot and car 0 the
    // last.
    std::int32_t car = count - 1;
    geF3v rowOrigin = second;
    do
    {
        // With level markers at x = 0 and x = 18 and four cars without a ghost, a row holds 3. Car
        // 3 stands at x = 9, car 2 at 3 and car 1 at -3; car 0 starts the next row at x = 9, 8
        // further back.
        geF3v place = rowOrigin - along * (distance / 2.0f);
        for (std::int32_t k = 0; k < perRow; ++k)
        {
            // The ghost's slot uses up a place but no car. Once car has dropped below 0 the rest
            // of the row stays empty, which also covers a race without cars, as the loop body runs
            // at least once.
            if (slot != ghostSlot && car >= 0 && car < slotCount)
            {
                pose.setPosition(place);
                placeCar(car, slot, pose);
                --car;
            }
            place = place - along * kCarSpacing;
            ++slot;
        }
        rowOrigin = rowOrigin - side * kRowSpacing;
    } while (slot <= slotCount);
}
