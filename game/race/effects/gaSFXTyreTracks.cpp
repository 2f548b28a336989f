/*
 * Feeds each wheel's contact point to the track maker on that wheel's own entity, either as a new
 * point or as a lift. start keeps the car name and the strength keys; update checks the budget,
 * then the physics output, and uses one sideways vector for all wheels. The strengths come from
 * the broker, so they are as recent as the last write there.
 */
#include "game/race/effects/gaSFXTyreTracks.h"

#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/effects/enTyreTracks.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/effects/gaTyreTrackStrength.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

namespace
{
constexpr float kHalfWidth = 0.1f;     // m, across the track
// A published strength of 1 gives a track point of 0.25.
constexpr float kStrengthShare = 0.25f; // of the published strength: the track's opacity
} // namespace

void gaSFXTyreTracks::start(enEntity& entity)
{
    m_carName = entity.getName();
    m_strengthKeys = gaTyreTrackStrength::keysOf(m_carName);
}

enName gaSFXTyreTracks::trackTexture(std::int32_t material)
{
    const enSurfaceTypeParser* parser = enSurfaceTypeParser::instance();
    if (parser == nullptr)
        return enName();
    // getTrackTexture reads surface 0 for an index below 0.
    return parser->getTrackTexture(enSurfaceCache::instance().lookup(material));
}

void gaSFXTyreTracks::update(enEntity&)
{
    // Read again each update, so a changed budget takes effect without a restart; an empty entry
    // counts like 0.
    const enXmlData& budget = *enBroker::instance().getEntry(m_budgetKey);
    if (budget.isEmpty() || budget.getInt() == 0)
        return;
    const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_carName);
    if (data == nullptr)
        return;
    const geF3v& velocity = data->values.velocity;
    // The velocity turned a quarter in the ground plane: travel along positive z gives (0.1, 0,
    // 0). The track's width thus lies across the car's direction of travel, whichever way the
    // wheel points.
    const geF3v side = normalised(geF3v(velocity.z, 0.0f, -velocity.x)) * kHalfWidth;
    // A producer may keep the lookup past this update (a live end is laid
    // when it is drawn), so it holds nothing of this call.
    const enTyreTracks::SurfaceLookup lookup = [](enName material) { return trackTexture(material.getId()); };
    for (std::size_t w = 0; w < data->wheels.size(); ++w)
    {
        const gaWheelOutputValues& wheel = data->wheels[w];
        enEntity* wheelEntity = enEntityManager::instance().findEntity(wheel.wheelName);
        if (wheelEntity == nullptr)
            continue;
        en3d& part = wheelEntity->get3d();
        enTyreTracks* tracks = part.getTrackMaker();
        // Such a wheel is left out altogether: it neither gets a point nor has its track lifted.
        if (tracks == nullptr || part.getBounds() == nullptr)
            continue;
        const float strength = gaTyreTrackStrength::read(m_strengthKeys[w]) * kStrengthShare;
        const enTrackPoint point{wheel.contactPoint, side, strength};
        // Any water depth above 0 lifts the track, even at full strength.
        if (strength > 0.0f && !(wheel.waterDepth > 0.0f))
            tracks->addPoint(point, lookup);
        else
            tracks->lift(point, lookup);
    }
}
