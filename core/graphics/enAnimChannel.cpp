/*
 * Advances a playback clock by one fixed step, then applies the range ends according to direction
 * and ages any running cross-fade.
 */
#include "core/graphics/enAnimChannel.h"

#include <cmath>

namespace
{
constexpr float kStepSeconds = 1.0f / 30.0f; // 0.033333335
}

void enAnimChannel::step()
{
    previousTime = time;
    previousSpeed = speed;
    time += speed * kStepSeconds;

    // With range 0 to 1, a backward step to -0.1 wraps to 1 - 0.1 = 0.9.
    if (time < start && speed < 0.0f)
        time = clamp ? start : end - std::fabs(start - time);
    if (time > end && speed > 0.0f)
        time = clamp ? end : start + std::fabs(time - end);

    if (blendDuration > 0.0f)
    {
        blendTimer += kStepSeconds;
        if (!(blendTimer < blendDuration))
        {
            blendTimer = 0.0f;
            blendDuration = 0.0f;
        }
    }
}
