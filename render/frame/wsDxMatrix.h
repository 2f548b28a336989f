#pragma once

#include <bit>

#include "core/geometry/geF44m.h"
#include "platform/d3d8/d3dTypes.h"

// The engine's matrices and the device's share one layout: row vectors,
// position in row 3.
inline d3dMatrix wsDxToDevice(const geF44m& m)
{
    return std::bit_cast<d3dMatrix>(m);
}

inline geF44m wsDxFromDevice(const d3dMatrix& m)
{
    return std::bit_cast<geF44m>(m);
}
