// The look-up's reading side: the car's state from its output record, the
// flow grid, the landscape, the race state and the speed curve.

#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/services/enServiceSlot.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kLandscape = "landscape";
constexpr float kGroundBelow = 10.0f; // m searched below a path point
constexpr float kGroundAbove = 15.0f; // m searched above it
constexpr float kOriginAhead = 0.98f; // of the half length
constexpr float kOffsetSpeed = 10.0f; // m/s from which the offset moves
constexpr float kOffsetDecay = 0.99f;
constexpr float kReverseLowSpeed = 2.4f; // m/s

// The side axis of a heading.
geF3v sideOf(const geF3v& heading)
{
    // A level heading of (0, 0, 1) gives (-1, 0, 0), so a positive lateral offset moves the origin
    // towards negative x there.
    return normalised({-heading.z, heading.y, heading.x});
}

enEntity* findLandscape()
{
    static const enName name(kLandscape); // made once: asked at every look-ahead
    return enEntityManager::instance().findEntity(name);
}
} // namespace

int gaIContDriverLookUp::gearIndex() const
{
    // The record counts gears from reverse: stored 0 becomes -1, 1 becomes neutral 0, and 2
    // becomes first gear 1.
    return outputData().values.gear - 1;
}

geF3v gaIContDriverLookUp::velocity() const
{
    return outputData().values.velocity;
}

float gaIContDriverLookUp::speed() const
{
    return velocity().length();
}

geF3v gaIContDriverLookUp::position() const
{
    return outputData().values.position;
}

geF3v gaIContDriverLookUp::forward() const
{
    return outputData().values.transform.row(2);
}

float gaIContDriverLookUp::travelCosine() const
{
    // Close to 1 when driving forwards, close to -1 when rolling backwards and near 0 when sliding
    // sideways.
    return dot(normalised(velocity()), forward());
}

bool gaIContDriverLookUp::inContact() const
{
    return outputData().values.hadContact;
}

geF3v gaIContDriverLookUp::contactNormal() const
{
    return outputData().values.hardestImpact.b;
}

// Changes lateralOffset as a side effect, so the number of calls matters: calling it twice in one
// step moves or decays the offset twice.
geF3v gaIContDriverLookUp::lookAheadOrigin()
{
    const geF3v heading = forward();
    const geF3v side = sideOf(heading);
    // With the default size of 3 m the base lies 3 * 0.5 * 0.98 = 1.47 m ahead of the car's
    // position.
    const geF3v base = position() + heading * (m_sizeX * 0.5f * kOriginAhead);
    const gaIContDriverParams& params = driverParams();
    const float largest = params.get(gaIContDriverParams::SteerOffsetMax);
    // The offset builds up while the car is fast and steering gently. With a largest offset of 2
    // and a movement of 0.1, it shifts by 0.2 a call and reaches the limit from 0 in ten calls.
    // Otherwise it shrinks by one percent a call, from 2 to 1.98.
    if (speed() >= kOffsetSpeed && std::fabs(lastSteering) < params.get(gaIContDriverParams::SteerOffsetLimit))
    {
        float move = largest * params.get(gaIContDriverParams::SteerOffsetMovement);
        if (params.invertOffset())
            move = -move;
        // A steering of exactly 0 counts as positive, so the offset keeps moving on a straight
        // instead of resting.
        lateralOffset = lastSteering >= 0.0f ? lateralOffset + move : lateralOffset - move;
    }
    else
    {
        lateralOffset *= kOffsetDecay;
    }
    // The clamp needs a largest offset of 0 or more; a negative one would put the lower bound
    // above the upper, which std::clamp does not allow.
    lateralOffset = std::clamp(lateralOffset, -largest, largest);
    return base + side * lateralOffset;
}

geF3v gaIContDriverLookUp::flowDirectionAt(const geF3v& point) const
{
    // Asked each time: a grid stays valid only until the loader's next request.
    const enFlowDirMap* grid = directionGrid();
    return grid ? grid->directionAt(point) : geF3v::zero;
}

const enFlowDirMap* gaIContDriverLookUp::directionGrid() const
{
    enFlowDataService* loader = enServiceSlot<enFlowDataService>::instance().get();
    return loader ? &loader->getDirectionGrid(m_dataSetName) : nullptr;
}

geF3v gaIContDriverLookUp::flowDirectionAcross(const geF3v& point, const geF3v& heading) const
{
    return flowDirectionAcross(directionGrid(), point, heading);
}

geF3v gaIContDriverLookUp::flowDirectionAcross(const enFlowDirMap* grid, const geF3v& point,
                                               const geF3v& heading) const
{
    return flowDirectionOfPair(grid, flowBytesAcross(grid, point, heading));
}

std::uint32_t gaIContDriverLookUp::flowBytesAcross(const enFlowDirMap* grid, const geF3v& point,
                                                   const geF3v& heading) const
{
    if (grid == nullptr)
        return enFlowDirMap::kUnreadPair;
    // Half the extent to either side: the default 2 m puts the two samples 1 m from the point.
    const geF3v across = sideOf(heading) * (m_sizeZ * 0.5f);
    return grid->bytesAcross(point - across, point + across);
}

geF3v gaIContDriverLookUp::flowDirectionOfPair(const enFlowDirMap* grid, std::uint32_t pair)
{
    if (grid == nullptr)
        return normalised(geF3v::zero);
    return grid->directionOfPair(pair);
}

// Changes the heights in place and leaves x and z alone. The search is centred on the height each
// point already has, so a point set to kNoGround by one pass would be searched for around 10000 in
// the next.
void gaIContDriverLookUp::groundHeights(std::vector<geF3v>& path) const
{
    enEntity* landscape = findLandscape();
    if (landscape == nullptr)
        return;
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    for (geF3v& point : path)
    {
        // The query object is shared, so it is reset for each point; a hit left from the previous
        // one could otherwise be taken for this one's.
        query.reset();
        // A point at height 2 is searched from -8 to 17.
        query.testSegment({point.x, point.y - kGroundBelow, point.z}, {point.x, point.y + kGroundAbove, point.z},
                          landscape);
        if (!query.hasHit())
        {
            point.y = kNoGround;
            continue;
        }
        geF3v hit;
        query.getHitPosition(hit);
        point.y = hit.y;
    }
}

bool gaIContDriverLookUp::segmentBlocked(const geF3v& from, const geF3v& to) const
{
    enEntity* landscape = findLandscape();
    // A landscape entity without a model name has nothing to hit, so it counts as not blocking,
    // like a missing landscape.
    if (landscape == nullptr || landscape->get3d().getModelName().getId() == 0)
        return false;
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    query.reset();
    query.testSegment(from, to, landscape);
    return query.hasHit();
}

bool gaIContDriverLookUp::finishedAndWaited()
{
    if (!enBroker::instance().getBool(m_finishedKey))
        return false;
    // With a countdown of 10, the first ten calls after the finish return false and the eleventh
    // returns true. It is meant to be called once a driver step, since each call uses up one
    // count.
    if (m_finishCountdown < 1)
        return true;
    --m_finishCountdown;
    return false;
}

bool gaIContDriverLookUp::isHeld() const
{
    const std::int32_t state = enBroker::instance().getInt(m_raceStateKey);
    return state != 0 && state != 1;
}

float gaIContDriverLookUp::gearTopSpeed() const
{
    // Neutral is treated like a forward gear here and in gearLowSpeed; -1 alone selects the
    // reverse values.
    return gearIndex() == -1 ? driverParams().get(gaIContDriverParams::VelocityMaxReverse) : m_topSpeed;
}

float gaIContDriverLookUp::gearLowSpeed() const
{
    return gearIndex() == -1 ? kReverseLowSpeed : driverParams().get(gaIContDriverParams::VelocityMin);
}

float gaIContDriverLookUp::speedCurve(float steeringError) const
{
    float high = gearTopSpeed() + m_difficultyMax;
    float low = gearLowSpeed() + m_difficultyMin;
    float modifier = driverParams().get(gaIContDriverParams::ModifireAccel);
    if (m_inFront)
    {
        high = high - high * m_progressDifference;
        modifier = 0.0f;
    }
    // A car that is catching up gets twice the low speed and 3 m/s on top, which lifts its speed
    // most in sharp turns.
    if (m_behind)
    {
        low = low * 2.0f;
        modifier = modifier + 3.0f;
    }
    // Runs from 1 with no error to 0 at 25 degrees. Capping the error keeps the base of the power
    // below from going negative, which would give NaN for a fractional exponent.
    const float straightness = (kAngleLimit - std::min(std::fabs(steeringError), kAngleLimit)) / kAngleLimit;
    // With low 10, high 50 and an error of half the limit, a factor of 1 gives 10 + 0.5 * 40 = 30,
    // and a factor of 0.5 gives about 38.3. The modifier is added last, so the result can exceed
    // the high speed.
    return low + std::pow(straightness, m_speedFactor) * (high - low) + modifier;
}
