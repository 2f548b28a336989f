#pragma once

#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"

#include <cstdint>

// What one car did in one tick of a recorded race: its four analogue
// controls, five buttons and the pose of its body.
struct gaReplaySample
{
    static constexpr std::uint8_t kReset = 1u << 0;
    static constexpr std::uint8_t kFire = 1u << 1;
    static constexpr std::uint8_t kGearDown = 1u << 2;
    static constexpr std::uint8_t kGearUp = 1u << 3;
    static constexpr std::uint8_t kGearUpHeld = 1u << 4;

    float accelerator = 0.0f;
    float steering = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    std::uint8_t buttons = 0;
    geF3v position;
    geF4q orientation;
};
