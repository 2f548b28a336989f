// The scene and engine sounds' files kept between races: the second race
// reads nothing, a file written again is read again.

#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "media/sound/wsDs3dBuffer.h"
#include "media/sound/wsDsFxRevs.h"
#include "media/sound/wsDsSoundManager.h"
#include "media/sound/wsWaveCache.h"
#include "media/tests/soundFixture.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace
{
using soundTest::waveBytes;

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
            enSoundEmitter first(enName("hum"));
            enSoundEmitter second(enName("hum"));
            enEngineVoice engine(enName("revs"));
            manager->update();
            EXPECT_EQ(manager->countSceneSounds(), 2);
            EXPECT_EQ(manager->countEngineSounds(), 1);
            if (const wsDs3dBuffer* hum = manager->findSceneSound(first.getHandle()))
                sounds.humBytes = hum->size();
            if (const wsDsFxRevs* revs = manager->findEngineSound(engine.getHandle()))
                sounds.sampleCount = revs->sampleCount();
        }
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
    EXPECT_EQ(first.reads, 2u) << "each file once, whatever the number of its sounds";
    EXPECT_EQ(first.humBytes, 8u);
    EXPECT_EQ(first.sampleCount, 6u);

    const RaceSounds second = race();
    EXPECT_EQ(second.reads, 0u);
    EXPECT_EQ(second.humBytes, 8u);
    EXPECT_EQ(second.sampleCount, 6u);

    // Written again with a later time: read again, the other file still kept.
    const std::filesystem::path hum = m_root / "dataaudio" / "hum.wav";
    const auto written = std::filesystem::last_write_time(hum);
    writeSound("hum", waveBytes({1, 2, 3, 4, 5, 6, 7, 8}));
    std::filesystem::last_write_time(hum, written + std::chrono::seconds(1));
    const RaceSounds third = race();
    EXPECT_EQ(third.reads, 1u);
    EXPECT_EQ(third.humBytes, 16u);
    EXPECT_EQ(third.sampleCount, 6u);
}

TEST_F(WaveCacheTest, AFileThatCannotBeReadIsNotKeptAndIsTriedAgain)
{
    wsWaveCache& cache = wsWaveCache::instance();
    const std::size_t before = cache.reads();
    EXPECT_EQ(cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly), nullptr);
    writeSound("absent", "WAVE but cut short");
    EXPECT_EQ(cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly), nullptr);
    writeSound("absent", waveBytes({1, 2}));
    const auto wave = cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->bytes.size(), 4u);
    EXPECT_EQ(cache.readSound(enName("absent"), wsWaveFile::Tags::waveOnly), wave);
    EXPECT_EQ(cache.reads() - before, 3u);
}
} // namespace
