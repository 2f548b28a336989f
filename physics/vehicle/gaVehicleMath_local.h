#pragma once
// Small vector helpers the vehicle model's parts share.

#include "core/geometry/geF3v.h"

// Shorter vectors have no usable direction.
inline constexpr float gaMinimumUnitLength = 1e-6f;

// The unit vector along v; the zero vector when v is shorter than 1e-6.
inline geF3v gaUnitOrZero(const geF3v& v)
{
    return v.length() < gaMinimumUnitLength ? geF3v() : normalised(v);
}
