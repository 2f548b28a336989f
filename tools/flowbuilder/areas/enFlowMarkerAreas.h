#pragma once

#include "core/geometry/geF3v.h"

class enMarkerList;

// A marker list seen as four-cornered areas on the x-z plane: markers 4k to
// 4k + 3 are the corners of area k, in order around it; a list of n markers
// holds n / 4 areas and the markers left over are ignored. The flow builder
// blocks or opens the speed cells inside the areas of its area lists. Refers
// to its list (not owned), which must outlive the view.
class enFlowMarkerAreas
{
public:
    static constexpr int kCorners = 4;

    void setList(const enMarkerList* list) { m_list = list; }

    // The number of areas; -1 for no list or one of 3 markers or fewer.
    int areaCount() const;
    // The smallest and largest x and z of the area's corners (y 0); false
    // when k is not an area.
    bool areaBounds(int k, geF3v& minimum, geF3v& maximum) const;
    // True when the point's projection onto the line of every edge falls
    // within that edge, ends included: a point on an edge is inside. False
    // when k is not an area.
    bool areaContains(int k, const geF3v& point) const;
    // Whether any area holds the point.
    bool containsPoint(const geF3v& point) const;

private:
    // Corner c of area k, flattened onto the plane y = 0.
    geF3v corner(int k, int c) const;

    const enMarkerList* m_list = nullptr;
};
