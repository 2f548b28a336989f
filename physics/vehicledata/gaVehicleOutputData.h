#pragma once
// One car's record for readers outside the simulation (displays, cameras,
// sounds, drivers, force feedback): reset in each pre-step, its contacts
// folded in after each sub-step and the rest written after the step's last,
// held in the broker under the car entity's name. It has no XML form, so it
// is never saved.

#include "core/broker/enParams.h"
#include "physics/vehicledata/gaVehicleOutputValues.h"
#include "physics/vehicledata/gaWheelOutputValues.h"

#include <array>

class gaCar;
class gaVehicleSampleRegistry;

class gaVehicleOutputData final : public enParams
{
public:
    static constexpr const char* kClassName = "gaVehicleOutputData";
    static constexpr int kWheelCount = 4;

    gaVehicleOutputData();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;

    // Forgets the contacts and the water of the last step.
    void reset(gaCar& car, gaVehicleSampleRegistry& samples);
    // Takes the car's state after a sub-step; the contacts keep the
    // strongest since the last reset.
    void write(gaCar& car, gaVehicleSampleRegistry& samples);
    // Only the contacts of a sub-step whose other values a later write in
    // the same step replaces: nothing reads the record within a step.
    void writeContact(const gaCar& car);

    gaVehicleOutputValues values;
    std::array<gaWheelOutputValues, kWheelCount> wheels;

private:
    void writeWheel(gaCar& car, int index);
};
