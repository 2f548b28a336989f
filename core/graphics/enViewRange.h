#pragma once

#include <cstdint>

// How far the renderer sees and how its distance fog falls: the caller
// fills mode, fog flag, colour and fraction; the renderer sets the three
// distances from the mode.
struct enViewRange
{
    std::int32_t mode = 0;           // 0, 1 or 2
    bool fog = false;                // the fraction applies and distance fog is on
    float fogColour[3] = {};         // red, green, blue in [0, 1]
    float spare = 0.0f;              // kept, not read
    float fraction = 0.0f;           // [0, 1] while fog is on
    float nearDistance = 0.0f;       // m
    float farDistance = 0.0f;        // m; where the fog ends
    float reducedFarDistance = 0.0f; // m; where the fog starts
};
