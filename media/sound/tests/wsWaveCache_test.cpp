// The scene and engine sounds' files kept between races: the second race
// reads nothing, a file written again is read again.

#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "media/sound/wsDs3dBuffer.h"
#include "media/sound/wsDsFxRevs.h"
#include "media/sound/wsDsSoundManager.h"
#include "media/sound/wsWaveCache.h"
#include "media/tests/soundFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using soundTest::waveBytes;

// Each test drives the one wsWaveCache that instance() returns, so what it counted before a test
// is still in its counters. Expectations therefore compare a count taken before a step with one
// taken after it, never absolute values.
class WaveCacheTest : public soundTest::SoundFixture
{
protected:
    struct RaceSounds
    {
        std::uint32_t humBytes = 0; // the first hum buffer's size
        std::size_t sampleCount = 0; // the engine voice's
        std::size_t reads = 0;      // files read for the race
    };

    void TearDown() override
    {
        // The manager goes before the base TearDown runs. Left to the member's destructor it would
        // outlive that call, since a fixture is destroyed only after TearDown.
        manager.reset();
        soundTest::SoundFixture::TearDown();
    }

    // A race's sounds: two emitters of one file and an engine voice of
    // another, made by one update and released as the race's end releases
    // them.
    RaceSounds race()
    {
        const std::size_t before = wsWaveCache::instance().reads();
        RaceSounds sounds;
        {
            // The inner block ends the lives of both emitters and of the engine voice before the
            // second update, so that update has their sounds to release.
            enSoundEmitter first(enName("hum"));
            enSoundEmitter second(enName("hum"));
            enEngineVoice engine(enName("revs"));
            manager->update();
            EXPECT_EQ(manager->countSceneSounds(), 2);
            EXPECT_EQ(manager->countEngineSounds(), 1);
            // A handle without a sound leaves the field at 0, which the callers' size checks then
            // report as a failure.
            if (const wsDs3dBuffer* hum = manager->findSceneSound(first.getHandle()))
                sounds.humBytes = hum->size();
            if (const wsDsFxRevs* revs = manager->findEngineSound(engine.getHandle()))
                sounds.sampleCount = revs->sampleCount();
        }
        // Without this step the next race would start with the old sounds still in the manager,
        // and its counts of 2 and 1 would not hold.
        manager->update();
        EXPECT_EQ(manager->countSceneSounds(), 0);
        sounds.reads = wsWaveCache::instance().reads() - before;
        return sounds;
    }

    std::unique_ptr<wsDsSoundManager> manager = std::make_unique<wsDsSoundManager>();
};

TEST_F(WaveCacheTest, ASecondRacesSoundsComeFromTheCacheAndAChangedFileIsReadAgain)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    writeSound("revs", waveBytes({5, 6, 7, 8, 9, 10}));
    ASSERT_TRUE(manager->init(win32::WindowHandle::None));

    const RaceSounds first = race();
    // Three sounds come from two files: hum serves both emitters and revs serves the engine.
    EXPECT_EQ(first.reads, 2u) << "each file once, whatever the number of its sounds";
    // Sizes of scene sounds are in bytes and those of engine sounds in samples: 4 samples of 16
    // bits make 8 bytes, while the 6 samples of revs count as 6.
    EXPECT_EQ(first.humBytes, 8u);
    EXPECT_EQ(first.sampleCount, 6u);

    const RaceSounds second = race();
    EXPECT_EQ(second.reads, 0u);
    EXPECT_EQ(second.humBytes, 8u);
    EXPECT_EQ(second.sampleCount, 6u);

    // Written again with a later time: read again, the other file still kept.
    const std::filesystem::path hum = m_root / "dataaudio" / "hum.wav";
    // Taken before the rewrite. Two writes in quick succession may get the same time from the file
    // system, so the new time is set by hand to one second after the old one.
    const auto written = std::filesystem::last_write_time(hum);
    writeSound("hum", waveBytes({1, 2, 3, 4, 5, 6, 7, 8}));
    std::filesystem::last_write_time(hum, written + std::chrono::seconds(1));
    const RaceSounds third = race();
    // Only hum is read again. Its 8 samples give 16 bytes, and revs still has its 6 samples from
    // the first race.
    EXPECT_EQ(third.reads, 1u);
    EXPECT_EQ(third.humBytes, 16u);
    EXPECT_EQ(third.sampleCount, 6u);
}

TEST_F(WaveCacheTest, AFileThatCannotBeReadIsNotKeptAndIsTriedAgain)
{
    wsWaveCache& cache = wsWaveCache::instance();
    const std::size_t before = cache.reads();
    EXPECT_EQ(cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly), nullptr);
    // These 18 bytes are too few for a wave header, so the file exists but cannot be parsed.
    writeSound("absent", "WAVE but cut short");
    EXPECT_EQ(cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly), nullptr);
    writeSound("absent", waveBytes({1, 2}));
    const auto wave = cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->bytes.size(), 4u);
    // The same pointer, not just equal bytes: the kept wave itself is handed out again.
    EXPECT_EQ(cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly), wave);
    // The missing file, the cut file and the good file count as one read each, so failed tries
    // count too; the fourth call is answered from the cache.
    EXPECT_EQ(cache.reads() - before, 3u);
}

// A race start makes each file's sound for every car in one pass: a file is
// looked at once in it, read or not, and looked at again in the next one.
TEST_F(WaveCacheTest, APassLooksAtEachFileOnceAndTheNextPassLooksAgain)
{
    const std::filesystem::path hum = m_root / "dataaudio" / "hum.wav";
    // The cases run in order on the same files and the same cache, so each one starts from what
    // the previous one left. Moving or removing one changes the numbers expected of those after
    // it.
    struct Case
    {
        const char* name;
        std::function<void()> between; // done to the files before the race
        std::size_t reads;
        // Three in every case, one for each of hum, buzz and gone, although six emitters ask for
        // them.
        std::size_t stamps;
        int failedLines; // one a sound that could not be made
        // Expected of each of the three hum sounds; 0 stands for no sound made.
        std::uint32_t humBytes;
    };
    // In the first race hum, buzz and the missing gone are each tried once, giving 3 reads, and
    // the two emitters of gone give 2 failed lines. Later races read only what changed or failed
    // before: hum and gone after the rewrite, hum alone once it is removed, when its three
    // emitters fail.
    const Case cases[] = {
        {"first race", [] {}, 3, 3, 2, 8},
        {"nothing changed: only the missing file is tried again", [] {}, 1, 3, 2, 8},
        {"hum written again",
         [&] {
             const auto written = std::filesystem::last_write_time(hum);
             writeSound("hum", waveBytes({1, 2, 3, 4, 5, 6}));
             std::filesystem::last_write_time(hum, written + std::chrono::seconds(1));
         },
         2, 3, 2, 12},
        {"the missing file appears", [&] { writeSound("gone", waveBytes({7, 8})); }, 1, 3, 0, 12},
        {"hum removed", [&] { std::filesystem::remove(hum); }, 1, 3, 3, 0},
    };
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    writeSound("buzz", waveBytes({9, 9}));
    ASSERT_TRUE(manager->init(win32::WindowHandle::None));
    const wsWaveCache& cache = wsWaveCache::instance();
    // The three hum entries must stay first, because the size check below takes emitters 0 to 2 as
    // hum's. The repeats show that asking again within a pass costs neither a read nor a stamp.
    const char* const names[] = {"hum", "hum", "hum", "buzz", "gone", "gone"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.between();
        // Lines of the previous case would otherwise be counted as failures of this one.
        log.clear();
        const std::size_t reads = cache.reads();
        const std::size_t stamps = cache.stamps();
        std::vector<std::unique_ptr<enSoundEmitter>> emitters;
        for (const char* name : names)
            emitters.push_back(std::make_unique<enSoundEmitter>(enName(name)));
        manager->update();
        EXPECT_EQ(cache.reads() - reads, c.reads);
        EXPECT_EQ(cache.stamps() - stamps, c.stamps);
        const std::string text = log.text();
        const auto failed = [&text](const char* sound) {
            // The line break is part of the search text, so a longer name that starts with this
            // one does not match.
            const std::string line = std::string("wsDsManager:  Failed to create 3d scene sound ") + sound + "\n";
            int count = 0;
            for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
                ++count;
            return count;
        };
        EXPECT_EQ(failed("hum") + failed("gone"), c.failedLines);
        for (int i = 0; i < 3; ++i)
        {
            const wsDs3dBuffer* sound = manager->findSceneSound(emitters[i]->getHandle());
            EXPECT_EQ(sound ? sound->size() : 0u, c.humBytes) << "hum's sound " << i;
        }
        // Dropping the emitters and updating once more empties the manager, so the next case has
        // to make its sounds anew and ask the cache again.
        emitters.clear();
        manager->update();
        EXPECT_EQ(manager->countSceneSounds(), 0);
    }
}

// What a pass answered is dropped when it closes: a file changed while it
// was open is read at the next look.
TEST_F(WaveCacheTest, AClosedPassLeavesNothingBehind)
{
    wsWaveCache& cache = wsWaveCache::instance();
    const std::filesystem::path hum = m_root / "dataaudio" / "hum.wav";
    writeSound("hum", waveBytes({1, 2}));
    const std::size_t reads = cache.reads();
    std::shared_ptr<const wsWaveData> first;
    {
        // The pass lasts as long as this object, so the block's closing brace is what ends it.
        const wsWaveCache::Pass pass(cache);
        first = cache.readSound(enName("hum"), wsWaveFile::Tags::waveOnly);
        ASSERT_NE(first, nullptr);
        const auto written = std::filesystem::last_write_time(hum);
        writeSound("hum", waveBytes({1, 2, 3}));
        // The file now differs in both length and time, so an unchanged answer below can only come
        // from the open pass.
        std::filesystem::last_write_time(hum, written + std::chrono::seconds(1));
        {
            // Passes nest: closing the inner one must not drop the answers of the outer one, which
            // the check after this block proves.
            const wsWaveCache::Pass inner(cache);
            EXPECT_EQ(cache.readSound(enName("hum"), wsWaveFile::Tags::waveOnly), first);
        }
        EXPECT_EQ(cache.readSound(enName("hum"), wsWaveFile::Tags::waveOnly), first) << "the outer pass is still open";
        EXPECT_EQ(cache.reads() - reads, 1u);
    }
    // With no pass open the file is looked at again, and its 3 samples give 6 bytes.
    const auto second = cache.readSound(enName("hum"), wsWaveFile::Tags::waveOnly);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->bytes.size(), 6u);
    EXPECT_EQ(cache.reads() - reads, 2u);
}

TEST_F(WaveCacheTest, ClearingDropsWhatAnOpenPassAnswered)
{
    wsWaveCache& cache = wsWaveCache::instance();
    writeSound("hum", waveBytes({1, 2}));
    // Stays open to the end of the test, so the second answer cannot be explained by a pass that
    // closed.
    const wsWaveCache::Pass pass(cache);
    const auto first = cache.readSound(enName("hum"), wsWaveFile::Tags::waveOnly);
    ASSERT_NE(first, nullptr);
    const std::size_t reads = cache.reads();
    cache.clear();
    const auto again = cache.readSound(enName("hum"), wsWaveFile::Tags::waveOnly);
    ASSERT_NE(again, nullptr);
    // The test still holds the first wave, so its address cannot be used again and differing
    // pointers do mean a new object. The file did not change, so the one read comes from clear()
    // alone.
    EXPECT_NE(again, first);
    EXPECT_EQ(cache.reads() - reads, 1u);
}
} // namespace
