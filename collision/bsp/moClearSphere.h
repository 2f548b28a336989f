#pragma once
// A sphere around every point a walk's pieces have, for passing by planes
// without classifying each point: a plane whose signed distance from the
// centre lies beyond the reach (the radius, the plane thickness and a margin
// far above the rounding of a signed distance at a stage's coordinates) has
// every such point on one side, as classifying each would find. Pieces cut
// on the way down take in their new points. A point that is not finite
// leaves a reach that decides nothing, as does the default sphere.

#include "collision/bsp/moBspPlane.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/geometry/geF3v.h"

#include <cmath>

struct moClearSphere
{
    static constexpr float kMargin = 0.05f; // m

    geF3v centre;
    float radiusSquared = INFINITY;
    float reach = INFINITY;

    // The sphere about the centre holding nothing yet.
    static moClearSphere around(const geF3v& centre)
    {
        moClearSphere sphere;
        sphere.centre = centre;
        sphere.radiusSquared = 0.0f;
        sphere.reach = moPlaneThickness::get() + kMargin;
        return sphere;
    }

    // Whether the sphere holds the point as it is; include widens it when not.
    bool holds(const geF3v& point) const { return (point - centre).lengthSquared() <= radiusSquared; }
    void include(const geF3v& point)
    {
        const float distanceSquared = (point - centre).lengthSquared();
        if (!(distanceSquared <= radiusSquared))
        {
            radiusSquared = distanceSquared;
            reach = std::sqrt(distanceSquared) + moPlaneThickness::get() + kMargin;
        }
    }

    // +1 or -1 for the side every point lies on when the plane passes clear
    // of the sphere, 0 when it may not.
    int sideOf(const moBspPlane& plane) const
    {
        const float clearance = plane.signedDistance(centre);
        if (clearance > reach)
            return 1;
        return clearance < -reach ? -1 : 0;
    }
};
