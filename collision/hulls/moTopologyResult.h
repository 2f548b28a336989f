#pragma once
// What the collision mesh topology finds: the isolated groups of triangles
// and the open boundary of each as loops. Positions are copies, independent
// of the vertex pool.

#include "core/geometry/geF3v.h"

#include <cstdint>
#include <vector>

namespace collisionTopology
{
// A triangle, or in a loop one open edge P0->P1 with its third corner P2.
struct moTopologyFace
{
    geF3v p0;
    geF3v p1;
    geF3v p2;
    int32_t attribute = 0;
};

struct moTopologyGroup
{
    std::vector<std::vector<moTopologyFace>> loops;
    std::vector<moTopologyFace> faces;
};

struct moTopologyResult
{
    std::vector<moTopologyGroup> groups;
    int32_t total = 0; // triangles placed in groups
};
}
