/*
 * Keeps one pointer to the installed vehicle model and falls back to a shared base model, so
 * instance() gives a usable object even before any install.
 */
#include "physics/vehicle/gaVehicleModel.h"

#include "physics/vehicle/gaVehicle.h"

namespace
{
gaVehicleModel*& vehicleModelInstalled()
{
    static gaVehicleModel* model = nullptr;
    return model;
}

gaVehicleModel& vehicleModelAbsent()
{
    static gaVehicleModel model;
    return model;
}
} // namespace

gaVehicleModel& gaVehicleModel::instance()
{
    gaVehicleModel* model = vehicleModelInstalled();
    return model != nullptr ? *model : vehicleModelAbsent();
}

void gaVehicleModel::install(gaVehicleModel* model)
{
    // Only the pointer is kept: the installer must put null back before it destroys its model, or
    // instance() would return a dead object.
    vehicleModelInstalled() = model;
}

std::unique_ptr<gaVehicle> gaVehicleModel::makeVehicle(std::int32_t, enName, const gaVehicleDescription&)
{
    m_absent.report("gaPhysicsManager: no vehicle model - cars are not built\n");
    return nullptr;
}

bool gaVehicleModel::isResting(const gaVehicle& vehicle) const
{
    return vehicle.contact != nullptr;
}

void gaVehicleModel::setClamped(gaVehicle& vehicle, bool clamped)
{
    vehicle.body().disabled = clamped;
}

void gaVehicleModel::writeBack(gaVehicle& vehicle)
{
    vehicle.body().writeBack();
}
