#pragma once
// A polygon of the BSP build: its outline (a triangle at first, cut by
// splits), the three corners of the triangle it came from (kept whole
// through every split, so a re-centred piece can remake its exact plane) and
// that triangle's plane and face id.

#include "collision/bsp/moBspPlane.h"
#include "core/geometry/geF3v.h"

#include <cstdint>
#include <memory>
#include <vector>

class moBspPolygon
{
public:
    explicit moBspPolygon(const moBspPlane& plane) : plane(plane) {}
    moBspPolygon(const moBspPolygon&) = default;
    moBspPolygon& operator=(const moBspPolygon&) = default;

    // Outline and source corners p0, p1, p2, plane unit (p0-p1)×(p0-p2).
    static std::unique_ptr<moBspPolygon> fromTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2,
                                                      std::int32_t faceId);

    // Every outline point within the thickness (true for no outline).
    bool isOnPlane(const moBspPlane& other) const;
    // Some outline point clear of the thickness on that side (-1 or +1).
    bool hasVertexOnSide(const moBspPlane& other, int side) const;
    bool straddles(const moBspPlane& other) const;
    bool facesSameWay(const moBspPlane& other) const;
    // Appends the outline behind and in front of the plane to the pieces,
    // which get every source corner too.
    void split(const moBspPlane& other, moBspPolygon& behind, moBspPolygon& inFront) const;
    // Moves every point, then remakes the plane from the source corners.
    void translate(const geF3v& offset);
    // False for a sliver: an edge no longer than ten thicknesses (a
    // repeated corner), no plane, or no corner standing clear of its
    // opposite edge by more than ten thicknesses.
    bool isWellShaped() const;

    std::vector<geF3v> outline;
    std::vector<geF3v> sourceCorners;
    moBspPlane plane;
};
