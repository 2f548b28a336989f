/*
 * Checks an engine sound that is synthesised while it plays into a looping buffer of two seconds.
 * The tests before the last three call the stream by hand on their own thread: create, then
 * applyVoice for volume and rate, then firstFill, and serviceNotification once the play cursor has
 * been placed; mix and the curve calls are tried without the buffer. The last three let update
 * start the stream's thread, and must end it with requestStop and join. noise() is one value
 * shared by the streams, so what one test leaves there can reach the next.
 */
#include "framework/playback/enEngineCurveTable.h"
#include "framework/playback/enEngineVoice.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsFxRevs.h"
#include "platform/win32/Thread.h"

#include <array>
#include <atomic>
#include <random>

namespace
{
using soundTest::waveBytes;

// Curves that give the same value everywhere: {damping source, filter
// source, unused, dry, low, band}.
void setFlatCurves(enEngineCurveTable& table, const std::array<std::int16_t, 6>& values)
{
    // Rows of ten entries: 0 to 5 hold the curves' positions, 6 to 11 their values. Curve 3 has
    // its positions in entries 30 to 39 and its values in 90 to 99. Two positions, 0 and 4096,
    // span the range of n; the rest are filled with -1.
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < 10; ++i)
        {
            table.set(c * 10 + i, i == 0 ? 0 : (i == 1 ? 4096 : -1));
            table.set((c + 6) * 10 + i, values[static_cast<std::size_t>(c)]);
        }
}

// The synthesis written plainly, without the player's shortcuts: the
// oracle the player is checked against on random samples.
struct Reference
{
    std::vector<std::int16_t> sample;
    // The reading place in 1/4096 of a source sample: 4480 is 384/4096 past sample 1.
    std::uint64_t phase = 0;
    std::int64_t low = 0, band = 0;

    std::vector<std::int16_t> mix(int count, std::int64_t step, std::int64_t f, std::int64_t c, std::int64_t dry,
                                  std::int64_t lowGain, std::int64_t bandGain, std::int64_t& lastInput)
    {
        const std::uint64_t wrap = sample.size() * 4096;
        std::vector<std::int16_t> out;
        while (static_cast<int>(out.size()) < count)
        {
            std::uint64_t q = phase;
            std::int64_t k = 0;
            // Counts the steps until the reader is in another source sample; those k outputs make
            // one group. From phase 0 with step 896 the fifth step reaches 4480, so k is 5. With a
            // single source sample every place is sample 0 and the loop would not end, so the
            // sample needs two or more.
            do
            {
                q = (q + static_cast<std::uint64_t>(step)) % wrap;
                ++k;
            } while (q / 4096 == phase / 4096);
            const std::int64_t a = sample[phase / 4096];
            const std::int64_t b = sample[q / 4096];
            for (std::int64_t j = 0; j < k && static_cast<int>(out.size()) < count; ++j)
            {
                // A line from a towards b, dividing first so the slope is a whole number: from 0
                // to 4096 in five parts it is 4096 / 5 = 819, giving 0, 819, 1638, 2457, 3276.
                const std::int64_t x = a - j * ((a - b) / k);
                // low moves first, and band then uses the new low; swapping the two lines or
                // joining the divisions changes the rounding and the result.
                low += f * band / 512;
                band += f * (x - c * band / 256 - low) / 512;
                std::int64_t y = (10 * dry * x + 10 * lowGain * low + 10 * bandGain * band) / 2048;
                // Cut evenly on both sides, so -32768 does not occur.
                y = std::max<std::int64_t>(-32767, std::min<std::int64_t>(32767, y));
                out.push_back(static_cast<std::int16_t>(y));
                lastInput = x;
            }
            // The group counts as read even when count cut it short: the next call starts at the
            // next source sample and the rest of the group is dropped.
            phase = q;
        }
        return out;
    }
};

class EngineSoundTest : public soundTest::SoundFixture
{
protected:
    void SetUp() override
    {
        soundTest::SoundFixture::SetUp();
        writeSound("engine", waveBytes({0, 4096, -4096, 100}));
        voice.nearDistance = 10.0f;
        voice.farDistance = 20.0f;
    }

    std::shared_ptr<dsHeadlessBufferState> create()
    {
        EXPECT_TRUE(stream.create(voice));
        return machine.lastBuffer();
    }

    std::unique_ptr<dsDevice> device = soundTest::headlessDevice();
    enEngineVoice voice{enName("engine")};
    wsDsFxRevs stream{*device};
    geF3v listener{1.0f, 0.0f, 0.0f};
};

TEST_F(EngineSoundTest, CreateMakesASilentStreamWithSixtyNotifications)
{
    const auto state = create();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(stream.failed());
    // Two seconds of mono 16-bit sound at 44100 Hz, 88200 bytes each.
    EXPECT_EQ(state->size(), 176400u);
    EXPECT_EQ(state->desc.flags, dsFlag::GetCurrentPosition2 | dsFlag::GlobalFocus | dsFlag::CtrlPositionNotify |
                                     dsFlag::CtrlVolume);
    EXPECT_EQ(state->format.samplesPerSecond, 44100u);
    EXPECT_EQ(state->volume, kDsVolumeMin);
    EXPECT_FALSE(state->playing);
    ASSERT_EQ(state->notifications.size(), 60u);
    for (std::size_t k = 0; k < 60; ++k)
    {
        // 60 x 2940 is the whole buffer, so the notices come every 1/30 s of play; the last lies
        // at 176144, still inside.
        EXPECT_EQ(state->notifications[k].offset, 2684 + 2940 * k);
        // All share one event: whoever waits learns that a notice came, not which one, and has to
        // ask for the play cursor.
        EXPECT_EQ(state->notifications[k].event, state->notifications[0].event);
    }
    EXPECT_EQ(stream.sampleCount(), 4u);

    // Each stream has an event of its own.
    wsDsFxRevs other(*device);
    ASSERT_TRUE(other.create(voice));
    EXPECT_NE(machine.lastBuffer()->notifications[0].event, state->notifications[0].event);
}

TEST_F(EngineSoundTest, SamplesThatCannotStreamFail)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* log;
    };
    const Case cases[] = {
        {"stereo", waveBytes({1, 2, 3, 4}, {.channels = 2}),
         "wsDsFxRevs:  Error - Tried to pass stereo wav into 3d buffer\n"},
        {"no frame", waveBytes({}), ""},
        {"one frame: the reader would never move on", waveBytes({5}), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        writeSound("engine", c.bytes);
        wsDsFxRevs failing(*device);
        EXPECT_FALSE(failing.create(voice));
        EXPECT_TRUE(failing.failed());
        EXPECT_EQ(log.text(), c.log);
    }
    writeSound("engine", waveBytes({5, 6}));
    wsDsFxRevs shortest(*device);
    EXPECT_TRUE(shortest.create(voice));
}

TEST_F(EngineSoundTest, PlatformFailuresAreLogged)
{
    struct Case
    {
        const char* name;
        dsHeadlessOp op;
        dsResult code;
        // Whether create still succeeds; of these failures only the refused notifications let it.
        bool created;
        const char* log;
    };
    const Case cases[] = {
        {"buffer", dsHeadlessOp::createBuffer, dsError::BadFormat, false,
         "wsDsFxRevs: Failed to create sound buffer - DSERR_BADFORMAT\n"},
        {"unnamed code", dsHeadlessOp::createBuffer, dsError::Generic, false,
         "wsDsFxRevs: Failed to create sound buffer - Unknown error\n"},
        {"notify interface", dsHeadlessOp::queryNotify, dsError::NoInterface, false, "Queryinterface failed\n"},
        {"notify positions: runs on", dsHeadlessOp::setNotify, dsError::InvalidParam, true, "Set notify failed\n"},
        {"second-generation interface", dsHeadlessOp::query8, dsError::NoInterface, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        machine.fail(c.op, c.code, 1);
        wsDsFxRevs made(*device);
        EXPECT_EQ(made.create(voice), c.created);
        EXPECT_EQ(log.text(), c.log);
    }
}

TEST_F(EngineSoundTest, TheFirstFillIs8820BytesAtTheStart)
{
    const auto state = create();
    stream.applyVoice(voice, &listener, 1);
    stream.firstFill();
    ASSERT_FALSE(state->locks.empty());
    EXPECT_EQ(state->locks.back(), std::make_pair(0u, 8820u));
    EXPECT_TRUE(state->playing);
    EXPECT_TRUE(state->looping);
    EXPECT_EQ(state->position, 0u);
    EXPECT_EQ(stream.writePosition(), 8820u);
}

TEST_F(EngineSoundTest, RefillsKeepTheWritingAheadOfThePlayCursor)
{
    struct Case
    {
        const char* name;
        // Bytes from the play cursor round to the writing position.
        std::uint32_t lead;
        std::uint32_t offset, bytes; // of the refill; 0 bytes: nothing written
        std::uint32_t writePosition;
        bool restarted;
    };
    // The rule behind the numbers: a lead within 128 of 5880 gets the steady 2940 bytes; another
    // lead below 12016 is filled up to it, so 5750 gets 12016 - 5750 = 6266; from 12016 to 17640
    // nothing is written; beyond that the stream starts over with 8820 bytes at offset 0.
    const Case cases[] = {
        {"steady, lowest", 5752, 8820, 2940, 11760, false},
        {"steady", 5880, 8820, 2940, 11760, false},
        {"steady, highest", 6008, 8820, 2940, 11760, false},
        {"just under steady: up to the target", 5750, 8820, 6266, 15086, false},
        {"just over steady: up to the target", 6010, 8820, 6006, 14826, false},
        {"far behind", 100, 8820, 11916, 20736, false},
        {"just under the target", 12014, 8820, 2, 8822, false},
        {"on the target", 12016, 0, 0, 8820, false},
        {"above the target", 15000, 0, 0, 8820, false},
        {"highest before a restart", 17640, 0, 0, 8820, false},
        {"starved", 17641, 0, 8820, 8820, true},
        {"cursor on the writing", 176400, 0, 8820, 8820, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wsDsFxRevs fresh(*device);
        ASSERT_TRUE(fresh.create(voice));
        const auto state = machine.lastBuffer();
        fresh.applyVoice(voice, &listener, 1);
        fresh.firstFill();
        const std::size_t locks = state->locks.size();
        // Adding the buffer's size keeps the unsigned difference above zero: lead 15000 puts the
        // cursor at 170220. A cursor that has passed the writing shows as a very long lead, 1000
        // bytes past as 175400, which is why a long lead means starved.
        state->position = (8820 + 176400 - c.lead % 176400) % 176400;
        fresh.serviceNotification();
        if (c.bytes == 0)
        {
            EXPECT_EQ(state->locks.size(), locks);
        }
        else
        {
            ASSERT_EQ(state->locks.size(), locks + 1);
            EXPECT_EQ(state->locks.back(), std::make_pair(c.offset, c.bytes));
        }
        EXPECT_EQ(fresh.writePosition(), c.writePosition);
        if (c.restarted)
        {
            EXPECT_EQ(state->position, 0u);
        }
    }
}

TEST_F(EngineSoundTest, RefillsAcrossTheEndWriteBothRegions)
{
    const auto state = create();
    stream.applyVoice(voice, &listener, 1);
    stream.firstFill();
    // One refill up to the target puts the writing off the 2940 grid; steady
    // refills then bring it to where the next one crosses the end.
    state->position = 8820 - 6010;
    stream.serviceNotification();
    ASSERT_EQ(stream.writePosition(), 14826u);
    // From 8820 steady refills would stay on multiples of 2940 and meet the end exactly. From
    // 14826, 54 of them reach 173586, and the next one has 2814 bytes to the end and 126 left for
    // the top.
    while (stream.writePosition() + 2940 <= 176400)
    {
        state->position = stream.writePosition() - 5880;
        stream.serviceNotification();
    }
    const std::uint32_t from = stream.writePosition();
    // Cleared so that whatever is not zero afterwards came from the last refill.
    std::fill(state->memory->begin(), state->memory->end(), std::uint8_t{0});
    state->position = (from + 176400 - 5880) % 176400;
    stream.serviceNotification();
    EXPECT_EQ(from, 173586u);
    EXPECT_EQ(state->locks.back(), std::make_pair(from, 2940u));
    EXPECT_EQ(stream.writePosition(), 126u);
    // The second region carries the stream on from the top of the buffer, and no further.
    const std::vector<std::uint8_t>& memory = *state->memory;
    EXPECT_TRUE(std::any_of(memory.begin(), memory.begin() + 126, [](std::uint8_t b) { return b != 0; }));
    EXPECT_TRUE(std::all_of(memory.begin() + 126, memory.begin() + from, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::any_of(memory.begin() + from, memory.end(), [](std::uint8_t b) { return b != 0; }));
}

TEST_F(EngineSoundTest, ASilentStreamMovesItsWritingWithoutWriting)
{
    const auto state = create();
    voice.position = {100.0f, 0.0f, 0.0f}; // beyond the far distance
    stream.applyVoice(voice, &listener, 1);
    EXPECT_EQ(stream.volume(), kDsVolumeMin);
    stream.firstFill(); // written whatever the volume
    const std::size_t locks = state->locks.size();
    state->position = 8820 - 5880;
    // The lead is 5880: a steady refill is due, and only its position is taken.
    stream.serviceNotification();
    EXPECT_EQ(state->locks.size(), locks);
    EXPECT_EQ(stream.writePosition(), 11760u);

    // No listener at all: silent too.
    voice.position = {};
    stream.applyVoice(voice, &listener, 1);
    // Shows the voice was audible again, so the silence below comes from the missing listener
    // alone.
    EXPECT_NE(stream.volume(), kDsVolumeMin);
    stream.applyVoice(voice, &listener, 0);
    EXPECT_EQ(stream.volume(), kDsVolumeMin);
    EXPECT_EQ(state->volume, kDsVolumeMin);
}

TEST_F(EngineSoundTest, RateFollowsTheRevsUpToTheMaximum)
{
    create();
    struct Case
    {
        const char* name;
        // The middle term in the comments below is 128 times the cube of revs: 0.5 gives 16, 1
        // gives 128, -1 gives -128. For 2 it is 1024, and 1025 x 24 = 24600 is cut to 6144.
        float revs;
        std::uint16_t noise;
        int rate;
    };
    // Maximum rate 1.5 x 4096 = 6144.
    const Case cases[] = {
        {"revs 0", 0.0f, 0, 24},               // (0 + 0 + 1) x 6144 / 256
        {"revs 0 and a noise bit", 0.0f, 1, 48}, // (1 + 0 + 1) x 6144 / 256
        {"half revs", 0.5f, 0, 408},           // (16 + 1) x 24
        {"full revs", 1.0f, 0, 3096},          // (128 + 1) x 24
        {"beyond: cut to the maximum", 2.0f, 0, 6144},
        {"wild revs: cut, no overflow", 1e30f, 0, 6144},
        {"negative revs", -1.0f, 0, -3048},     // (-128 + 1) x 24
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stored before applyVoice, whose rate depends on it, and for each case anew, as mix
        // writes to it too.
        wsDsFxRevs::noise().store(c.noise);
        voice.revs = c.revs;
        stream.applyVoice(voice, &listener, 1);
        EXPECT_EQ(stream.maximumRate(), 6144);
        EXPECT_EQ(stream.rate(), c.rate);
        std::int16_t out[64];
        // At revs -1 the step adds up to 896 - 3048 = -2152; mix must still return, with phase
        // inside the sample's 4 x 4096.
        stream.mix(out, 64); // even a step below zero moves the reader on
        EXPECT_LT(stream.phase(), stream.sampleCount() * 4096);
    }
}

TEST_F(EngineSoundTest, CurvesSetTheFilterAndGains)
{
    create();
    enEngineCurveTable table;
    // Straight lines over n in [0, 4096], from the first point to the second.
    setFlatCurves(table, {0, 0, 0, 0, 0, 0});
    table.set(6 * 10 + 1, 300);     // curve 0: damping source, 0 to 300
    table.set(7 * 10 + 1, 4000);    // curve 1: filter source
    table.set(9 * 10 + 0, 100);     // curve 3: dry, 100 to 200
    table.set(9 * 10 + 1, 200);
    table.set(10 * 10 + 1, -1);     // curve 4: low gain, 0 to 65535
    table.set(11 * 10 + 1, 1000);   // curve 5: band gain
    stream.copyCurves(table);
    // applyVoice is not called here, so the test sets the maximum itself; 3072, the divisor of n
    // below, is half of it.
    stream.setMaximumRate(6144);
    struct Case
    {
        const char* name;
        std::int64_t request;
        std::uint16_t noise;
        int frequency, damping, dry, low, band;
    };
    // Damping comes to 256 less half of L(0): 150 gives 181, 37 gives 256 - 18 = 238. Fractions
    // are dropped at each line: dry at n = 512 is 100 + 12 = 112, low gain 65535 / 8 = 8191. A
    // falling step takes a quarter off f: 195 / 4 = 48.
    const Case cases[] = {
        // n = 1536 x 4096 / 3072 = 2048: L(0) = 150, L(1) = 2000, q = 500, 125 q² / 10000 = 3125 -> 511.
        {"half way, clamped high", 1536, 0, 511, 181, 150, 32767, 500},
        // n = 384 x 4096 / 3072 = 512: L(1) = 500, q = 125, f = 195; falling from the previous step: - 48.
        {"low, falling", 384, 0, 147, 238, 112, 8191, 125},
        // n = 0: f = 0 + noise 31.
        {"rest, noise", 0, 0xFF, 31, 256, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wsDsFxRevs::noise().store(c.noise);
        std::int16_t out[1];
        stream.mix(out, 1); // the step of the last refill: 896 + the rate before
        stream.setRate(c.request);
        EXPECT_EQ(stream.filterFrequency(), c.frequency);
        EXPECT_EQ(stream.filterDamping(), c.damping);
        EXPECT_EQ(stream.dryGain(), c.dry);
        EXPECT_EQ(stream.lowGain(), c.low);
        EXPECT_EQ(stream.bandGain(), c.band);
    }
}

TEST_F(EngineSoundTest, MixReadsTheSampleByLinesBetweenItsPoints)
{
    create();
    enEngineCurveTable table;
    setFlatCurves(table, {0, 0, 0, 1024, 0, 0}); // no filter, output 10 x 1024 / 2048 = 5 x input
    stream.copyCurves(table);
    stream.setRate(0); // step 896: five output samples per source sample
    stream.setPhase(0);
    std::array<std::int16_t, 10> out{};
    stream.mix(out.data(), 7); // ends inside the second group
    EXPECT_EQ(stream.phase(), 8960u); // resumes at the third source sample
    // The first five are 5 x (0, 819, 1638, 2457, 3276). The second group falls from 4096 to -4096
    // by 8192 / 5 = 1638: 5 x 4096 = 20480, then 5 x 2458 = 12290.
    const std::array<std::int16_t, 7> expected{0, 4095, 8190, 12285, 16380, 20480, 12290};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(wsDsFxRevs::noise().load(), 2458); // the last input
}

TEST_F(EngineSoundTest, MixFiltersWithIntegerArithmetic)
{
    create();
    enEngineCurveTable table;
    setFlatCurves(table, {0, 320, 0, 0, 1024, 1024}); // q = 80: f = 80, less a quarter as the step falls
    stream.copyCurves(table);
    stream.setRate(0);
    EXPECT_EQ(stream.filterFrequency(), 60);
    EXPECT_EQ(stream.filterDamping(), 256);
    stream.setPhase(0);
    std::array<std::int16_t, 3> out{};
    stream.mix(out.data(), 3);
    // low 0, band 95 after 819; low 11, band 274 after 1638; out = 5 (low + band).
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 475);
    // low = 60 x 95 / 512 = 11, then band = 95 + 60 x (1638 - 95 - 11) / 512 = 95 + 179.
    EXPECT_EQ(out[2], 1425);
}

TEST_F(EngineSoundTest, MixMatchesThePlainSynthesisOnRandomSamples)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial)
    {
        SCOPED_TRACE(trial);
        std::vector<std::int16_t> samples(2 + random() % 40);
        for (auto& s : samples)
            s = static_cast<std::int16_t>(static_cast<int>(random() % 65536) - 32768);
        writeSound("engine", waveBytes(samples));
        wsDsFxRevs made(*device);
        ASSERT_TRUE(made.create(voice));
        enEngineCurveTable table;
        const std::int16_t filter = static_cast<std::int16_t>(random() % 3000);
        const std::int16_t damping = static_cast<std::int16_t>(random() % 300);
        setFlatCurves(table, {damping, filter, 0, static_cast<std::int16_t>(random() % 500),
                              static_cast<std::int16_t>(random() % 500), static_cast<std::int16_t>(random() % 500)});
        made.copyCurves(table);
        made.setMaximumRate(6144);
        wsDsFxRevs::noise().store(static_cast<std::uint16_t>(random()));
        made.setRate(static_cast<std::int64_t>(random() % 7000));
        const std::uint64_t phase = (random() % samples.size()) * 4096 + random() % 4096;
        made.setPhase(phase);

        Reference reference{samples, phase};
        std::int64_t lastInput = 0;
        // One player and one reference go through all three calls, so a wrong phase or filter
        // state left by a short call shows in the longer ones.
        for (int count : {1, 37, 500})
        {
            std::vector<std::int16_t> out(static_cast<std::size_t>(count));
            made.mix(out.data(), count);
            // The reference takes rate, filter and gains from the player, so only the synthesis is
            // compared; how those values come about is the matter of the tests above.
            EXPECT_EQ(out, reference.mix(count, 896 + made.rate(), made.filterFrequency(), made.filterDamping(),
                                         made.dryGain(), made.lowGain(), made.bandGain(), lastInput));
            EXPECT_EQ(made.phase(), reference.phase);
        }
    }
}

TEST_F(EngineSoundTest, TheThreadStreamsOnTheClockAndStopsAtOnce)
{
    const auto state = create();
    stream.update(voice, &listener, 1);
    ASSERT_TRUE(stream.started());
    machine.waitForLocks(*state, 2); // the clear of create, then the first fill
    EXPECT_EQ(state->locks[1], std::make_pair(0u, 8820u));
    // The first fill ends by starting the buffer and setting its cursor to 0
    // twice; a clock moved before that would be lost.
    machine.waitForPositionSets(*state, 2);

    machine.advance(1342); // the cursor reaches 2684: lead 6136, up to 12016
    machine.waitForLocks(*state, 3);
    EXPECT_EQ(state->locks[2], std::make_pair(8820u, 5880u));

    stream.requestStop(); // the clock stands: the stop itself wakes the thread
    // The thread has ended before destroy releases the buffer it writes to.
    stream.join();
    EXPECT_FALSE(stream.running);
    stream.destroy();
    EXPECT_TRUE(state->released);
}

// Kept outside the test because the callback captures nothing; atomic because the stream's thread
// may be the one that calls it.
std::atomic<int> raisesAsked{0};

TEST_F(EngineSoundTest, TheThreadAsksForAHigherPriorityAndStreamsWhenRefused)
{
    raisesAsked = 0;
    win32::setPriorityRequest([](win32::ThreadPriority priority) {
        if (priority == win32::ThreadPriority::TimeCritical)
            ++raisesAsked;
        return false;
    });
    const auto state = create();
    stream.update(voice, &listener, 1);
    machine.waitForLocks(*state, 2);
    EXPECT_EQ(state->locks[1], std::make_pair(0u, 8820u));
    stream.requestStop();
    stream.join();
    // Put back after the join, when the stream's thread can no longer ask.
    win32::setPriorityRequest(nullptr);
    EXPECT_EQ(raisesAsked, 1);
}

TEST_F(EngineSoundTest, AStreamStoppedBeforeItsFirstWakeJoinsAtOnce)
{
    // create comes before the failure is set, as it clears the buffer through a lock of its own.
    const auto state = create();
    machine.fail(dsHeadlessOp::lock, dsError::Generic); // nothing can be written
    stream.update(voice, &listener, 1);
    stream.requestStop();
    stream.join();
    EXPECT_EQ(wsThread::countStarted(), 0);
}

} // namespace
