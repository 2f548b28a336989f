/*
 * Gives one emitter a static buffer holding its whole sound, then steers it step by step. create()
 * fills the buffer and leaves it silent; after that each sounding step settles starting and
 * stopping first, then turns the listeners' distances into a volume. The last volume and frequency
 * sent are remembered, so the buffer is called only when a value changes. The emitter is written
 * to as well: its play flag is cleared when a sound that plays once has ended.
 */
#include "media/sound/wsDs3dBuffer.h"

#include "core/text/enLog.h"
#include "framework/playback/enSoundEmitter.h"
#include "media/sound/wsDsErrorText.h"
#include "media/sound/wsDsLoudness.h"
#include "media/sound/wsWaveCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint32_t kBufferFlags =
    dsFlag::Static | dsFlag::Ctrl3d | dsFlag::CtrlFrequency | dsFlag::CtrlVolume | dsFlag::GlobalFocus;
} // namespace

bool wsDs3dBuffer::create(const enSoundEmitter& emitter)
{
    // Set before anything can fail, so printStats() can name a sound that did not load.
    m_sound = emitter.soundName;
    const std::shared_ptr<const wsWaveData> wave =
        wsWaveCache::instance().readSound(emitter.soundName, wsWaveFile::Tags::waveOnly);
    if (!wave)
        return false;
    // DirectSound accepts only mono data in a buffer with 3D control.
    if (wave->format.channels != 1)
    {
        logPrintf("wsDs3dBuffer:  Error - Tried to pass stereo wav into 3d buffer\n");
        return false;
    }

    dsBufferDesc desc;
    desc.flags = kBufferFlags;
    desc.bytes = static_cast<std::uint32_t>(wave->bytes.size());
    desc.format = wave->format;
    desc.algorithm = dsAlgorithm3d::noVirtualisation;
    const dsResult code = m_device.createBuffer(desc, m_buffer);
    // This result is only logged; whether creation failed is decided by the test that follows.
    if (code == dsError::NoVirtualisation)
        logPrintf("wsDs3dBuffer: No 3d algorithm available - substituting panning\n");
    if (dsFailed(code) || !m_buffer)
    {
        m_buffer.reset();
        logPrintf("wsDs3dBuffer: Failed to create sound buffer - %s", wsDsErrorText::bufferCreation(code));
        return false;
    }

    dsLockRegion region;
    if (!dsFailed(m_buffer->lock(0, 0, region, kDsLockEntireBuffer)))
    {
        // The smaller of the two sizes is copied, so neither the locked region nor the wave is
        // overrun.
        std::memcpy(region.first, wave->bytes.data(), std::min<std::size_t>(region.firstBytes, wave->bytes.size()));
        m_buffer->unlock(region);
    }
    m_rate = wave->format.samplesPerSecond;
    m_size = desc.bytes;
    // m_lastVolume is left alone, so the first volume worked out still counts as a change and is
    // sent.
    m_buffer->setVolume(kDsVolumeMin);
    m_failed = false;
    return true;
}

void wsDs3dBuffer::updatePlayState(enSoundEmitter& emitter)
{
    // update() returns early for an idle sound that is not asked to play, so being idle here means
    // that a start is wanted.
    if (m_state == State::idle)
    {
        m_buffer->setCurrentPosition(0);
        m_buffer->play(emitter.loop ? kDsPlayLooping : 0);
        m_state = State::playing;
        return;
    }
    std::uint32_t status = 0;
    // If the status cannot be read the sound is taken as still playing. A looping sound ends only
    // when the emitter clears play.
    if (!emitter.loop && !dsFailed(m_buffer->getStatus(status)) && !(status & dsStatus::Playing))
    {
        emitter.play = false; // a sound that plays once has ended
        m_state = State::idle;
    }
    if (!emitter.play)
    {
        m_buffer->stop();
        m_state = State::idle;
    }
}

void wsDs3dBuffer::updateSounding(enSoundEmitter& emitter, const geF3v* listeners, int listenerCount)
{
    updatePlayState(emitter);

    const float g = wsDsLoudness::gain(emitter.position, emitter.volume, emitter.nearDistance, emitter.farDistance,
                                       listeners, listenerCount);
    emitter.changed = false;
    // An inaudible sound is muted, not stopped, so it keeps its place and comes back in mid-sound.
    // Its pitch is not sent until it can be heard again.
    if (g < wsDsLoudness::kSilentBelow)
    {
        if (m_lastVolume != kDsVolumeMin)
            m_buffer->setVolume(kDsVolumeMin);
        m_lastVolume = kDsVolumeMin;
        return;
    }
    // A pitch of 1.5 on a 22050 Hz file gives 33075; a negative pitch gives 0.
    const std::int64_t frequency = std::max(0L, std::lround(emitter.pitch * static_cast<float>(m_rate)));
    if (frequency != m_lastFrequency)
    {
        m_buffer->setFrequency(static_cast<std::uint32_t>(frequency));
        m_lastFrequency = frequency;
    }
    // The starting NaN equals nothing, so the first gain is always worked out.
    if (!(g == m_attenuatedGain))
    {
        m_attenuatedGain = g;
        m_attenuation = wsDsLoudness::attenuation(g);
    }
    const std::int32_t volume = m_attenuation;
    if (volume != m_lastVolume)
    {
        m_buffer->setVolume(volume);
        m_lastVolume = volume;
    }
}

void wsDs3dBuffer::destroy()
{
    if (!m_buffer)
        return;
    m_buffer->setVolume(kDsVolumeMin);
    m_buffer->stop();
    m_buffer.reset();
}

void wsDs3dBuffer::printStats() const
{
    const char* name = m_sound.getText();
    logPrintf("[%08x]: %-20s %16d bytes, voice playback in ", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)),
              name ? name : "", static_cast<int>(m_size));
    // Stays 0 when there is no buffer, which ends in the "?" line.
    std::uint32_t status = 0;
    if (m_buffer && !dsFailed(m_buffer->getStatus(status)) && (status & dsStatus::LocatedInSoftware))
        logPrintf("software\n");
    else if (status & dsStatus::LocatedInHardware)
        logPrintf("hardware\n");
    else
        logPrintf("?\n");
}
