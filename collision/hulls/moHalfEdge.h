#pragma once
// One corner of a triangle in the collision mesh topology, and the edge from
// it to the next corner: the twin it is linked to, or why it is open.

#include "collision/primitives/moVertexRef.h"

#include <cstdint>

namespace collisionTopology
{
constexpr int32_t neverLinked = -99999;
constexpr int32_t twinRemoved = -99997;

struct moHalfEdge
{
    int32_t link = neverLinked; // twin index; negative while open
    moVertexRef vertex;
};
}
