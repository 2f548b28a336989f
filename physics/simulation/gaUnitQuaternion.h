#pragma once
// A rigid body's orientation brought back to unit length: every component
// divided by the length at extended precision and rounded once to float, or
// the identity once the quaternion has collapsed. Most quaternions a body is
// given are unit already to float precision, and for those the divisions
// give back the components' own bits; that is told from the squared length
// alone, without the square root and the four divisions.

#include "core/geometry/geF4q.h"

#include <cstdint>

class gaUnitQuaternion
{
public:
    // q made unit in place; the same bits as normaliseInFull.
    static void normalise(geF4q& q);
    // The same under the x87 control word the caller has just read.
    static void normalise(geF4q& q, std::uint16_t controlWord);
    // The square root and the four divisions always: what normalise's
    // shortcut is tested against.
    static void normaliseInFull(geF4q& q);
    // True when dividing each float component of a quaternion with these
    // squares (w² + x² + y² + z², summed at extended precision) by their
    // root rounds back to the component's own bits under the x87 control
    // word. False whenever that is not certain.
    static bool divisionKeepsTheBits(long double squares, std::uint16_t controlWord);
    // True when normalise under the control word certainly leaves q's bits
    // as they are.
    static bool keeps(const geF4q& q, std::uint16_t controlWord);
};
