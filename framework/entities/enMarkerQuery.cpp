/*
 * Filters a marker list in one pass and orders what is left. A marker must pass the distance
 * bounds, then the direction bounds, then the type list, and the first test it fails drops it. The
 * sorts work on the copies in result, so they belong after run and use the point and direction as
 * they are at that moment.
 */
#include "framework/entities/enMarkerQuery.h"

#include "framework/entities/enMarkerList.h"

#include <algorithm>

float enMarkerQuery::directionValue(const geF3v& position) const
{
    return dot(direction, normalised(position - point));
}

int enMarkerQuery::run(const enMarkerList& list)
{
    result.clear();
    for (const enMarker& marker : list.getMarkers())
    {
        const geF3v position = marker.getPosition();
        if (hasMaxDistance || hasMinDistance)
        {
            const float d = distance(position);
            // Written as negated comparisons so that a NaN distance fails a bound in use instead
            // of slipping through. With maxDistance 5, a marker at exactly 5 is dropped.
            if ((hasMaxDistance && !(d < maxDistance)) || (hasMinDistance && !(d > minDistance)))
                continue;
        }
        if (hasMaxDirection || hasMinDirection)
        {
            const float value = directionValue(position);
            if ((hasMaxDirection && !(value < maxDirection)) || (hasMinDirection && !(value > minDirection)))
                continue;
        }
        if (!acceptedTypes.empty()
            && std::find(acceptedTypes.begin(), acceptedTypes.end(), marker.type) == acceptedTypes.end())
            continue;
        result.push_back(marker);
    }
    return static_cast<int>(result.size());
}

// Merge sorts: positions come from scene files, and a NaN there cannot make
// them run out of the array.
void enMarkerQuery::sortByDistance()
{
    std::stable_sort(result.begin(), result.end(), [this](const enMarker& a, const enMarker& b) {
        // Squared lengths order the markers as the lengths do, without a square root per
        // comparison.
        return (a.getPosition() - point).lengthSquared() < (b.getPosition() - point).lengthSquared();
    });
}

void enMarkerQuery::sortByDirection()
{
    std::stable_sort(result.begin(), result.end(), [this](const enMarker& a, const enMarker& b) {
        return directionValue(a.getPosition()) > directionValue(b.getPosition());
    });
}
