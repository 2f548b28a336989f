#pragma once
// A piece of a line segment cut at planes: the two end points (owned by
// whoever made them), the planes that cut each end, and the segment it was
// first cut from, so BSP and hull queries can tell which plane bounds a
// piece. A plain value; pieces come from the segment work pool.

#include "collision/bsp/moBspPlane.h"
#include "collision/primitives/moNormalise.h"
#include "core/geometry/geF3v.h"

#include <cstdint>

class moSegment
{
public:
    moSegment() = default;
    moSegment(geF3v* a, geF3v* b) { set(a, b); }
    // A copy keeps the original's source, so a copy of an uncut segment
    // points back to the original.
    moSegment(const moSegment&) = default;
    moSegment& operator=(const moSegment&) = default;

    // Inline: every split of a clip polygon closes both its halves with one.
    void set(geF3v* from, geF3v* to, std::intptr_t newTag = 0)
    {
        a = from;
        b = to;
        planeA = nullptr;
        planeB = nullptr;
        source = this;
        tag = newTag;
    }

    // Cuts a segment whose ends lie on different sides of the plane at the
    // crossing point, written into crossing (which both pieces point to).
    // The piece behind keeps the end behind or, for an end within the
    // thickness, the other one.
    // Inline: polygon clipping cuts a segment at every crossing.
    void splitAtPlane(const moBspPlane& plane, moSegment& behind, moSegment& inFront, geF3v& crossing) const
    {
        splitAtPlane(plane, plane.signedDistance(*a), behind, inFront, crossing);
    }
    // The same, given the plane's signed distance of end a, which a walk
    // that classified the ends has at hand.
    void splitAtPlane(const moBspPlane& plane, float startDistance, moSegment& behind, moSegment& inFront,
                      geF3v& crossing) const;
    // Where the line from start to end crosses the plane, given the plane's
    // signed distance of start: the cut rule of every walk that cuts
    // segments, whether it keeps the ends in records or in registers.
    static geF3v crossingOf(const geF3v& start, const geF3v& end, const moBspPlane& plane, float startDistance)
    {
        const geF3v u = moNormalise(end - start);
        const float t = -startDistance / dot(plane.normal, u);
        return start + u * t;
    }
    // This segment's end that is also an end of the other (A tried first),
    // compared by pointer; null when none. Inline: polygon clipping asks it
    // at every corner of every classification.
    geF3v* commonEndpoint(const moSegment& other) const
    {
        if (a == other.a || a == other.b)
            return a;
        if (b == other.a || b == other.b)
            return b;
        return nullptr;
    }
    // Both end planes set and at least one (or both) belonging to a face.
    bool hasPlanes() const;
    bool hasBothPlanes() const;
    // Takes over the far end of a neighbour sharing an end point, with its
    // plane. False when no end point is shared.
    bool merge(const moSegment& other);
    // The plane a segment made along a cut lies in, kept in the tag; null
    // for any other segment.
    const moBspPlane* cutPlane() const { return reinterpret_cast<const moBspPlane*>(tag); }
    void setCutPlane(const moBspPlane* plane) { tag = reinterpret_cast<std::intptr_t>(plane); }
    // The reset of a recycled segment: no ends, no planes, its own source.
    // Inline: the work pools reset thousands a step.
    void forget()
    {
        a = nullptr;
        b = nullptr;
        planeA = nullptr;
        planeB = nullptr;
        source = this;
    }

    // The unit direction from a to b (zero when shorter than 1e-6) and the
    // length, worked out when asked: the walks that cut segments by the
    // million never ask. Zero without both ends.
    geF3v direction() const;
    float length() const;

    geF3v* a = nullptr;
    geF3v* b = nullptr;
    const moBspPlane* planeA = nullptr; // the cut that made end a, if any
    const moBspPlane* planeB = nullptr;
    const moSegment* source = this;
    // Set by the creator: a number or the plane the segment lies in; wide
    // enough for a pointer.
    std::intptr_t tag = 0;
};

struct moSegmentReset
{
    void operator()(moSegment& segment) const { segment.forget(); }
};
