#pragma once
// One isolated group of connected faces found by the optimiser's mesh
// topology: its faces in visit order and its open boundary as loops of
// edges. Points are copies, independent of the pool.

#include "tools/optimiser/moTopoPoint.h"

#include <cstdint>
#include <vector>

namespace optimiserTopology
{
struct moTopoBoundaryEdge
{
    moTopoPoint start;
    moTopoPoint end;
    moTopoPoint opposite; // the face's third corner
    int32_t tag = 0;      // the face's
};

struct moTopoGroup
{
    std::vector<int32_t> faces;
    std::vector<std::vector<moTopoBoundaryEdge>> loops;
};
}
