#pragma once

#include "core/geometry/geF3v.h"

// The bounds of a compiled model: its bounding sphere and box. All zero
// when made; owns nothing.
struct wsDxModelBounds
{
    geF3v centre;
    float radius = 0.0f;
    float radiusSquared = 0.0f;
    geF3v boxMinimum;
    geF3v boxMaximum;
};

static_assert(sizeof(wsDxModelBounds) == 44, "eleven floats");
