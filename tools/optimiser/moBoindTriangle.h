#pragma once
// A triangle gathered from the geometry that the boind split cuts up, with
// every corner value copied out of the model's arrays, and the boinds it
// reaches into (the first is its owner).

#include "core/geometry/geF3v.h"
#include "resources/source/moColour.h"

#include <cstdint>
#include <vector>

class moMesh;

struct moBoindCorner
{
    static constexpr int32_t hasNormal = 1;
    static constexpr int32_t hasTexture0 = 2;
    static constexpr int32_t hasTexture1 = 4;
    static constexpr int32_t hasColour = 8;

    int32_t flags = 0;
    geF3v position; // zero without a position index
    geF3v normal;
    geF3v texture0;
    geF3v texture1;
    moColour colour;
};

struct moBoindTriangle
{
    moBoindCorner corners[3];
    bool hasMaterial = false;
    int32_t material = -1;
    moMesh* mesh = nullptr; // borrowed
    std::vector<int32_t> boinds;
};
