#pragma once

#include "core/geometry/geF3v.h"
#include "framework/flow/enFlowCellStore.h"

#include <cmath>

// The local direction of descent of a field of cells, shared by the flow
// grid (arrival times) and the direction grid (its bytes read as values).
namespace flowGradient
{
// Squared lengths at or below this count as no direction.
inline constexpr float kFlatSquared = 1.1920929e-7f;

// A vector made a unit one, or zero when its squared length is flat (or, from
// cells that are not finite, no number).
inline geF3v unitOrZero(float x, float z)
{
    const float squared = x * x + z * z;
    if (!(squared > kFlatSquared) || !std::isfinite(squared))
        return geF3v::zero;
    const float length = std::sqrt(squared);
    return {x / length, 0.0f, z / length};
}

// At cell (i, j), with h the cell size: along x the lower of the neighbours
// (i - 1, j) and (i + 1, j), the one at i + 1 when they are equal, gives
// gx = -(v - lower) / step, the step +h toward i - 1 and -h toward i + 1; gz
// likewise; the result is (gx, 0, gz) made a unit vector, or zero. A cell on
// the border or outside gives zero: its neighbours are not all there.
template <class Cell>
geF3v descentAt(const enFlowCellStore<Cell>& cells, float h, int i, int j)
{
    if (i < 1 || j < 1 || i > cells.nx() - 2 || j > cells.nz() - 2)
        return geF3v::zero;
    const float v = static_cast<float>(cells.at(i, j));
    const auto slope = [v, h](float before, float after) {
        const bool beforeIsLower = after > before;
        const float lower = beforeIsLower ? before : after;
        const float step = beforeIsLower ? h : -h;
        return -(v - lower) / step;
    };
    const float gx = slope(static_cast<float>(cells.at(i - 1, j)), static_cast<float>(cells.at(i + 1, j)));
    const float gz = slope(static_cast<float>(cells.at(i, j - 1)), static_cast<float>(cells.at(i, j + 1)));
    return unitOrZero(gx, gz);
}
} // namespace flowGradient
