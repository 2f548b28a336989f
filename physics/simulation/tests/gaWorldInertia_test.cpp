// The world inertia kept for its rotation and inertia: made again whenever
// a bit of either or the x87 control word differs from the last call's.

#include "collision/primitives/moPrecisionGuard.h"
#include "physics/simulation/gaWorldInertia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

constexpr std::uint16_t kPrecisionMask = 0x0300;
constexpr std::uint16_t kPrecision24 = 0x0000;

bool sameBits(const geF33m& a, const geF33m& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Every entry negative zero: a static body's inertia with its signs flipped.
geF33m negativeZeros()
{
    geF33m m;
    for (auto& row : m.m)
        for (float& v : row)
            v = -0.0f;
    return m;
}

// A rotation about y by an angle picked by i, a diagonal inertia from i.
geF33m rotationFor(int i)
{
    const float c = std::cos(0.37f * static_cast<float>(i));
    const float s = std::sin(0.37f * static_cast<float>(i));
    geF33m r = geF33m::identity;
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    return r;
}

geF33m inertiaFor(int i)
{
    geF33m m = geF33m::identity;
    m.m[0][0] = 1.0f / (3.0f + static_cast<float>(i));
    m.m[1][1] = 1.0f / (7.0f + static_cast<float>(i));
    m.m[2][2] = 1.0f / (11.0f + static_cast<float>(i));
    return m;
}

TEST(gaWorldInertia, EveryAnswerIsTheProductOfItsOwnInputsBitForBit)
{
    geF33m signedIdentity = geF33m::identity;
    signedIdentity.m[0][1] = -0.0f;
    ASSERT_FALSE(sameBits(gaWorldInertia::compute(geF33m::identity, negativeZeros()),
                          gaWorldInertia::compute(signedIdentity, negativeZeros())))
        << "a zero's sign in the rotation shows in the product";
    geF33m changedInertia = inertiaFor(1);
    changedInertia.m[1][1] = 0.5f;

    struct Case
    {
        const char* what;
        geF33m rotation;
        geF33m inertia;
    };
    const Case cases[] = {
        {"first", rotationFor(1), inertiaFor(1)},
        {"asked again", rotationFor(1), inertiaFor(1)},
        {"turned", rotationFor(2), inertiaFor(1)},
        {"inertia changed", rotationFor(2), changedInertia},
        {"back", rotationFor(1), inertiaFor(1)},
        {"zeros", geF33m::identity, negativeZeros()},
        {"a zero's sign", signedIdentity, negativeZeros()},
        {"the sign back", geF33m::identity, negativeZeros()},
    };
    gaWorldInertia world;
    for (const Case& c : cases)
        EXPECT_TRUE(sameBits(world.of(c.rotation, c.inertia), gaWorldInertia::compute(c.rotation, c.inertia))) << c.what;
}

TEST(gaWorldInertia, AnotherControlWordMakesItAgain)
{
    const std::uint16_t word = moPrecisionGuard::controlWord();
    if (word == 0)
        GTEST_SKIP() << "no x87 unit";
    const auto withPrecision = [word](std::uint16_t precision) {
        moPrecisionGuard::setControlWord(static_cast<std::uint16_t>((word & ~kPrecisionMask) | precision));
    };
    // A pair whose product rounds differently at single precision.
    int found = -1;
    for (int i = 0; i < 200 && found < 0; ++i)
    {
        const geF33m wide = gaWorldInertia::compute(rotationFor(i), inertiaFor(i));
        withPrecision(kPrecision24);
        const geF33m narrow = gaWorldInertia::compute(rotationFor(i), inertiaFor(i));
        moPrecisionGuard::setControlWord(word);
        if (!sameBits(wide, narrow))
            found = i;
    }
    ASSERT_GE(found, 0);

    gaWorldInertia world;
    const geF33m wide = world.of(rotationFor(found), inertiaFor(found));
    withPrecision(kPrecision24);
    const geF33m narrow = world.of(rotationFor(found), inertiaFor(found));
    const geF33m expected = gaWorldInertia::compute(rotationFor(found), inertiaFor(found));
    moPrecisionGuard::setControlWord(word);
    EXPECT_TRUE(sameBits(narrow, expected));
    EXPECT_FALSE(sameBits(narrow, wide));
    EXPECT_TRUE(sameBits(world.of(rotationFor(found), inertiaFor(found)), wide)) << "and again under the first word";
}

} // namespace
