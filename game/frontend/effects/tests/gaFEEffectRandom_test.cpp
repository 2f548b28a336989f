// The effects' random sources: the plain generator is the C standard's
// example one, whose bit 4 is the coin; the skewed draws lean towards their
// lower bound and take one draw when the first lands on it.

#include "game/frontend/effects/gaFEEffectRandom.h"

#include "game/frontend/effects/tests/gaFEEffectsScriptedRandom.h"

#include <gtest/gtest.h>

TEST(gaFEEffectRandomTest, ThePlainGeneratorIsTheStandardsExampleAndItsBitFourTheCoin)
{
    gaFEEffectRandom random;
    // The sequence of the C standard's example rand() from seed 1.
    for (const std::int32_t expected : {16838, 5758, 10113, 17515, 31051})
        EXPECT_EQ(random.nextPlain(), expected);
    gaFEEffectRandom coins;
    for (const bool expected : {false, true, false, false, false})
        EXPECT_EQ(coins.coinFlip(), expected);
}

TEST(gaFEEffectRandomTest, SkewedDrawsRangeUpToAFirstDraw)
{
    const struct
    {
        const char* name;
        std::deque<float> fractions;
        float skewedFloat; // over (0.2, 1.0)
        std::int32_t skewedInt; // over (1, 30)
        std::size_t left;
    } cases[] = {
        {"first draw at the bound: one draw", {0.0f, 0.0f}, 0.2f, 1, 0},
        {"first draw halfway: a range up to it", {0.5f, 0.5f, 0.5f, 0.5f}, 0.4f, 8, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaFEEffectsScriptedRandom random;
        random.fractions = c.fractions;
        EXPECT_FLOAT_EQ(random.skewedFloat(0.2f, 1.0f), c.skewedFloat);
        EXPECT_EQ(random.skewedInt(1, 30), c.skewedInt);
        EXPECT_EQ(random.fractions.size(), c.left);
    }
}
