#pragma once
// One triangle of the draw-order sorter with all its corner data, so it can
// be cut by planes and rebuilt into a mesh of its own. A triangle whose
// corners span (almost) no area is degenerate and has no plane.

#include "core/geometry/geF3v.h"

#include <cstdint>

struct moSortCorner
{
    geF3v position;
    geF3v normal;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // red, green, blue, alpha
    geF3v first;  // texture coordinates
    geF3v second;
};

struct moSortTriangle
{
    // At most this squared length of the corners' cross product is no area.
    static constexpr float kDegenerate = 1.1920929e-6f;

    // Copies the corners, then the degenerate flag and (when not degenerate) the plane.
    void setCorners(const moSortCorner (&from)[3]);
    // The degenerate flag and the plane from the corner positions.
    void computePlane();
    // n . p + d
    float distance(const geF3v& p) const { return dot(normal, p) + d; }

    std::uint8_t hasPosition = 0;
    std::uint8_t hasNormal = 0;
    std::uint8_t hasColour = 0;
    std::uint8_t hasTexture = 0;
    std::uint8_t hasSecondTexture = 0;
    std::uint8_t degenerate = 0;
    std::int32_t sourceTriangle = -1; // in the model's triangle array
    geF3v normal;                     // unit; n . p + d = 0 on the plane
    float d = 0.0f;
    std::int32_t listPosition = 0;
    float orderKey = -100.0f;
    moSortCorner corners[3];
};
