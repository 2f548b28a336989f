#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// Records one car's drive for the ghosts: made by the race starter for a car
// whose "Race/Car%d/RecordSpline" is set, with the car's grid slot. Every
// sixth step (five times a second) it adds the car's pose, steering,
// suspension and wheel spin at the race time to its drive in the spline
// manager; after the car's finish the samples go on 0.2 s apart.
class gaVehicleSplineRecordAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleSplineRecordAI";
    static constexpr std::int32_t kStepsPerSample = 6;
    static constexpr float kSampleInterval = 0.2f;

    gaVehicleSplineRecordAI(std::int32_t car, std::int32_t gridSlot);

    void update(enEntity& entity) override;

    std::int32_t car() const { return m_car; }
    std::int32_t gridSlot() const { return m_gridSlot; }
    std::int32_t recording() const { return m_recording; }

private:
    std::int32_t m_car;
    std::int32_t m_gridSlot;
    std::int32_t m_recording;
    std::int32_t m_steps = 0;
    float m_lastTime = 0.0f;
    enName m_carName;
    enName m_controllerKey;
    enName m_timeKey;
    enName m_finishedKey;
    enName m_controllerClass;
};
