/*
 * Checks that kept ground axes, and the tilt kept with them, are taken again whenever an input
 * changes. Each case puts earlier questions to one object, then compares its last answer bit for
 * bit with a fresh object's and with the formulas written out. The tilt belongs to the latest of()
 * call, so it is read after it.
 */
#include "physics/vehicle/gaGroundAxes.h"

#include "physics/vehicle/gaVehicleMath_local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
struct Ask
{
    geF3v x;
    geF3v n;
};

bool sameBits(const geF3v& a, const geF3v& b)
{
    // Bytes are compared because == takes 0 and -0 as equal, which is the very difference the
    // signed zero case looks for.
    return std::memcmp(&a, &b, sizeof(geF3v)) == 0;
}

// The kept axes never outlive a change of either input: after any earlier
// questions the answer is, bit for bit, that of axes asked only this.
TEST(gaGroundAxesTest, AChangeOfEitherAxisTakesTheAxesAgain)
{
    const geF3v level{0.0f, 1.0f, 0.0f};
    const geF3v slope = gaUnitOrZero({0.1f, 1.0f, -0.2f});
    const geF3v straight{1.0f, 0.0f, 0.0f};
    const geF3v turned = gaUnitOrZero({0.98f, 0.02f, 0.2f});
    struct Case
    {
        const char* name;
        std::vector<Ask> before;
        Ask last;
    };
    const Case cases[] = {
        {"the ground changes", {{straight, level}}, {straight, slope}},
        {"the body turns", {{straight, slope}}, {turned, slope}},
        {"both change", {{straight, level}}, {turned, slope}},
        {"asked again alike", {{turned, slope}}, {turned, slope}},
        {"back to an earlier pair", {{straight, level}, {turned, level}}, {straight, level}},
        {"the normal's zero changes sign", {{straight, {0.0f, 1.0f, 0.0f}}}, {straight, {0.0f, 1.0f, -0.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaGroundAxes kept;
        for (const Ask& ask : c.before)
        {
            kept.of(ask.x, ask.n);
            kept.lastTilt(); // the tilt is kept too, and must not outlive the pair
        }
        const gaGroundAxes::Axes answer = kept.of(c.last.x, c.last.n);
        const float tilt = kept.lastTilt();
        gaGroundAxes fresh;
        const gaGroundAxes::Axes expected = fresh.of(c.last.x, c.last.n);
        // Rounding can carry the dot product of two unit vectors just past 1, where asin gives
        // NaN, hence the clamp.
        const float expectedTilt = std::asin(std::clamp(dot(c.last.n, c.last.x), -1.0f, 1.0f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(tilt), std::bit_cast<std::uint32_t>(fresh.lastTilt()));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(tilt), std::bit_cast<std::uint32_t>(expectedTilt));
        EXPECT_TRUE(sameBits(answer.along, expected.along));
        EXPECT_TRUE(sameBits(answer.across, expected.across));
        // For x = (1, 0, 0) and n = (0, 1, 0), along is (0, 0, 1) and across is (1, 0, 0).
        EXPECT_TRUE(sameBits(expected.along, gaUnitOrZero(cross(c.last.x, c.last.n))));
        EXPECT_TRUE(sameBits(expected.across, gaUnitOrZero(cross(c.last.n, cross(c.last.x, c.last.n)))));
    }
}

// Parallel axes have no ground direction: zero, not NaN.
TEST(gaGroundAxesTest, AnXAxisAlongTheNormalGivesZeroAxes)
{
    gaGroundAxes axes;
    // The cross product of parallel axes has no length, so scaling it to a unit vector would
    // divide 0 by 0.
    const gaGroundAxes::Axes a = axes.of({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(a.along, geF3v());
    EXPECT_EQ(a.across, geF3v());
}
} // namespace
