// A value that moves at a limited rate towards a target chosen by an input in
// [-1, 1]: -1 aims at low, +1 at high. The editor cursor's camera speeds.
#pragma once

#include <cstdint>

class wsRampedValue
{
public:
    // Aims at low + (input + 1) x 0.5 x (high - low) and sets the direction.
    void setInput(float newInput);
    // Moves current towards the target; it stops there.
    void advance(float seconds);

    float riseRate = 0.0f; // units per second while rising
    float fallRate = 0.0f; // units per second while falling
    float high = 0.0f;     // target for input +1
    float low = 0.0f;      // target for input -1
    float input = 0.0f;    // [-1, 1]
    float target = 0.0f;
    float current = 0.0f;
    std::int32_t direction = 0; // 1 rising, -1 falling, 0 at rest
};
