/*
 * Moves a ghost car along its stored drive. The constructor looks up the current race's ghost, so
 * loadGhost must have run by then. start sets the car's model and creates the wheels with the same
 * ghost index, and update advances the clock, evaluates the spline and copies the pose to the
 * entity. The ghost's start position and current position are published through the broker.
 */
#include "game/race/ghost/gaVehicleSplinePlaybackAI.h"

#include "core/broker/enBroker.h"
#include "core/files/enFilePath.h"
#include "core/text/enLog.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/ghost/gaWheelSplinePlaybackAI.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr std::int32_t kWheelCount = 4;
constexpr std::int8_t kGhostTickPriority = 0;
const char* const kCarModelFormat = "Vehicles/%sAlpha/car";
const char* const kWheelModelFormat = "Vehicles/%sAlpha/wheel";

enName ghostModel(const char* format, const char* carType)
{
    // snprintf cuts a longer name at 255 characters and still ends it with a zero. A car type
    // "Coupe" gives "Vehicles/CoupeAlpha/car".
    char text[256];
    std::snprintf(text, sizeof(text), format, carType);
    return enName(text);
}
} // namespace

gaVehicleSplinePlaybackAI::gaVehicleSplinePlaybackAI() : enAI(enName(kClassName))
{
    m_ghost = gaSplineManager::instance().findPlayback(enBroker::instance().getString(enName("Race/RaceName")));
}

void gaVehicleSplinePlaybackAI::start(enEntity& entity)
{
    gaSplineManager& manager = gaSplineManager::instance();
    if (m_ghost < 0)
    {
        entity.kill();
        return;
    }
    const char* carType = manager.getPlaybackCarType(m_ghost).getText();
    // The car type names a model folder; one from a ghost file must stay in it.
    if (!carType || !enFilePath::isSafeDataName(carType))
    {
        logPrintf("SplineManager: ghost car type %s refused\n", carType ? carType : "");
        entity.kill();
        return;
    }
    // Published only after the checks, so a killed ghost leaves the broker's value alone.
    enBroker::instance().setInt(enName("Race/Ghost/StartPosition"), manager.getPlaybackStartPosition(m_ghost));
    en3d& part = entity.get3d();
    part.setModelName(ghostModel(kCarModelFormat, carType));
    part.flags |= en3d::kVisible;
    entity.setTickPriority(kGhostTickPriority);
    for (std::int32_t k = 0; k < kWheelCount; ++k)
    {
        auto* wheel = new enEntity; // owned by the entity manager
        wheel->get3d().setModelName(ghostModel(kWheelModelFormat, carType));
        wheel->setTickPriority(kGhostTickPriority);
        wheel->setAI(0, std::make_unique<gaWheelSplinePlaybackAI>(m_ghost, k));
    }
}

void gaVehicleSplinePlaybackAI::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    gaSplineManager& manager = gaSplineManager::instance();
    // Asked again on each update because getPlaybackSpline does not check its index.
    if (m_ghost < 0 || static_cast<std::size_t>(m_ghost) >= manager.playbackCount())
        return; // the ghosts were cleared under the race
    // While car 0 is held at the start the clock stands still and the ghost keeps its first pose.
    // Time then grows by a fixed step per update, not by measured time.
    if (!broker.getBool(enName("Race/Car0/StartLock")))
        m_time += kStep;
    gaSplineSample sample = manager.getPlaybackSpline(m_ghost).evaluate(m_time);
    // Has to come before transform, which copies all sixteen values, fourth components included.
    sample.setFourthColumn();
    entity.get3d().transform = sample.transform();
    broker.setVector3(enName("Race/Ghost/Position"), sample.position());
}
