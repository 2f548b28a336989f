/*
 * Mixes the playing buffers into interleaved 16-bit stereo and counts the frames made. The clock
 * moves forward only when advance or pull asks for frames, so results do not depend on real time;
 * advance keeps its frames for takeOutput, while pull writes to the caller's memory. One mutex
 * covers the buffer list, the mixing, the clock and the armed failures; the Locked methods,
 * addBuffer and setPrimaryFormat rely on the caller holding it. The waiting methods sleep until
 * another thread brings about what they wait for.
 */
#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kSampleMax = 32767.0f;
constexpr float kSampleMin = -32768.0f;
constexpr float kVolumeDecades = 2000.0f; // hundredths of a decibel per factor of ten in amplitude

// Volume 0 gives 1 and -2000 gives 0.1. The minimum is cut to exactly 0, where the formula would
// still leave 0.00001.
float gainOf(std::int32_t volume)
{
    return volume <= kDsVolumeMin ? 0.0f : std::pow(10.0f, static_cast<float>(volume) / kVolumeDecades);
}

// One channel's sample at a byte of the buffer, in [-32768, 32767]; 0 past its end.
float sampleAt(const std::uint8_t* bytes, std::size_t size, std::uint32_t bytesPerSample, std::size_t at)
{
    // 8-bit samples are unsigned around 128: 128 gives 0, 255 gives 127 * 256 = 32512 and 0 gives
    // -32768.
    if (bytesPerSample == 1 && at < size)
        return (static_cast<float>(bytes[at]) - 128.0f) * 256.0f;
    // Low byte first. The cast to 16 bits restores the sign, so the bytes 0x00 0x80 give -32768.
    if (bytesPerSample == 2 && at + 1 < size)
        return static_cast<float>(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
    return 0.0f;
}

// Adds one playing buffer's frames to the mix (left and right of each frame),
// its cursor moved on frame by frame and its crossed notifications
// signalled. A buffer at a time, what stays the same through the mix worked
// out once: per frame and buffer it kept a core busy in the sanitized builds.
// Each frame still sums the buffers in their order, so the mix is the same.
void mixInto(dsHeadlessBufferState& buffer, float* mix, std::uint32_t frames)
{
    const std::uint8_t* bytes = buffer.memory->data();
    const auto size = static_cast<std::uint32_t>(buffer.memory->size());
    const std::uint32_t bytesPerSample = buffer.format.bitsPerSample / 8;
    // A mono buffer's one channel plays on both sides.
    const std::uint32_t secondChannel = buffer.format.channels > 1 ? bytesPerSample : 0;
    const float gain = gainOf(buffer.volume);
    const std::uint32_t rate =
        buffer.frequency != kDsFrequencyOriginal ? buffer.frequency : buffer.format.samplesPerSecond;
    const std::uint32_t block = std::max<std::uint32_t>(buffer.format.blockAlign, 1);
    const dsNotifyPosition* notifications = buffer.notifications.data();
    const std::size_t notificationCount = buffer.notifications.size();
    for (std::uint32_t frame = 0; frame < frames && buffer.playing; ++frame)
    {
        mix[2 * frame] += sampleAt(bytes, size, bytesPerSample, buffer.position) * gain;
        mix[2 * frame + 1] += sampleAt(bytes, size, bytesPerSample, buffer.position + secondChannel) * gain;
        // Counts in units of 1/44100 of a source frame, in whole numbers, so no rounding error
        // builds up. At 22050 the cursor moves on every second output frame; at 88200 it moves
        // twice for each one.
        buffer.fraction += rate;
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
                    // Leaves before the notification check, so the step that ends a buffer playing
                    // once signals nothing.
                    break;
                }
                to -= size;
            }
            buffer.position = to;
            // Crossed: the cursor passed from `from` up to and including `from + block`.
            for (std::size_t k = 0; k < notificationCount; ++k)
            {
                const dsNotifyPosition& notify = notifications[k];
                // Distance from the old cursor forward to the offset, going round the end. With
                // size 1000, from 996 and block 4, offset 0 gives 0 + 1000 - 996 = 4 and is
                // signalled. An offset equal to from gives 0 and is not, as it belongs to the step
                // that arrived there.
                const std::uint32_t ahead = notify.offset >= from ? notify.offset - from : notify.offset + size - from;
                if (ahead >= 1 && ahead <= block && notify.event)
                    notify.event->signal();
            }
        }
    }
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
    for (std::atomic<bool>& armed : m_armed)
        armed = false;
    m_noVirtualisation = false;
    m_clock = 0;
    m_output.clear();
    // Buffer objects still held keep their records through their own pointers, but those records
    // are no longer listed or mixed.
    m_buffers.clear();
    m_primaryFormat = dsWaveFormat{kDsFormatPcm, 2, 22050, 88200, 4, 16, 0};
}

// A positive times fails that many calls, a negative one fails every call until changed, and 0
// disarms. A new call replaces what was armed for the same operation.
void dsHeadlessMachine::fail(dsHeadlessOp op, dsResult code, int times)
{
    std::lock_guard lock(m_mutex);
    m_codes[static_cast<std::size_t>(op)] = code;
    m_remaining[static_cast<std::size_t>(op)] = times;
    m_armed[static_cast<std::size_t>(op)] = times != 0;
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
    // With times 2, the count goes 2, 1, 0: two calls get the code, the second also clears the
    // armed flag, and the third gets Ok. A negative count is never lowered.
    if (m_remaining[index] > 0 && --m_remaining[index] == 0)
        m_armed[index] = false;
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
    // Released records stay listed for inspection until more than kReleasedKept have gathered;
    // then all of them are dropped at once. The list order is also the mixing order, and
    // lastBuffer relies on the newest being at the back.
    const auto released = std::count_if(m_buffers.begin(), m_buffers.end(),
                                        [](const auto& buffer) { return buffer->released; });
    if (static_cast<std::size_t>(released) > kReleasedKept)
        std::erase_if(m_buffers, [](const auto& buffer) { return buffer->released; });
    m_buffers.push_back(state);
}

void dsHeadlessMachine::setPrimaryFormat(const dsWaveFormat& format)
{
    // Only stored for getFormat and primaryFormat to report; mixing stays at kDsOutputRate in
    // stereo whatever is set here.
    m_primaryFormat = format;
}

// output must have room for 2 * frames samples.
void dsHeadlessMachine::mixLocked(std::int16_t* output, std::uint32_t frames)
{
    m_mix.assign(2 * static_cast<std::size_t>(frames), 0.0f);
    for (const auto& buffer : m_buffers)
        if (buffer->playing && !buffer->primary && !buffer->released && buffer->size() > 0)
            mixInto(*buffer, m_mix.data(), frames);
    // Clamped only after all buffers are summed, so a loud sum can still be brought down by a
    // later buffer: 30000 + 30000 - 40000 gives 20000, while 60000 alone becomes 32767.
    for (std::size_t k = 0; k < m_mix.size(); ++k)
        output[k] = static_cast<std::int16_t>(std::clamp(m_mix[k], kSampleMin, kSampleMax));
    m_clock += frames;
    // Wakes all waiters, since each may be waiting for a different frame count.
    m_clockMoved.notify_all();
}

void dsHeadlessMachine::advance(std::uint32_t frames)
{
    std::lock_guard lock(m_mutex);
    const std::size_t kept = m_output.size();
    // Grown before data() is taken, because resizing may move the samples. The new frames follow
    // those not yet taken.
    m_output.resize(kept + 2 * static_cast<std::size_t>(frames));
    mixLocked(m_output.data() + kept, frames);
    // Drops the oldest samples so that uncollected output stays bounded; the factor 2 is for left
    // and right.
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
    // Returns at once if the clock is already there; otherwise another thread has to call advance
    // or pull.
    m_clockMoved.wait(lock, [&] { return m_clock >= frames; });
}

std::vector<std::int16_t> dsHeadlessMachine::takeOutput()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::int16_t> taken;
    // Hands over the samples without copying and leaves the store empty, so each frame is taken
    // once.
    taken.swap(m_output);
    return taken;
}

std::vector<std::shared_ptr<dsHeadlessBufferState>> dsHeadlessMachine::buffers()
{
    std::lock_guard lock(m_mutex);
    // The list is a copy, but its entries are the live records, which go on changing as buffers
    // are used and mixed.
    return m_buffers;
}

std::shared_ptr<dsHeadlessBufferState> dsHeadlessMachine::lastBuffer()
{
    std::lock_guard lock(m_mutex);
    // The newest record may already be released; null means none is listed.
    return m_buffers.empty() ? nullptr : m_buffers.back();
}

void dsHeadlessMachine::waitForLocks(const dsHeadlessBufferState& buffer, std::size_t count)
{
    std::unique_lock lock(m_mutex);
    // Counts locks over the record's whole life, not those since this call. The caller must keep
    // the record alive while waiting, as only a reference is held.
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
    // Unlike mixLocked, this does not leave out a primary buffer, so one that was told to play is
    // counted.
    return static_cast<int>(std::count_if(m_buffers.begin(), m_buffers.end(),
                                          [](const auto& buffer) { return buffer->playing && !buffer->released; }));
}

dsWaveFormat dsHeadlessMachine::primaryFormat()
{
    std::lock_guard lock(m_mutex);
    return m_primaryFormat;
}
