/*
 * Answers questions about areas by reading the corners from the marker list at every call, with
 * nothing cached. Heights drop out first: corners and the tested point get y = 0 before they are
 * compared. areaBounds and areaContains check k against areaCount, whose -1 for a missing list
 * makes every k fail and the loop in containsPoint run zero times.
 */
#include "tools/flowbuilder/areas/enFlowMarkerAreas.h"

#include "framework/entities/enMarkerList.h"

#include <algorithm>

namespace
{
// Where the search for an area's bounds starts.
constexpr float kBoundsStart = 100000.0f;

geF3v flat(const geF3v& v)
{
    return {v.x, 0.0f, v.z};
}
} // namespace

int enFlowMarkerAreas::areaCount() const
{
    if (m_list == nullptr || m_list->getCount() < kCorners)
        return -1;
    return m_list->getCount() / kCorners;
}

geF3v enFlowMarkerAreas::corner(int k, int c) const
{
    return flat(m_list->get(k * kCorners + c).getPosition());
}

bool enFlowMarkerAreas::areaBounds(int k, geF3v& minimum, geF3v& maximum) const
{
    if (k < 0 || k >= areaCount())
        return false;
    // Starting inside out lets the first corner replace both limits; this needs corners within
    // 100000 of the origin on each axis.
    minimum = {kBoundsStart, 0.0f, kBoundsStart};
    maximum = {-kBoundsStart, 0.0f, -kBoundsStart};
    for (int c = 0; c < kCorners; ++c)
    {
        const geF3v p = corner(k, c);
        minimum.x = std::min(minimum.x, p.x);
        minimum.z = std::min(minimum.z, p.z);
        maximum.x = std::max(maximum.x, p.x);
        maximum.z = std::max(maximum.z, p.z);
    }
    return true;
}

bool enFlowMarkerAreas::areaContains(int k, const geF3v& point) const
{
    if (k < 0 || k >= areaCount())
        return false;
    const geF3v p = flat(point);
    // Starting from the last corner makes the first pass test the closing edge.
    geF3v previous = corner(k, kCorners - 1);
    for (int c = 0; c < kCorners; ++c)
    {
        const geF3v current = corner(k, c);
        const geF3v along = normalised(previous - current);
        // The point dropped onto the edge's line. On an edge from 0 to 4, a foot at 5 sees both
        // ends in the same direction (product 1), a foot at 2 in opposite ones (product -1).
        const geF3v foot = current + along * dot(p - current, along);
        // The foot lies beyond an end of the edge when it is on the same
        // side of both ends.
        if (dot(normalised(foot - current), normalised(foot - previous)) > 0.0f)
            return false;
        previous = current;
    }
    return true;
}

bool enFlowMarkerAreas::containsPoint(const geF3v& point) const
{
    for (int k = 0; k < areaCount(); ++k)
        if (areaContains(k, point))
            return true;
    return false;
}
