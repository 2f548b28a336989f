#pragma once

#include "core/geometry/geF3v.h"

#include <cstdint>

// One probe of a batch that the collision registry tests against an
// entity's scenery tree: the segment in, the first hit out.
struct enSegmentProbe
{
    geF3v start;
    geF3v end;
    geF3v hitPoint;
    geF3v hitNormal;
    std::int32_t hitTag = -1;
    bool hit = false;
};
