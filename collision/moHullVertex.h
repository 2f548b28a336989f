#pragma once
// A corner of a convex hull: a pointer into the hull's world points, the
// side it took in the last plane classification, and the working values
// the pair testers keep on it.

#include "core/geF3v.h"

#include <cstdint>

class moHullVertex
{
public:
    // What the pair testers note on a vertex between their phases.
    struct Work
    {
        geF3v point;
        float value = 0.0f;
        std::int32_t id = -1;
    };

    moHullVertex() = default;
    explicit moHullVertex(geF3v* at) : position(at) {}

    std::uint8_t dirty = 0;
    std::int32_t side = -1;  // last classification: -1, 0, +1
    std::int32_t index = -1; // place in the hull's vertex vector
    geF3v* position = nullptr;
    std::int32_t working = 0;
    Work work;
};
