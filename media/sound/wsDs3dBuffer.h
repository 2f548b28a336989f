#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/playback/enSoundEmitter.h"
#include "platform/dsound/dsDevice.h"

#include <cstdint>
#include <limits>
#include <memory>

// Plays one scene sound (an emitter of the sound hub) from its own buffer:
// loads the emitter's mono ".wav", starts and stops as the emitter asks, and
// each step sets volume and frequency from the listeners' distances, the
// emitter's volume and its pitch. The buffer's own 3D placement is never
// used: loudness is computed here. Main thread only.
class wsDs3dBuffer
{
public:
    explicit wsDs3dBuffer(dsDevice& device) : m_device(device) {}
    ~wsDs3dBuffer() { destroy(); }
    wsDs3dBuffer(const wsDs3dBuffer&) = delete;
    wsDs3dBuffer& operator=(const wsDs3dBuffer&) = delete;

    // Loads the sound and makes the buffer; false when that failed.
    bool create(const enSoundEmitter& emitter);
    // Once per step; a stopped sound that is not asked to play has nothing
    // to do, and most of a stage's sounds wait so.
    void update(enSoundEmitter& emitter, const geF3v* listeners, int listenerCount)
    {
        if (!m_buffer)
            return;
        if (m_state == State::idle && !emitter.play)
        {
            emitter.changed = false;
            return;
        }
        updateSounding(emitter, listeners, listenerCount);
    }
    // Silent, stopped, released.
    void destroy();
    // One line of the audio statistics.
    void printStats() const;

    bool failed() const { return m_failed; }
    std::uint32_t size() const { return m_size; } // bytes
    bool playing() const { return m_state == State::playing; }

private:
    enum class State
    {
        idle,
        playing,
    };

    void updatePlayState(enSoundEmitter& emitter);
    void updateSounding(enSoundEmitter& emitter, const geF3v* listeners, int listenerCount);

    dsDevice& m_device;
    std::unique_ptr<dsBuffer> m_buffer;
    std::uint32_t m_rate = 0; // the file's frames per second
    std::uint32_t m_size = 0;
    State m_state = State::idle;
    bool m_failed = true;
    enName m_sound;
    std::int32_t m_lastVolume = -10002; // hundredths of a decibel; no real volume, so the first is sent
    std::int64_t m_lastFrequency = -1;
    // The attenuation of the last gain worked out: a sound within its near
    // distance keeps one gain step after step.
    float m_attenuatedGain = std::numeric_limits<float>::quiet_NaN();
    std::int32_t m_attenuation = 0;
};
