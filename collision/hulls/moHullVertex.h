#pragma once
// A corner of a convex hull: a pointer into the hull's world points, the
// side it took in the last plane classification, and the working values
// the pair testers keep on it.

#include "core/geometry/geF3v.h"

#include <cstdint>

class moHullFace;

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
    // The hull-hull tester's cache: the face of the other hull it entered
    // through at its last contact.
    moHullFace* entryFace = nullptr;
    Work work;
};
