#pragma once
// Where the surface cache finds the ground triangles under an entity: the
// renderer's land databases live above core, so the graphics root installs
// the one source that can reach them.

#include "core/geometry/geF3v.h"

#include <vector>

class enEntity;
struct enGroundTriangle;

class enGroundSource
{
public:
    virtual ~enGroundSource() = default;
    // Appends one record per ground triangle under (point.x, point.z),
    // surfaces not yet filled.
    virtual void trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles) = 0;
};
