/*
 * Drives the headless sound mixer through device and buffer calls, then checks the result codes,
 * cursors, mixed samples and events that come back. One machine serves the whole process, so the
 * fixture resets it before and after each test and makes a new device in between. Buffers move
 * only when a test advances the clock, which makes the expected numbers exact: at 44100 Hz a mono
 * 16-bit buffer moves 2 bytes for each output frame. Taking the output empties the record, so a
 * later take sees only what was mixed since.
 */
#include "platform/dsound/dsBackend.h"
#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

dsWaveFormat monoFormat(std::uint32_t rate = kDsOutputRate)
{
    // One 16-bit mono frame is 2 bytes, so 44100 Hz gives 88200 bytes a second and a block of 2.
    return {kDsFormatPcm, 1, rate, rate * 2, 2, 16, 0};
}

class HeadlessSoundTest : public ::testing::Test
{
protected:
    HeadlessSoundTest()
    {
        // The reset must come before the device is made: a failure still armed on the shared
        // machine would otherwise answer dsCreateDevice.
        machine.reset();
        EXPECT_EQ(dsCreateDevice(device), dsError::Ok);
    }
    ~HeadlessSoundTest() override
    {
        // The device goes while the machine still has its records; the reset then leaves nothing
        // for the next test.
        device.reset();
        machine.reset();
    }

    // A mono 16-bit buffer holding the values, with volume and frequency control.
    std::unique_ptr<dsBuffer> makeBuffer(const std::vector<std::int16_t>& samples, std::uint32_t extraFlags = 0)
    {
        dsBufferDesc desc;
        desc.flags = dsFlag::Static | dsFlag::CtrlVolume | dsFlag::CtrlFrequency | extraFlags;
        desc.bytes = static_cast<std::uint32_t>(samples.size() * 2);
        desc.format = monoFormat();
        std::unique_ptr<dsBuffer> buffer;
        EXPECT_EQ(device->createBuffer(desc, buffer), dsError::Ok);
        dsLockRegion region;
        // A lock of the whole buffer from offset 0 cannot wrap, so the first region takes all the
        // samples. This lock also counts in the buffer's record.
        EXPECT_EQ(buffer->lock(0, 0, region, kDsLockEntireBuffer), dsError::Ok);
        std::memcpy(region.first, samples.data(), region.firstBytes);
        buffer->unlock(region);
        return buffer;
    }

    dsHeadlessMachine& machine = dsHeadlessMachine::current();
    std::unique_ptr<dsDevice> device;
};

TEST_F(HeadlessSoundTest, DeviceAndPrimaryBufferFailWithTheCodeAsked)
{
    const dsResult codes[] = {dsError::Allocated, dsError::Unsupported, dsError::Ds8Required};
    for (dsResult code : codes)
    {
        SCOPED_TRACE(code);
        // Armed for one call only, so the next creation works again. The fixture's device already
        // exists and is not touched by this failure.
        machine.fail(dsHeadlessOp::createDevice, code, 1);
        std::unique_ptr<dsDevice> failed;
        EXPECT_EQ(dsCreateDevice(failed), code);
        EXPECT_EQ(failed, nullptr);

        machine.fail(dsHeadlessOp::createPrimary, code, 1);
        dsBufferDesc primary;
        primary.flags = dsFlag::Primary;
        std::unique_ptr<dsBuffer> buffer;
        EXPECT_EQ(device->createBuffer(primary, buffer), code);
        EXPECT_EQ(buffer, nullptr);
        // The single failure is used up by the call before, so the same description now succeeds.
        EXPECT_EQ(device->createBuffer(primary, buffer), dsError::Ok);
    }
}

TEST_F(HeadlessSoundTest, PrimaryFormatIsKeptAndBadFormatsRefused)
{
    dsBufferDesc primary;
    primary.flags = dsFlag::Primary;
    std::unique_ptr<dsBuffer> buffer;
    ASSERT_EQ(device->createBuffer(primary, buffer), dsError::Ok);
    const dsWaveFormat stereo{kDsFormatPcm, 2, 44100, 176400, 4, 16, 0};
    EXPECT_EQ(buffer->setFormat(stereo), dsError::Ok);
    dsWaveFormat back;
    ASSERT_EQ(buffer->getFormat(back), dsError::Ok);
    EXPECT_EQ(back.samplesPerSecond, 44100u);
    EXPECT_EQ(back.channels, 2);
    dsWaveFormat wrongBlock = stereo;
    // Two channels of 2 bytes need a block of 4, so 3 contradicts the other fields.
    wrongBlock.blockAlign = 3;
    EXPECT_EQ(buffer->setFormat(wrongBlock), dsError::BadFormat);
}

TEST_F(HeadlessSoundTest, ThreeDimensionalBuffersMayAnswerNoVirtualisation)
{
    dsBufferDesc desc;
    desc.flags = dsFlag::Static | dsFlag::Ctrl3d | dsFlag::CtrlVolume;
    desc.bytes = 64;
    desc.format = monoFormat();
    desc.algorithm = dsAlgorithm3d::noVirtualisation;
    std::unique_ptr<dsBuffer> buffer;
    EXPECT_EQ(device->createBuffer(desc, buffer), dsError::Ok);
    machine.setNoVirtualisation(true);
    // This code is a success with a remark: the buffer is made all the same, so callers must test
    // with dsFailed and not compare with Ok.
    const dsResult code = device->createBuffer(desc, buffer);
    EXPECT_EQ(code, dsError::NoVirtualisation);
    EXPECT_FALSE(dsFailed(code));
    EXPECT_NE(buffer, nullptr);
    desc.format = {kDsFormatPcm, 2, 44100, 176400, 4, 16, 0};
    EXPECT_EQ(device->createBuffer(desc, buffer), dsError::InvalidParam); // 3D wants mono
}

TEST_F(HeadlessSoundTest, LocksAcrossTheEndGiveTwoRegions)
{
    // 50 samples make 100 bytes, the size that the cases below are worked out from.
    auto buffer = makeBuffer(std::vector<std::int16_t>(50));
    struct Case
    {
        const char* name;
        std::uint32_t offset, bytes;
        dsResult code;
        std::uint32_t first, second;
    };
    // A lock that runs past byte 100 goes on at byte 0. Offset 90 with 30 bytes gives 10 up to the
    // end and 20 from the start; offset 40 with 100 gives 60 and 40. A lock may cover the whole
    // buffer but not 101 bytes, and must start before byte 100.
    const Case cases[] = {
        {"inside", 10, 20, dsError::Ok, 20, 0},
        {"to the end", 80, 20, dsError::Ok, 20, 0},
        {"wraps", 90, 30, dsError::Ok, 10, 20},
        {"whole from the middle", 40, 100, dsError::Ok, 60, 40},
        {"too long", 0, 101, dsError::InvalidParam, 0, 0},
        {"offset past the end", 100, 2, dsError::InvalidParam, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new region for each case, so sizes from an earlier lock cannot pass for those of a
        // refused one, which must be 0.
        dsLockRegion region;
        EXPECT_EQ(buffer->lock(c.offset, c.bytes, region, 0), c.code);
        EXPECT_EQ(region.firstBytes, c.first);
        EXPECT_EQ(region.secondBytes, c.second);
        EXPECT_EQ(region.second != nullptr, c.second > 0);
    }
}

TEST_F(HeadlessSoundTest, DuplicatesShareMemoryButNotCursorsOrVolume)
{
    auto original = makeBuffer({1000, 2000, 3000, 4000});
    std::unique_ptr<dsBuffer> copy;
    ASSERT_EQ(device->duplicateBuffer(*original, copy), dsError::Ok);
    auto states = machine.buffers();
    ASSERT_EQ(states.size(), 2u);
    // Compares the pointers, not the samples: both buffers must hold the very same memory. The
    // states come in creation order, so the original is first.
    EXPECT_EQ(states[0]->memory, states[1]->memory);
    EXPECT_TRUE(states[1]->duplicate);

    // The gain is 10^(-2000 / 2000) = 0.1, set on the copy alone.
    copy->setVolume(-2000);
    copy->play(0);
    machine.advance(1);
    std::uint32_t play = 0, write = 0;
    copy->getCurrentPosition(play, write);
    EXPECT_EQ(play, 2u);
    original->getCurrentPosition(play, write);
    EXPECT_EQ(play, 0u);
    // Only the copy plays. Its one mono frame goes to both left and right, which makes 2 samples.
    const auto out = machine.takeOutput();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], 100); // 1000 at -20 dB
    EXPECT_EQ(out[1], 100);
}

TEST_F(HeadlessSoundTest, CursorsMoveOnlyWithTheClockAndOneShotsStopAtTheEnd)
{
    auto buffer = makeBuffer({100, 200, 300, 400});
    buffer->play(0);
    std::uint32_t status = 0;
    buffer->getStatus(status);
    EXPECT_EQ(status & dsStatus::Playing, dsStatus::Playing);
    // Three frames of 2 bytes put the cursor at 6 of 8; the fourth frame reaches the end and stops
    // the buffer.
    machine.advance(3);
    std::uint32_t play = 0, write = 0;
    buffer->getCurrentPosition(play, write);
    EXPECT_EQ(play, 6u);
    machine.advance(1);
    buffer->getStatus(status);
    EXPECT_EQ(status & dsStatus::Playing, 0u);
    // The clock runs on with nothing playing, so these two frames are recorded as silence, the
    // last four zeros expected below.
    machine.advance(2);
    const std::vector<std::int16_t> expected = {100, 100, 200, 200, 300, 300, 400, 400, 0, 0, 0, 0};
    EXPECT_EQ(machine.takeOutput(), expected);

    // A looping one wraps; half the rate moves half as far.
    buffer->setFrequency(22050);
    buffer->play(kDsPlayLooping);
    // Ten output frames at 22050 Hz are 5 buffer frames. From 0 they wrap once to frame 1, which
    // is byte 2, so the finished one-shot must have left its cursor at the start.
    machine.advance(10);
    buffer->getCurrentPosition(play, write);
    EXPECT_EQ(play, 2u); // 5 frames of 4
    // Back to the format's own 44100 Hz, where one output frame is again 2 bytes: from 2 to 4.
    buffer->setFrequency(kDsFrequencyOriginal);
    machine.advance(1);
    buffer->getCurrentPosition(play, write);
    EXPECT_EQ(play, 4u);
}

TEST_F(HeadlessSoundTest, VolumeIsHundredthsOfADecibel)
{
    auto buffer = makeBuffer({10000});
    struct Case
    {
        std::int32_t volume;
        std::int16_t expected;
    };
    // The gain is 10^(volume / 2000): -600 gives 0.5012, so 10000 becomes 5011, and -10000 gives
    // 0.00001, which leaves 0.1 and rounds to silence.
    const Case cases[] = {{0, 10000}, {-600, 5011}, {-2000, 1000}, {-4000, 100}, {-10000, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.volume);
        ASSERT_EQ(buffer->setVolume(c.volume), dsError::Ok);
        buffer->setCurrentPosition(0);
        buffer->play(kDsPlayLooping);
        machine.advance(1);
        const auto out = machine.takeOutput();
        ASSERT_EQ(out.size(), 2u);
        // One step either way is allowed for rounding in the float mix.
        EXPECT_NEAR(out[0], c.expected, 1);
    }
    // The range is -10000 to 0; these two values lie just outside its ends.
    EXPECT_EQ(buffer->setVolume(1), dsError::InvalidParam);
    EXPECT_EQ(buffer->setVolume(-10001), dsError::InvalidParam);
}

TEST_F(HeadlessSoundTest, CrossedNotificationsSignalAtOnce)
{
    // 100 samples make 200 bytes, so the cursor wraps at 200.
    auto buffer = makeBuffer(std::vector<std::int16_t>(100), dsFlag::CtrlPositionNotify);
    auto early = std::make_shared<dsEvent>();
    auto late = std::make_shared<dsEvent>();
    EXPECT_EQ(buffer->setNotificationPositions({{10, early}}), dsError::InvalidCall); // not queried yet
    ASSERT_EQ(buffer->queryNotify(), dsError::Ok);
    // Given out of order on purpose: the offsets need not be sorted by the caller.
    ASSERT_EQ(buffer->setNotificationPositions({{150, late}, {10, early}}), dsError::Ok);
    buffer->play(kDsPlayLooping);
    machine.advance(4); // cursor at 8
    EXPECT_FALSE(early->tryWait());
    // The cursor lands exactly on 10, and reaching an offset counts as crossing it.
    machine.advance(1); // reaches 10
    EXPECT_TRUE(early->tryWait());
    EXPECT_FALSE(early->tryWait()); // auto-reset
    // 70 frames are 140 bytes, from 10 to 150. The early offset is not crossed again, so its event
    // must stay unset.
    machine.advance(70); // 150
    EXPECT_TRUE(late->tryWait());
    EXPECT_FALSE(early->tryWait());
    // 60 bytes from 150 make 210, which wraps to 10 and crosses the early offset a second time.
    machine.advance(30); // wraps past 0 to 10
    EXPECT_TRUE(early->tryWait());
    EXPECT_EQ(buffer->setNotificationPositions({{10, early}}), dsError::InvalidCall); // while playing
}

TEST_F(HeadlessSoundTest, ControlsMissingFromTheDescriptionAreUnavailable)
{
    dsBufferDesc desc;
    // No control flags, so each control asked for below must be refused. Notifications are refused
    // with a different code, since they are asked for as an interface.
    desc.flags = dsFlag::Static;
    desc.bytes = 8;
    desc.format = monoFormat();
    std::unique_ptr<dsBuffer> buffer;
    ASSERT_EQ(device->createBuffer(desc, buffer), dsError::Ok);
    EXPECT_EQ(buffer->setVolume(-100), dsError::ControlUnavailable);
    EXPECT_EQ(buffer->setFrequency(22050), dsError::ControlUnavailable);
    EXPECT_EQ(buffer->queryNotify(), dsError::NoInterface);
}

TEST_F(HeadlessSoundTest, ReleasedBuffersAreRecordedAsReleased)
{
    auto buffer = makeBuffer({1, 2});
    buffer->play(kDsPlayLooping);
    // Fetched before the release, because the shared record outlives the buffer object and is the
    // only way left to look at it.
    auto state = machine.lastBuffer();
    buffer.reset();
    EXPECT_TRUE(state->released);
    // The buffer was looping when released, so the release itself must have ended its playing.
    EXPECT_EQ(machine.countPlaying(), 0);
}

} // namespace
