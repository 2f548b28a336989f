#pragma once

#include "core/geometry/geF3v.h"

// Debug drawing of the registered collision instances, each shifted by an
// offset. This base is the do-nothing drawer; the renderer installs the real
// one through enCollisionServices. Main thread only.
class enCollisionDebugDraw
{
public:
    virtual ~enCollisionDebugDraw() = default;

    // The bounding-box hull of every hull instance.
    virtual void drawBoxHulls(const geF3v&) {}
    // The hull of every hull instance.
    virtual void drawHulls(const geF3v&) {}
    // Every cylinder instance.
    virtual void drawCylinders(const geF3v&) {}
};
