// The tyre-track strengths: by surface, from the slide and the load factor.

#include "game/race/effects/gaSFXCoordinator.h"

#include "game/race/effects/tests/gaCarEffectsTest.h"

namespace
{
class gaSFXCoordinatorTest : public gaCarEffectsTest
{
protected:
    void tick()
    {
        coordinator.start(*car);
        coordinator.update(*car);
    }

    gaSFXCoordinator coordinator;
};

TEST_F(gaSFXCoordinatorTest, SidewaysOnTarmacWithLoadFactorOneGivesATenthAtTwentyAndFullAtSixtyFive)
{
    struct Case
    {
        float sideways;
        float expected;
    };
    // Tarmac marks start at a slide of 15 and grow by 0.02 for each unit above it: 20 gives 5 ×
    // 0.02 = 0.1 and 65 gives 50 × 0.02 = 1. At 90 the sum would be 1.5, so it is cut to 1. The
    // sign of the sideways speed does not matter.
    const Case cases[] = {{20.0f, 0.1f}, {65.0f, 1.0f}, {90.0f, 1.0f}, {15.0f, 0.0f}, {-20.0f, 0.1f}};
    standOn(kTarmac);
    for (gaWheelOutputValues& wheel : data->wheels)
        wheel.gripRatio = 1.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sideways);
        data->values.lateralSpeed = c.sideways;
        tick();
        for (int w = 0; w < 4; ++w)
            EXPECT_FLOAT_EQ(strength(w), c.expected);
    }
}

TEST_F(gaSFXCoordinatorTest, EachSurfaceHasItsThresholdAndRate)
{
    struct Case
    {
        const char* name;
        std::int32_t surface;
        float slide;
        float expected;
    };
    // A slide exactly at the threshold still gives 0. Hard dirt shows the rate above it: 12 is 2
    // over the threshold of 10 and gives 0.2.
    const Case cases[] = {
        {"mud, any slide", kMud, 0.01f, 1.0f},
        {"mud, none", kMud, 0.0f, 0.0f},
        {"hard dirt", kHardDirt, 12.0f, 0.2f},
        {"hard dirt at the threshold", kHardDirt, 10.0f, 0.0f},
        {"grass", kGrass, 8.5f, 1.0f},
        {"gravel", kGravel, 58.0f, 0.5f},
        {"another surface", kOther, 10.5f, 1.0f},
        {"no surface", -1, 9.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(gaSFXCoordinator::strengthOf(c.surface, c.slide), c.expected);
    }
}

TEST_F(gaSFXCoordinatorTest, SlidingAndSidewaysSpeedsAddAsAbsoluteValuesScaledByTheLoadFactor)
{
    standOn(kTarmac);
    // Both speeds are doubled by the load factor: 10 × 2 + 5 × 2 = 30, which on tarmac gives (30 -
    // 15) × 0.02 = 0.3.
    data->values.lateralSpeed = -10.0f;
    data->wheels[0].gripRatio = 2.0f;
    data->wheels[0].slipSpeed = -5.0f; // a = 20 + 10
    data->wheels[1].gripRatio = 0.0f;  // no load, no mark
    data->wheels[1].slipSpeed = 100.0f;
    tick();
    EXPECT_FLOAT_EQ(strength(0), 0.3f);
    EXPECT_EQ(strength(1), 0.0f);
    EXPECT_TRUE(broker.isDefined(enName("Physics/Car0/Wheel3/TyreTrackStrength"))) << "written every tick";
}

TEST_F(gaSFXCoordinatorTest, NoOutputRecordWritesNothing)
{
    // Without the record there are no wheel values to work from, and the key has to stay undefined
    // instead of being written as 0.
    broker.clearEntry(enName("Car0"));
    tick();
    EXPECT_FALSE(broker.isDefined(enName("Physics/Car0/Wheel0/TyreTrackStrength")));
}
}
