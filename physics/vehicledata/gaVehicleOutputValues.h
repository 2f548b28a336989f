#pragma once
// What one car shows to readers outside the simulation: speeds, gear, revs,
// pose, water and the strongest contacts since the last pre-step.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "physics/vehicledata/gaVehiclePairRecordWithCount.h"
#include "physics/vehicledata/gaVehiclePairRecordWithVector.h"

#include <cstdint>
#include <vector>

struct gaVehicleOutputValues
{
    float steeringInput = 0.0f;
    std::int32_t gear = 0;
    float revFraction = 0.0f; // [0, 1]
    float revLimit = 0.0f;    // rad/s
    float forwardSpeed = 0.0f; // m/s
    float lateralSpeed = 0.0f; // m/s
    geF3v velocity;
    bool hadContact = false;
    gaVehiclePairRecordWithCount hardestImpact;   // value: normal velocity, m/s
    gaVehiclePairRecordWithVector largestImpulse; // c: impulse
    bool inWater = false;
    std::vector<geF3v> submergedPoints;
    std::vector<geF3v> submergedVelocities;
    geF3v waterNormal;
    geF3v position;
    geF44m transform = geF44m::identity; // rows: x, y, z axes, position
    bool clamped = false;
    float sampleAverage1 = 0.0f;
    float sampleAverage2 = 0.0f;
    float sampleAverage3 = 0.0f;
    // 0 intact to 1 destroyed; the damage model fills them, the HUD's lamps show them.
    float engineDamage = 0.0f;
    float steeringDamage = 0.0f;
    float gearDamage = 0.0f;
    enName entityName;
};
