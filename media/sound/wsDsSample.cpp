/*
 * Wraps one device sound buffer per object and turns linear volumes into attenuation. A buffer
 * comes either from create followed by fill, which makes it silent and then copies the wave bytes
 * in, or from duplicate, which shares the memory of a sample made earlier. Both drop the previous
 * buffer first and leave none behind on failure.
 */
#include "media/sound/wsDsSample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
struct CurvePoint
{
    double volume;
    double attenuation; // hundredths of a decibel
};
constexpr CurvePoint kCurve[] = {{0.0, -10000}, {0.125, -4000}, {0.25, -2000}, {0.5, -1000}, {0.75, -500}, {1.0, 0}};

constexpr std::uint32_t kSampleFlags =
    dsFlag::Static | dsFlag::CtrlFrequency | dsFlag::CtrlPan | dsFlag::CtrlVolume | dsFlag::GlobalFocus;
} // namespace

wsDsSample::~wsDsSample()
{
    release();
}

std::int32_t wsDsSample::volumeToAttenuation(float volume)
{
    // A volume read from a damaged options file may be NaN, which clamps to itself.
    const double g = std::isnan(volume) ? 0.0 : std::clamp(static_cast<double>(volume), 0.0, 1.0);
    for (std::size_t i = 1; i < std::size(kCurve); ++i)
    {
        // The first point at or above the volume closes the segment: 0.375 stops at i = 3, lies
        // halfway between 0.25 and 0.5, and gives -2000 + 1000 * 0.5 = -1500.
        if (g > kCurve[i].volume)
            continue;
        const CurvePoint& a = kCurve[i - 1];
        const CurvePoint& b = kCurve[i];
        const double along = (g - a.volume) / (b.volume - a.volume);
        return static_cast<std::int32_t>(std::lround(a.attenuation + (b.attenuation - a.attenuation) * along));
    }
    return kDsVolumeMax;
}

void wsDsSample::release()
{
    if (m_buffer)
        m_buffer->setVolume(kDsVolumeMin);
    m_buffer.reset();
}

bool wsDsSample::create(dsDevice& device, const wsWaveData& wave)
{
    release();
    dsBufferDesc desc;
    desc.flags = kSampleFlags;
    desc.bytes = static_cast<std::uint32_t>(wave.bytes.size());
    desc.format = wave.format;
    if (dsFailed(device.createBuffer(desc, m_buffer)) || !m_buffer)
    {
        m_buffer.reset();
        return false;
    }
    m_buffer->setVolume(kDsVolumeMin);
    m_size = desc.bytes;
    return true;
}

bool wsDsSample::fill(const std::vector<std::uint8_t>& bytes)
{
    if (!m_buffer)
        return false;
    dsLockRegion region;
    if (dsFailed(m_buffer->lock(0, 0, region, kDsLockEntireBuffer)))
        return false;
    // A lock of the entire buffer from offset 0 does not wrap, so the first region holds it all;
    // the smaller length keeps the copy inside both ends.
    std::memcpy(region.first, bytes.data(), std::min<std::size_t>(region.firstBytes, bytes.size()));
    m_buffer->unlock(region);
    return true;
}

bool wsDsSample::duplicate(dsDevice& device, wsDsSample& source)
{
    release();
    if (!source.m_buffer || dsFailed(device.duplicateBuffer(*source.m_buffer, m_buffer)) || !m_buffer)
    {
        m_buffer.reset();
        return false;
    }
    m_size = source.m_size;
    return true;
}
