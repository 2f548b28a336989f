#pragma once

#include "media/sound/wsWaveData.h"
#include "platform/dsound/dsDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

// One static sound buffer of a one-shot sound, or a duplicate sharing an
// earlier one's memory (own cursor, volume and frequency). Silenced and
// released with the object. Also home of the attenuation curve every player
// of the sound layer uses.
class wsDsSample
{
public:
    wsDsSample() = default;
    ~wsDsSample();
    wsDsSample(const wsDsSample&) = delete;
    wsDsSample& operator=(const wsDsSample&) = delete;

    // A linear volume ([0, 1], 1 or more counts as 1) as hundredths of a
    // decibel: straight lines through (0, -10000), (0.125, -4000),
    // (0.25, -2000), (0.5, -1000), (0.75, -500), (1, 0), rounded.
    static std::int32_t volumeToAttenuation(float volume);

    // A silent static buffer of the data's size and format.
    bool create(dsDevice& device, const wsWaveData& wave);
    // The whole buffer from the data.
    bool fill(const std::vector<std::uint8_t>& bytes);
    bool duplicate(dsDevice& device, wsDsSample& source);

    dsBuffer* buffer() { return m_buffer.get(); }
    std::uint32_t size() const { return m_size; } // bytes

private:
    void release();

    std::unique_ptr<dsBuffer> m_buffer;
    std::uint32_t m_size = 0;
};
