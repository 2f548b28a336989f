/*
 * Rewinds a free buffer from the store, plays it once, then sets frequency and volume. A sound
 * without a buffer, or one that will not start, is only logged; a negative frequency becomes 0.
 */
#include "media/sound/wsDsDevice.h"

#include "core/text/enLog.h"
#include "media/sound/wsDsSampleStore.h"

#include <algorithm>
#include <cmath>

void wsDsDevice::play(enName sound, float volume, float frequency)
{
    wsDsSample* sample = m_store.getFreeBuffer(sound);
    dsBuffer* buffer = sample ? sample->buffer() : nullptr;
    if (buffer)
        buffer->setCurrentPosition(0);
    if (!buffer || dsFailed(buffer->play(0)))
    {
        const char* text = sound.getText();
        logPrintf("wsDsDevice: Can't play [%s]\n", text ? text : "");
        return;
    }
    buffer->setFrequency(static_cast<std::uint32_t>(std::max(0L, std::lround(frequency))));
    buffer->setVolume(wsDsSample::volumeToAttenuation(volume));
}
