#include "game/drivers/control/gaIContDriver.h"

#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "game/drivers/profile/gaIContDriverParams.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr std::size_t kReservedPoints = 4;
constexpr float kLeastStep = 1.0f;      // m between look-ahead points
constexpr float kReachPerSpeed = 1.5f;  // s of travel looked ahead
constexpr int kLeastCount = 3;
constexpr float kFlowPull = 0.6f;       // how strongly the flow turns the heading
constexpr std::uint32_t kNoPair = 0xFFFFFFFFu; // no flow bytes read yet
} // namespace

gaIContDriver::gaIContDriver()
{
    m_path.reserve(kReservedPoints);
}

void gaIContDriver::update(gaIContDriverLookUp& lookUp)
{
    const gaIContDriverLookUp::StepReads reads(lookUp);
    if (lookUp.finishedAndWaited())
    {
        m_accelerator = 0.0f;
        m_brake = 1.0f;
    }
    else if (lookUp.isHeld())
    {
        m_accelerator = kHeldAccelerator;
        m_brake = 0.0f;
    }
    else if (m_recovery.update(lookUp))
    {
        m_accelerator = 0.0f;
        m_brake = 1.0f;
    }
    else
    {
        geF3v farDirection;
        geF3v nearDirection;
        lookAhead(lookUp, m_path, farDirection, nearDirection);
        m_steering = m_steeringLaw.steer(lookUp, nearDirection);
        const float target = m_speed.targetSpeed(lookUp, farDirection, m_path);
        m_accelerator = m_pedals.throttle(lookUp, target);
        m_brake = m_pedals.brake(lookUp, target, m_steering);
        if (m_brake > 0.0f)
            m_accelerator = 0.0f;
    }
    // The fixed cases keep the steering last computed, for whichever car.
    lookUp.writeControls(m_accelerator, m_brake, m_steering);
}

void gaIContDriver::lookAhead(gaIContDriverLookUp& lookUp, std::vector<geF3v>& path, geF3v& farDirection,
                              geF3v& nearDirection) const
{
    path.clear();
    geF3v point = lookUp.lookAheadOrigin();
    geF3v heading = lookUp.forward();
    const gaIContDriverParams& params = lookUp.driverParams();

    const float step = std::max(lookUp.sizeX() * 0.5f, kLeastStep);
    const float reach = std::min(lookUp.speed() * kReachPerSpeed + params.get(gaIContDriverParams::LookAheadMin),
                                 params.get(gaIContDriverParams::LookAheadMax));
    // Tested before the conversion: a speed that is no number gives the least count.
    const float steps = reach / step;
    const int count = steps >= static_cast<float>(kPointCapacity) ? kPointCapacity
                      : steps > static_cast<float>(kLeastCount)   ? static_cast<int>(steps)
                                                                  : kLeastCount;
    const int half = std::max(count / 2, kLeastCount);
    const int recordEvery = count / 3;
    // Nothing below asks the loader for another grid.
    const enFlowDirMap* grid = lookUp.directionGrid();

    geF3v farSum;
    geF3v nearSum;
    int nextRecord = 0;
    // The flow direction is a function of the two bytes read. While the
    // bytes stay those of the point before, its direction is kept: the next
    // point then waits neither for the cells nor for the direction's
    // division, only for the branch to be checked.
    std::uint32_t lastPair = kNoPair;
    geF3v d;
    for (int i = 0; i < count; ++i)
    {
        if (i == nextRecord)
        {
            path.push_back(point);
            nextRecord += recordEvery;
        }
        const std::uint32_t pair = lookUp.flowBytesAcross(grid, point, heading);
        if (pair != lastPair)
        {
            lastPair = pair;
            d = gaIContDriverLookUp::flowDirectionOfPair(grid, pair);
        }
        heading = heading + d * kFlowPull * static_cast<float>(count - i) / static_cast<float>(count);
        farSum += heading;
        if (i < half)
            nearSum += d * static_cast<float>(half - i) / static_cast<float>(half);
        heading = normalised(heading);
        point = point + heading * step;
    }
    // Only a path long enough to judge a crest has its heights read: a
    // shorter one is spared the landscape queries.
    if (path.size() >= gaIContSpeed::kCrestPoints)
        lookUp.groundHeights(path);
    farDirection = normalised(farSum);
    nearDirection = normalised(nearSum);
}
