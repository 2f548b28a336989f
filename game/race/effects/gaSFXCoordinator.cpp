/*
 * Turns a car's physics output into one tyre-mark strength per wheel and writes it to the broker.
 * start fixes the car name and the wheel keys; update adds up each wheel's slide, and strengthOf
 * maps it through the surface table. While the car has no output, nothing is written and the
 * earlier values stay.
 */
#include "game/race/effects/gaSFXCoordinator.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>

namespace
{
// How a surface takes a slide: no mark up to the threshold, then a strength
// growing by the rate (0: at once full), at most 1.
struct SurfaceResponse
{
    gaSurfaceTypes::Ground ground;
    float threshold;
    float rate;
};

constexpr SurfaceResponse kResponses[] = {
    {gaSurfaceTypes::kTarmac, 15.0f, 0.02f},
    {gaSurfaceTypes::kHardDirt, 10.0f, 0.1f},
    {gaSurfaceTypes::kGrass, 8.0f, 0.0f},
    {gaSurfaceTypes::kGravel, 8.0f, 0.01f},
    {gaSurfaceTypes::kMud, 0.0f, 0.0f},
};
// Used when no table row matches; its ground value is a filler that is not compared.
constexpr SurfaceResponse kOtherSurface{gaSurfaceTypes::kGroundCount, 10.0f, 0.0f};
}

void gaSFXCoordinator::start(enEntity& entity)
{
    m_carName = entity.getName();
    m_strengthKeys = gaTyreTrackStrength::keysOf(m_carName);
}

float gaSFXCoordinator::strengthOf(std::int32_t surface, float slide)
{
    SurfaceResponse response = kOtherSurface;
    for (const SurfaceResponse& row : kResponses)
    {
        if (gaSurfaceTypes::matches(surface, row.ground))
        {
            response = row;
            break;
        }
    }
    // The negated test also sends a NaN slide to 0.
    if (!(slide > response.threshold))
        return 0.0f;
    // Tested first, because the formula below would turn a rate of 0 into no mark at all.
    if (response.rate == 0.0f)
        return 1.0f;
    // On tarmac a slide of 40 gives (40 - 15) * 0.02 = 0.5, and from 65 upwards the result stays
    // at 1.
    return std::min((slide - response.threshold) * response.rate, 1.0f);
}

void gaSFXCoordinator::update(enEntity&)
{
    const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_carName);
    if (data == nullptr)
        return;
    enBroker& broker = enBroker::instance();
    const float sideways = data->values.lateralSpeed;
    for (std::size_t w = 0; w < data->wheels.size(); ++w)
    {
        const gaWheelOutputValues& wheel = data->wheels[w];
        // Absolute values are added so that sideways slide and wheel slip of opposite sign cannot
        // cancel out.
        const float slide = std::fabs(sideways * wheel.gripRatio) + std::fabs(wheel.slipSpeed * wheel.gripRatio);
        broker.setFloat(m_strengthKeys[w], strengthOf(wheel.surface, slide));
    }
}
