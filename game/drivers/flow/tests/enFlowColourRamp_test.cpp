#include "game/drivers/flow/enFlowColourRamp.h"

#include <gtest/gtest.h>

namespace
{
// Two steps over 0 .. 1: t = 1/3, so the bands are [0, 1/3), [1/3, 2/3) and
// from 2/3 on, each counted down from its top in steps of 1/6.
TEST(enFlowColourRampTest, EachBandCountsTheStepsAtOrAboveTheValue)
{
    struct Case
    {
        const char* what;
        float x;
        enFlowColour expected;
    };
    const Case cases[] = {
        {"blocked is white", 0.00001f, {1, 1, 1}},
        {"zero is white", 0.0f, {1, 1, 1}},
        {"just open, low band: both steps", 0.1f, {1, 0, 1}},
        {"low band, one step", 0.2f, {1, 0, 0.5f}},
        {"middle band, one step", 0.55f, {0, 0.5f, 1}},
        {"high band, one step", 0.9f, {0.5f, 1, 0}},
        {"above 3t: no red", 1.5f, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(flowColourRamp::colourOf(c.x, 2.0f, 0.0f, 1.0f), c.expected);
    }
}

TEST(enFlowColourRampTest, AnEmptyOrReversedRangeStillGivesAColour)
{
    // The scan of a grid without cells leaves minimum above maximum.
    const enFlowColour reversed = flowColourRamp::colourOf(0.5f, 2.0f, 10000000.0f, -10000000.0f);
    EXPECT_EQ(reversed, (enFlowColour{0, 1, 0}));
    const enFlowColour empty = flowColourRamp::colourOf(0.5f, 2.0f, 1.0f, 1.0f);
    EXPECT_EQ(empty, (enFlowColour{0, 1, 0}));
}

TEST(enFlowColourRampTest, PackingRoundsEachComponentUnderOpaqueAlpha)
{
    EXPECT_EQ(flowColourRamp::pack({1, 0, 0.5f}), 0xFF8000FFu);
    EXPECT_EQ(flowColourRamp::pack({0, 1, 0}), 0xFF00FF00u);
    EXPECT_EQ(flowColourRamp::pack({0, 0, 0}), 0xFF000000u);
    EXPECT_EQ(flowColourRamp::pack({2, -1, 0}), 0xFF0000FFu) << "components are kept within [0, 1]";
}
} // namespace
