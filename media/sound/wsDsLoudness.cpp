/*
 * Turns a sound's place and volume into one gain over the listeners, and a gain into an
 * attenuation in hundredths of a decibel.
 */
#include "media/sound/wsDsLoudness.h"

#include "media/sound/wsDsSample.h"

#include <algorithm>

namespace
{
constexpr float kEarlierListeners = 0.65f;
} // namespace

float wsDsLoudness::gain(const geF3v& position, float volume, float nearDistance, float farDistance,
                         const geF3v* listeners, int listenerCount)
{
    float g = 0.0f;
    for (int k = 0; k < listenerCount; ++k)
    {
        const float d = (listeners[k] - position).length();
        float c = 0.0f;
        if (d > farDistance)
            c = 0.0f;
        else if (d < nearDistance || farDistance <= nearDistance) // equal distances: no ramp to divide by
            c = volume;
        else
            c = (farDistance - d) / (farDistance - nearDistance) * volume;
        // The order of the listeners counts: shares of 0.4 then 0.5 give 0.5 + 0.65 * 0.4 = 0.76,
        // the reverse 0.725.
        g = std::min(c + kEarlierListeners * g, 1.0f);
    }
    return g;
}

std::int32_t wsDsLoudness::attenuation(float gain)
{
    return gain < kSilentBelow ? kDsVolumeMin : wsDsSample::volumeToAttenuation(gain);
}
