/*
 * Marks a car finished once it stands inside the zone outlined by the FinishArea markers with more
 * than half the course behind it. Start caches each car's broker names, clears its finished flag
 * and sets its hold; each update then reads position and progress, and writes the flag and, once
 * the hold has run out, the race state. The update walks the arrays sized in start, so start must
 * run first for any car to be looked at.
 */
#include "game/race/finish/gaRaceFinishAreaAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::int32_t kMinimumCorners = 3;
constexpr std::int32_t kRaceFinishAreaAIComputerPlayer = 2;
constexpr float kHalfCourse = 0.5f;
constexpr float kTinySquared = 1.1920929e-7f;
constexpr float kCosineLimit = 0.99999f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kTurnTolerance = 0.1f;

struct GroundDirection
{
    float x = 0.0f;
    float z = 0.0f;
};

// The ground-plane direction from the point to the corner; none when they meet.
GroundDirection directionTo(const geF3v& corner, const geF3v& point)
{
    const float x = corner.x - point.x;
    const float z = corner.z - point.z;
    const float squared = x * x + z * z;
    // A point on a corner has no direction and would divide by zero. The zero vector makes both
    // angles at that corner acos(0), a quarter turn each, so a corner of a square sums to 270
    // degrees and counts as outside.
    if (squared <= kTinySquared)
        return {};
    const float length = std::sqrt(squared);
    return {x / length, z / length};
}
} // namespace

gaRaceFinishAreaAI::gaRaceFinishAreaAI() : enAI(enName(kClassName)) {}

bool gaRaceFinishAreaAI::isInside(const enMarkerList& area, const geF3v& point)
{
    const std::int32_t count = area.getCount();
    if (count < kMinimumCorners)
        return false;
    // The corners seen from inside turn through one full circle.
    GroundDirection previous = directionTo(area.get(count - 1).getPosition(), point);
    // The sum is of unsigned angles between neighbouring corners, beginning with the last corner
    // to close the outline. The centre of a square gets four quarter turns, 6.283; a point far
    // outside gets only a small sum.
    float sum = 0.0f;
    for (std::int32_t k = 0; k < count; ++k)
    {
        const GroundDirection next = directionTo(area.get(k).getPosition(), point);
        // Rounding can push the product of two unit vectors just past 1, where acos gives NaN. The
        // clamp prevents that, at the cost of at least 0.0045 radians per corner, which the
        // tolerance absorbs.
        const float cosine = std::clamp(previous.x * next.x + previous.z * next.z, -kCosineLimit, kCosineLimit);
        sum += std::acos(cosine);
        previous = next;
    }
    return std::fabs(sum - kFullTurn) < kTurnTolerance;
}

void gaRaceFinishAreaAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    // The clamp keeps a negative or oversized count from the race data out of the array sizes.
    const std::int32_t carCount = std::clamp(race.getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_names.assign(static_cast<std::size_t>(carCount), CarNames{});
    m_holds.assign(static_cast<std::size_t>(carCount), 0);
    gaBrokerKey key;
    for (std::int32_t i = 0; i < carCount; ++i)
    {
        CarNames& names = m_names[static_cast<std::size_t>(i)];
        names.progress = key.make("Race/Car", i, "/Progress");
        names.car = key.make("Car", i);
        names.finished = key.make("Race/Car", i, "/Finished");
        names.state = key.make("Race/Car", i, "/RaceState");
        broker.setBool(names.finished, false);
        broker.setLevel(names.finished, 0);
        if (race.getCarPlayerType(i) == kRaceFinishAreaAIComputerPlayer)
            m_holds[static_cast<std::size_t>(i)] = kComputerHold;
    }
}

void gaRaceFinishAreaAI::update(enEntity& entity)
{
    static const enName areaName("FinishArea"); // interned once: asked for every tick
    const enMarkerList* area = enMarkerManager::instance().getList(areaName);
    if (area == nullptr)
    {
        logPrintf("gaRaceFinishAreaAI: No FinishArea markers found!\n");
        entity.kill();
        return;
    }
    enBroker& broker = enBroker::instance();
    for (std::size_t i = 0; i < m_names.size(); ++i)
    {
        const CarNames& names = m_names[i];
        const gaVehicleOutputData* output = gaVehicleOutputBroker::find(names.car);
        // The progress first: the area's test takes an arc cosine a corner.
        if (output == nullptr || !(broker.getFloat(names.progress) > kHalfCourse) ||
            !isInside(*area, output->values.position))
            continue;
        broker.setBool(names.finished, true);
        // The hold falls only on updates that pass the test above, so leaving the zone pauses it.
        // From 45 it reaches 0 on the 45th update inside, and the 46th writes the state; other
        // cars start at 0 and get it at once.
        if (m_holds[i] == 0)
            broker.setInt(names.state, gaRaceStateRules::kFinished);
        else
            --m_holds[i];
    }
}
