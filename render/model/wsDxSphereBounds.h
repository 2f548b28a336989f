#pragma once
// The bounding sphere of a culled node of a compiled model, in model space,
// and the camera test both culling kinds share.

#include "core/geometry/geF3v.h"

class wsDxHardware;

struct wsDxSphereBounds
{
    // Whether the current camera sees the sphere, placed by the current
    // entity's transform; world gets the placed centre. False without a camera.
    bool isSeen(wsDxHardware& context, geF3v& world) const;

    geF3v centre;
    float radius = 0.0f;        // m
    float radiusSquared = 0.0f; // m^2
};
