#pragma once
// A sound buffer: memory in a wave format that plays once or loops at its
// own frequency and volume. Secondary buffers may be locked for writing in
// one or two regions; a stream buffer made with position notification
// signals events as its play cursor passes given offsets. Released when the
// last holder lets go. Every call may come from any thread.
#include "platform/dsound/dsEvent.h"
#include "platform/dsound/dsTypes.h"

#include <memory>
#include <vector>

struct dsNotifyPosition
{
    std::uint32_t offset = 0; // bytes
    std::shared_ptr<dsEvent> event;
};

class dsBuffer
{
public:
    virtual ~dsBuffer() = default;

    virtual dsResult setFormat(const dsWaveFormat& format) = 0;
    virtual dsResult getFormat(dsWaveFormat& format) = 0;

    // offset and bytes within the buffer; kDsLockEntireBuffer ignores both.
    virtual dsResult lock(std::uint32_t offset, std::uint32_t bytes, dsLockRegion& region, std::uint32_t flags) = 0;
    virtual dsResult unlock(const dsLockRegion& region) = 0;

    virtual dsResult play(std::uint32_t flags) = 0;
    virtual dsResult stop() = 0;
    virtual dsResult getStatus(std::uint32_t& status) = 0;
    // Play and write cursors in bytes.
    virtual dsResult getCurrentPosition(std::uint32_t& play, std::uint32_t& write) = 0;
    virtual dsResult setCurrentPosition(std::uint32_t play) = 0;
    // Hundredths of a decibel, -10000 to 0.
    virtual dsResult setVolume(std::int32_t volume) = 0;
    virtual dsResult getVolume(std::int32_t& volume) = 0;
    // Frames per second; kDsFrequencyOriginal restores the recorded rate.
    virtual dsResult setFrequency(std::uint32_t frequency) = 0;

    // The notification side of a stream buffer; fails without position
    // notification control.
    virtual dsResult queryNotify() = 0;
    // Replaces the notification positions; only while stopped.
    virtual dsResult setNotificationPositions(const std::vector<dsNotifyPosition>& positions) = 0;
    // The second-generation side; fails when the device cannot give it.
    virtual dsResult query8() = 0;
};
