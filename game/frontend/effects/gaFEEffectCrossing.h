#pragma once

#include "core/geometry/geF3v.h"

// Where a row of shapes that crosses the screen straight starts and how far
// its head travels until the last of them has left: the line of squares
// and the number strips share it. The caller sets the cross position.
struct gaFEEffectCrossing
{
    geF3v position; // the head's start
    geF3v velocity; // 2D units per update
    float distance = 0.0f;

    // speed and spacing in 2D units, trailing the shapes behind the head,
    // low the lower bound of both axes, highX and highY the upper ones.
    static gaFEEffectCrossing make(bool horizontal, bool forward, float speed, float spacing, float trailing, float low,
                                   float highX, float highY);

    // -spacing along the motion: from one shape to the next behind it;
    // zero for a motion too small to have a direction.
    geF3v trailStep(float spacing) const;
};
