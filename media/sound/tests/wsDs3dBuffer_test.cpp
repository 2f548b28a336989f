/*
 * Drives one 3D sound buffer on a headless device and reads back what reached it. A test sets the
 * emitter's fields, calls step, which hands emitter and listeners to update, and then looks at the
 * state that create returned, so create comes before the first step. Playback moves when
 * machine.advance is called, in frames at 44100 Hz. Failures and warnings are compared as whole
 * log texts, so an extra line fails a test as surely as a missing one.
 */
#include "framework/playback/enSoundEmitter.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDs3dBuffer.h"

namespace
{
using soundTest::waveBytes;

// One emitter at the origin with its buffer, heard by listeners the test places.
class SceneSoundTest : public soundTest::SoundFixture
{
protected:
    void SetUp() override
    {
        soundTest::SoundFixture::SetUp();
        writeSound("hum", waveBytes({1000, 2000, 3000, 4000}, {.rate = 22050}));
        emitter.nearDistance = 10.0f;
        emitter.farDistance = 20.0f;
    }

    std::shared_ptr<dsHeadlessBufferState> create()
    {
        EXPECT_TRUE(buffer.create(emitter));
        return machine.lastBuffer();
    }
    void step(int listenerCount = 1) { buffer.update(emitter, listeners, listenerCount); }

    // The buffer is built on the device, so the device is declared first and destroyed last of the
    // two.
    std::unique_ptr<dsDevice> device = soundTest::headlessDevice();
    enSoundEmitter emitter{enName("hum")};
    wsDs3dBuffer buffer{*device};
    geF3v listeners[enSoundManager::kMaxListeners] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
};

TEST_F(SceneSoundTest, CreateLoadsTheFileIntoASilent3dBuffer)
{
    const auto state = create();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(buffer.failed());
    // Four mono frames of two bytes.
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_EQ(state->desc.flags & dsFlag::Ctrl3d, dsFlag::Ctrl3d);
    EXPECT_EQ(state->desc.algorithm, dsAlgorithm3d::noVirtualisation);
    EXPECT_EQ(state->volume, kDsVolumeMin);
    // Byte 2 is the low half of the second sample: 2000 is 0x07D0, so 0xD0 is expected.
    EXPECT_EQ((*state->memory)[2], 2000 & 0xFF);
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(log.text(), "");
}

TEST_F(SceneSoundTest, NoVirtualisationIsLoggedAndCountsAsSuccess)
{
    machine.setNoVirtualisation(true);
    EXPECT_TRUE(buffer.create(emitter));
    EXPECT_EQ(log.text(), "wsDs3dBuffer: No 3d algorithm available - substituting panning\n");
}

TEST_F(SceneSoundTest, FailuresAreLoggedWithTheCodesName)
{
    struct Case
    {
        dsResult code;
        const char* name;
    };
    const Case cases[] = {
        {dsError::ControlUnavailable, "DSERR_CONTROLUNAVAIL\n"}, {dsError::BadFormat, "DSERR_BADFORMAT\n"},
        {dsError::InvalidParam, "DSERR_INVALIDPARAM\n"},         {dsError::Unsupported, "DSERR_UNSUPPORTED\n"},
        {dsError::OutOfMemory, "DSERR_OUTOFMEMORY\n"},           {dsError::Allocated, "Unknown error\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        machine.fail(dsHeadlessOp::createBuffer, c.code, 1);
        // A new buffer for each code, so a failure left from the case before cannot stand in for
        // this one.
        wsDs3dBuffer failing(*device);
        EXPECT_FALSE(failing.create(emitter));
        EXPECT_TRUE(failing.failed());
        EXPECT_EQ(log.text(), std::string("wsDs3dBuffer: Failed to create sound buffer - ") + c.name);
    }
}

TEST_F(SceneSoundTest, AStereoFileIsRefused)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}, {.channels = 2}));
    EXPECT_FALSE(buffer.create(emitter));
    EXPECT_EQ(log.text(), "wsDs3dBuffer:  Error - Tried to pass stereo wav into 3d buffer\n");
    // The refusal leaves no device buffer behind.
    EXPECT_TRUE(machine.buffers().empty());
}

TEST_F(SceneSoundTest, IdleUntilAskedThenLoopsUntilTheRequestIsCleared)
{
    const auto state = create();
    step();
    EXPECT_FALSE(state->playing);
    EXPECT_FALSE(emitter.changed);
    EXPECT_EQ(state->volumeSets, 1); // only the silent one of create

    emitter.play = true;
    step();
    EXPECT_TRUE(state->playing);
    EXPECT_TRUE(state->looping);
    // 100 frames of output are 50 of the 22050 Hz file, so the four-frame loop has gone round
    // twelve times.
    machine.advance(100);
    step();
    EXPECT_TRUE(state->playing);
    EXPECT_TRUE(emitter.play);

    emitter.play = false;
    step();
    EXPECT_FALSE(state->playing);
    // One stop in all: the idle step before the request sent none.
    EXPECT_EQ(state->stops, 1);
}

TEST_F(SceneSoundTest, AOneTimeSoundPlaysOnceAndReplaysFromTheStart)
{
    emitter.loop = false;
    const auto state = create();
    emitter.play = true;
    step();
    EXPECT_TRUE(state->playing);
    EXPECT_FALSE(state->looping);
    machine.advance(8); // four frames at half the rate: the end
    EXPECT_FALSE(state->playing);
    // The buffer ran out by itself; this step notices and takes the request back, and the next one
    // must not start it again.
    step();
    EXPECT_FALSE(emitter.play);
    step();
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(state->plays, 1);

    machine.advance(1);
    emitter.play = true;
    step();
    EXPECT_TRUE(state->playing);
    EXPECT_EQ(state->plays, 2);
    EXPECT_EQ(state->position, 0u);
}

TEST_F(SceneSoundTest, VolumeAndFrequencyFollowTheListenersAndAreSentOnChange)
{
    const auto state = create();
    emitter.play = true;
    emitter.volume = 0.5f;
    emitter.pitch = 2.0f;
    step();
    // DirectSound counts volume in hundredths of a decibel, so this is -10 dB. The pitch doubles
    // the file's 22050 Hz.
    EXPECT_EQ(state->volume, -1000);
    EXPECT_EQ(state->frequency, 44100u);
    const int volumeSets = state->volumeSets;
    const int frequencySets = state->frequencySets;
    step();
    EXPECT_EQ(state->volumeSets, volumeSets);
    EXPECT_EQ(state->frequencySets, frequencySets);

    emitter.pitch = 0.0f; // asks for frequency 0: the recorded rate
    step();
    EXPECT_EQ(state->frequency, kDsFrequencyOriginal);

    // No listener: silent, and the silence is sent once.
    step(0);
    EXPECT_EQ(state->volume, kDsVolumeMin);
    const int silentSets = state->volumeSets;
    step(0);
    EXPECT_EQ(state->volumeSets, silentSets);
    EXPECT_FALSE(emitter.changed);

    // Two listeners inside the near distance at 0.8: full volume.
    emitter.volume = 0.8f;
    step(2);
    // 0 is the top of DirectSound's range; two listeners together do not go past it.
    EXPECT_EQ(state->volume, 0);

    // 0.04 is below the threshold: silent, not the curve's -8080.
    emitter.volume = 0.04f;
    step();
    EXPECT_EQ(state->volume, kDsVolumeMin);
}

TEST_F(SceneSoundTest, DestroySilencesStopsAndReleases)
{
    // The state is shared, so it can still be read once the buffer has let go of it.
    const auto state = create();
    emitter.play = true;
    step();
    buffer.destroy();
    EXPECT_EQ(state->volume, kDsVolumeMin);
    EXPECT_FALSE(state->playing);
    EXPECT_TRUE(state->released);
}

} // namespace
