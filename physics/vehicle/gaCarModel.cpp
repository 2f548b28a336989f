/*
 * Checks a description before it becomes a car, then forwards the physics manager's calls to that
 * car. makeVehicle() returns null after logging the reason, so a gaCar made here starts from at
 * least two gears and positive, finite masses and inertias. The other vehicle calls go through
 * carOf(): a gaCar gets the work, while other vehicles are ignored or, for resting, clamping and
 * write-back, left to gaVehicleModel. Forces and outputs go through helper objects made afresh for
 * each call.
 */
#include "physics/vehicle/gaCarModel.h"

#include "physics/vehicle/gaCar.h"

#include "core/text/enLog.h"
#include "physics/vehicle/gaVehicleBody.h"
#include "physics/vehicle/gaVehicleWheel.h"
#include "physics/vehicle/gaVehicleForceRegistrar.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace
{
constexpr std::int32_t kMinimumGears = 2;

// The first mass or inertia of the car that is not a positive number, or
// null: each is divided by somewhere in the force model or the solvers.
const char* missingMass(const gaVehicleDescription& d)
{
    const geF3v body = gaVehicleBody::inertiaOf(d);
    // The order decides which name is logged when several are bad: with zero sprung mass and zero
    // engine inertia, only the sprung mass is reported.
    const std::array<std::pair<const char*, float>, 9> quantities{{
        {"sprung mass", gaVehicleBody::sprungMassOf(d)},
        {"body inertia about x", body.x},
        {"body inertia about y", body.y},
        {"body inertia about z", body.z},
        {"front corner mass", gaVehicleWheel::cornerMassOf(d, true)},
        {"rear corner mass", gaVehicleWheel::cornerMassOf(d, false)},
        {"front wheel inertia", d.frontAxle.WheelMOI},
        {"rear wheel inertia", d.rearAxle.WheelMOI},
        {"engine inertia", d.engine.EngineInertia},
    }};
    for (const auto& [what, value] : quantities)
    {
        // The negated test catches zero, negatives and NaN; isfinite() then catches infinity,
        // which is greater than zero.
        if (!(value > 0.0f) || !std::isfinite(value))
            return what;
    }
    return nullptr;
}

// The car model's own cars; gaCar is final, so its exact type is the test,
// without a cast search on every call of every step.
template <typename Vehicle> auto* carOf(Vehicle& vehicle)
{
    using Car = std::conditional_t<std::is_const_v<Vehicle>, const gaCar, gaCar>;
    // The dynamic type is compared first, so the downcast runs only on a real gaCar; the const of
    // the argument carries over to the result.
    return typeid(vehicle) == typeid(gaCar) ? static_cast<Car*>(&vehicle) : nullptr;
}
} // namespace

gaCarModel& gaCarModel::instance()
{
    // Built on the first call and shared by later ones; C++ makes that construction happen once
    // even when several threads arrive together.
    static gaCarModel model;
    return model;
}

std::unique_ptr<gaVehicle> gaCarModel::makeVehicle(
    std::int32_t carIndex, enName entityName, const gaVehicleDescription& description)
{
    const char* name = entityName.getText();
    // The gearbox starts in neutral and reverses into gear 0: both must exist.
    if (description.engine.Gears < kMinimumGears)
    {
        logPrintf("gaCarModel: %s has fewer than two gears\n", name != nullptr ? name : "");
        return nullptr;
    }
    if (const char* missing = missingMass(description))
    {
        logPrintf("gaCarModel: %s has no positive %s\n", name != nullptr ? name : "", missing);
        return nullptr;
    }
    return std::make_unique<gaCar>(carIndex, entityName, description);
}

void gaCarModel::addForces(gaVehicle& vehicle)
{
    // The registrar lasts only for this statement and removeForces() makes another, so the object
    // itself carries nothing from one call to the other.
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
    if (const gaCar* car = carOf(vehicle))
        return car->isResting();
    // A vehicle that is not a gaCar still needs an answer, so the base class gives it.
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

void gaCarModel::createOutput(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        gaVehicleOutputBroker().publish(*car);
}

void gaCarModel::resetOutput(gaVehicle& vehicle, gaVehicleSampleRegistry& samples)
{
    // There is no base call here: for other vehicles the samples are left untouched.
    if (gaCar* car = carOf(vehicle))
        gaVehicleOutputBroker().reset(*car, samples);
}

void gaCarModel::writeContactOutput(gaVehicle& vehicle)
{
    if (gaCar* car = carOf(vehicle))
        gaVehicleOutputBroker().writeContact(*car);
}

void gaCarModel::writeOutput(gaVehicle& vehicle, gaVehicleSampleRegistry& samples)
{
    if (gaCar* car = carOf(vehicle))
        gaVehicleOutputBroker().write(*car, samples);
}
