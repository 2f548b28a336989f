// Counting ticks: the game and scene clocks, disabled counters, and
// counters that join and leave the list.

#include "core/sim/enTickCounterList.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class enTickCounterListTest : public testing::Test
{
protected:
    void SetUp() override { list.resetAll(); }
    enTickCounterList& list = enTickCounterList::instance();
};

TEST_F(enTickCounterListTest, SceneResetSetsBackOnlyTheSceneClock)
{
    for (int step = 0; step < 30; ++step)
    {
        if (step == 12)
            list.getSceneClock().reset(); // a scene load in between
        list.tick();
    }
    EXPECT_EQ(30, list.getGameClock().getCount());
    EXPECT_EQ(1.0f, list.getGameClock().getSeconds());
    EXPECT_EQ(18, list.getSceneClock().getCount());
    list.resetAll();
    EXPECT_EQ(0, list.getGameClock().getCount());
    EXPECT_EQ(0, list.getSceneClock().getCount());
}

TEST_F(enTickCounterListTest, DisabledCounterKeepsItsCountUntilReset)
{
    enTickCounter counter;
    list.tick();
    counter.enabled = false;
    list.tick();
    list.tick();
    EXPECT_EQ(1, counter.getCount());
    counter.reset();
    EXPECT_TRUE(counter.enabled);
    list.tick();
    EXPECT_EQ(1, counter.getCount());
}

TEST_F(enTickCounterListTest, DisabledClockIsEnabledAgainByResetAll)
{
    list.getGameClock().enabled = false;
    list.tick();
    EXPECT_EQ(0, list.getGameClock().getCount());
    list.resetAll();
    list.tick();
    EXPECT_EQ(1, list.getGameClock().getCount());
}

TEST_F(enTickCounterListTest, CountersLeaveTheListWhenDestroyed)
{
    // First, middle and last of the user counters each leave in turn; the
    // sanitiser would catch a tick through a stale link.
    auto first = std::make_unique<enTickCounter>();
    auto middle = std::make_unique<enTickCounter>();
    auto last = std::make_unique<enTickCounter>();
    list.tick();
    middle.reset();
    list.tick();
    last.reset();
    list.tick();
    auto newer = std::make_unique<enTickCounter>();
    first.reset();
    list.tick();
    EXPECT_EQ(1, newer->getCount());
    newer.reset();
    list.tick();
    EXPECT_EQ(5, list.getGameClock().getCount());
    EXPECT_EQ(5, list.getSceneClock().getCount());
}

TEST_F(enTickCounterListTest, EveryCounterTicksOncePerStep)
{
    enTickCounter counters[3];
    counters[1].tick(); // a counter can also be ticked on its own
    for (int step = 0; step < 4; ++step)
        list.tick();
    EXPECT_EQ(4, counters[0].getCount());
    EXPECT_EQ(5, counters[1].getCount());
    EXPECT_EQ(4, counters[2].getCount());
}

} // namespace
