#pragma once

#include "core/geometry/geF3v.h"

#include <cstdint>

class enEntity;

// Which model a line segment hits first: reset, test one segment against
// one or more entities, then read the nearest hit. This base is the
// do-nothing query that reports no hit; the renderer installs its own
// through enCollisionServices. Main thread only.
class enGeometryQuery
{
public:
    virtual ~enGeometryQuery() = default;

    // The do-nothing query points both at one zero vector.
    virtual const geF3v* hitPosition() const { return &geF3v::zero; }
    virtual void getHitPosition(geF3v&) const {}
    virtual const geF3v* hitNormal() const { return &geF3v::zero; }
    virtual void getHitNormal(geF3v&) const {}
    // Tag of the hit polygon as the model's collision tree gives it.
    virtual std::int32_t hitTag() const { return -1; }
    // A hit was recorded since the last reset.
    virtual bool hasHit() const { return false; }
    virtual void reset() {}
    // Keeps the hit when it is the first, or strictly nearer to start.
    virtual void testSegment(const geF3v&, const geF3v&, enEntity*) {}
    virtual void setOption(std::int32_t) {}
    // Surface index of the hit material; -1 for none.
    virtual std::int32_t hitSurface() const { return -1; }
};
