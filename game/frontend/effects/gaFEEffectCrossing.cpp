/*
 * Works out, for a row crossing along one axis, the head's start, its motion per update and its
 * travel, then turns that motion into the step from one shape to the next.
 */
#include "game/frontend/effects/gaFEEffectCrossing.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <cmath>

namespace
{
using gaFrontendSharedNames::kSmallestMotion;
}

gaFEEffectCrossing gaFEEffectCrossing::make(bool horizontal, bool forward, float speed, float spacing, float trailing,
                                            float low, float highX, float highY)
{
    gaFEEffectCrossing crossing;
    const float high = horizontal ? highX : highY;
    const float start = forward ? low : high;
    // With 3 shapes (trailing 2) and a spacing of 50 the head goes 100 past high, which brings the
    // last shape to high itself.
    const float end = forward ? trailing * spacing + high : low - trailing * spacing;
    const float motion = forward ? speed : -speed;
    if (horizontal)
    {
        crossing.position.x = start;
        crossing.velocity.x = motion;
    }
    else
    {
        crossing.position.y = start;
        crossing.velocity.y = motion;
    }
    crossing.distance = std::fabs(start - end);
    return crossing;
}

geF3v gaFEEffectCrossing::trailStep(float spacing) const
{
    const float squared = velocity.lengthSquared();
    if (squared <= kSmallestMotion)
        return geF3v();
    return velocity * -spacing / std::sqrt(squared);
}
