#pragma once
// What one wheel shows to readers outside the simulation each sub-step.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"

#include <cstdint>

struct gaWheelOutputValues
{
    float brakeTorque = 0.0f; // N·m, against the spin: negative spinning forwards
    float slopeTorque = 0.0f; // N·m
    float spinRate = 0.0f;    // rad/s
    float slipSpeed = 0.0f;   // m/s, tread over ground
    geF3v lateralForce;       // N, world
    geF3v longitudinalForce;  // N, world
    std::int32_t surface = -1;
    geF3v contactPoint;
    float compression = 0.0f;     // m
    float compressionRate = 0.0f; // m/s
    float gripRatio = 0.0f;       // grip limit over the corner's weight
    float waterDepth = 0.0f;      // m
    float sampleAverage1 = 0.0f;
    float sampleAverage2 = 0.0f;
    // 0 intact to 1 destroyed; the damage model fills them, the HUD's lamps show them.
    float suspensionDamage = 0.0f;
    float tyreDamage = 0.0f;
    enName wheelName;
};
