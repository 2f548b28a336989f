// The streaming side of wsDsFxRevs: synthesis and the refills the thread makes.
#include "media/sound/wsDsFxRevs.h"

#include "platform/win32/Thread.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr std::int64_t kFilterScale = 512;
constexpr std::int64_t kDampingScale = 256;
constexpr std::int64_t kOutputScale = 2048;
constexpr std::int64_t kGainWeight = 10;
constexpr std::int64_t kOutputLimit = 32767;

// The filter state stays a 32-bit word; a filter driven unstable by its
// curves saturates there instead of overflowing.
std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

void wsDsFxRevs::mix(std::int16_t* output, int count)
{
    if (m_sample.size() < 2 || count <= 0)
        return;
    const std::uint64_t wrap = static_cast<std::uint64_t>(m_sample.size()) << kFixedShift;
    // At least one: a step of zero or less would never reach the next sample.
    const std::int64_t step = std::max<std::int64_t>(1, kBaseStep + m_rate.load(std::memory_order_relaxed));
    m_step.store(step, std::memory_order_relaxed);
    const std::int64_t f = m_filterFrequency.load(std::memory_order_relaxed);
    const std::int64_t c = m_filterDamping.load(std::memory_order_relaxed);
    const std::int64_t dry = m_dryGain.load(std::memory_order_relaxed);
    const std::int64_t lowGain = m_lowGain.load(std::memory_order_relaxed);
    const std::int64_t bandGain = m_bandGain.load(std::memory_order_relaxed);

    int written = 0;
    std::int64_t input = 0;
    std::uint64_t p = m_phase % wrap;
    while (written < count)
    {
        // The steps until the integer part changes, and the line from a to b over them.
        std::uint64_t q = p;
        std::int64_t k = 0;
        do
        {
            q += static_cast<std::uint64_t>(step);
            if (q >= wrap)
                q %= wrap;
            ++k;
        } while ((q >> kFixedShift) == (p >> kFixedShift));
        const std::int64_t a = m_sample[p >> kFixedShift];
        const std::int64_t b = m_sample[q >> kFixedShift];
        const std::int64_t t = (a - b) / k;
        for (std::int64_t j = 0; j < k && written < count; ++j)
        {
            input = a - j * t;
            m_filterLow = saturate(m_filterLow + f * m_filterBand / kFilterScale);
            m_filterBand =
                saturate(m_filterBand + f * (input - c * m_filterBand / kDampingScale - m_filterLow) / kFilterScale);
            const std::int64_t y =
                (kGainWeight * dry * input + kGainWeight * lowGain * m_filterLow + kGainWeight * bandGain * m_filterBand) /
                kOutputScale;
            output[written++] = static_cast<std::int16_t>(std::clamp(y, -kOutputLimit, kOutputLimit));
        }
        p = q; // a refill ending inside a group resumes at the next source sample
    }
    m_phase = p;
    noise().fetch_add(static_cast<std::uint16_t>(input), std::memory_order_relaxed);
}

void wsDsFxRevs::write(std::uint32_t offset, std::uint32_t bytes)
{
    dsLockRegion region;
    if (dsFailed(m_buffer->lock(offset, bytes, region, 0)))
        return;
    const auto* from = reinterpret_cast<const std::uint8_t*>(m_scratch.data());
    const std::uint32_t available = static_cast<std::uint32_t>(m_scratch.size() * 2);
    const std::uint32_t first = std::min(region.firstBytes, available);
    std::memcpy(region.first, from, first);
    if (region.second)
        std::memcpy(region.second, from + first, std::min(region.secondBytes, available - first));
    m_buffer->unlock(region);
}

void wsDsFxRevs::firstFill()
{
    mix(m_scratch.data(), static_cast<int>(kFirstFillBytes / 2));
    write(0, kFirstFillBytes);
    m_buffer->setCurrentPosition(0);
    m_buffer->play(kDsPlayLooping);
    m_buffer->setCurrentPosition(0);
    m_writePosition = kFirstFillBytes;
}

void wsDsFxRevs::serviceNotification()
{
    std::uint32_t play = 0;
    std::uint32_t unused = 0;
    m_buffer->getCurrentPosition(play, unused);
    const std::uint32_t lead =
        m_writePosition > play ? m_writePosition - play : m_writePosition + kStreamBytes - play;

    std::uint32_t bytes = 0;
    if (lead > kRestartLead)
    {
        // Starved: the cursor passed the writing; start again from the top.
        m_buffer->setCurrentPosition(0);
        m_writePosition = 0;
        bytes = kFirstFillBytes;
    }
    else if (lead >= kSteadyLeadLow && lead <= kSteadyLeadHigh)
        bytes = kNotifySpacing;
    else if (lead < kLeadTarget)
        bytes = kLeadTarget - lead;
    // From the target up to the restart lead the writing is far enough ahead.

    if (bytes > 0 && m_volume.load(std::memory_order_relaxed) != kDsVolumeMin)
    {
        mix(m_scratch.data(), static_cast<int>(bytes / 2));
        write(m_writePosition, bytes);
    }
    m_writePosition = (m_writePosition + bytes) % kStreamBytes;
}

void wsDsFxRevs::run()
{
    win32::setCurrentThreadPriority(win32::ThreadPriority::TimeCritical);
    firstFill();
    while (!stopping())
    {
        m_event->wait();
        if (stopping())
            break;
        serviceNotification();
    }
}

void wsDsFxRevs::requestStop()
{
    m_stop = true;
    stopRequested = true;
    if (m_event)
        m_event->signal(); // the thread may be waiting for a cursor that no longer moves
}

void wsDsFxRevs::destroy()
{
    if (!m_buffer)
        return;
    m_buffer->setVolume(kDsVolumeMin);
    m_buffer->stop();
    m_buffer.reset();
}
