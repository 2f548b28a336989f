// A body's orientation made unit: the shortcut for a quaternion already unit
// to float precision gives the bits the square root and divisions give, at
// the edges of the shortcut too, and is not taken where the control word
// would round the divisions otherwise.

#include "collision/primitives/moPrecisionGuard.h"
#include "physics/simulation/gaUnitQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

constexpr std::uint16_t kPrecisionMask = moPrecisionGuard::kPrecisionMask;
constexpr std::uint16_t kPrecision24 = 0x0000;
constexpr std::uint16_t kRoundingMask = moPrecisionGuard::kRoundingMask;
constexpr std::uint16_t kTowardZero = 0x0C00;
constexpr std::uint16_t kUpward = 0x0800;

bool sameBits(const geF4q& a, const geF4q& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

geF4q inFull(geF4q q)
{
    gaUnitQuaternion::normaliseInFull(q);
    return q;
}

geF4q shortened(geF4q q)
{
    gaUnitQuaternion::normalise(q);
    return q;
}

long double squaresOf(const geF4q& q)
{
    const long double w = q.w, x = q.x, y = q.y, z = q.z;
    return w * w + x * x + y * y + z * z;
}

// v moved by steps floats (down for a negative count).
float stepped(float v, int steps)
{
    const float towards = steps < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    for (int i = 0; i < std::abs(steps); ++i)
        v = std::nextafter(v, towards);
    return v;
}

// Quaternions at and around the shortcut's edge:
// - a turn about an oblique axis, rounded to float, each component moved a
//   few floats either way, so the squares stray from 1 by up to a few 2^-24;
// - one about x whose w is 1 or just below, or a power of two, with an x
//   whose square puts the squares on either side of 1 + 2^-24, where the
//   division starts to move a power of two.
std::vector<geF4q> sweep()
{
    std::vector<geF4q> out;
    for (int i = 0; i < 40; ++i)
    {
        const long double angle = 0.05L + 0.157L * i;
        const long double ax = 1.0L, ay = 0.3L * i - 2.0L, az = 0.7L - 0.11L * i;
        const long double n = std::sqrt(ax * ax + ay * ay + az * az);
        const long double s = std::sin(angle / 2) / n;
        const geF4q q(static_cast<float>(std::cos(angle / 2)), static_cast<float>(ax * s),
            static_cast<float>(ay * s), static_cast<float>(az * s));
        for (int component = 0; component < 4; ++component)
        {
            for (int steps = -3; steps <= 3; ++steps)
            {
                geF4q moved = q;
                float* const parts[4] = {&moved.w, &moved.x, &moved.y, &moved.z};
                *parts[component] = stepped(*parts[component], steps);
                *parts[(component + 1) % 4] = stepped(*parts[(component + 1) % 4], -steps / 2);
                out.push_back(moved);
            }
        }
    }
    for (float w : {1.0f, -1.0f, stepped(1.0f, -1), 0.5f, -0.5f})
    {
        for (int k = -40; k <= 40; ++k)
        {
            // x² from 2^-26 to 2^-22 in steps of 2^0.05.
            const float x = static_cast<float>(std::exp2(-12.0L + 0.025L * k));
            const float rest = w == 0.5f || w == -0.5f ? static_cast<float>(std::sqrt(0.75L)) : 0.0f;
            out.push_back({w, x, rest, -0.0f});
            out.push_back({w, -x, 0.0f, rest});
        }
    }
    return out;
}

TEST(gaUnitQuaternion, TheShortcutGivesTheDivisionsBits)
{
    // Extended precision, as the physics runs; the caller's is put back.
    const moPrecisionGuard extended;
    const float half = std::sqrt(0.5f);
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const float subnormal = std::numeric_limits<float>::denorm_min() * 3.0f;
    const struct
    {
        const char* what;
        geF4q given;
    } cases[] = {
        {"the identity", geF4q::identity},
        {"the identity turned round", {-1.0f, -0.0f, 0.0f, -0.0f}},
        {"four halves: the squares exactly 1", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"a half one float over: the squares 1 + 2^-24", {0.5f, 0.5f, 0.5f, stepped(0.5f, 1)}},
        {"a half one float under", {0.5f, -0.5f, 0.5f, stepped(0.5f, -1)}},
        {"a quarter turn", {half, 0.0f, half, -0.0f}},
        {"a quarter turn a float long", {stepped(half, 1), 0.0f, half, 0.0f}},
        {"a subnormal component", {1.0f, subnormal, -subnormal, 0.0f}},
        {"a NaN", {1.0f, nan, 0.0f, 0.0f}},
        {"an infinity", {inf, 0.0f, 0.0f, 0.0f}},
        {"collapsed", {0.0f, 0.0f, 0.0005f, 0.0f}},
        {"twice too long", {0.0f, 2.0f, 0.0f, 0.0f}},
        {"drifted", {0.6f, 0.0f, 0.0f, 0.8000001f}},
    };
    for (const auto& c : cases)
    {
        const geF4q full = inFull(c.given);
        const geF4q got = shortened(c.given);
        EXPECT_TRUE(sameBits(full, got)) << c.what << ": " << got.w << " " << got.x << " " << got.y << " " << got.z;
    }

    // Over the sweep both ways are taken, and the division moves some of the
    // quaternions the shortcut is not taken for.
    int kept = 0;
    int moved = 0;
    const std::uint16_t word = moPrecisionGuard::controlWord();
    for (const geF4q& q : sweep())
    {
        const geF4q full = inFull(q);
        ASSERT_TRUE(sameBits(full, shortened(q))) << q.w << " " << q.x << " " << q.y << " " << q.z;
        if (gaUnitQuaternion::divisionKeepsTheBits(squaresOf(q), word))
            ++kept;
        else if (!sameBits(full, q))
            ++moved;
    }
    EXPECT_GT(kept, 100);
    EXPECT_GT(moved, 100);
}

TEST(gaUnitQuaternion, AnotherRoundingOrPrecisionTakesTheDivisions)
{
    const std::uint16_t word = moPrecisionGuard::controlWord();
    if (word == 0)
        GTEST_SKIP() << "no x87 unit";
    const std::uint16_t extended = static_cast<std::uint16_t>(word | kPrecisionMask);
    const struct
    {
        const char* what;
        std::uint16_t controlWord;
    } cases[] = {
        {"single precision", static_cast<std::uint16_t>((extended & ~kPrecisionMask) | kPrecision24)},
        {"rounded toward zero", static_cast<std::uint16_t>((extended & ~kRoundingMask) | kTowardZero)},
        {"rounded upward", static_cast<std::uint16_t>((extended & ~kRoundingMask) | kUpward)},
    };
    // x² = 2^-30: the squares are 1 + 2^-30, and rounding in one direction
    // moves the 1 however close the quotient is.
    const geF4q nearlyUnit(1.0f, 0x1p-15f, 0.0f, 0.0f);
    for (const auto& c : cases)
    {
        moPrecisionGuard::setControlWord(c.controlWord);
        EXPECT_FALSE(gaUnitQuaternion::divisionKeepsTheBits(1.0L, c.controlWord)) << c.what;
        bool same = sameBits(inFull(nearlyUnit), shortened(nearlyUnit));
        for (const geF4q& q : sweep())
            same = same && sameBits(inFull(q), shortened(q));
        moPrecisionGuard::setControlWord(word);
        EXPECT_TRUE(same) << c.what;
    }
    moPrecisionGuard::setControlWord(extended);
    const bool takenAtExtended = gaUnitQuaternion::divisionKeepsTheBits(1.0L, extended);
    moPrecisionGuard::setControlWord(word);
    EXPECT_TRUE(takenAtExtended);
}

} // namespace
