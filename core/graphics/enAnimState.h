#pragma once

#include "core/graphics/enAnimChannel.h"

// The animation state of an entity's 3D part: the current channel and the
// previous one, which keeps playing the old animation while a cross-fade
// runs. The drawing side blends them by the current channel's blend timer
// over its duration.
class enAnimState
{
public:
    enAnimChannel current;
    enAnimChannel previous;

    // Steps the current channel, then the previous one while a cross-fade runs.
    void step();
    // The current channel, its blend fields cleared, becomes the previous
    // one; a duration that is not negative starts a cross-fade of that
    // length. The caller then writes the new animation into current.
    void crossFade(float duration);
};
