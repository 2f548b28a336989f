/*
 * Carries out device and buffer calls on state records that the headless machine lists and mixes.
 * The device checks a description, registers a new record with the machine and hands back a thin
 * buffer object sharing that record; buffer calls then read or change the record, nearly always
 * under the machine's mutex. Calls that can be made to fail ask the machine for an armed code
 * before they check their arguments. Code that already holds the mutex uses the machine's Locked
 * methods, since the plain ones lock it themselves.
 */
#include "platform/dsound/headless/dsHeadlessBackend.h"

#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t kMinFrequency = 100;
constexpr std::uint32_t kMaxFrequency = 200000;

// blockAlign must agree with the other fields because the mixer steps its cursor by it: 16-bit
// stereo needs 2 * 16 / 8 = 4. averageBytesPerSecond and extraSize are not checked.
bool validFormat(const dsWaveFormat& format)
{
    return format.formatTag == kDsFormatPcm && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.blockAlign == format.channels * format.bitsPerSample / 8 &&
           format.samplesPerSecond >= kMinFrequency && format.samplesPerSecond <= kMaxFrequency;
}

class HeadlessBuffer : public dsBuffer
{
public:
    explicit HeadlessBuffer(std::shared_ptr<dsHeadlessBufferState> state) : m_state(std::move(state)) {}

    // The machine may keep the record in its list after this object is gone, so the record is
    // marked released and stopped under the mutex, between mixes. Clearing the notifications drops
    // the record's hold on its events. The sample memory lives on while a duplicate shares it.
    ~HeadlessBuffer() override
    {
        std::lock_guard lock(machine().mutex());
        m_state->released = true;
        m_state->playing = false;
        m_state->notifications.clear();
    }

    dsResult setFormat(const dsWaveFormat& format) override
    {
        std::lock_guard lock(machine().mutex());
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::setFormat); dsFailed(code))
            return code;
        // Only the primary buffer's format can change. It is kept in the machine, not in this
        // record, so getFormat reads it from there too.
        if (!m_state->primary)
            return dsError::InvalidCall;
        if (!validFormat(format))
            return dsError::BadFormat;
        machine().setPrimaryFormat(format);
        return dsError::Ok;
    }

    dsResult getFormat(dsWaveFormat& format) override
    {
        std::lock_guard lock(machine().mutex());
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::getFormat); dsFailed(code))
            return code;
        format = m_state->primary ? machine().primaryFormatLocked() : m_state->format;
        return dsError::Ok;
    }

    dsResult lock(std::uint32_t offset, std::uint32_t bytes, dsLockRegion& region, std::uint32_t flags) override
    {
        std::lock_guard lock(machine().mutex());
        region = {};
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::lock); dsFailed(code))
            return code;
        const std::uint32_t size = m_state->size();
        if (m_state->primary)
            return dsError::InvalidCall;
        if (flags & kDsLockEntireBuffer)
        {
            offset = 0;
            bytes = size;
        }
        // Checked after the entire-buffer flag has replaced both values. An offset below size also
        // keeps size - offset from wrapping below zero.
        if (bytes == 0 || bytes > size || offset >= size)
            return dsError::InvalidParam;
        std::uint8_t* memory = m_state->memory->data();
        region.first = memory + offset;
        // A range that runs past the end goes on at the start: with size 1000, offset 900 and
        // bytes 300, the first region is 100 bytes at 900 and the second 200 bytes at 0.
        region.firstBytes = std::min(bytes, size - offset);
        if (region.firstBytes < bytes)
        {
            region.second = memory;
            region.secondBytes = bytes - region.firstBytes;
        }
        // Records the range as asked, before the split, so waitForLocks can count it.
        m_state->locks.emplace_back(offset, bytes);
        machine().bufferChanged();
        return dsError::Ok;
    }

    // The regions point straight into the buffer's memory, so what was written is already in place
    // and nothing is copied back.
    dsResult unlock(const dsLockRegion&) override { return dsError::Ok; }

    dsResult play(std::uint32_t flags) override
    {
        std::lock_guard lock(machine().mutex());
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::play); dsFailed(code))
            return code;
        // The position is left alone, so playing resumes where stop() left the cursor. On a buffer
        // that already plays, only the looping and the count change.
        m_state->playing = true;
        m_state->looping = (flags & kDsPlayLooping) != 0;
        ++m_state->plays;
        return dsError::Ok;
    }

    dsResult stop() override
    {
        std::lock_guard lock(machine().mutex());
        m_state->playing = false;
        ++m_state->stops;
        return dsError::Ok;
    }

    // Without the mutex unless a failure is armed: the flags are atomic, and
    // a status races the mixer either way.
    dsResult getStatus(std::uint32_t& status) override
    {
        status = 0;
        // If another call uses up the failure between this check and the lock, takeLocked returns
        // Ok and the real status is reported.
        if (machine().mayFail(dsHeadlessOp::getStatus))
        {
            std::lock_guard lock(machine().mutex());
            if (const dsResult code = machine().takeLocked(dsHeadlessOp::getStatus); dsFailed(code))
                return code;
        }
        status = dsStatus::LocatedInSoftware;
        if (m_state->playing)
            status |= dsStatus::Playing | (m_state->looping ? dsStatus::Looping : 0);
        return dsError::Ok;
    }

    dsResult getCurrentPosition(std::uint32_t& play, std::uint32_t& write) override
    {
        std::lock_guard lock(machine().mutex());
        // The mixer reads directly at the cursor with nothing queued ahead, so both cursors are
        // the same.
        play = write = m_state->position;
        return dsError::Ok;
    }

    dsResult setCurrentPosition(std::uint32_t play) override
    {
        std::lock_guard lock(machine().mutex());
        if (m_state->primary || play >= std::max<std::uint32_t>(m_state->size(), 1))
            return dsError::InvalidParam;
        // Rounds down to a whole frame so the mixer does not start in the middle of one: with a
        // block of 4, 1003 becomes 1000. Clearing the fraction starts that frame afresh. A jump
        // signals no notifications.
        const std::uint32_t block = std::max<std::uint32_t>(m_state->format.blockAlign, 1);
        m_state->position = play - play % block;
        m_state->fraction = 0;
        ++m_state->positionSets;
        machine().bufferChanged();
        return dsError::Ok;
    }

    dsResult setVolume(std::int32_t volume) override
    {
        std::lock_guard lock(machine().mutex());
        // The control flags come from the description given at creation. Duplicates copy it, so
        // they accept the same controls as their original.
        if (!(m_state->desc.flags & dsFlag::CtrlVolume))
            return dsError::ControlUnavailable;
        if (volume < kDsVolumeMin || volume > kDsVolumeMax)
            return dsError::InvalidParam;
        m_state->volume = volume;
        ++m_state->volumeSets;
        return dsError::Ok;
    }

    dsResult getVolume(std::int32_t& volume) override
    {
        std::lock_guard lock(machine().mutex());
        volume = m_state->volume;
        return dsError::Ok;
    }

    dsResult setFrequency(std::uint32_t frequency) override
    {
        std::lock_guard lock(machine().mutex());
        if (!(m_state->desc.flags & dsFlag::CtrlFrequency))
            return dsError::ControlUnavailable;
        // 0 lies outside the range but must pass, as it selects the recorded rate; mixInto
        // resolves it at each mix.
        if (frequency != kDsFrequencyOriginal && (frequency < kMinFrequency || frequency > kMaxFrequency))
            return dsError::InvalidParam;
        m_state->frequency = frequency;
        ++m_state->frequencySets;
        return dsError::Ok;
    }

    dsResult queryNotify() override
    {
        std::lock_guard lock(machine().mutex());
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::queryNotify); dsFailed(code))
            return code;
        if (!(m_state->desc.flags & dsFlag::CtrlPositionNotify))
            return dsError::NoInterface;
        // setNotificationPositions refuses until this has succeeded once on the same buffer; a
        // duplicate has to ask for itself.
        m_state->notifyQueried = true;
        return dsError::Ok;
    }

    dsResult setNotificationPositions(const std::vector<dsNotifyPosition>& positions) override
    {
        std::lock_guard lock(machine().mutex());
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::setNotify); dsFailed(code))
            return code;
        if (!m_state->notifyQueried || m_state->playing)
            return dsError::InvalidCall;
        // Every position is checked before the list is replaced, so a bad one leaves the earlier
        // list in force. An empty list passes and removes all notifications.
        for (const dsNotifyPosition& position : positions)
            if (position.offset >= m_state->size() || !position.event)
                return dsError::InvalidParam;
        m_state->notifications = positions;
        // The mixer signals in list order within one cursor step, so sorting makes that order
        // follow the offsets; equal offsets keep the caller's order.
        std::stable_sort(m_state->notifications.begin(), m_state->notifications.end(),
                         [](const auto& a, const auto& b) { return a.offset < b.offset; });
        return dsError::Ok;
    }

    dsResult query8() override { return machine().take(dsHeadlessOp::query8); }

    std::shared_ptr<dsHeadlessBufferState> state() const { return m_state; }

private:
    static dsHeadlessMachine& machine() { return dsHeadlessMachine::current(); }

    std::shared_ptr<dsHeadlessBufferState> m_state;
};

class HeadlessBackendHeadlessDevice : public dsDevice
{
public:
    dsResult getCaps(dsCaps& caps) override
    {
        // Leaves everything zero except size, which its default sets to 96, even when an armed
        // failure is returned.
        caps = {};
        return machine().take(dsHeadlessOp::getCaps);
    }

    dsResult setCooperativeLevel(win32::WindowHandle) override
    {
        return machine().take(dsHeadlessOp::setCooperativeLevel);
    }

    dsResult createBuffer(const dsBufferDesc& desc, std::unique_ptr<dsBuffer>& buffer) override
    {
        // Must come before the lock: dropping an old HeadlessBuffer runs its destructor, which
        // takes the same mutex.
        buffer.reset();
        std::lock_guard lock(machine().mutex());
        auto state = std::make_shared<dsHeadlessBufferState>();
        state->desc = desc;
        // Primary and secondary creation have separate armed failures, so the kind is settled
        // before either is asked for.
        if (desc.flags & dsFlag::Primary)
        {
            if (const dsResult code = machine().takeLocked(dsHeadlessOp::createPrimary); dsFailed(code))
                return code;
            state->primary = true;
            state->memory = std::make_shared<std::vector<std::uint8_t>>();
            machine().addBuffer(state);
            buffer = std::make_unique<HeadlessBuffer>(state);
            return dsError::Ok;
        }
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::createBuffer); dsFailed(code))
            return code;
        if (!validFormat(desc.format))
            return dsError::BadFormat;
        // Whole frames only, so that a cursor moving block by block lands exactly on the end. The
        // division is sound because validFormat has already ruled out a blockAlign of 0.
        if (desc.bytes == 0 || desc.bytes % desc.format.blockAlign != 0)
            return dsError::InvalidParam;
        if ((desc.flags & dsFlag::Ctrl3d) && desc.format.channels != 1)
            return dsError::InvalidParam;
        state->format = desc.format;
        state->memory = std::make_shared<std::vector<std::uint8_t>>(desc.bytes);
        machine().addBuffer(state);
        buffer = std::make_unique<HeadlessBuffer>(state);
        // NoVirtualisation is a positive code, so dsFailed() is false for it and the buffer is
        // usable either way.
        const bool wantsNoVirtualisation =
            (desc.flags & dsFlag::Ctrl3d) && desc.algorithm == dsAlgorithm3d::noVirtualisation;
        return wantsNoVirtualisation && machine().noVirtualisationLocked() ? dsError::NoVirtualisation : dsError::Ok;
    }

    dsResult duplicateBuffer(dsBuffer& original, std::unique_ptr<dsBuffer>& duplicate) override
    {
        // Emptied before the lock for the same reason as in createBuffer.
        duplicate.reset();
        // Gives null for a buffer that another backend made, which is answered with InvalidParam
        // below.
        auto* source = dynamic_cast<HeadlessBuffer*>(&original);
        std::lock_guard lock(machine().mutex());
        if (const dsResult code = machine().takeLocked(dsHeadlessOp::duplicate); dsFailed(code))
            return code;
        if (!source || source->state()->primary)
            return dsError::InvalidParam;
        const dsHeadlessBufferState& from = *source->state();
        auto state = std::make_shared<dsHeadlessBufferState>();
        state->desc = from.desc;
        state->format = from.format;
        // The samples are shared, not copied, so a write through either buffer is heard in both.
        // Volume and frequency start at the original's values and then go their own way; the
        // cursor, notifications and playing state are not taken over.
        state->memory = from.memory;
        state->duplicate = true;
        state->volume = from.volume;
        state->frequency = from.frequency;
        machine().addBuffer(state);
        duplicate = std::make_unique<HeadlessBuffer>(state);
        return dsError::Ok;
    }

private:
    static dsHeadlessMachine& machine() { return dsHeadlessMachine::current(); }
};
} // namespace

dsHeadlessBackend& dsHeadlessBackend::instance()
{
    // Built on first use, so a sound call made during static initialisation still finds it ready.
    static dsHeadlessBackend backend;
    return backend;
}

dsResult dsHeadlessBackend::createDevice(std::unique_ptr<dsDevice>& device)
{
    // On failure the caller's device is left as it was; dsCreateDevice has emptied it by then.
    if (const dsResult code = dsHeadlessMachine::current().take(dsHeadlessOp::createDevice); dsFailed(code))
        return code;
    device = std::make_unique<HeadlessBackendHeadlessDevice>();
    return dsError::Ok;
}
