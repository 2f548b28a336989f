#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"

// A named point with a direction placed in a scene: a race-line point, a
// camera position, a grid slot. Rows 0 and 1 of the transform are the side
// and up axes, row 2 the direction as given, row 3 the position. Plain value.
// The name is the marker editor's label only: scene files do not keep it.
class enMarker
{
public:
    enName type;
    enName name;
    geF44m transform = geF44m::identity;

    geF3v getPosition() const { return transform.position(); }
    geF3v getDirection() const { return transform.row(2); }

    // Row 3 becomes (x, y, z, 1).
    void setPosition(float x, float y, float z);
    void setPosition(const geF3v& position) { setPosition(position.x, position.y, position.z); }
    // Row 2 becomes the direction unchanged (not normalised); the side axis
    // is up crossed with it and the up axis it crossed with the side, both
    // unit length, or zero when the direction is vertical or zero.
    void setDirection(const geF3v& direction);
};
