/*
 * Checks the path from a requested volume to a playing buffer, first as plain arithmetic and then
 * on a headless device. The curve turns a volume into hundredths of a decibel, and the loudness
 * adds up what each listener hears before using such a value. The one-shot tests write a small
 * wave file, play it by name through the front and look at the buffers the machine recorded. The
 * front and the store share that one device, and the tests move its clock with advance().
 */
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsDevice.h"
#include "media/sound/wsDsLoudness.h"
#include "media/sound/wsDsSample.h"
#include "media/sound/wsDsSampleStore.h"

#include <limits>

namespace
{
using soundTest::waveBytes;

TEST(AttenuationCurve, InterpolatesBetweenItsPointsAndRounds)
{
    struct Case
    {
        float volume;
        std::int32_t attenuation;
    };
    // The expected values lie on straight lines between points: from 0 at -10000 to 0.125 at
    // -4000, a volume of 0.04 gives -10000 + 0.04 / 0.125 x 6000 = -8080. For 0.0001 the result is
    // -9995.2, rounded to -9995. Volumes outside 0 to 1 take the nearer end, and NaN counts as
    // silence.
    const Case cases[] = {
        {0.0f, -10000}, {0.04f, -8080}, {0.125f, -4000}, {0.1875f, -3000}, {0.25f, -2000}, {0.5f, -1000},
        {0.6f, -800},   {0.75f, -500},  {0.9f, -200},    {1.0f, 0},        {1.5f, 0},      {-0.5f, -10000},
        {0.0001f, -9995},
        {std::numeric_limits<float>::quiet_NaN(), -10000}, {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), -10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(wsDsSample::volumeToAttenuation(c.volume), c.attenuation);
    }
}

TEST(Loudness, ListenersAddUpAndQuietSoundsAreSilent)
{
    const geF3v source{0.0f, 0.0f, 0.0f};
    struct Case
    {
        const char* name;
        float volume, nearDistance, farDistance;
        std::vector<geF3v> listeners;
        float gain;
        std::int32_t attenuation;
    };
    // The sum so far is scaled by 0.65 before the next listener is added, so order matters: 0.5
    // then 0 gives 0.325, but 0 then 0.5 gives 0.5. Two at 0.8 reach 0.52 + 0.8 = 1.32 and are
    // clamped. Equal near and far distances leave no range to fade over, so the sound is either
    // full or silent.
    const Case cases[] = {
        {"no listener", 1.0f, 10, 20, {}, 0.0f, -10000},
        {"inside the near distance", 0.5f, 10, 20, {{5, 0, 0}}, 0.5f, -1000},
        {"half way", 1.0f, 10, 20, {{15, 0, 0}}, 0.5f, -1000},
        {"beyond the far distance", 1.0f, 10, 20, {{25, 0, 0}}, 0.0f, -10000},
        {"two inside at 0.8: clamped to 1", 0.8f, 10, 20, {{1, 0, 0}, {0, 1, 0}}, 1.0f, 0},
        {"two at 0.4: 0.4 + 0.65 x 0.4", 0.4f, 10, 20, {{1, 0, 0}, {0, 1, 0}}, 0.66f, -680},
        {"far one first, near one second", 0.5f, 10, 20, {{25, 0, 0}, {1, 0, 0}}, 0.5f, -1000},
        {"near one first, far one second", 0.5f, 10, 20, {{1, 0, 0}, {25, 0, 0}}, 0.325f, -1700},
        {"0.04 is silent although the curve says -8080", 0.04f, 10, 20, {{1, 0, 0}}, 0.04f, -10000},
        {"equal distances: full inside", 0.7f, 10, 10, {{10, 0, 0}}, 0.7f, -600},
        {"equal distances: silent beyond", 0.7f, 10, 10, {{10.5f, 0, 0}}, 0.0f, -10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float g = wsDsLoudness::gain(source, c.volume, c.nearDistance, c.farDistance, c.listeners.data(),
                                           static_cast<int>(c.listeners.size()));
        EXPECT_NEAR(g, c.gain, 1e-6f);
        EXPECT_EQ(wsDsLoudness::attenuation(g), c.attenuation);
    }
}

class OneShotTest : public soundTest::SoundFixture
{
protected:
    // The order of these members matters: the store refers to the device and the front to the
    // store, so each is built after what it uses and destroyed before it.
    std::unique_ptr<dsDevice> device = soundTest::headlessDevice();
    wsDsSampleStore store{*device};
    wsDsDevice front{store};
};

TEST_F(OneShotTest, SixteenCopiesPlayAtOnceAndTheSeventeenthIsRefused)
{
    writeSound("crash", waveBytes({100, 200, 300, 400}));
    const enName crash("crash");
    for (int i = 0; i < 16; ++i)
        front.play(crash, 1.0f, 0.0f);
    EXPECT_EQ(machine.countPlaying(), 16);
    EXPECT_EQ(log.text(), "");
    front.play(crash, 1.0f, 0.0f);
    EXPECT_EQ(log.text(), "wsDsDevice: Can't play [crash]\n");
    EXPECT_EQ(machine.countPlaying(), 16);
    EXPECT_EQ(store.countBuffers(crash), 16u);

    // One buffer holds the loaded samples and the other fifteen are duplicates pointing at the
    // same memory, so sixteen copies cost one load.
    const auto buffers = machine.buffers();
    ASSERT_EQ(buffers.size(), 16u);
    EXPECT_FALSE(buffers[0]->duplicate);
    for (std::size_t i = 1; i < buffers.size(); ++i)
    {
        EXPECT_TRUE(buffers[i]->duplicate);
        EXPECT_EQ(buffers[i]->memory, buffers[0]->memory);
    }

    // Once they have finished, the same buffers play again.
    machine.advance(4);
    EXPECT_EQ(machine.countPlaying(), 0);
    front.play(crash, 1.0f, 0.0f);
    EXPECT_EQ(machine.countPlaying(), 1);
    EXPECT_EQ(machine.buffers().size(), 16u);
}

TEST_F(OneShotTest, PlaysFromTheStartOnceAtTheGivenFrequencyAndVolume)
{
    writeSound("beep", waveBytes({1000, 2000, 3000, 4000}));
    front.play(enName("beep"), 0.25f, 22050.4f);
    auto buffer = machine.lastBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->playing);
    EXPECT_FALSE(buffer->looping);
    EXPECT_EQ(buffer->frequency, 22050u);
    EXPECT_EQ(buffer->volume, -2000);
    machine.advance(2); // half the rate: one frame
    // Two output frames of two channels make four values. Both frames still repeat the first
    // sample, 1000, and -2000 means -20 dB, a factor of 0.1, hence 100 at indexes 0 and 2.
    const auto out = machine.takeOutput();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], 100); // 1000 at -20 dB
    EXPECT_EQ(out[2], 100);
}

TEST_F(OneShotTest, AMissingSoundIsTriedAgainAtEveryPlay)
{
    front.play(enName("later"), 1.0f, 0.0f);
    EXPECT_EQ(log.text(), "wsDsDevice: Can't play [later]\n");
    EXPECT_EQ(store.countBuffers(enName("later")), 0u);
    writeSound("later", waveBytes({1, 2}));
    front.play(enName("later"), 1.0f, 0.0f);
    EXPECT_EQ(machine.countPlaying(), 1);
}

TEST_F(OneShotTest, ReleasingTheCacheLoadsTheFileAgain)
{
    writeSound("horn", waveBytes({7, 7}));
    front.play(enName("horn"), 1.0f, 0.0f);
    // Holding the pointer keeps the record readable after the store has let go of the buffer.
    const auto first = machine.lastBuffer();
    store.releaseAll();
    EXPECT_TRUE(first->released);
    EXPECT_EQ(first->volume, kDsVolumeMin);
    writeSound("horn", waveBytes({9, 9, 9}));
    front.play(enName("horn"), 1.0f, 0.0f);
    const auto second = machine.lastBuffer();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->duplicate);
    EXPECT_EQ(second->size(), 6u);
    EXPECT_EQ((*second->memory)[0], 9);
}

TEST_F(OneShotTest, ABufferThatCannotBeMadeLeavesTheNameEmpty)
{
    writeSound("tick", waveBytes({1, 2}));
    // The last argument limits the failure to one call. The first play uses it up, so the second
    // gets past creation and meets the refused play instead, and the third succeeds.
    machine.fail(dsHeadlessOp::createBuffer, dsError::OutOfMemory, 1);
    front.play(enName("tick"), 1.0f, 0.0f);
    EXPECT_EQ(store.countBuffers(enName("tick")), 0u);
    machine.fail(dsHeadlessOp::play, dsError::Generic, 1);
    front.play(enName("tick"), 1.0f, 0.0f);
    EXPECT_EQ(log.text(), "wsDsDevice: Can't play [tick]\nwsDsDevice: Can't play [tick]\n");
    front.play(enName("tick"), 1.0f, 0.0f);
    EXPECT_EQ(machine.countPlaying(), 1);
}

} // namespace
