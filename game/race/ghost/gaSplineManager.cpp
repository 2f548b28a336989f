/*
 * Keeps the drives of a race while they are recorded, stores the better ones as ghost files and
 * brings one stored ghost back for playback. loadGhost comes before the drives are added, since it
 * empties both lists; recorders then fill each record through getRecordingSpline, and finishRace
 * adds the times, passes finished drives to saveGhost and drops the list. The free functions at
 * the end work in layers: a path from race, kind and class, a container of magic, version and
 * size, and inside it the payload that gaSplineRecord writes and reads.
 */
#include "game/race/ghost/gaSplineManager.h"

#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/files/enDataBuffer.h"
#include "core/files/enFile.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <span>
#include <string_view>
#include <system_error>

namespace
{
constexpr const char* kGhostFolder = "Ghosts";
constexpr const char* kGhostExtension = ".ghost";
constexpr std::int32_t kKindWordId = 90;
constexpr std::int32_t kClassWordId = 79;
constexpr std::int32_t kMaxSplits = 255; // the payload's count is a byte

// The race name's text after its last '/' or '\'.
std::string_view lastComponent(std::string_view name)
{
    // Both separators count, so "A/B\C" gives "C". A name that ends in a separator gives empty
    // text, which ghostFilePath refuses. The view points into the caller's text and must not
    // outlive it.
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// A race whose name makes no ghost path gets no ghost read or written.
bool ghostNameUsable(const char* raceName)
{
    // One kind is enough for the test, because the stage part of the path does not depend on it. A
    // missing kind or class word also makes the path empty.
    if (!ghostFilePath(raceName, gaSplineManager::kBestEver).empty())
        return true;
    logPrintf("SplineManager: race name %s makes no ghost file name\n", raceName);
    return false;
}

float carFloat(gaBrokerKey& key, std::int32_t car, const char* suffix)
{
    return enBroker::instance().getFloat(key.make("Vehicles/Car", car, suffix));
}
} // namespace

gaSplineManager& gaSplineManager::instance()
{
    // Held by a pointer that is never deleted, so no destructor runs at exit while other statics
    // may still use the manager.
    static gaSplineManager* manager = new gaSplineManager;
    return *manager;
}

std::int32_t gaSplineManager::addRecording(enName carType, enName raceName, std::int32_t carIndex,
                                           std::int32_t startPosition)
{
    gaBrokerKey key;
    // Growing the vector may move the records, so a pointer from getRecordingSpline holds only
    // until the next addRecording. The returned index stays good until the list is cleared.
    gaSplineRecord& record = m_recordings.emplace_back();
    record.carType = carType;
    record.raceName = raceName;
    record.carIndex = carIndex;
    record.startPosition = startPosition;
    record.wheelBase = carFloat(key, carIndex, "/Dimensions/WheelBase");
    record.frontRideHeight = carFloat(key, carIndex, "/Suspension/Front/RideHeight");
    record.rearRideHeight = carFloat(key, carIndex, "/Suspension/Rear/RideHeight");
    record.frontTrackWidth = carFloat(key, carIndex, "/Dimensions/TrackWidthFront");
    record.rearTrackWidth = carFloat(key, carIndex, "/Dimensions/TrackWidthRear");
    record.frontMaxDroop = carFloat(key, carIndex, "/Suspension/Front/MaxDroop");
    return static_cast<std::int32_t>(m_recordings.size()) - 1;
}

gaSpline* gaSplineManager::getRecordingSpline(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_recordings.size())
        return nullptr;
    return &m_recordings[static_cast<std::size_t>(index)].spline;
}

void gaSplineManager::finishRace()
{
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    gaBrokerKey key;
    // A negative count would turn into a huge size in the resize below, and a count of 300 is cut
    // to 255 to fit the payload's byte.
    const std::int32_t splits = std::clamp(broker.getInt(enName("Race/NumSplits")), 0, kMaxSplits);
    for (std::size_t i = 0; i < m_recordings.size(); ++i)
    {
        gaSplineRecord& record = m_recordings[i];
        // A drive without samples is passed over, as gaSplineRecord::read would refuse its
        // payload.
        if (record.spline.samples.empty() || !race.getCarFinished(record.carIndex))
            continue;
        record.raceTime = race.getCarTime(record.carIndex);
        record.splitTimes.resize(static_cast<std::size_t>(splits));
        for (std::int32_t s = 0; s < splits; ++s)
        {
            const std::string split = "/Car" + std::to_string(record.carIndex);
            record.splitTimes[static_cast<std::size_t>(s)] = broker.getFloat(key.make("Race/SplitTime", s, split));
        }
        logPrintf("SplineManager: %d %f\n", static_cast<int>(i), record.raceTime);
        // The time and splits are filled in before this test, but in split screen the record is
        // then dropped unsaved.
        if (!gaFrontendSettings::instance().getSplitScreen())
            saveGhost(record);
    }
    m_recordings.clear();
}

void gaSplineManager::saveGhost(const gaSplineRecord& record)
{
    const char* name = record.raceName.getText();
    if (!name || !ghostNameUsable(name))
        return;
    const float time = record.raceTime;
    bool writeBestEver = true;
    bool writeRunBest = true;
    const float bestEver = readGhostTime(name, kBestEver);
    // A stored time of 0.0 means there is no ghost, and an equal time does not replace one. With a
    // best ever of 60.0 and a run best of 62.0, a drive of 59.0 replaces both files, 61.0 only the
    // run best, and 63.0 neither. A new best ever is written as run best as well, without reading
    // that file.
    if (bestEver != 0.0f && bestEver <= time)
    {
        writeBestEver = false;
        const float runBest = readGhostTime(name, kRunBest);
        writeRunBest = !(runBest != 0.0f && runBest <= time);
    }
    if (!writeBestEver && !writeRunBest)
        return;
    // The payload is built once, after the early return, and serves both files.
    enDataBuffer payload;
    record.write(payload);
    // A ghost that cannot be written is skipped: the race goes on.
    if (writeBestEver)
        writeGhostFile(payload, ghostFilePath(name, kBestEver));
    if (writeRunBest)
        writeGhostFile(payload, ghostFilePath(name, kRunBest));
}

void gaSplineManager::loadGhost()
{
    // Recordings go too, so an index from an earlier addRecording finds nothing after this call.
    clearAll();
    const enName raceName = enBroker::instance().getString(enName("Race/RaceName"));
    const char* name = raceName.getText();
    if (!name || !ghostNameUsable(name))
        return;
    // The set lives only in memory, so the first load of a race after the program starts deletes
    // what an earlier run left, and later loads keep what finishRace saved. This must come before
    // the read below, or the old run best could still be loaded.
    if (!m_resetRaces.contains(raceName))
    {
        const std::string runBest = ghostFilePath(name, kRunBest);
        if (!runBest.empty())
            deleteFile(runBest.c_str());
    }
    m_resetRaces.insert(raceName);

    enDataBuffer payload;
    // The setting serves as the kind in the path. Without a readable file the playback list stays
    // empty and findPlayback gives -1.
    if (!readGhostFile(payload, ghostFilePath(name, gaFrontendSettings::instance().getQuickRaceGhost())))
        return;
    gaSplineRecord record;
    if (readGhostRecord(payload, record))
        m_playback.push_back(std::move(record));
    else
        logPrintf("SplineManager: ghost of %s cannot be read\n", name);
}

void gaSplineManager::clearAll()
{
    m_playback.clear();
    m_recordings.clear();
}

std::int32_t gaSplineManager::findPlayback(enName raceName) const
{
    // The name compared is the one stored in the payload, not the file's name, so a file that
    // holds another race's drive is not found. loadGhost adds at most one record to an empty list,
    // so the result is 0 or -1.
    for (std::size_t i = 0; i < m_playback.size(); ++i)
    {
        if (m_playback[i].raceName == raceName)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

enName gaSplineManager::getPlaybackCarType(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_playback.size())
        return enName();
    return m_playback[static_cast<std::size_t>(index)].carType;
}

std::int32_t gaSplineManager::getPlaybackStartPosition(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_playback.size())
        return -1;
    return m_playback[static_cast<std::size_t>(index)].startPosition;
}

const gaSplineRecord& gaSplineManager::getPlaybackRecord(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_playback.size())
        return m_playback.front();
    return m_playback[static_cast<std::size_t>(index)];
}

std::string ghostFilePath(const char* raceName, std::int32_t kind)
{
    const std::string_view stage = lastComponent(raceName ? raceName : "");
    const char* kindWord = gaLocal::instance().textVariant(kKindWordId, kind);
    const char* classWord =
        gaLocal::instance().textVariant(kClassWordId, gaRaceData::instance().getCarClass(0));
    // The stage becomes part of a file path, so it has to pass as a plain data name. The words are
    // checked here because appending a null pointer to a string is undefined.
    if (stage.empty() || !enFilePath::isSafeDataName(stage) || !kindWord || !classWord)
        return {};
    std::string path = kGhostFolder;
    path += '\\';
    path += stage;
    path += '.';
    path += kindWord;
    path += '.';
    path += classWord;
    path += kGhostExtension;
    return path;
}

bool writeGhostContents(enFile& file, const enDataBuffer& payload)
{
    // Three 32-bit words, twelve bytes, in the order readGhostContainer takes them.
    const std::uint32_t header[] = {gaSplineManager::kMagic, gaSplineManager::kVersion,
                                    static_cast<std::uint32_t>(payload.getSize())};
    return file.write(header, sizeof(header)) &&
           (payload.getSize() == 0 || file.write(payload.getData(), static_cast<std::uint32_t>(payload.getSize())));
}

bool writeGhostFile(const enDataBuffer& payload, const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    // The overload with an error code does not throw, and a folder that already exists is no
    // error.
    std::filesystem::create_directory(enFilePath::toHost(kGhostFolder), error);
    return writeFileSafely(path.c_str(), nullptr,
                           [&payload](enFile& file) { return writeGhostContents(file, payload); });
}

bool readGhostContainer(enByteReader& bytes, enDataBuffer& payload)
{
    const std::uint32_t magic = bytes.u32();
    const std::uint32_t version = bytes.u32();
    const std::uint32_t size = bytes.u32();
    // The values mean something only if all twelve bytes were there, so ok() is asked first. The
    // size must also fit an int, because the buffer's Write takes one. Bytes beyond the stated
    // size are ignored.
    if (!bytes.ok() || magic != gaSplineManager::kMagic || version != gaSplineManager::kVersion ||
        size > bytes.remaining() || size > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return false;
    const std::span<const std::uint8_t> body = bytes.view(size);
    // Emptied only once the header has passed, so a refused file leaves the caller's payload as it
    // was.
    payload.Resize(0);
    if (size)
        payload.Write(body.data(), static_cast<int>(size));
    return true;
}

bool readGhostFile(enDataBuffer& payload, const std::string& path)
{
    if (path.empty())
        return false;
    const enByteFile file = enByteFile::readHostPath(enFilePath::toHost(path));
    if (!file.loaded())
        return false;
    enByteReader bytes = file.reader();
    return readGhostContainer(bytes, payload);
}

bool readGhostRecord(const enDataBuffer& payload, gaSplineRecord& record)
{
    enByteReader bytes(payload.getData(), static_cast<std::size_t>(payload.getSize()));
    return record.read(bytes);
}

float readGhostTime(const char* raceName, std::int32_t kind)
{
    enDataBuffer payload;
    if (!readGhostFile(payload, ghostFilePath(raceName, kind)))
        return 0.0f;
    // Only the first four bytes are decoded, because gaSplineRecord::write puts the race time
    // first. The samples are not checked, so a time can come from a ghost that readGhostRecord
    // would refuse.
    enByteReader bytes(payload.getData(), static_cast<std::size_t>(payload.getSize()));
    const float time = bytes.f32();
    return bytes.ok() ? time : 0.0f;
}
