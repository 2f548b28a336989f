#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Records one car's run for later ghosts: made by the race starter for a car
// whose "Race/Car%d/RecordSpline" is set, with the car's grid slot. So far it
// enters the car in the spline manager's recordings and samples nothing.
class gaVehicleSplineRecordAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleSplineRecordAI";

    gaVehicleSplineRecordAI(std::int32_t car, std::int32_t gridSlot);

    std::unique_ptr<enAI> create() const override;

    std::int32_t car() const { return m_car; }
    std::int32_t gridSlot() const { return m_gridSlot; }

private:
    std::int32_t m_car;
    std::int32_t m_gridSlot;
};
