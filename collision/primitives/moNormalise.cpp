/*
 * Builds unit vectors on the collision rule's single shortest-length cut-off.
 */
#include "collision/primitives/moNormalise.h"

#include <cmath>

geF3v moUnitCross(const geF3v& a, const geF3v& b)
{
    return moNormalise(cross(a, b));
}

void moDirectionAndLength(const geF3v& a, const geF3v& b, geF3v& direction, float& length)
{
    const geF3v span = b - a;
    length = std::sqrt(span.lengthSquared());
    // Only the direction is zeroed; length still reports the short distance.
    direction = length < moShortestUnitSource ? geF3v::zero : span / length;
}
