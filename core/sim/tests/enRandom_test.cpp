/*
 * Checks the generator against a plain reference: a draw multiplies the state by 48271 modulo
 * 2147483647 and turns the low 24 bits of the new state into a fraction in [0, 1). The range draws
 * scale that same fraction, so a number costs one step whatever its type. The shared instance
 * keeps its state between uses, so the test that drives it resets it first.
 */
#include "core/sim/enRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace
{
constexpr double kTwoPowMinus24 = 1.0 / 16777216.0;

// The plain form of the step, in 64 bits, to check the overflow-free one.
std::int32_t nextState(std::int32_t state)
{
    // The product can reach about 1.04e14, so the state is widened before the multiplication; the
    // remainder fits 32 bits again.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(state) * 48271 % 2147483647);
}

TEST(enRandom, FirstFloatIsTheLow24BitsOfTheFirstProduct)
{
    enRandom random;
    const float first = random.getFloat();
    EXPECT_EQ(random.getState(), 48271 * 12345);
    EXPECT_EQ((48271 * 12345) & 0xFFFFFF, 8702935);
    // A float holds 24 significant bits, so the fraction is exact and can be compared for
    // equality: 595905495 - 35 x 16777216 = 8702935.
    EXPECT_EQ(first, static_cast<float>(8702935 * kTwoPowMinus24));
    EXPECT_NEAR(first, 0.5187353f, 1e-7f);
}

TEST(enRandom, StepMatchesThePlainModularProductOverALongRun)
{
    enRandom random;
    std::int32_t expected = enRandom::kSeed;
    for (int i = 0; i < 100000; ++i)
    {
        expected = nextState(expected);
        const float value = random.getFloat();
        ASSERT_EQ(random.getState(), expected) << "step " << i;
        ASSERT_EQ(value, static_cast<float>((expected & 0xFFFFFF) * kTwoPowMinus24));
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(enRandom, RangesScaleTheFractionOfOneStep)
{
    enRandom random;
    EXPECT_EQ(random.getIntRange(0, 10), 5); // floor(10 x 0.5187...)
    random.reset();
    EXPECT_EQ(random.getFloatRange(2.0f, 4.0f), 2.0f + 2.0f * static_cast<float>(8702935 * kTwoPowMinus24));
    // An empty range gives its lower bound and still uses up a draw, which the state check below
    // counts.
    EXPECT_EQ(random.getIntRange(5, 5), 5);
    EXPECT_EQ(random.getState(), nextState(48271 * 12345)); // two steps: every draw is one

    for (int i = 0; i < 1000; ++i)
    {
        // The upper bound is excluded: a fraction below 1 times a width of 1 floors to 0.
        ASSERT_EQ(random.getIntRange(0, 1), 0);
        const std::int32_t r = random.getIntRange(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 4);
        // The widest range must not overflow.
        const std::int32_t wide = random.getIntRange(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(enRandom, ResetRepeatsTheSequence)
{
    enRandom& shared = enRandom::instance();
    shared.reset();
    float first[8];
    for (float& value : first)
        value = shared.getFloat();
    shared.reset();
    EXPECT_EQ(shared.getState(), enRandom::kSeed);
    for (float value : first)
        EXPECT_EQ(shared.getFloat(), value);

    enRandom fresh;
    shared.reset();
    EXPECT_EQ(fresh.getFloat(), shared.getFloat());
}
}
