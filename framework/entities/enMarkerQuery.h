#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/entities/enMarker.h"

#include <vector>

class enMarkerList;

// Selects the markers of a list by distance from a point, by direction
// seen from that point and by type, and sorts the result. Made on the
// stack by its user, who sets the point, the direction, the bounds and the
// accepted types it wants; every bound is exclusive. One run costs one
// pass over the list.
class enMarkerQuery
{
public:
    geF3v point;
    // Compared with the unit vector from the point to each marker.
    geF3v direction;
    float maxDistance = 0.0f;
    bool hasMaxDistance = false;
    float minDistance = 0.0f;
    bool hasMinDistance = false;
    float maxDirection = 0.0f;
    bool hasMaxDirection = false;
    float minDirection = 0.0f;
    bool hasMinDirection = false;
    std::vector<enMarker> result;
    // Empty: every type.
    std::vector<enName> acceptedTypes;

    void setPoint(float x, float y, float z) { point = {x, y, z}; }

    // Fills the result with copies of the markers that pass, in list order;
    // returns how many.
    int run(const enMarkerList& list);
    // Nearest first; markers at equal distance in any order.
    void sortByDistance();
    // The marker most nearly along the direction first; ties in any order.
    void sortByDirection();

    // The dot product of the direction with the unit vector from the point
    // to the position; 0 when they (nearly) coincide.
    float directionValue(const geF3v& position) const;
    float distance(const geF3v& position) const { return (position - point).length(); }
};
