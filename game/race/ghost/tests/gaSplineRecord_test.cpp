// The ghost payload: the sample codes, the position countdown and jump
// marker, a record read back, and the spline's lookup and evaluation.

#include "core/files/enByteReader.h"
#include "core/files/enDataBuffer.h"
#include "game/race/ghost/gaSplineRecord.h"
#include "game/race/ghost/gaSplineSampleCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// A level car facing +z at a position, other values as given.
gaSplineSample ghostCodecSample(const geF3v& position, float steering = 0.0f, float suspension = 0.0f, float spin = 0.0f)
{
    gaSplineSample sample;
    // Starting from the identity leaves forward at +z and up at +y, so the sample has no roll and
    // only the position varies between callers.
    geF44m transform = geF44m::identity;
    transform.setPosition(position);
    sample.setTransform(transform);
    sample.values[gaSplineSample::kSteering] = steering;
    for (int k = 0; k < 4; ++k)
    {
        sample.values[gaSplineSample::kSuspension + k] = suspension;
        sample.values[gaSplineSample::kSpin + k] = spin;
    }
    return sample;
}

// Copies the bytes from offset from to the end, so the result outlives the buffer. The offset must
// not exceed the buffer's size.
std::vector<std::uint8_t> ghostCodecBytes(const enDataBuffer& buffer, int from)
{
    return std::vector<std::uint8_t>(buffer.getData() + from, buffer.getData() + buffer.getSize());
}

// One sample encoded alone (full form): bytes 16.. are roll, steering,
// suspension 0 to 3 and spin.
std::vector<std::uint8_t> ghostCodecEncodeOne(const gaSplineSample& sample)
{
    enDataBuffer buffer;
    // A new codec has no earlier position to take a delta from, so its first sample goes out in
    // the full form. The fixed byte offsets used by the caller depend on that.
    gaSplineSampleCodec codec;
    codec.write(sample, buffer);
    EXPECT_EQ(buffer.getSize(), gaSplineSampleCodec::kFullSize);
    return ghostCodecBytes(buffer, 0);
}

// Writer and decoder are separate objects, so the decoder can rely on nothing but the bytes. The
// end check catches a read that takes fewer bytes than the write produced, which would shift each
// later sample of a stream.
gaSplineSample ghostCodecRoundTrip(const gaSplineSample& sample)
{
    enDataBuffer buffer;
    gaSplineSampleCodec writer;
    writer.write(sample, buffer);
    enByteReader reader(buffer.getData(), static_cast<std::size_t>(buffer.getSize()));
    gaSplineSampleCodec decoder;
    const gaSplineSample decoded = decoder.read(reader);
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.atEnd());
    return decoded;
}

// Codes round by adding a half and then truncating, so negative values land one step nearer zero
// than positive ones. Steering 1 gives 127.5 and code 127, while -1 gives -126.5 and code -126.
TEST(gaSplineSampleCodec, QuantisesSteeringSuspensionAndSpin)
{
    struct Case
    {
        const char* name;
        float steering, suspension, spin;
        std::int8_t steeringCode;
        std::uint8_t suspensionCode;
        std::int8_t spinCode;
        float steeringBack, spinBack;
    };
    // Spin is coded by its square root, which gives slow wheels finer steps. For spin 4 the root 2
    // scales by 127/24 to 10.58, which becomes code 11, or -10 when negative; they decode to about
    // 4.32 and -3.57.
    const float spin11 = (11.0f * 24.0f / 127.0f) * (11.0f * 24.0f / 127.0f);
    const float spin10 = (10.0f * 24.0f / 127.0f) * (10.0f * 24.0f / 127.0f);
    // Suspension spans 1.05 from -0.8 in 256 steps. The top value 0.25 would be code 256, so it is
    // held at 255, as are values further out; spin stops at code 127, which decodes to 24 squared,
    // or 576.
    const Case cases[] = {
        {"full right, lowest", 1.0f, -0.8f, 4.0f, 127, 0, 11, 1.0f, spin11},
        {"full left, highest, spinning back", -1.0f, 0.25f, -4.0f, -126, 255, -10, -126.0f / 127.0f, -spin10},
        {"beyond range", 3.0f, 9.0f, 1e6f, 127, 255, 127, 1.0f, 24.0f * 24.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const gaSplineSample sample = ghostCodecSample({1.0f, 2.0f, 3.0f}, c.steering, c.suspension, c.spin);
        const std::vector<std::uint8_t> bytes = ghostCodecEncodeOne(sample);
        // The bytes are unsigned, so a signed code must be cast back before it is compared: -126
        // is held as 130.
        EXPECT_EQ(static_cast<std::int8_t>(bytes[17]), c.steeringCode);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(bytes[18 + k], c.suspensionCode);
        EXPECT_EQ(static_cast<std::int8_t>(bytes[22]), c.spinCode);

        const gaSplineSample back = ghostCodecRoundTrip(sample);
        EXPECT_FLOAT_EQ(back.steering(), c.steeringBack);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(back.spin(k), c.spinBack);
        // Only the lowest value decodes exactly. Code 255 comes back as about 0.246, not the 0.25
        // that went in.
        EXPECT_FLOAT_EQ(back.suspension(0), c.suspensionCode * 1.05f / 256.0f - 0.8f);
    }
    EXPECT_NEAR(ghostCodecRoundTrip(ghostCodecSample({}, -1.0f)).steering(), -0.992f, 0.001f);
}

// A NaN passes through comparisons as false, so a plain range clamp may let it reach the integer
// cast. Steering must come out as code 0; for the other values the test asks only that the sample
// is written and read back whole.
TEST(gaSplineSampleCodec, ANaNValueCodesWithoutUndefinedCasts)
{
    const float nan = std::nanf("");
    gaSplineSample sample = ghostCodecSample({0.0f, 0.0f, 0.0f}, nan, nan, nan);
    sample.values[8] = nan; // the heading
    const gaSplineSample back = ghostCodecRoundTrip(sample);
    EXPECT_FLOAT_EQ(back.steering(), 0.0f);
}

// The heading's y is rebuilt as a root of what x and z leave of unit length, so its sign has to be
// kept apart. For (-0.48, -0.6, -0.64), 1 - 0.2304 - 0.4096 is 0.36, whose root 0.6 needs the
// minus sign back.
TEST(gaSplineSampleCodec, HeadingsKeepTheSignOfTheirUpComponent)
{
    struct Case
    {
        geF3v forward;
    };
    const float s = std::sqrt(0.5f);
    // The cases cover a heading that points down, one that is level, one with all components
    // negative and one that climbs while facing -z.
    const Case cases[] = {{{0.0f, -s, s}}, {{0.6f, 0.0f, 0.8f}}, {{-0.48f, -0.6f, -0.64f}}, {{0.0f, s, -s}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.forward.x << " " << c.forward.y << " " << c.forward.z);
        gaSplineSample sample = ghostCodecSample({5.0f, 1.0f, -2.0f});
        geF44m frame;
        buildLookAtMatrix44({}, c.forward, {0.0f, 1.0f, 0.0f}, frame);
        frame.setPosition({5.0f, 1.0f, -2.0f});
        sample.setTransform(frame);
        const gaSplineSample back = ghostCodecRoundTrip(sample);
        EXPECT_NEAR(back.row(2).x, c.forward.x, 1e-3f);
        // The tolerance is ten times wider than for x and z. At a level heading an error of 0.0001
        // under the root already becomes 0.01 in y.
        EXPECT_NEAR(back.row(2).y, c.forward.y, 1e-2f) << "the root magnifies rounding near level";
        EXPECT_NEAR(back.row(2).z, c.forward.z, 1e-3f);
        EXPECT_NEAR(back.row(1).y, frame.row(1).y, 1e-3f) << "a level frame has no roll";
        // Values 0 to 15 are the 4x4 matrix by rows, so this is its last corner. It must be
        // exactly 1 for the transform to stay affine.
        EXPECT_EQ(back.values[15], 1.0f);
    }

    // Only the heading row is overwritten, so it is parallel to the up row, which is still +y. A
    // sideways axis made from the cross product of those two would have no length, yet the heading
    // must survive exactly.
    gaSplineSample upward = ghostCodecSample({});
    upward.values[8] = 0.0f;
    upward.values[9] = 1.0f;
    upward.values[10] = 0.0f;
    const gaSplineSample back = ghostCodecRoundTrip(upward);
    EXPECT_FLOAT_EQ(back.row(2).x, 0.0f);
    EXPECT_FLOAT_EQ(back.row(2).y, 1.0f);
    EXPECT_FLOAT_EQ(back.row(2).z, 0.0f);
}

// Turning about z leaves the heading at +z, so only the right and up rows can show an error. The
// -2.5 case goes past a quarter turn: its up row has y of about -0.80, an overturned car.
TEST(gaSplineSampleCodec, RollIsKeptWithinItsQuantisation)
{
    for (float roll : {0.3f, -0.3f, 1.2f, -2.5f})
    {
        SCOPED_TRACE(roll);
        geF44m turn;
        turn.setRotation({0.0f, 0.0f, 1.0f}, roll);
        geF44m frame;
        geF44m::mul(turn, geF44m::identity, frame);
        frame.setPosition({1.0f, 2.0f, 3.0f});
        gaSplineSample sample;
        sample.setTransform(frame);
        const gaSplineSample back = ghostCodecRoundTrip(sample);
        // A code step is widest at large angles, and negative codes round toward zero.
        EXPECT_NEAR(back.row(1).x, frame.row(1).x, 0.07f);
        EXPECT_NEAR(back.row(1).y, frame.row(1).y, 0.07f);
        // The right row is checked as well, because it has to turn together with the up row for
        // the frame to stay square.
        EXPECT_NEAR(back.row(0).x, frame.row(0).x, 0.07f);
    }
}

// A full position is followed by at most ten deltas, then another full one, so a decoder's
// rounding is cleared at regular intervals. Of twelve samples, 0 and 11 are full and 1 to 10 are
// deltas.
TEST(gaSplineSampleCodec, TwelveCloseSamplesGoFullTenDeltasFull)
{
    enDataBuffer buffer;
    gaSplineSampleCodec writer;
    std::vector<gaSplineSample> samples;
    std::vector<int> sizes;
    for (int i = 0; i < 12; ++i)
    {
        // Each step moves at most 0.5 along an axis, far below the jump limit, so the countdown
        // alone decides the form.
        samples.push_back(ghostCodecSample({0.5f * i, 0.1f * i, -0.25f * i}));
        const int before = buffer.getSize();
        writer.write(samples.back(), buffer);
        sizes.push_back(buffer.getSize() - before);
    }
    std::vector<int> expected(12, gaSplineSampleCodec::kDeltaSize);
    expected.front() = expected.back() = gaSplineSampleCodec::kFullSize;
    EXPECT_EQ(sizes, expected);

    enByteReader reader(buffer.getData(), static_cast<std::size_t>(buffer.getSize()));
    // One decoder must read the whole run in order, since a delta has meaning only after the
    // samples before it. The same 0.01 bound applies to the tenth delta as to the first, so
    // rounding must not build up past it.
    gaSplineSampleCodec decoder;
    for (const gaSplineSample& sample : samples)
    {
        const gaSplineSample back = decoder.read(reader);
        EXPECT_NEAR(back.position().x, sample.position().x, 0.01f);
        EXPECT_NEAR(back.position().y, sample.position().y, 0.01f);
        EXPECT_NEAR(back.position().z, sample.position().z, 0.01f);
    }
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.atEnd());
}

// A move too large for a delta interrupts the countdown: a marker is written in place of the
// delta, and a full sample follows it.
TEST(gaSplineSampleCodec, AJumpBeyondTenWritesTheMarkerAndAFullPosition)
{
    enDataBuffer buffer;
    gaSplineSampleCodec writer;
    writer.write(ghostCodecSample({0.0f, 0.0f, 0.0f}), buffer);
    // This sample uses up one delta, so by the countdown alone the next would be a delta too. Its
    // larger size can then only come from the jump.
    writer.write(ghostCodecSample({1.0f, 0.0f, 0.0f}), buffer);
    const int before = buffer.getSize();
    writer.write(ghostCodecSample({1.0f, 0.0f, 11.5f}), buffer);
    EXPECT_EQ(buffer.getSize() - before, gaSplineSampleCodec::kMarkedFullSize);
    // The marker sits where a reader expects the first two bytes of a delta, so -1 is reserved
    // there. Copying the bytes out avoids a misaligned read.
    std::int16_t marker = 0;
    std::memcpy(&marker, buffer.getData() + before, sizeof(marker));
    EXPECT_EQ(marker, -1);
    float z = 0.0f;
    // The offset skips the two marker bytes and then x and y at four bytes each, which leads to z.
    std::memcpy(&z, buffer.getData() + before + 2 + 8, sizeof(z));
    EXPECT_EQ(z, 11.5f);
    // The countdown restarted: ten deltas follow.
    for (int i = 0; i < 10; ++i)
    {
        const int at = buffer.getSize();
        // The first pass repeats the jump's own position, and the others move by 1, so none of the
        // ten can trigger another jump.
        writer.write(ghostCodecSample({1.0f, 0.0f, 11.5f + i}), buffer);
        EXPECT_EQ(buffer.getSize() - at, gaSplineSampleCodec::kDeltaSize);
    }

    enByteReader reader(buffer.getData(), static_cast<std::size_t>(buffer.getSize()));
    gaSplineSampleCodec decoder;
    // The two earlier samples must be decoded first to bring the decoder to the state the writer
    // had at the marker. The third position is stored as whole floats, so z can be compared
    // exactly.
    decoder.read(reader);
    decoder.read(reader);
    EXPECT_EQ(decoder.read(reader).position().z, 11.5f);
}

// Builds a record whose fields nearly all differ in value, so that two fields swapped in the
// layout show up. The fourteen samples use all three forms: sample 0 is full, 7 and 8 are jumps of
// 40 in z out and back, and the others are deltas.
gaSplineRecord ghostCodecRecord()
{
    gaSplineRecord record;
    record.carType = enName("Imprezza");
    record.raceName = enName("Racetest/france2");
    record.carIndex = 2;
    record.startPosition = 5;
    record.raceTime = 95.25f;
    record.wheelBase = 2.6f;
    record.frontRideHeight = 0.3f;
    record.rearRideHeight = 0.31f;
    record.frontTrackWidth = 1.5f;
    record.rearTrackWidth = 1.48f;
    record.frontMaxDroop = 0.12f;
    record.splitTimes = {30.5f, 61.0f};
    for (int i = 0; i < 14; ++i)
        record.spline.insert(ghostCodecSample({3.0f * i, 0.2f, 40.0f * (i == 7)}, -1.0f, 0.1f, 2.0f), 0.2f * (i + 1));
    record.spline.cachedFraction = 0.25f;
    record.spline.cachedWeights = {0.1f, 0.2f, 0.3f, 0.4f};
    record.spline.cachedIndex = 9;
    // Both flags are set so that a reader which copied them, instead of clearing them, would be
    // noticed.
    record.spline.cachedIndexValid = true;
    record.spline.weightsValid = true;
    return record;
}

TEST(gaSplineRecord, APayloadReadsBackEveryField)
{
    const gaSplineRecord record = ghostCodecRecord();
    enDataBuffer buffer;
    record.write(buffer);
    enByteReader reader(buffer.getData(), static_cast<std::size_t>(buffer.getSize()));
    gaSplineRecord back;
    // A failed read leaves nothing worth comparing, so the test stops here. The values below are
    // compared exactly because floats outside the samples are not quantised.
    ASSERT_TRUE(back.read(reader));
    EXPECT_TRUE(reader.atEnd());

    EXPECT_EQ(back.carType, record.carType);
    EXPECT_EQ(back.raceName, record.raceName);
    EXPECT_EQ(back.carIndex, 2);
    EXPECT_EQ(back.startPosition, 5);
    EXPECT_EQ(back.raceTime, 95.25f);
    EXPECT_EQ(back.wheelBase, 2.6f);
    EXPECT_EQ(back.frontRideHeight, 0.3f);
    EXPECT_EQ(back.rearRideHeight, 0.31f);
    EXPECT_EQ(back.frontTrackWidth, 1.5f);
    EXPECT_EQ(back.rearTrackWidth, 1.48f);
    EXPECT_EQ(back.frontMaxDroop, 0.12f);
    EXPECT_EQ(back.splitTimes, record.splitTimes);
    EXPECT_EQ(back.spline.times, record.spline.times);
    EXPECT_EQ(back.spline.cachedFraction, 0.25f);
    EXPECT_EQ(back.spline.cachedWeights, record.spline.cachedWeights);
    EXPECT_EQ(back.spline.cachedIndex, 9);
    EXPECT_FALSE(back.spline.cachedIndexValid) << "the stored index is not trusted";
    EXPECT_FALSE(back.spline.weightsValid);
    EXPECT_FALSE(back.spline.loop);

    // The samples are what a lone decoder makes of the same codes.
    enDataBuffer samples;
    // The samples can't be compared with the originals, because coding changes them: steering -1
    // comes back as -126/127. Encoding them again on their own gives the values to expect.
    gaSplineSampleCodec writer;
    for (const gaSplineSample& sample : record.spline.samples)
        writer.write(sample, samples);
    enByteReader sampleReader(samples.getData(), static_cast<std::size_t>(samples.getSize()));
    gaSplineSampleCodec decoder;
    // Each turn of the loop takes one sample from the second reader, so the counts must agree
    // before it starts.
    ASSERT_EQ(back.spline.samples.size(), record.spline.samples.size());
    for (const gaSplineSample& sample : back.spline.samples)
        EXPECT_EQ(sample.values, decoder.read(sampleReader).values);
    // The jump to 40 was stored as a full position, so it comes back without rounding.
    EXPECT_EQ(back.spline.samples[7].position().z, 40.0f);
}

// Coding is not stable under repetition for negative values. The record is read back into itself,
// so the second pass codes -126/127: that gives -125.5 after the added half, which truncates to
// -125.
TEST(gaSplineRecord, RewritingMovesNegativeCodesOneStepTowardZero)
{
    gaSplineRecord record = ghostCodecRecord();
    for (int pass = 0; pass < 2; ++pass)
    {
        enDataBuffer buffer;
        record.write(buffer);
        enByteReader reader(buffer.getData(), static_cast<std::size_t>(buffer.getSize()));
        ASSERT_TRUE(record.read(reader));
    }
    EXPECT_FLOAT_EQ(record.spline.samples[0].steering(), -125.0f / 127.0f);
}

TEST(gaSplineRecord, AWriteOfManySplitTimesKeepsTheCountByte)
{
    gaSplineRecord record = ghostCodecRecord();
    // A count of 300 does not fit one byte and would wrap to 44, leaving the reader out of step
    // with the data behind it. The writer must stop at 255 times and give that same count.
    record.splitTimes.assign(300, 1.0f);
    enDataBuffer buffer;
    record.write(buffer);
    enByteReader reader(buffer.getData(), static_cast<std::size_t>(buffer.getSize()));
    gaSplineRecord back;
    ASSERT_TRUE(back.read(reader));
    EXPECT_EQ(back.splitTimes.size(), 255u);
}

// The result is a fractional index: the whole part is the span and the rest the way through it.
// Time 0.3 lies halfway from 0.2 to 0.4 and gives 0.5; times outside the range hold at the first
// or last index.
TEST(gaSpline, TimeToIndexWalksToTheSpanOfTheTime)
{
    gaSpline spline;
    spline.times = {0.2f, 0.4f, 0.6f};
    spline.samples.resize(3);
    struct Case
    {
        float time, index;
    };
    // The times go back and forth on one spline, so the walk has to work in both directions from
    // the index cached by the call before.
    const Case cases[] = {{0.1f, 0.0f}, {0.3f, 0.5f}, {5.0f, 2.0f}, {0.5f, 1.5f}, {0.2f, 0.0f}, {-3.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(spline.timeToIndex(c.time), c.index) << c.time;
    EXPECT_EQ(gaSpline{}.timeToIndex(3.0f), 0.0f);

    gaSpline equal;
    equal.times = {0.2f, 0.4f, 0.4f, 0.4f, 0.8f};
    equal.samples.resize(5);
    // The walk starts from the last index and must go back across the whole run of 0.4 at indices
    // 1 to 3. Spans inside that run have no length, so stopping in one would leave nothing to
    // divide by.
    equal.cachedIndex = 4;
    equal.cachedIndexValid = true;
    EXPECT_FLOAT_EQ(equal.timeToIndex(0.4f), 1.0f) << "the first of equal times";
    EXPECT_EQ(equal.cachedIndex, 1);

    gaSpline looping;
    looping.times = {0.0f, 1.0f, 2.0f};
    looping.samples.resize(3);
    looping.loop = true;
    // The period is the last time, 2, so 4.5 wraps to 0.5.
    EXPECT_FLOAT_EQ(looping.timeToIndex(4.5f), 0.5f);
    // 1e30 in floats lies 1 past a multiple of 7: on a period of 7 it is the
    // middle of the first span, however many periods came before.
    gaSpline sevenLong;
    sevenLong.times = {0.0f, 2.0f, 7.0f};
    sevenLong.samples.resize(3);
    sevenLong.loop = true;
    EXPECT_FLOAT_EQ(sevenLong.timeToIndex(1e30f), 0.5f) << "a huge time still wraps";
    EXPECT_FLOAT_EQ(looping.timeToIndex(2.0f), 2.0f) << "the period itself stays at the end";
    // Three whole periods leave a remainder of 0, which still counts as the end, index 2, and not
    // as the start.
    EXPECT_FLOAT_EQ(looping.timeToIndex(6.0f), 2.0f);

    // A period of microseconds a minute into the race: the exact remainder,
    // not that of a minute of subtractions, each rounded to the time's step.
    gaSpline brief;
    brief.times = {0.0f, 2e-6f, 4e-6f};
    brief.samples.resize(3);
    brief.loop = true;
    const float minute = 60.0f;
    // Near 60 neighbouring floats are about 3.8e-6 apart, almost a whole period. Both spans last
    // 2e-6, so dividing the remainder by that gives the index directly.
    EXPECT_FLOAT_EQ(brief.timeToIndex(minute), std::fmod(minute, 4e-6f) / 2e-6f);
}

TEST(gaSpline, EvaluationAtASampleTimeGivesThatSample)
{
    gaSpline spline;
    // The y values grow with the square of the index, so the path bends and a plain straight-line
    // blend would not pass for the curve everywhere.
    for (int i = 0; i < 6; ++i)
        spline.insert(ghostCodecSample({1.5f * i, 0.25f * i * i, -2.0f * i}, 0.1f * i, 0.01f * i, 3.0f * i), 0.2f * (i + 1));
    for (int k = 0; k < 6; ++k)
    {
        // The time is computed by the same expression as at insertion, so it matches the stored
        // float and the sample must come back exactly, with no trace of its neighbours.
        const gaSplineSample at = spline.evaluate(0.2f * (k + 1));
        EXPECT_EQ(at.values, spline.samples[k].values) << k;
    }
    // Time 0.5 is midway between samples 1 and 2, whose x are 1.5 and 3, so the curve must pass
    // through 2.25.
    const gaSplineSample between = spline.evaluate(0.5f);
    EXPECT_NEAR(between.position().x, 1.5f * 1.5f, 1e-4f) << "Catmull-Rom through evenly spaced points";
    EXPECT_EQ(between.values[15], 1.0f);

    // A cubic needs four control points. With two samples the first is returned even at 0.35,
    // which is nearer to the second.
    gaSpline few;
    few.insert(ghostCodecSample({7.0f, 0.0f, 0.0f}), 0.2f);
    few.insert(ghostCodecSample({9.0f, 0.0f, 0.0f}), 0.4f);
    EXPECT_EQ(few.evaluate(0.35f).position().x, 7.0f) << "three samples or fewer stand still";
}

// The x value labels each sample by its order of insertion. Sample 2 goes in front with the
// earlier time, and 3 lands behind 1 at the same time, which shows that samples move along with
// their times.
TEST(gaSpline, InsertKeepsTimeOrderAndPutsEqualTimesLast)
{
    gaSpline spline;
    spline.insert(ghostCodecSample({1.0f, 0.0f, 0.0f}), 0.4f);
    spline.insert(ghostCodecSample({2.0f, 0.0f, 0.0f}), 0.2f);
    spline.insert(ghostCodecSample({3.0f, 0.0f, 0.0f}), 0.4f);
    EXPECT_EQ(spline.times, (std::vector<float>{0.2f, 0.4f, 0.4f}));
    EXPECT_EQ(spline.samples[1].position().x, 1.0f);
    EXPECT_EQ(spline.samples[2].position().x, 3.0f);
}

} // namespace
