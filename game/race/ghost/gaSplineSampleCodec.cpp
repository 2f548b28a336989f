/*
 * Packs a pose into 17, 23 or 25 bytes and unpacks it again, with some loss. Writer and reader run
 * the same countdown and the same decoded last position, so each knows without a flag whether a
 * delta or a full position comes next. The orientation is stored as the heading's x and z, with
 * the sign of y folded into z's code, and a roll against a level frame that both sides build from
 * the heading. A change to one side's order, scales or state has to be made on the other.
 */
#include "game/race/ghost/gaSplineSampleCodec.h"

#include "core/files/enByteReader.h"
#include "core/files/enDataBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
constexpr int kDeltasPerFull = 10;
constexpr float kDeltaRange = 10.0f;
constexpr float kDeltaScaleXZ = 32767.0f;
constexpr float kDeltaScaleY = 16383.0f;
// Shifts the y code into positive numbers, which leaves negative ones free for the marker: a y
// delta of 0 is stored as 16384, 10 as 32767 and -10 as 2.
constexpr std::int16_t kDeltaYBias = 16384;
constexpr std::int16_t kFullMarker = -1;
constexpr float kHeadingScaleX = 32767.0f;
constexpr float kHeadingScaleZ = 16383.0f;
constexpr std::int16_t kHeadingUpBias = 16384;
constexpr float kByteScale = 127.0f;
constexpr float kSuspensionBias = 0.8f;
constexpr float kSuspensionSteps = 256.0f;
constexpr float kSuspensionRange = 1.05f;
constexpr float kSpinScale = 24.0f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kLevelAgreement = 0.5f;
const geF3v kSplineSampleCodecUp{0.0f, 1.0f, 0.0f};

// trunc(x + 0.5) of a value limited to [low, high] first; NaN codes as 0.
int code(float x, float low, float high)
{
    if (std::isnan(x))
        return 0;
    // The limits come before the cast, since converting a float outside int's range is undefined.
    // The cast cuts towards zero, so 2.7 gives 3 but -2.7 gives -2.
    return static_cast<int>(std::clamp(x, low, high) + 0.5f);
}

// Taking the root before coding gives small values finer steps, and signedSquare undoes it. A roll
// of 0.01 pi becomes 0.1, code 13, and comes back as about 0.0105 pi; without the root it would be
// code 1.
float signedSquareRoot(float x)
{
    return x < 0.0f ? -std::sqrt(-x) : std::sqrt(x);
}

float signedSquare(float x)
{
    return x < 0.0f ? -(x * x) : x * x;
}

template <class T>
void splineSampleCodecPut(enDataBuffer& buffer, T value)
{
    buffer.Write(&value, sizeof(T));
}

// The frame looking along the heading from the position, level with the
// world's up.
geF44m lookFrame(const geF3v& position, const geF3v& forward)
{
    geF44m frame;
    buildLookAtMatrix44(position, position + forward, kSplineSampleCodecUp, frame);
    return frame;
}
} // namespace

void gaSplineSampleCodec::write(const gaSplineSample& sample, enDataBuffer& buffer)
{
    const geF3v position = sample.position();
    // Starts at 0, so the first sample drops it to -1 and is written in full. The reset to 10 then
    // allows ten deltas, and without jumps samples 0, 11 and 22 are full.
    --m_countdown;
    bool full = m_countdown < 0;
    if (!full)
    {
        const geF3v d = position - m_last;
        // NaN counts as out of range, so it goes out as a float.
        const bool inRange = std::fabs(d.x) <= kDeltaRange && std::fabs(d.y) <= kDeltaRange &&
                             std::fabs(d.z) <= kDeltaRange;
        if (inRange)
        {
            const auto y = static_cast<std::int16_t>(code(d.y * kDeltaScaleY / kDeltaRange, -kDeltaScaleY, kDeltaScaleY) + kDeltaYBias);
            const auto x = static_cast<std::int16_t>(code(d.x * kDeltaScaleXZ / kDeltaRange, -kDeltaScaleXZ, kDeltaScaleXZ));
            const auto z = static_cast<std::int16_t>(code(d.z * kDeltaScaleXZ / kDeltaRange, -kDeltaScaleXZ, kDeltaScaleXZ));
            // y goes first because the reader tells a delta from the marker by the sign of this
            // code.
            splineSampleCodecPut(buffer, y);
            splineSampleCodecPut(buffer, x);
            splineSampleCodecPut(buffer, z);
            // Moves by the decoded delta, not the true one, so rounding does not add up. An x step
            // of 1.0 is stored as 3277 and decodes to about 1.00009; the next delta starts from
            // there and makes up the difference.
            m_last += geF3v{x * kDeltaRange / kDeltaScaleXZ, (y - kDeltaYBias) * kDeltaRange / kDeltaScaleY,
                            z * kDeltaRange / kDeltaScaleXZ};
        }
        else
        {
            splineSampleCodecPut(buffer, kFullMarker);
            full = true;
        }
    }
    if (full)
    {
        splineSampleCodecPut(buffer, position.x);
        splineSampleCodecPut(buffer, position.y);
        splineSampleCodecPut(buffer, position.z);
        m_last = position;
        // Reset after a marked jump too, just as the reader does, or the two countdowns would
        // drift apart.
        m_countdown = kDeltasPerFull;
    }

    const geF3v forward = sample.row(2);
    const int h = code(forward.z * kHeadingScaleZ, -kHeadingScaleZ, kHeadingScaleZ);
    splineSampleCodecPut(buffer, static_cast<std::int16_t>(code(forward.x * kHeadingScaleX, -kHeadingScaleX, kHeadingScaleX)));
    // h stays within 16383 either way, so the sum is positive for an upward or level heading and
    // the difference is negative for a downward one. A z of 0 is stored as 16384 or -16384.
    splineSampleCodecPut(buffer, static_cast<std::int16_t>(forward.y >= 0.0f ? h + kHeadingUpBias : h - kHeadingUpBias));

    // The roll about the heading, from the level frame's up to the car's.
    const geF44m level = lookFrame(position, forward);
    const geF3v up = sample.row(1);
    // Rounding can push the dot product just past 1, where acos would give NaN. acos gives only
    // the size of the angle; the side comes from the level frame's row 0.
    float angle = std::acos(std::clamp(dot(level.row(1), up), -1.0f, 1.0f));
    if (dot(level.row(0), up) < 0.0f)
        angle = -angle;
    splineSampleCodecPut(buffer, static_cast<std::int8_t>(code(signedSquareRoot(angle / kPi) * kByteScale, -128.0f, 127.0f)));

    splineSampleCodecPut(buffer, static_cast<std::int8_t>(code(sample.steering() * kByteScale, -128.0f, 127.0f)));
    for (int k = 0; k < gaSplineSample::kWheelCount; ++k)
        splineSampleCodecPut(buffer, static_cast<std::uint8_t>(code((sample.suspension(k) + kSuspensionBias) * kSuspensionSteps / kSuspensionRange, 0.0f, 255.0f)));
    // One byte carries the mean of the four spins. A mean of 4 has the root 2, code 11, and comes
    // back as about 4.32 on every wheel.
    float spin = 0.0f;
    for (int k = 0; k < gaSplineSample::kWheelCount; ++k)
        spin += sample.spin(k);
    spin /= static_cast<float>(gaSplineSample::kWheelCount);
    splineSampleCodecPut(buffer, static_cast<std::int8_t>(code(signedSquareRoot(spin) * kByteScale / kSpinScale, -128.0f, 127.0f)));
}

gaSplineSample gaSplineSampleCodec::read(enByteReader& bytes)
{
    --m_countdown;
    bool full = m_countdown < 0;
    if (!full)
    {
        const std::int16_t y = bytes.i16();
        // The marker has been consumed at this point, so the three floats are next in the stream.
        if (y < 0)
            full = true;
        else
        {
            const std::int16_t x = bytes.i16();
            const std::int16_t z = bytes.i16();
            m_last += geF3v{x * kDeltaRange / kDeltaScaleXZ, (y - kDeltaYBias) * kDeltaRange / kDeltaScaleY,
                            z * kDeltaRange / kDeltaScaleXZ};
        }
    }
    if (full)
    {
        const float x = bytes.f32();
        const float y = bytes.f32();
        const float z = bytes.f32();
        m_last = {x, y, z};
        m_countdown = kDeltasPerFull;
    }

    geF3v forward;
    forward.x = bytes.i16() / kHeadingScaleX;
    const std::int16_t c = bytes.i16();
    const bool upward = c > 0;
    forward.z = (upward ? c - kHeadingUpBias : c + kHeadingUpBias) / kHeadingScaleZ;
    const float rest = 1.0f - forward.x * forward.x - forward.z * forward.z;
    // Rounding may leave x² + z² just above 1: the heading is then level.
    forward.y = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    if (!upward)
        forward.y = -forward.y;

    const float roll = signedSquare(bytes.i8() / kByteScale) * kPi;
    // Built from the decoded position and heading, so it can differ from the writer's frame by
    // their rounding.
    const geF44m level = lookFrame(m_last, forward);
    const float cosine = std::cos(roll);
    const float sine = std::sin(roll);
    gaSplineSample sample;
    geF44m transform = geF44m::identity;
    // Inverts the writer's measurement: the car's up has the roll's cosine along the level row 1
    // and its sine along the level row 0.
    transform.setRow(0, level.row(0) * cosine - level.row(1) * sine);
    transform.setRow(1, level.row(0) * sine + level.row(1) * cosine);
    // A vertical heading has no level frame: the heading stands as it is.
    transform.setRow(2, dot(level.row(2), forward) > kLevelAgreement ? level.row(2) : forward);
    transform.setRow(3, m_last);
    sample.setTransform(transform);
    sample.setFourthColumn();

    sample.values[gaSplineSample::kSteering] = bytes.i8() / kByteScale;
    for (int k = 0; k < gaSplineSample::kWheelCount; ++k)
        sample.values[gaSplineSample::kSuspension + k] = bytes.u8() * kSuspensionRange / kSuspensionSteps - kSuspensionBias;
    const float spin = signedSquare(bytes.i8() * kSpinScale / kByteScale);
    for (int k = 0; k < gaSplineSample::kWheelCount; ++k)
        sample.values[gaSplineSample::kSpin + k] = spin;
    return sample;
}
