#include "game/drivers/control/gaIContDriver.h"

#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include <utility>

namespace
{
constexpr std::size_t kReservedPoints = 4;
} // namespace

gaIContDriver::gaIContDriver()
{
    m_path.reserve(kReservedPoints);
    m_pairedPath.reserve(kReservedPoints);
}

void gaIContDriver::update(gaIContDriverLookUp& lookUp)
{
    const gaIContDriverLookUp::StepReads reads(lookUp);
    const std::optional<Pedals> fixed = fixedPedals(lookUp);
    std::optional<gaIContLookAheadWalk> walk;
    if (!fixed)
    {
        walk.emplace(lookUp, m_path);
        walk->walk();
    }
    complete(lookUp, fixed, walk, m_path);
}

void gaIContDriver::update(gaIContDriverLookUp& first, gaIContDriverLookUp& second)
{
    // What a car's step reads before its steering is its own (its output
    // record, profile, flags, offset and memories), the grid and the
    // landscape; the only state the steps share, the recovery mode and the
    // controls last written, is not read by the walk: so the second car's
    // step may begin before the first's is complete. The recovery mode is
    // still written and read in car order, and so are the controls.
    // The loader keeps one grid, of a named data set: the first car's grid
    // outlives the second's request only when both ask for the same name.
    const enName dataSet = first.getDataSetName();
    if (dataSet.getId() == 0 || dataSet != second.getDataSetName())
    {
        update(first);
        update(second);
        return;
    }
    const gaIContDriverLookUp::StepReads firstReads(first);
    const gaIContDriverLookUp::StepReads secondReads(second);
    const std::optional<Pedals> firstFixed = fixedPedals(first);
    std::optional<gaIContLookAheadWalk> firstWalk;
    if (!firstFixed)
        firstWalk.emplace(first, m_pairedPath);
    const std::optional<Pedals> secondFixed = fixedPedals(second);
    std::optional<gaIContLookAheadWalk> secondWalk;
    if (!secondFixed)
        secondWalk.emplace(second, m_path);

    if (firstWalk && secondWalk)
        gaIContLookAheadWalk::walkSideBySide(*firstWalk, *secondWalk);
    else if (firstWalk)
        firstWalk->walk();
    else if (secondWalk)
        secondWalk->walk();

    complete(first, firstFixed, firstWalk, m_pairedPath);
    complete(second, secondFixed, secondWalk, m_path);
    // m_path holds the last driven car's points, as after two single steps.
    if (firstWalk && !secondWalk)
        std::swap(m_path, m_pairedPath);
}

std::optional<gaIContDriver::Pedals> gaIContDriver::fixedPedals(gaIContDriverLookUp& lookUp)
{
    if (lookUp.finishedAndWaited())
        return Pedals{0.0f, 1.0f};
    if (lookUp.isHeld())
        return Pedals{kHeldAccelerator, 0.0f};
    if (m_recovery.update(lookUp))
        return Pedals{0.0f, 1.0f};
    return std::nullopt;
}

void gaIContDriver::complete(gaIContDriverLookUp& lookUp, const std::optional<Pedals>& fixed,
                             const std::optional<gaIContLookAheadWalk>& walk, const std::vector<geF3v>& path)
{
    if (fixed)
    {
        m_accelerator = fixed->accelerator;
        m_brake = fixed->brake;
    }
    else
    {
        geF3v farDirection;
        geF3v nearDirection;
        walk->finish(farDirection, nearDirection);
        m_steering = m_steeringLaw.steer(lookUp, nearDirection);
        const float target = m_speed.targetSpeed(lookUp, farDirection, path);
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
    gaIContLookAheadWalk walk(lookUp, path);
    walk.walk();
    walk.finish(farDirection, nearDirection);
}
