/*
 * Passes each operation on a general vehicle to the gaCar behind it. The vehicles made here are
 * cars, but every call still checks the type, since it receives only the base class. For another
 * kind of vehicle, the force, input, step and impact calls do nothing, while the resting test,
 * clamping and write-back fall back to the base model.
 */
#include "physics/gaCarModel.h"

#include "physics/gaCar.h"
#include "physics/gaVehicleForceRegistrar.h"

namespace
{
gaCar* carOf(gaVehicle& vehicle)
{
    // The pointer form of the cast gives null for another type instead of throwing, and the
    // callers branch on that.
    return dynamic_cast<gaCar*>(&vehicle);
}
} // namespace

gaCarModel& gaCarModel::instance()
{
    // Built on the first call and shared by all later ones.
    static gaCarModel model;
    return model;
}

std::unique_ptr<gaVehicle> gaCarModel::makeVehicle(
    std::int32_t carIndex, enName entityName, const gaVehicleDescription& description)
{
    return std::make_unique<gaCar>(carIndex, entityName, description);
}

void gaCarModel::addForces(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        gaVehicleForceRegistrar().add(*car);
}

void gaCarModel::removeForces(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        gaVehicleForceRegistrar().remove(*car);
}

void gaCarModel::readInputs(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        car->readInputs();
}

void gaCarModel::prepareStep(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        car->prepareStep();
}

void gaCarModel::forceStep(gaVehicle& vehicle, float dt)
{
    if (gaCar* car = carOf(vehicle))
        car->forceStep(dt);
}

void gaCarModel::impactResponse(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        car->impactResponse();
}

bool gaCarModel::isResting(const gaVehicle& vehicle) const
{
    if (const auto* car = dynamic_cast<const gaCar*>(&vehicle))
        return car->isResting();
    return gaVehicleModel::isResting(vehicle);
}

void gaCarModel::setClamped(gaVehicle& vehicle, bool clamped)
{
    if (gaCar* car = carOf(vehicle))
        car->setClamped(clamped);
    else
        gaVehicleModel::setClamped(vehicle, clamped);
}

void gaCarModel::writeBack(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        car->writeBack();
    else
        gaVehicleModel::writeBack(vehicle);
}
