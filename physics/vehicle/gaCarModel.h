#pragma once
// The vehicle model the game runs: it builds every car as a gaCar from its
// description and passes the physics manager's calls on to it. A car that
// some other model made is treated as the absent model treats it.

#include "physics/vehicle/gaVehicleModel.h"

class gaCarModel : public gaVehicleModel
{
public:
    static gaCarModel& instance();

    std::unique_ptr<gaVehicle> makeVehicle(
        std::int32_t carIndex, enName entityName, const gaVehicleDescription& description) override;
    void addForces(gaVehicle& vehicle) override;
    void removeForces(gaVehicle& vehicle) override;
    void readInputs(gaVehicle& vehicle) override;
    void prepareStep(gaVehicle& vehicle) override;
    void forceStep(gaVehicle& vehicle, float dt) override;
    void impactResponse(gaVehicle& vehicle) override;
    bool isResting(const gaVehicle& vehicle) const override;
    void setClamped(gaVehicle& vehicle, bool clamped) override;
    void writeBack(gaVehicle& vehicle) override;
    void createOutput(gaVehicle& vehicle) override;
    void resetOutput(gaVehicle& vehicle, gaVehicleSampleRegistry& samples) override;
    void writeContactOutput(gaVehicle& vehicle) override;
    void writeOutput(gaVehicle& vehicle, gaVehicleSampleRegistry& samples) override;
};
