#pragma once
// A vertex of the optimiser's mesh topology: where it is, the colour that
// keeps differently coloured corners apart when welding, and a tag carried
// along for the boind builder (the neighbouring boind's index).

#include "core/geometry/geF3v.h"

#include <cstdint>

namespace optimiserTopology
{
struct moTopoPoint
{
    geF3v position;
    geF3v colour; // r, g, b in x, y, z
    int32_t tag = -1;
};
}
