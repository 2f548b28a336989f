// The race clock counting up and down, its bonuses and the network's race
// clock, stepped through the entity manager.
#include "game/race/clock/gaRaceTimerAI.h"

#include "core/services/enNetTransport.h"
#include "core/services/enNetTransportService.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <gtest/gtest.h>

namespace
{
// Reports a network game, which sends update down its transport branch.
class gaRaceClockNetworkDouble : public gaPhysicsNetwork
{
public:
    bool isActive() override { return true; }
};

// Counts the restarts and returns whatever time the test sets, so network times can be compared
// exactly.
class gaRaceClockTransportDouble : public enNetTransport
{
public:
    void restartClockB() override { ++restarts; }
    float clockB() override { return seconds; }
    int restarts = 0;
    float seconds = 0.0f;
};

class gaRaceTimerTest : public gaRaceTest
{
protected:
    // start runs as the AI is set, so the keys it reads, such as the offsets and the finishing
    // type, must be in the broker before this call.
    void startClock(int cars)
    {
        broker.setInt(enName("Race/NumCars"), cars);
        m_entity = new enEntity;
        m_entity->setAI(0, std::make_unique<gaRaceTimerAI>());
    }
    void startCountdown(int cars, float firstCheckpoint)
    {
        broker.setInt(enName("Race/FinishingType"), 2);
        broker.setFloat(enName("Race/Countdown/TimeToFirstCheckpoint"), firstCheckpoint);
        startClock(cars);
    }
    // One tick is one step of 1/30 s, so 30 updates make a second.
    void run(int updates)
    {
        for (int update = 0; update < updates; ++update)
            manager.tick();
    }
    float timeOf(int car) { return broker.getFloat(key("Race/Car%d/Time", car)); }
    float maxTimeOf(int car) { return broker.getFloat(key("Network/Car%d/MaxTime", car)); }

    enEntityRef m_entity;
};
} // namespace

TEST_F(gaRaceTimerTest, CountingUpAddsAThirtiethAStepAndAJitterThatCancelsOverEightSteps)
{
    broker.setBool(enName("Race/Car1/StartLock"), true);
    broker.setFloat(enName("Race/Car2/Offset"), 5.0f);
    startClock(3);
    run(30);
    // 30 steps are three full jitter cycles and six entries more: 2 + 1 - 2 + 1 - 1 + 2 = 3, times
    // 0.005 gives 0.015.
    EXPECT_NEAR(timeOf(0), 30.0f / 30.0f + 0.015f, 1e-4f);
    EXPECT_EQ(timeOf(1), 0.0f) << "a locked car keeps its start value";
    // Car 2 begins at entry 2, where the six left-over entries sum to -3, so it reads about 5.985.
    EXPECT_NEAR(timeOf(2), 6.0f, 0.02f);
    EXPECT_EQ(maxTimeOf(0), 0.0f);

    broker.setBool(enName("Race/Car0/Finished"), true);
    const float stopped = timeOf(0);
    run(5);
    EXPECT_EQ(timeOf(0), stopped);
}

TEST_F(gaRaceTimerTest, ACountdownStopsAtZeroWithoutJitter)
{
    startCountdown(1, 90.0f);
    EXPECT_EQ(timeOf(0), 90.0f);
    EXPECT_EQ(maxTimeOf(0), 90.0f);
    // Stops five steps short of zero, about 0.17 s, which leaves room for rounding over 2695 float
    // additions; the next ten steps go past zero.
    run(90 * 30 - 5);
    EXPECT_GT(timeOf(0), 0.0f);
    run(10);
    // Nine ticks are more than one cycle of eight jitter entries.
    for (int update = 0; update < 9; ++update)
    {
        manager.tick();
        ASSERT_EQ(timeOf(0), 0.0f) << update;
    }
}

TEST_F(gaRaceTimerTest, WithoutAFirstCheckpointTimeACountdownShowsNinetyUntilItRunsFromOneHundredTen)
{
    // Sets the finishing type by hand, since startCountdown would also define the checkpoint time.
    broker.setInt(enName("Race/FinishingType"), 2);
    broker.setBool(enName("Race/Car0/StartLock"), true);
    startClock(1);
    EXPECT_EQ(timeOf(0), 90.0f);
    run(3);
    EXPECT_EQ(timeOf(0), 90.0f);
    broker.setBool(enName("Race/Car0/StartLock"), false);
    manager.tick();
    // The first step takes off 1/30 and adds car 0's first jitter of 0.01, which the tolerance of
    // 0.011 just covers.
    EXPECT_NEAR(timeOf(0), 110.0f - 1.0f / 30.0f, 0.011f);
}

TEST_F(gaRaceTimerTest, APerCarBonusGoesToThatCarAndItsLimitOnce)
{
    startCountdown(2, 90.0f);
    // Written after the start, because start sets each car's bonus to 0.
    broker.setFloat(enName("Race/Countdown/Car1/TimeToAdd"), 12.5f);
    manager.tick();
    // The first jitters are 0.01 for car 0 and 0.005 for car 1, so the gap is about 12.495.
    EXPECT_NEAR(timeOf(1) - timeOf(0), 12.5f, 0.011f);
    EXPECT_EQ(maxTimeOf(1), 102.5f);
    EXPECT_EQ(maxTimeOf(0), 90.0f);
    EXPECT_EQ(broker.getFloat(enName("Race/Countdown/Car1/TimeToAdd")), 0.0f);
    manager.tick();
    // The second tick finds the bonus key at 0, so the limit stays at 90 + 12.5.
    EXPECT_EQ(maxTimeOf(1), 102.5f);
}

TEST_F(gaRaceTimerTest, ASharedBonusReachesEveryCarOnce)
{
    // Has to precede startCountdown, as start copies the mode and update does not read it again.
    broker.setBool(enName("Race/CoopCountdownMode"), true);
    broker.setBool(enName("Race/Car1/StartLock"), true);
    startCountdown(2, 90.0f);
    broker.setFloat(enName("Race/Countdown/GlobalTimer/TimeToAdd"), 20.0f);
    manager.tick();
    EXPECT_EQ(maxTimeOf(0), 110.0f);
    EXPECT_EQ(maxTimeOf(1), 110.0f) << "a locked car gets it too";
    EXPECT_EQ(broker.getFloat(enName("Race/Countdown/GlobalTimer/TimeToAdd")), 0.0f);
    broker.setBool(enName("Race/Car1/StartLock"), false);
    manager.tick();
    // Car 1 got its 20 seconds while locked, through car 0's update, so its first own step starts
    // from 110.
    EXPECT_NEAR(timeOf(1), 110.0f - 1.0f / 30.0f, 0.011f);
    EXPECT_EQ(maxTimeOf(1), 110.0f);
}

TEST_F(gaRaceTimerTest, InANetworkGameTheFirstRunningCarRestartsStopwatchBAndTimesFollowIt)
{
    gaRaceClockNetworkDouble network;
    gaRaceClockTransportDouble transport;
    gaPhysicsNetwork::install(&network);
    enNetTransportService::instance().installTransport(&transport);

    broker.setBool(enName("Race/Car0/StartLock"), true);
    broker.setBool(enName("Race/Car1/StartLock"), true);
    startClock(2);
    run(2);
    // Locked cars are skipped before the first-run flag is touched, so the restart is still to
    // come.
    EXPECT_EQ(transport.restarts, 0) << "no clock runs while every car is locked";
    broker.setBool(enName("Race/Car1/StartLock"), false);
    transport.seconds = 3.25f;
    run(3);
    EXPECT_EQ(transport.restarts, 1);
    EXPECT_EQ(timeOf(1), 3.25f);

    resetWorld();
    resetRace();
    startCountdown(1, 60.0f);
    transport.seconds = 7.5f;
    manager.tick();
    // The second race has a new AI with its own first-run flag, hence one more restart.
    EXPECT_EQ(transport.restarts, 2);
    EXPECT_EQ(timeOf(0), 52.5f) << "MaxTime less stopwatch B";

    // Both doubles are locals of this test, so they are uninstalled before they go out of scope.
    enNetTransportService::instance().installTransport(nullptr);
    gaPhysicsNetwork::install(nullptr);
}
