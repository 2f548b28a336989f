// The game's sound manager heard through SDL2's audio output: the file-writing
// driver stands for the sound card, so what the game plays can be read back.
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/tests/DiskAudioFile.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
using soundTest::waveBytes;

constexpr std::uint32_t kCompared = 13230; // 0.3 s of output
constexpr std::uint32_t kPullSlack = 4096; // frames a pull may still be writing
constexpr std::uint32_t kStreamBuffer = 176400;
constexpr std::uint32_t kFirstFill = 8820;
constexpr std::size_t kTenSecondsOfRefills = 1 + 10 * 88200 / 2940;

std::vector<std::int16_t> wave(std::size_t count, double step, double amplitude)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(amplitude * std::sin(static_cast<double>(i) * step));
    return samples;
}

class SdlSoundTest : public soundTest::SoundFixture
{
protected:
    void SetUp() override
    {
        soundTest::SoundFixture::SetUp();
        m_file = m_root / "output.raw";
        audio.install();
    }
    void TearDown() override
    {
        manager.reset();
        audio.uninstall();
        soundTest::SoundFixture::TearDown();
    }

    // The file-writing driver; delay: milliseconds it waits after each pull.
    void writeOutputToFile(const char* delay)
    {
        environment.set("SDL_AUDIODRIVER", "disk");
        environment.set("SDL_DISKAUDIOFILE", m_file.c_str());
        environment.set("SDL_DISKAUDIODELAY", delay);
    }

    bool start() { return manager->init(win32::WindowHandle::None); }
    void step() { manager->update(); }

    sdl::SdlAudio audio;
    win32::testing::ScopedEnvironment environment;
    std::unique_ptr<wsDsSoundManager> manager = std::make_unique<wsDsSoundManager>();
    std::filesystem::path m_file;
};

TEST_F(SdlSoundTest, WithoutAnAudioDeviceTheGameIsSilentAndSoundIsOffAfterShutdown)
{
    environment.set("SDL_AUDIODRIVER", "no-such-driver");
    writeSound("click", waveBytes({5, 6, 7, 8}));
    EXPECT_FALSE(start());
    enSoundManager::instance().playSound(enName("click"));
    step();
    EXPECT_TRUE(enSoundManager::instance().getOneShots().empty());
    EXPECT_TRUE(machine.buffers().empty());
    manager->shutdown();
    EXPECT_FALSE(enabled());

    // A device that appears later is not used until the player switches sound on.
    environment.set("SDL_AUDIODRIVER", "dummy");
    step();
    EXPECT_FALSE(manager->hasDevice());
    EXPECT_FALSE(audio.outputOpen());
    setEnabled(true);
    step();
    EXPECT_TRUE(manager->hasDevice());
    EXPECT_TRUE(audio.outputOpen());
}

TEST_F(SdlSoundTest, SceneSoundsWrittenByTheOutputAreWhatTheHeadlessMixerGives)
{
    writeSound("hum", waveBytes(wave(700, 0.09, 12000.0), {.rate = 22050}));
    writeSound("click", waveBytes(wave(3000, 0.4, 20000.0), {.rate = 32000}));
    setListeners({{3.0f, 0.0f, 0.0f}});

    // Starts the looping hum and the one-shot click in one step; between is
    // what the clock does until the comparison is written.
    auto play = [&](const std::function<void()>& lockClock, const std::function<void()>& unlockClock) {
        enSoundEmitter hum(enName("hum"));
        hum.nearDistance = 1.0f;
        hum.farDistance = 10.0f;
        hum.volume = 0.8f;
        hum.play = true;
        EXPECT_TRUE(start());
        lockClock();
        const std::uint64_t at = machine.clockFrames();
        enSoundManager::instance().playSoundScaled(enName("click"), 0.5f, 1.0f);
        step();
        unlockClock();
        return at;
    };

    writeOutputToFile("0");
    std::uint64_t from = 0;
    {
        from = play([&] { audio.lock(); }, [&] { audio.unlock(); });
        machine.waitForClock(from + kCompared + kPullSlack);
        manager->shutdown();
        EXPECT_FALSE(audio.outputOpen()); // closed with the device: the file is whole
    }
    const sdl::testing::DiskAudio written = sdl::testing::readDiskAudio(m_file);

    audio.uninstall();
    machine.reset();
    manager = std::make_unique<wsDsSoundManager>();
    play([] {}, [] {});
    machine.advance(kCompared);
    const std::vector<std::int16_t> mixed = machine.takeOutput();
    const std::vector<std::int16_t> heard = written.from(from, mixed);
    ASSERT_EQ(heard.size(), mixed.size());
    EXPECT_TRUE(heard == mixed);
    EXPECT_GT(std::count_if(mixed.begin(), mixed.end(), [](std::int16_t s) { return s != 0; }), 1000);
}

TEST_F(SdlSoundTest, AnEngineStreamPlaysTenSecondsWithoutRestarting)
{
    writeSound("engine", waveBytes(wave(4410, 0.2, 8000.0)));
    setListeners({{1.0f, 0.0f, 0.0f}});
    enEngineVoice voice(enName("engine"));
    voice.nearDistance = 5.0f;
    voice.farDistance = 50.0f;
    voice.revs = 0.5f;
    // A pull every 20 ms for 23 ms of sound, near the card's own pace: the
    // stream's worker keeps up however busy the machine.
    writeOutputToFile("20");
    ASSERT_TRUE(start());
    step();
    std::shared_ptr<dsHeadlessBufferState> stream;
    for (const auto& buffer : machine.buffers())
        if (buffer->size() == kStreamBuffer)
            stream = buffer;
    ASSERT_NE(stream, nullptr);
    machine.waitForLocks(*stream, kTenSecondsOfRefills);
    manager->shutdown();

    // A stream whose play cursor passed its writing starts again with a first fill at 0.
    const auto restarts = std::count(stream->locks.begin(), stream->locks.end(),
                                     std::pair<std::uint32_t, std::uint32_t>(0, kFirstFill));
    EXPECT_EQ(restarts, 1);
    EXPECT_GE(stream->locks.size(), kTenSecondsOfRefills);
}

} // namespace
