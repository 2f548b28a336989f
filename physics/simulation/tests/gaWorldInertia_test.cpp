// The world inertia kept for its rotation and inertia: made again whenever
// a bit of either or the x87 control word differs from the last call's.

#include "collision/primitives/moPrecisionGuard.h"
#include "core/geometry/geF4q.h"
#include "physics/simulation/gaWorldInertia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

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

// A rotation from the unit quaternion along (1, i, 2i + 1) turned by an
// angle picked by i: no entry is zero.
geF33m obliqueRotation(int i)
{
    const long double angle = 0.1L + 0.61L * i;
    const long double x = 1.0L, y = i, z = 2.0L * i + 1.0L;
    const long double n = std::sqrt(x * x + y * y + z * z);
    const long double s = std::sin(angle / 2) / n;
    geF4q q(static_cast<float>(std::cos(angle / 2)), static_cast<float>(x * s), static_cast<float>(y * s),
        static_cast<float>(z * s));
    geF33m r;
    q.toMatrix33(r);
    return r;
}

// A body's inverse inertia: a diagonal, with off-diagonal zeros of the sign
// picked by the bits of signs.
geF33m diagonalInertia(int i, unsigned signs)
{
    geF33m m = inertiaFor(i);
    int bit = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (a != b)
                m.m[a][b] = (signs >> bit++) & 1U ? -0.0f : 0.0f;
    return m;
}

TEST(gaWorldInertia, ADiagonalInertiaGivesTheFullProductsBits)
{
    // Extended precision, as the physics runs; the caller's is put back.
    const moPrecisionGuard extended;
    const std::uint16_t word = moPrecisionGuard::controlWord();
    // Turned every way, with every sign of the off-diagonal zeros.
    for (int i = 0; i < 64; ++i)
    {
        for (unsigned signs : {0U, 0x3FU, 0x15U, 0x2AU})
        {
            const geF33m r = obliqueRotation(i);
            const geF33m inertia = diagonalInertia(i, signs);
            ASSERT_TRUE(sameBits(gaWorldInertia::compute(r, inertia), gaWorldInertia::computeInFull(r, inertia)))
                << "rotation " << i << " signs " << signs;
        }
    }
    // Inputs the shorter way does not hold for.
    struct Case
    {
        const char* what;
        int row;
        int column;
        float rotationEntry;
        float inertiaEntry;
    };
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"a zero in the rotation", 0, 1, 0.0f, 0.0f},
        {"a negative zero in the rotation", 2, 0, -0.0f, 0.0f},
        {"an infinity in the rotation", 1, 1, inf, 0.0f},
        {"a NaN in the rotation", 1, 2, nan, 0.0f},
        {"an inertia not diagonal", 0, 2, 0.5f, 0.25f},
        {"a zero on the inertia's diagonal", 1, 1, 0.5f, 0.0f},
        {"a NaN on the inertia's diagonal", 2, 2, 0.5f, nan},
        {"a NaN off the inertia's diagonal", 2, 1, 0.5f, nan},
    };
    // A quarter turn about z with zeros of both signs, whose product has a
    // zero of another sign where every product of a row is taken.
    geF33m quarterTurn = geF33m::zero;
    quarterTurn.m[0][0] = -0.0f;
    quarterTurn.m[0][1] = 1.0f;
    quarterTurn.m[0][2] = -0.0f;
    quarterTurn.m[1][0] = 1.0f;
    quarterTurn.m[1][1] = -0.0f;
    quarterTurn.m[2][2] = -1.0f;
    for (unsigned signs : {0U, 0x3FU, 0x15U})
        EXPECT_TRUE(sameBits(gaWorldInertia::compute(quarterTurn, diagonalInertia(2, signs)),
                             gaWorldInertia::computeInFull(quarterTurn, diagonalInertia(2, signs))))
            << "zeros of both signs in the rotation, signs " << signs;
    for (const Case& c : cases)
    {
        geF33m r = obliqueRotation(5);
        geF33m inertia = diagonalInertia(5, 0x15U);
        r.m[c.row][c.column] = c.rotationEntry;
        if (c.inertiaEntry != 0.0f || c.row == c.column)
            inertia.m[c.row][c.column] = c.inertiaEntry;
        EXPECT_TRUE(sameBits(gaWorldInertia::compute(r, inertia), gaWorldInertia::computeInFull(r, inertia)))
            << c.what;
    }
    if (word == 0)
        return;
    // At single precision a product of two floats is rounded.
    moPrecisionGuard::setControlWord(static_cast<std::uint16_t>((word & ~kPrecisionMask) | kPrecision24));
    for (int i = 0; i < 64; ++i)
    {
        const geF33m r = obliqueRotation(i);
        const geF33m inertia = diagonalInertia(i, 0U);
        EXPECT_TRUE(sameBits(gaWorldInertia::compute(r, inertia), gaWorldInertia::computeInFull(r, inertia)))
            << "single precision, rotation " << i;
    }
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
