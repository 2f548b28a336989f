#pragma once
// The MIDI side of music: a loader that reads segments and instrument banks
// by file name, and a performance that plays segments with global volume and
// tempo and reports segment events. dmSynth.h makes them on a synthesiser.
#include "platform/dsound/dsTypes.h"

#include <cstdint>
#include <memory>

// An instrument bank (".dls").
class dmCollection
{
public:
    virtual ~dmCollection() = default;
};

// A loaded track.
class dmSegment
{
public:
    virtual ~dmSegment() = default;
    virtual dsResult connectBank(dmCollection& bank) = 0;
    virtual dsResult markStandardMidi() = 0;
    // 0: none; -1: without end.
    virtual dsResult setRepeats(std::int32_t repeats) = 0;
};

namespace dmSegmentEvent
{
constexpr std::uint32_t End = 1;
constexpr std::uint32_t Loop = 2;
} // namespace dmSegmentEvent

// A pending performance event.
struct dmNotification
{
    bool segmentEvent = false; // else another kind
    std::uint32_t type = 0;    // dmSegmentEvent, or others up to 4
};

class dmPerformance;

class dmLoader
{
public:
    virtual ~dmLoader() = default;
    virtual dsResult loadBank(const char* fileName, const char* fullPath, std::unique_ptr<dmCollection>& bank) = 0;
    virtual dsResult loadSegment(const char* fullPath, std::unique_ptr<dmSegment>& segment) = 0;
    // Drops every object the loader keeps for reuse.
    virtual dsResult clearCache() = 0;
};

class dmPerformance
{
public:
    virtual ~dmPerformance() = default;
    virtual dsResult download(dmSegment& segment) = 0;
    virtual dsResult askSegmentNotifications() = 0;
    virtual dsResult playPrimary(dmSegment& segment) = 0;
    virtual dsResult stop() = 0;
    // Hundredths of a decibel.
    virtual dsResult setGlobalVolume(std::int32_t volume) = 0;
    virtual dsResult setGlobalTempo(float tempo) = 0;
    // False when nothing is pending.
    virtual bool nextNotification(dmNotification& notification) = 0;
    virtual dsResult closeDown() = 0;
};
