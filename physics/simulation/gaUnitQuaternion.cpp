#include "physics/simulation/gaUnitQuaternion.h"

#include "collision/primitives/moPrecisionGuard.h"

#include <cmath>

namespace
{
// Below this length the orientation has collapsed and is restarted.
constexpr long double kMinimumLength = 0.001L;

// Why the squares' distance from 1 decides. Let s = 1 + e be the squares:
// - e is exact, s lying within a factor of two of 1.
// - The root is within |e|/2·(1 + |e|) + 2^-53 of 1, so each quotient c/L,
//   rounded, lies within |c|·E of c, where E < |e|/2 + 2^-47 for the e
//   allowed below.
// - A float c rounds back to itself from anywhere closer than half the
//   spacing of the floats around it: at least |c|·2^-25, a power of two's
//   smaller spacing below it included; a zero or a subnormal only gains.
// - |e|·2^24 ≤ 1 − 2^-10 makes E < 2^-25 with a margin (2^-35 of |c|) far
//   wider than the second-order and rounding terms, so no tie is reached.
// A NaN or infinite sum fails the test.
constexpr long double kSignificandSpan = 0x1p24L;
constexpr long double kMargin = 1.0L - 0x1p-10L;

long double squaresOf(const geF4q& q)
{
    const long double w = q.w, x = q.x, y = q.y, z = q.z;
    return w * w + x * x + y * y + z * z;
}

void divideByLength(geF4q& q, long double squares)
{
    const long double length = std::sqrt(squares);
    if (length < kMinimumLength)
    {
        q = geF4q::identity;
        return;
    }
    const long double w = q.w, x = q.x, y = q.y, z = q.z;
    q.set(static_cast<float>(w / length), static_cast<float>(x / length), static_cast<float>(y / length),
        static_cast<float>(z / length));
}
} // namespace

bool gaUnitQuaternion::divisionKeepsTheBits(long double squares, std::uint16_t controlWord)
{
    // At least a 53-bit significand for the sum, the root and the quotients,
    // each rounded to nearest.
    if (!moPrecisionGuard::carriesDouble(controlWord) || !moPrecisionGuard::roundsToNearest(controlWord))
        return false;
    return std::fabs(squares - 1.0L) * kSignificandSpan <= kMargin;
}

bool gaUnitQuaternion::keeps(const geF4q& q, std::uint16_t controlWord)
{
    return divisionKeepsTheBits(squaresOf(q), controlWord);
}

void gaUnitQuaternion::normalise(geF4q& q)
{
    // Read first: a call leaves no x87 register live, so read after the
    // sum it would make the sum go through memory.
    normalise(q, moPrecisionGuard::controlWord());
}

void gaUnitQuaternion::normalise(geF4q& q, std::uint16_t controlWord)
{
    const long double squares = squaresOf(q);
    if (divisionKeepsTheBits(squares, controlWord))
        return;
    divideByLength(q, squares);
}

void gaUnitQuaternion::normaliseInFull(geF4q& q)
{
    divideByLength(q, squaresOf(q));
}
