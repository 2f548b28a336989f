#pragma once

#include "core/geometry/geF3v.h"

class enMarkerList;

// A marker list seen as a polyline through the marker positions, in list
// order: the nearest point on it, in space or in the horizontal plane, and
// the nearest marker. Each search also keeps the height (y) of what it
// found. Refers to its list, which must outlive it; O(markers) per search.
class enMarkerPath
{
public:
    void setList(const enMarkerList* list) { m_list = list; }
    float getHeight() const { return m_height; }

    // The first nearest point of the polyline. A single marker gives its
    // position; no list or an empty one gives (0, 0, 0) and keeps the height.
    geF3v nearestPoint(const geF3v& point);
    // The same measured in the horizontal plane: (x, 0, z) of the nearest
    // flattened point; the height is that of the real segment there.
    geF3v nearestPointXZ(const geF3v& point);
    // Position of the first nearest marker; empty gives (0, 0, 0).
    geF3v nearestMarker(const geF3v& point);

    // The point of the segment from a to b nearest to p; a when a equals b.
    static geF3v closestOnSegment(const geF3v& a, const geF3v& b, const geF3v& p);

private:
    float m_height = 0.0f;
    const enMarkerList* m_list = nullptr;
};
