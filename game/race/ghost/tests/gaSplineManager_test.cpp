// Ghost files: their paths, which finished drives replace which stored
// ghost, the run-best reset, torn and refused writes, and hostile files.

#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/files/enDataBuffer.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "game/race/ghost/gaSplineManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// A file that lets the first writes through and fails the rest, as a full disk does.
class ghostFilesFailingFile : public enFile
{
public:
    // The allowance counts calls, not bytes: with 1, the first write passes whatever its size and
    // the second fails. The inner file is held by reference and has to outlive this object.
    ghostFilesFailingFile(enFile& inner, int writesAllowed) : m_inner(inner), m_left(writesAllowed) {}
    bool write(const void* buffer, std::uint32_t count) override
    {
        // The count is tested first, so once it is used up nothing more reaches the inner file.
        return m_left-- > 0 && m_inner.write(buffer, count);
    }
    bool readFloat(float& value) override { return m_inner.readFloat(value); }
    bool readInt(std::int32_t& value) override { return m_inner.readInt(value); }

private:
    enFile& m_inner;
    int m_left;
};

// Sample times start at 0.2 s, as a recorder's would, so the default 14 samples end at 2.8 s. The
// car moves 1 along x and 2 along z per sample. Zero samples give a record with an empty spline.
gaSplineRecord ghostFilesRecord(const char* raceName, float time, int samples = 14)
{
    gaSplineRecord record;
    record.carType = enName("Imprezza");
    record.raceName = enName(raceName);
    record.raceTime = time;
    for (int i = 0; i < samples; ++i)
    {
        gaSplineSample sample;
        geF44m transform = geF44m::identity;
        transform.setPosition({1.0f * i, 0.0f, 2.0f * i});
        sample.setTransform(transform);
        record.spline.insert(sample, 0.2f * (i + 1));
    }
    return record;
}

// Builds a whole ghost file in memory: magic, version and payload size as three 32-bit words, then
// the payload from byte 12. The version can be chosen, which makes a file that is sound in every
// respect but that one.
std::vector<std::uint8_t> ghostFilesBytes(const gaSplineRecord& record, std::uint32_t version = gaSplineManager::kVersion)
{
    enDataBuffer payload;
    record.write(payload);
    const std::uint32_t header[] = {gaSplineManager::kMagic, version, static_cast<std::uint32_t>(payload.getSize())};
    std::vector<std::uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), header, sizeof(header));
    bytes.insert(bytes.end(), payload.getData(), payload.getData() + payload.getSize());
    return bytes;
}

// Runs both stages of reading, the container with its header and then the record in the payload. A
// file counts as accepted only if both succeed, so a refusal may come from either.
bool ghostFilesAccepts(const std::vector<std::uint8_t>& file)
{
    enByteReader bytes(file.data(), file.size());
    enDataBuffer payload;
    gaSplineRecord record;
    return readGhostContainer(bytes, payload) && readGhostRecord(payload, record);
}

// The type of the value decides how many bytes are overwritten, and the offset isn't checked, so
// the caller has to stay within the buffer. memcpy is used because the offsets need not be
// aligned.
template <class T>
void ghostFilesPoke(std::vector<std::uint8_t>& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// The broker and the spline manager are singletons, so both are cleared before and after each test
// to keep ghosts, recordings and settings from leaking into the next.
class gaSplineManagerTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        broker.clear();
        gaSplineManager::instance().clearAll();
    }
    void TearDown() override
    {
        gaSplineManager::instance().clearAll();
        broker.clear();
        TempFolder::TearDown();
    }

    // Writes the file directly, past the manager's comparison of times, so a test can put any
    // ghost in place as already stored.
    void store(const char* raceName, std::int32_t kind, float time)
    {
        enDataBuffer payload;
        ghostFilesRecord(raceName, time).write(payload);
        ASSERT_TRUE(writeGhostFile(payload, ghostFilePath(raceName, kind)));
    }

    // Car 0 drove the stage with this time (or did not finish).
    void drive(const char* raceName, float time, bool finished = true, int samples = 14)
    {
        gaSplineManager& manager = gaSplineManager::instance();
        // Car 0 in grid slot 3; the slot is what a saved ghost gives back as its start position.
        const std::int32_t index = manager.addRecording(enName("Imprezza"), enName(raceName), 0, 3);
        // Only the spline is taken from this record, so its race time of 0 doesn't matter; the
        // time that counts is the one set in the broker below.
        gaSplineRecord scratch = ghostFilesRecord(raceName, 0.0f, samples);
        *manager.getRecordingSpline(index) = scratch.spline;
        broker.setBool(enName("Race/Car0/Finished"), finished);
        broker.setFloat(enName("Race/Car0/Time"), time);
    }

    enBroker& broker = enBroker::instance();
};

// The file name takes the part of the race name after the last slash of either kind, then the
// kind, then the class plus one: class 2 gives t3. A last part that is empty or ".." gives an
// empty path, which stands for no file.
TEST_F(gaSplineManagerTest, PathsNameTheStageKindAndClass)
{
    EXPECT_EQ(ghostFilePath("Racetest/france2", 1), "Ghosts\\france2.bestever.t1.ghost");
    EXPECT_EQ(ghostFilePath("Racetest\\france2", 0), "Ghosts\\france2.sessionbest.t1.ghost");
    broker.setInt(enName("Race/Car0/CarClass"), 2);
    EXPECT_EQ(ghostFilePath("france2", 2), "Ghosts\\france2.orvane.t3.ghost");
    EXPECT_EQ(ghostFilePath("Racetest/..", 1), "");
    EXPECT_EQ(ghostFilePath("Racetest/", 1), "");

    broker.setInt(enName("Race/Car0/CarClass"), 0);
    store("Racetest/france2", 1, 80.0f);
    // The path is built with a backslash but the file has to land inside the Ghosts folder, not
    // beside it under a name containing the backslash.
    EXPECT_TRUE(fs::exists(m_root / "Ghosts/france2.bestever.t1.ghost"));
    EXPECT_EQ(readGhostTime("Racetest/france2", 1), 80.0f);
    // A time of 0 means that no ghost could be read.
    EXPECT_EQ(readGhostTime("Racetest/france2", 0), 0.0f);
}

// The two stored ghosts are judged separately. With 90 s best ever and 100 s run best, a drive of
// 95 s replaces only the run best, 89 s replaces both and 120 s neither.
TEST_F(gaSplineManagerTest, AFinishedDriveReplacesOnlyTheGhostsItBeats)
{
    struct Case
    {
        const char* name;
        bool stored;
        float drive, bestEver, runBest;
    };
    const Case cases[] = {
        {"none stored", false, 95.0f, 95.0f, 95.0f},
        {"between", true, 95.0f, 90.0f, 95.0f},
        {"equal to the run best", true, 100.0f, 90.0f, 100.0f},
        {"fastest", true, 89.0f, 89.0f, 89.0f},
        {"slowest", true, 120.0f, 90.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // Files left by the previous case would count as stored ghosts, so the folder is emptied
        // first.
        fs::remove_all(m_root / "Ghosts", error);
        if (c.stored)
        {
            store("Racetest/italy1", 1, 90.0f);
            store("Racetest/italy1", 0, 100.0f);
        }
        drive("Racetest/italy1", c.drive);
        gaSplineManager::instance().finishRace();
        EXPECT_TRUE(gaSplineManager::instance().recordings().empty());
        EXPECT_EQ(readGhostTime("Racetest/italy1", 1), c.bestEver);
        EXPECT_EQ(readGhostTime("Racetest/italy1", 0), c.runBest);
    }
}

// Follows a drive from recording to file and back, checking the values that come from different
// places: race and split times from the broker, the dimensions, and the slot and samples from the
// recording.
TEST_F(gaSplineManagerTest, ASavedGhostHoldsTheDriveAndItsSplitTimes)
{
    broker.setInt(enName("Race/NumSplits"), 2);
    broker.setFloat(enName("Race/SplitTime0/Car0"), 20.5f);
    broker.setFloat(enName("Race/SplitTime1/Car0"), 41.0f);
    // Set before drive(), since a recording takes the car's dimensions when it is added.
    broker.setFloat(enName("Vehicles/Car0/Dimensions/WheelBase"), 2.6f);
    drive("Racetest/kenya3", 95.0f);
    gaSplineManager::instance().finishRace();

    enDataBuffer payload;
    ASSERT_TRUE(readGhostFile(payload, ghostFilePath("Racetest/kenya3", 1)));
    gaSplineRecord record;
    ASSERT_TRUE(readGhostRecord(payload, record));
    EXPECT_EQ(record.raceTime, 95.0f);
    EXPECT_EQ(record.splitTimes, (std::vector<float>{20.5f, 41.0f}));
    EXPECT_EQ(record.wheelBase, 2.6f);
    EXPECT_EQ(record.startPosition, 3);
    EXPECT_EQ(record.spline.samples.size(), 14u);
}

// Each case breaks exactly one condition for saving, so each is shown to be enough by itself. The
// recordings have to be dropped all the same, or they would carry over into the next race.
TEST_F(gaSplineManagerTest, NothingIsSavedInSplitScreenOrForADriveNotFinished)
{
    struct Case
    {
        const char* name;
        bool splitScreen, finished;
        int samples;
    };
    const Case cases[] = {
        {"split screen", true, true, 14},
        {"not finished", false, false, 14},
        {"no samples", false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        broker.setBool(enName("Frontend/SplitScreen"), c.splitScreen);
        drive("Racetest/sweden1", 95.0f, c.finished, c.samples);
        gaSplineManager::instance().finishRace();
        EXPECT_TRUE(gaSplineManager::instance().recordings().empty());
        EXPECT_FALSE(fs::exists(m_root / "Ghosts/sweden1.bestever.t1.ghost"));
        EXPECT_FALSE(fs::exists(m_root / "Ghosts/sweden1.sessionbest.t1.ghost"));
    }
}

// The new drive of 70 s would beat the stored 90 s, so reading 90 afterwards shows that the old
// file survived.
TEST_F(gaSplineManagerTest, AWriteThatFailsHalfWayKeepsTheStoredGhost)
{
    store("Racetest/greece2", 1, 90.0f);
    enDataBuffer payload;
    ghostFilesRecord("Racetest/greece2", 70.0f).write(payload);
    EXPECT_FALSE(writeFileSafely(ghostFilePath("Racetest/greece2", 1).c_str(), nullptr, [&](enFile& file) {
        // One write is let through so that the failure comes in the middle of the contents, after
        // part of the new file has been written.
        ghostFilesFailingFile failing(file, 1);
        return writeGhostContents(failing, payload);
    }));
    EXPECT_EQ(readGhostTime("Racetest/greece2", 1), 90.0f);
}

// An unusable name has to stop both saving and loading, each with one log line that names the
// race. The log is compared whole, so any extra message fails the test.
TEST_F(gaSplineManagerTest, AnUnsafeRaceNameReadsAndWritesNothing)
{
    broker.setString(enName("Race/RaceName"), enName("Racetest/.."));
    drive("Racetest/..", 95.0f);
    enLogCapture log;
    gaSplineManager::instance().finishRace();
    EXPECT_EQ(log.text(), "SplineManager: 0 95.000000\nSplineManager: race name Racetest/.. makes no ghost file name\n");
    log.clear();
    gaSplineManager::instance().loadGhost();
    EXPECT_EQ(log.text(), "SplineManager: race name Racetest/.. makes no ghost file name\n");
    EXPECT_EQ(gaSplineManager::instance().playbackCount(), 0u);
    // Passes if the folder was never made or if it was made and left empty.
    EXPECT_FALSE(fs::exists(m_root / "Ghosts") && !fs::is_empty(m_root / "Ghosts"));
    EXPECT_EQ(readGhostTime("Racetest/..", 1), 0.0f);
}

// Loads the same stage twice. The first load deletes the stored run best and plays the best ever;
// the second leaves a newly stored run best alone and plays it.
TEST_F(gaSplineManagerTest, TheFirstLoadOfAStageForgetsItsRunBest)
{
    // A stage name of its own: the manager remembers reset stages for the run.
    const char* stage = "Racetest/resetonce";
    broker.setString(enName("Race/RaceName"), enName(stage));
    broker.setInt(enName("Frontend/QuickRace/Ghost"), 1);
    store(stage, 0, 100.0f);
    store(stage, 1, 90.0f);
    gaSplineManager& manager = gaSplineManager::instance();
    manager.loadGhost();
    EXPECT_EQ(readGhostTime(stage, 0), 0.0f) << "the run best of an earlier run is gone";
    ASSERT_EQ(manager.playbackCount(), 1u);
    EXPECT_EQ(manager.findPlayback(enName(stage)), 0);
    EXPECT_EQ(manager.findPlayback(enName("Racetest/other")), -1);
    EXPECT_EQ(manager.getPlaybackRecord(0).raceTime, 90.0f);
    // Index 0 is the only valid one here; indices past the end or below zero give an empty name or
    // -1 instead of failing.
    EXPECT_EQ(manager.getPlaybackCarType(0), enName("Imprezza"));
    EXPECT_EQ(manager.getPlaybackCarType(1), enName());
    EXPECT_EQ(manager.getPlaybackStartPosition(-1), -1);

    store(stage, 0, 100.0f);
    // Setting 0 selects the run best. The count stays at 1 afterwards because a load replaces the
    // ghost instead of adding to it.
    broker.setInt(enName("Frontend/QuickRace/Ghost"), 0);
    manager.loadGhost();
    EXPECT_EQ(readGhostTime(stage, 0), 100.0f) << "this run's best stays";
    ASSERT_EQ(manager.playbackCount(), 1u);
    EXPECT_EQ(manager.getPlaybackRecord(0).raceTime, 100.0f);

    manager.clearAll();
    EXPECT_EQ(manager.playbackCount(), 0u);
}

TEST_F(gaSplineManagerTest, AGhostFileOfAnotherVersionIsRefused)
{
    // The bytes are put on disk directly because writeGhostFile takes no version. The payload is
    // sound, so only the version can cause the refusal.
    fileTest::writeAll(m_root / "Ghosts/spain1.bestever.t1.ghost",
                       [] {
                           const std::vector<std::uint8_t> bytes = ghostFilesBytes(ghostFilesRecord("spain1", 50.0f), 2);
                           return std::string(bytes.begin(), bytes.end());
                       }());
    EXPECT_EQ(readGhostTime("Racetest/spain1", 1), 0.0f);
    enDataBuffer payload;
    EXPECT_FALSE(readGhostFile(payload, ghostFilePath("Racetest/spain1", 1)));
}

// Damages a good file in one place at a time and expects a refusal. The undamaged file is checked
// first, or every refusal below would prove nothing.
TEST(gaGhostFile, HostileFilesAreRefused)
{
    const gaSplineRecord record = ghostFilesRecord("Racetest/hostile", 60.0f);
    const std::vector<std::uint8_t> whole = ghostFilesBytes(record);
    ASSERT_TRUE(ghostFilesAccepts(whole));
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ghostFilesAccepts(cut)) << "file cut at " << size;
        // From 12 bytes on the header is complete. Correcting the size word at offset 8 makes it
        // agree with the shortened payload, so the cut has to be noticed while the record itself
        // is read.
        if (size >= 12)
        {
            // The payload itself cut, its size told truly.
            ghostFilesPoke(cut, 8, static_cast<std::uint32_t>(size - 12));
            EXPECT_FALSE(ghostFilesAccepts(cut)) << "payload cut at " << size - 12;
        }
    }

    const std::size_t times = record.spline.times.size();
    // Counted back from the end: with 14 times the tail is 4 + 56 + 27 = 87 bytes, the last of
    // them the loop flag.
    const std::size_t tail = 4 + 4 * times + 27; // time count, times, cache, loop
    const std::size_t timeCount = whole.size() - tail;
    // The sum is 81. Its 8 and 16 are the lengths of "Imprezza" and "Racetest/hostile", each after
    // a 4-byte length, so changing either name in this test moves the offset.
    const std::size_t sampleCount = 12 + 4 + 1 + 4 + 8 + 4 + 16 + 4 + 4 + 24;

    struct Case
    {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    };
    // 0x40000000 times of 4 bytes make 2^32, which wraps to 0 in 32-bit arithmetic and could pass
    // a careless size check. One time less leaves 13 times for 14 samples. The first case claims
    // 12 bytes more than follow the header.
    const Case cases[] = {
        {"size beyond the file", 8, static_cast<std::uint32_t>(whole.size())},
        {"huge size", 8, 0xFFFFFFFFu},
        {"huge sample count", sampleCount, 0xFFFFFFFFu},
        {"no samples", sampleCount, 0},
        {"huge time count", timeCount, 0x40000000u},
        {"one time less", timeCount, static_cast<std::uint32_t>(times - 1)},
        {"huge text", 12 + 4 + 1, 0x7FFFFFF0u},
    };
    for (const Case& c : cases)
    {
        // A new copy for each case keeps the damage of one from hiding the next.
        std::vector<std::uint8_t> bad = whole;
        ghostFilesPoke(bad, c.offset, c.value);
        EXPECT_FALSE(ghostFilesAccepts(bad)) << c.name;
    }

    std::vector<std::uint8_t> looping = whole;
    looping.back() = 1;
    EXPECT_TRUE(ghostFilesAccepts(looping)) << "a loop with a positive period";
    // Overwrites the last of the 14 times, 56 bytes after the start of the time count. The loop's
    // period would then be 0.
    ghostFilesPoke(looping, timeCount + 4 + 4 * (times - 1), 0.0f);
    EXPECT_FALSE(ghostFilesAccepts(looping)) << "a loop whose last time is 0 never wraps";

    std::vector<std::uint8_t> cacheCut = whole;
    // Dropping 3 bytes takes the loop flag and the end of the cached index with it; the size word
    // is corrected next so that the header still agrees.
    cacheCut.resize(whole.size() - 3); // inside the cached index
    ghostFilesPoke(cacheCut, 8, static_cast<std::uint32_t>(cacheCut.size() - 12));
    EXPECT_FALSE(ghostFilesAccepts(cacheCut));
}

} // namespace
