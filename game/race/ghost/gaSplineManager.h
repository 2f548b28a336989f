#pragma once

#include "core/text/enName.h"
#include "game/race/ghost/gaSplineRecord.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class enByteReader;
class enDataBuffer;
class enFile;

// The race's ghosts: the drives being recorded (one per recording car) and
// the ghost raced against. At a race's end each finished drive that beats the
// stored ones is saved; before a race the chosen ghost is loaded. There is a
// file per stage, car class and kind (0 the run's best, 1 the best ever, 2 a
// ghost supplied with the game, never written). Made on first use, never
// destroyed. Main thread only.
class gaSplineManager
{
public:
    static constexpr std::uint32_t kMagic = 0xAB59D02E;
    static constexpr std::uint32_t kVersion = 3;
    static constexpr std::int32_t kRunBest = 0;
    static constexpr std::int32_t kBestEver = 1;

    static gaSplineManager& instance();

    // A new, empty drive with the car's dimensions from the broker; its index.
    std::int32_t addRecording(enName carType, enName raceName, std::int32_t carIndex, std::int32_t startPosition);
    // Null out of range: the race's end forgets the drives while their
    // recorders may still step until the next scene is loaded.
    gaSpline* getRecordingSpline(std::int32_t index);
    const std::vector<gaSplineRecord>& recordings() const { return m_recordings; }

    // Saves the finished drives that beat the stored ghosts (not in split
    // screen), then forgets every drive.
    void finishRace();
    // Empties both lists, forgets the run-best ghost on the stage's first
    // race in this run, and loads the chosen ghost when it can be read.
    void loadGhost();
    void clearAll();

    std::int32_t findPlayback(enName raceName) const;
    // Null out of range.
    enName getPlaybackCarType(std::int32_t index) const;
    // -1 out of range.
    std::int32_t getPlaybackStartPosition(std::int32_t index) const;
    // Out of range gives the first record (there must be one).
    const gaSplineRecord& getPlaybackRecord(std::int32_t index) const;
    gaSpline& getPlaybackSpline(std::int32_t index) { return m_playback[static_cast<std::size_t>(index)].spline; }
    std::size_t playbackCount() const { return m_playback.size(); }

private:
    gaSplineManager() = default;

    void saveGhost(const gaSplineRecord& record);

    std::vector<gaSplineRecord> m_playback;
    std::vector<gaSplineRecord> m_recordings;
    std::set<enName> m_resetRaces;
};

// "Ghosts\<stage>.<kind word>.<class word>.ghost" for the last component of
// the race name and car 0's class; empty when that component is not a safe
// data name or a word is missing.
std::string ghostFilePath(const char* raceName, std::int32_t kind);
// Saves the container with the payload through the safe save, making the
// folder "Ghosts" first; false when it cannot be written.
bool writeGhostFile(const enDataBuffer& payload, const std::string& path);
// The container's bytes into a file (for the safe save and its tests).
bool writeGhostContents(enFile& file, const enDataBuffer& payload);
// The payload of a ghost file with the magic, version 3 and a payload size
// the file holds; false otherwise, the buffer untouched.
bool readGhostFile(enDataBuffer& payload, const std::string& path);
// The same from a file's bytes.
bool readGhostContainer(enByteReader& bytes, enDataBuffer& payload);
// The record of a ghost's payload; false when the payload is refused.
bool readGhostRecord(const enDataBuffer& payload, gaSplineRecord& record);
// The race time stored in that ghost, 0.0 without a valid file.
float readGhostTime(const char* raceName, std::int32_t kind);
