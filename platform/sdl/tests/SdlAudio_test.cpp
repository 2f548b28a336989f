/*
 * Checks the sound output that SdlAudio puts behind the sound devices, once with a driver that
 * cannot be opened and once writing to a disk file. The second test plays the same two sounds
 * twice: through SDL in real time, noting the clock at which they start, and then on the headless
 * machine, whose clock the test advances itself. The samples in the file from the noted start must
 * equal the mixed ones exactly. The headless machine is shared by the whole process, so it is
 * reset around each test and again between the two runs.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/dsound/headless/dsHeadlessMachine.h"
#include "platform/sdl/tests/DiskAudioFile.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace sdl::testing {

namespace {

constexpr std::uint32_t kCompared = 8820;  // 0.2 s of output
constexpr std::uint32_t kPullSlack = 4096;  // frames a pull may still be writing

dsWaveFormat format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // Sixteen-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, and at 11025 Hz that makes 44100
    // bytes a second.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return {kDsFormatPcm, channels, rate, rate * align, align, bits, 0};
}

std::unique_ptr<dsBuffer> makeBuffer(dsDevice& device, const dsWaveFormat& format, const std::vector<std::uint8_t>& data)
{
    dsBufferDesc desc;
    desc.flags = dsFlag::Static | dsFlag::CtrlVolume | dsFlag::CtrlFrequency;
    desc.bytes = static_cast<std::uint32_t>(data.size());
    desc.format = format;
    std::unique_ptr<dsBuffer> buffer;
    EXPECT_EQ(device.createBuffer(desc, buffer), dsError::Ok);
    dsLockRegion region;
    // With the entire-buffer flag the offset and size of 0 do not count; the lock covers the whole
    // buffer from its start, so one copy into the first region fills it.
    EXPECT_EQ(buffer->lock(0, 0, region, kDsLockEntireBuffer), dsError::Ok);
    std::memcpy(region.first, data.data(), region.firstBytes);
    buffer->unlock(region);
    return buffer;
}

// A one-shot (8-bit mono at 22050 Hz, shorter than the comparison) and a quieter
// looping 16-bit stereo sound at 11025 Hz played at another rate.
struct Scene {
    std::unique_ptr<dsBuffer> once;
    std::unique_ptr<dsBuffer> loop;

    // The ramp's 1500 frames last about 68 ms at 22050 Hz, so the one-shot ends well inside the
    // 0.2 s compared. The loop has 300 frames of 4 bytes; consecutive sine values alternate
    // between left and right, so the two channels differ and a swap would show.
    explicit Scene(dsDevice& device)
    {
        std::vector<std::uint8_t> ramp(1500);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<std::uint8_t>(i * 7);
        std::vector<std::uint8_t> wave(4 * 300);
        for (std::size_t i = 0; i < wave.size() / 2; ++i) {
            const auto value = static_cast<std::int16_t>(9000.0 * std::sin(static_cast<double>(i) * 0.05));
            wave[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
            wave[2 * i + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        }
        once = makeBuffer(device, format(1, 22050, 8), ramp);
        loop = makeBuffer(device, format(2, 11025, 16), wave);
    }
    void play()
    {
        // Volume is in hundredths of a decibel, so -600 is 6 dB down, about half the amplitude.
        EXPECT_EQ(loop->setVolume(-600), dsError::Ok);
        EXPECT_EQ(loop->setFrequency(13000), dsError::Ok);
        EXPECT_EQ(once->play(0), dsError::Ok);
        EXPECT_EQ(loop->play(kDsPlayLooping), dsError::Ok);
    }
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { dsHeadlessMachine::current().reset(); }
    void TearDown() override { dsHeadlessMachine::current().reset(); }

    win32::testing::ScopedEnvironment environment_;
};

TEST_F(SdlAudioTest, WithoutAnAudioDriverNoDeviceIsMadeAndTheReasonIsLogged)
{
    environment_.set("SDL_AUDIODRIVER", "no-such-driver");
    win32::DebugOutputRecorder log;
    SdlAudio audio;
    audio.install();
    std::unique_ptr<dsDevice> device;
    EXPECT_TRUE(dsFailed(dsCreateDevice(device)));
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(audio.outputOpen());
    EXPECT_FALSE(audio.whyNot().empty());
    // The whole log is compared, so the reason must be reported once and with nothing else beside
    // it.
    EXPECT_EQ(log.joined(), "SdlAudio: no sound output - " + audio.whyNot() + "\n");
}

TEST_F(SdlAudioTest, TheWrittenOutputIsWhatTheHeadlessMixerGivesForTheSameClock)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("korlan-audio-" + std::to_string(::getpid()) + ".raw");
    environment_.set("SDL_AUDIODRIVER", "disk");
    environment_.set("SDL_DISKAUDIOFILE", file.c_str());
    environment_.set("SDL_DISKAUDIODELAY", "0");

    std::uint64_t start = 0;
    {
        SdlAudio audio;
        audio.install();
        std::unique_ptr<dsDevice> device;
        ASSERT_EQ(dsCreateDevice(device), dsError::Ok) << audio.whyNot();
        EXPECT_TRUE(audio.outputOpen());
        Scene scene(*device);
        // Both start at one point of the output's clock.
        audio.lock();
        // The clock is read while the output is locked, so it cannot move on between this reading
        // and the two starts; otherwise the comparison would begin at the wrong frame.
        start = dsHeadlessMachine::current().clockFrames();
        scene.play();
        audio.unlock();
        // The wait goes beyond the compared span, so a pull that is still being written cannot
        // leave its end missing from the file.
        dsHeadlessMachine::current().waitForClock(start + kCompared + kPullSlack);
        // The buffers go before the device that made them.
        scene.once.reset();
        scene.loop.reset();
        device.reset();
        EXPECT_FALSE(audio.outputOpen());  // closed with its last device, so the file is whole
    }
    const DiskAudio output = readDiskAudio(file);
    std::filesystem::remove(file);

    dsHeadlessMachine::current().reset();
    std::unique_ptr<dsDevice> device;
    ASSERT_EQ(dsCreateDevice(device), dsError::Ok);
    Scene scene(*device);
    scene.play();
    dsHeadlessMachine::current().advance(kCompared);
    const std::vector<std::int16_t> mixed = dsHeadlessMachine::current().takeOutput();
    const std::vector<std::int16_t> written = output.from(start, mixed);
    ASSERT_EQ(written.size(), mixed.size());
    EXPECT_TRUE(written == mixed);
    // Two silent outputs would also be equal, so at least one sample must differ from zero.
    EXPECT_NE(std::count(mixed.begin(), mixed.end(), 0), static_cast<std::ptrdiff_t>(mixed.size()));
}

}  // namespace

}  // namespace sdl::testing
