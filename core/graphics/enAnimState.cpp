/*
 * Runs two channels side by side and hands the playing one over when a new animation begins.
 */
#include "core/graphics/enAnimState.h"

void enAnimState::step()
{
    // Goes first, so the step that ends the fade no longer moves the previous channel.
    current.step();
    if (current.blendDuration > 0.0f)
        previous.step();
}

void enAnimState::crossFade(float duration)
{
    current.blendTimer = 0.0f;
    current.blendDuration = 0.0f;
    previous = current;
    if (duration >= 0.0f)
    {
        current.blendTimer = 0.0f;
        current.blendDuration = duration;
    }
}
