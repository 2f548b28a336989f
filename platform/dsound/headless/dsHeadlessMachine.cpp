#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSampleMax = 32767.0f;
constexpr float kSampleMin = -32768.0f;
constexpr float kVolumeDecades = 2000.0f; // hundredths of a decibel per factor of ten in amplitude

float gainOf(std::int32_t volume)
{
    return volume <= kDsVolumeMin ? 0.0f : std::pow(10.0f, static_cast<float>(volume) / kVolumeDecades);
}

// A buffer in one mix, with what stays the same through it (the lock is
// held and only the cursor moves): worked out once, not at every frame,
// which kept a core busy mixing in the sanitized builds.
struct MixSource
{
    dsHeadlessBufferState* buffer = nullptr;
    const std::uint8_t* bytes = nullptr;
    std::size_t byteCount = 0;
    std::uint32_t bytesPerSample = 0;
    bool stereo = false;
    float gain = 0.0f;
    std::uint32_t rate = 0;  // the buffer's frames a second
    std::uint32_t block = 1; // bytes a frame
};

MixSource mixSourceOf(dsHeadlessBufferState& buffer)
{
    MixSource source;
    source.buffer = &buffer;
    source.bytes = buffer.memory->data();
    source.byteCount = buffer.memory->size();
    source.bytesPerSample = buffer.format.bitsPerSample / 8;
    source.stereo = buffer.format.channels > 1;
    source.gain = gainOf(buffer.volume);
    source.rate = buffer.frequency != kDsFrequencyOriginal ? buffer.frequency : buffer.format.samplesPerSecond;
    source.block = std::max<std::uint32_t>(buffer.format.blockAlign, 1);
    return source;
}

// One channel of the frame at the cursor, in [-32768, 32767].
float sampleAt(const MixSource& source, std::uint32_t channel)
{
    const std::size_t at = source.buffer->position + channel * source.bytesPerSample;
    if (source.bytesPerSample == 1 && at < source.byteCount)
        return (static_cast<float>(source.bytes[at]) - 128.0f) * 256.0f;
    if (source.bytesPerSample == 2 && at + 1 < source.byteCount)
        return static_cast<float>(static_cast<std::int16_t>(source.bytes[at] | (source.bytes[at + 1] << 8)));
    return 0.0f;
}

// The cursor moved on by one output frame, signalling the notifications it crosses.
void moveCursor(const MixSource& source)
{
    dsHeadlessBufferState& buffer = *source.buffer;
    const auto size = static_cast<std::uint32_t>(source.byteCount);
    const std::uint32_t block = source.block;
    buffer.fraction += source.rate;
    while (buffer.fraction >= kDsOutputRate && buffer.playing)
    {
        buffer.fraction -= kDsOutputRate;
        const std::uint32_t from = buffer.position;
        std::uint32_t to = from + block;
        if (to >= size)
        {
            if (!buffer.looping)
            {
                // A buffer that plays once stops at its end, ready to play again.
                buffer.playing = false;
                buffer.position = 0;
                buffer.fraction = 0;
                return;
            }
            to -= size;
        }
        buffer.position = to;
        // Crossed: the cursor passed from `from` up to and including `from + block`.
        for (const dsNotifyPosition& notify : buffer.notifications)
        {
            const std::uint32_t ahead = notify.offset >= from ? notify.offset - from : notify.offset + size - from;
            if (ahead >= 1 && ahead <= block && notify.event)
                notify.event->signal();
        }
    }
}

// One output frame of one buffer, then its cursor moved on.
void mixFrame(const MixSource& source, float& left, float& right)
{
    const float first = sampleAt(source, 0);
    const float second = source.stereo ? sampleAt(source, 1) : first;
    left += first * source.gain;
    right += second * source.gain;
    moveCursor(source);
}
} // namespace

dsHeadlessMachine& dsHeadlessMachine::current()
{
    static dsHeadlessMachine* machine = new dsHeadlessMachine; // buffers may die during exit
    return *machine;
}

void dsHeadlessMachine::reset()
{
    std::lock_guard lock(m_mutex);
    m_codes.fill(dsError::Ok);
    m_remaining.fill(0);
    m_noVirtualisation = false;
    m_clock = 0;
    m_output.clear();
    m_buffers.clear();
    m_primaryFormat = dsWaveFormat{kDsFormatPcm, 2, 22050, 88200, 4, 16, 0};
}

void dsHeadlessMachine::fail(dsHeadlessOp op, dsResult code, int times)
{
    std::lock_guard lock(m_mutex);
    m_codes[static_cast<std::size_t>(op)] = code;
    m_remaining[static_cast<std::size_t>(op)] = times;
}

dsResult dsHeadlessMachine::take(dsHeadlessOp op)
{
    std::lock_guard lock(m_mutex);
    return takeLocked(op);
}

dsResult dsHeadlessMachine::takeLocked(dsHeadlessOp op)
{
    const auto index = static_cast<std::size_t>(op);
    if (m_remaining[index] == 0)
        return dsError::Ok;
    if (m_remaining[index] > 0)
        --m_remaining[index];
    return m_codes[index];
}

void dsHeadlessMachine::setNoVirtualisation(bool on)
{
    std::lock_guard lock(m_mutex);
    m_noVirtualisation = on;
}

bool dsHeadlessMachine::noVirtualisation()
{
    std::lock_guard lock(m_mutex);
    return m_noVirtualisation;
}

void dsHeadlessMachine::addBuffer(const std::shared_ptr<dsHeadlessBufferState>& state)
{
    const auto released = std::count_if(m_buffers.begin(), m_buffers.end(),
                                        [](const auto& buffer) { return buffer->released; });
    if (static_cast<std::size_t>(released) > kReleasedKept)
        std::erase_if(m_buffers, [](const auto& buffer) { return buffer->released; });
    m_buffers.push_back(state);
}

void dsHeadlessMachine::setPrimaryFormat(const dsWaveFormat& format)
{
    m_primaryFormat = format;
}

void dsHeadlessMachine::mixLocked(std::int16_t* output, std::uint32_t frames)
{
    // Only the mix stops a buffer and nothing starts one while the lock is
    // held, so the buffers playing now are all that may sound in this mix.
    std::vector<MixSource> sources;
    for (const auto& buffer : m_buffers)
        if (buffer->playing && !buffer->primary && !buffer->released && buffer->size() > 0)
            sources.push_back(mixSourceOf(*buffer));
    for (std::uint32_t frame = 0; frame < frames; ++frame)
    {
        float left = 0.0f;
        float right = 0.0f;
        for (const MixSource& source : sources)
            if (source.buffer->playing)
                mixFrame(source, left, right);
        output[2 * frame] = static_cast<std::int16_t>(std::clamp(left, kSampleMin, kSampleMax));
        output[2 * frame + 1] = static_cast<std::int16_t>(std::clamp(right, kSampleMin, kSampleMax));
    }
    m_clock += frames;
    m_clockMoved.notify_all();
}

void dsHeadlessMachine::advance(std::uint32_t frames)
{
    std::lock_guard lock(m_mutex);
    const std::size_t kept = m_output.size();
    m_output.resize(kept + 2 * static_cast<std::size_t>(frames));
    mixLocked(m_output.data() + kept, frames);
    if (m_output.size() > 2 * kMaxOutputFrames)
        m_output.erase(m_output.begin(), m_output.end() - static_cast<std::ptrdiff_t>(2 * kMaxOutputFrames));
}

void dsHeadlessMachine::pull(std::int16_t* output, std::uint32_t frames)
{
    std::lock_guard lock(m_mutex);
    mixLocked(output, frames);
}

std::uint64_t dsHeadlessMachine::clockFrames()
{
    std::lock_guard lock(m_mutex);
    return m_clock;
}

void dsHeadlessMachine::waitForClock(std::uint64_t frames)
{
    std::unique_lock lock(m_mutex);
    m_clockMoved.wait(lock, [&] { return m_clock >= frames; });
}

std::vector<std::int16_t> dsHeadlessMachine::takeOutput()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::int16_t> taken;
    taken.swap(m_output);
    return taken;
}

std::vector<std::shared_ptr<dsHeadlessBufferState>> dsHeadlessMachine::buffers()
{
    std::lock_guard lock(m_mutex);
    return m_buffers;
}

std::shared_ptr<dsHeadlessBufferState> dsHeadlessMachine::lastBuffer()
{
    std::lock_guard lock(m_mutex);
    return m_buffers.empty() ? nullptr : m_buffers.back();
}

void dsHeadlessMachine::waitForLocks(const dsHeadlessBufferState& buffer, std::size_t count)
{
    std::unique_lock lock(m_mutex);
    m_bufferChanged.wait(lock, [&] { return buffer.locks.size() >= count; });
}

void dsHeadlessMachine::waitForPositionSets(const dsHeadlessBufferState& buffer, int count)
{
    std::unique_lock lock(m_mutex);
    m_bufferChanged.wait(lock, [&] { return buffer.positionSets >= count; });
}

int dsHeadlessMachine::countPlaying()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_buffers.begin(), m_buffers.end(),
                                          [](const auto& buffer) { return buffer->playing && !buffer->released; }));
}

dsWaveFormat dsHeadlessMachine::primaryFormat()
{
    std::lock_guard lock(m_mutex);
    return m_primaryFormat;
}
