#pragma once
// One portal cell of a compiled model: a closed outline in the horizontal
// (x–z) plane, the cell across each outline edge, and the numbers of the
// boind node's children drawn while the camera is inside. The outline
// tests here serve the camera lookup and the model compiler; y is ignored.

#include "core/geometry/geF3v.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One outline corner as the model cache stores it (28 bytes).
struct wsDxBoindPoint
{
    geF3v position;
    geF3v second; // made by the model compiler, carried unchanged
    // The cell across the edge from this point to the next; -1 for a wall.
    std::int32_t neighbour = -1;
};

static_assert(sizeof(wsDxBoindPoint) == 28);
static_assert(offsetof(wsDxBoindPoint, second) == 12);
static_assert(offsetof(wsDxBoindPoint, neighbour) == 24);

class wsDxBoind
{
public:
    // What crossesSegment finds.
    enum Crossing : std::int32_t
    {
        kCrossing = 0,        // the segments cross
        kCrossingOutside = 1, // the lines cross beyond an end; the point is set
        kOnOneLine = 3,       // parallel on one line
        kParallel = 4,        // parallel and apart
    };

    // Inside or on the outline, by the winding the model compiler writes. An
    // outline without points contains every point.
    bool containsPoint(const geF3v& point) const;
    // The relation of segment a1→a2 to segment b1→b2 in x and z; for
    // kCrossingOutside the crossing of the lines goes into x and z of
    // crossing (y is left alone).
    static std::int32_t crossesSegment(
        const geF3v& a1, const geF3v& a2, const geF3v& b1, const geF3v& b2, geF3v& crossing);
    // A corner inside, or a triangle edge crossing an outline edge. A
    // triangle around the whole outline that crosses no edge does not count.
    bool overlapsTriangle(const geF3v& p1, const geF3v& p2, const geF3v& p3) const;

    // Appends a node number unless it is already listed; false then.
    bool addUniqueIndex(std::int32_t value);
    bool containsIndex(std::int32_t value) const;

    std::vector<wsDxBoindPoint> outline;
    std::vector<std::int32_t> nodes;
};
