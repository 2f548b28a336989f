// Split checkpoints and the first checkpoint's time, with cars placed by hand.
#include "game/race/splits/gaRacePostFirstSplitTimeAI.h"
#include "game/race/splits/gaRaceSplitTimeAI.h"

#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

namespace
{
class gaRaceSplitTest : public gaRaceTest
{
protected:
    // Handing the behaviour over starts it at once: the tests read its log and broker values right
    // after this call, without a tick. Its parameters must therefore be set before it is passed
    // in.
    enEntity* makeEgg(const geF3v& position, std::unique_ptr<enAI> behaviour)
    {
        auto* egg = new enEntity;
        egg->get3d().transform.setPosition(position);
        egg->setAI(0, std::move(behaviour));
        return egg;
    }

    // The id and the extra time are set before makeEgg, because the start already uses the id in
    // its log line and its broker keys. The reference is taken before the move empties the
    // unique_ptr.
    gaRaceSplitTimeAI& makeSplit(std::int32_t id, const geF3v& position, float extraTime = 90.0f)
    {
        auto split = std::make_unique<gaRaceSplitTimeAI>();
        split->splitId = id;
        split->extraTime = extraTime;
        gaRaceSplitTimeAI& made = *split;
        makeEgg(position, std::move(split));
        return made;
    }

    // The vehicle data is made on the first call for a car; later calls move the same object, so a
    // test can place a car again between ticks.
    void placeCar(int car, const geF3v& position)
    {
        const enName name = key("Car%d", car);
        if (broker.getXmlData(name) == nullptr)
            broker.setXmlData(name, std::make_unique<gaVehicleOutputData>());
        dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(name))->values.position = position;
    }

    // Reads 0 for a car that the split has not recorded yet, which the tests use as their sign of
    // no time.
    float splitTime(int split, int car)
    {
        return broker.getFloat(enName(("Race/SplitTime" + std::to_string(split) + "/Car" + std::to_string(car)).c_str()));
    }
};
} // namespace

TEST_F(gaRaceSplitTest, TheFirstCheckpointTimeIsScaledByTheCountdownDifficulty)
{
    struct Case
    {
        std::int32_t difficulty;
        float published;
    };
    // From a base of 90, difficulty 1 gives 82.5 and difficulty 2 gives 77.5, while 3 gets the
    // full 90 just as 0 does.
    for (const Case c : {Case{0, 90.0f}, Case{1, 82.5f}, Case{2, 77.5f}, Case{3, 90.0f}})
    {
        SCOPED_TRACE(c.difficulty);
        // Every case starts over, so that what the case before published cannot satisfy the checks
        // of this one.
        resetWorld();
        resetRace();
        broker.setInt(enName("Race/NumCars"), 2);
        broker.setInt(enName("Frontend/QuickRace/CountdownDifficulty"), c.difficulty);
        // A leftover bonus is planted here, so that the 0 expected below proves that the start
        // cleared it and did not just find it unset.
        broker.setFloat(enName("Race/Countdown/Car1/TimeToAdd"), 4.0f);
        enLogCapture log;
        enEntityRef egg;
        egg = makeEgg({}, std::make_unique<gaRacePostFirstSplitTimeAI>());
        EXPECT_EQ(broker.getFloat(enName("Race/Countdown/TimeToFirstCheckpoint")), c.published);
        // The log holds the unscaled 90 in all four cases, even where the published time is lower.
        EXPECT_EQ(log.text(), "Setting Initial Checkpoint Time to  90\n");
        EXPECT_EQ(broker.getFloat(enName("Race/Countdown/Car1/TimeToAdd")), 0.0f);
        EXPECT_TRUE(broker.isDefined(enName("Race/Countdown/GlobalTimer/TimeToAdd")));
        // The egg has done its work at its start, and the first update removes it. The reference
        // is held so that the egg can be asked after that tick.
        manager.tick();
        EXPECT_TRUE(egg->isKilled());
    }
}

TEST_F(gaRaceSplitTest, TheParametersRoundTripInTheirOrder)
{
    gaRaceSplitTimeAI split;
    // The three values differ from each other, so reading them back in another order than they
    // were written would show.
    split.splitId = 4;
    split.radius = 12.0f;
    split.extraTime = 40.0f;
    gaRaceSplitTimeAI read;
    read.readParams(nullptr, *split.writeParams());
    EXPECT_EQ(read.splitId, 4);
    EXPECT_EQ(read.radius, 12.0f);
    EXPECT_EQ(read.extraTime, 40.0f);

    gaRacePostFirstSplitTimeAI first;
    first.timeToFirstCheckpoint = 75.0f;
    first.splitPoints = 5;
    first.percentageTimeChange = 80.0f;
    const std::unique_ptr<enXmlElement> element = first.writeParams();
    gaRacePostFirstSplitTimeAI firstRead;
    firstRead.readParams(nullptr, *element);
    EXPECT_EQ(firstRead.timeToFirstCheckpoint, 75.0f);
    EXPECT_EQ(firstRead.splitPoints, 5);
    EXPECT_EQ(firstRead.percentageTimeChange, 80.0f);
}

TEST_F(gaRaceSplitTest, TheSplitsPlaceOnTheRaceLineIsItsNearestMarkerOverTheCount)
{
    std::vector<geF3v> line;
    // Markers 10 apart from x = 0 to x = 1990. The split at x = 502 is nearest to marker 50 at x =
    // 500, and 50 / 200 gives the expected 0.25.
    for (int k = 0; k < 200; ++k)
        line.push_back({10.0f * static_cast<float>(k), 0.0f, 0.0f});
    markers("RaceLine", line);
    broker.setInt(enName("Race/NumCars"), 2);
    enLogCapture log;
    makeSplit(3, {502.0f, 0.0f, 3.0f});
    EXPECT_EQ(broker.getFloat(enName("Race/SplitTime3/Percentage")), 0.25f);
    EXPECT_EQ(broker.getInt(enName("Race/NumSplits")), 1);
    // The split's start marks cars as having passed no split with -1, since 0 is a valid split id.
    EXPECT_EQ(broker.getInt(enName("Race/Car1/SplitPoint")), -1);
    EXPECT_EQ(log.text(), "SplitTimes: Split Time 3 initialised\n");
}

TEST_F(gaRaceSplitTest, WithoutARaceLineThePercentageIsLeftUnset)
{
    broker.setInt(enName("Race/NumCars"), 1);
    {
        enLogCapture log;
        enEntity* egg = makeEgg({}, std::make_unique<gaRaceSplitTimeAI>());
        EXPECT_EQ(log.text(), "No raceline found - SplitTime percentage value not filled in\n"
                              "SplitTimes: Split Time 0 initialised\n");
        EXPECT_FALSE(egg->get3d().flags & en3d::kVisible) << "the egg's model is hidden";
    }
    // A list without markers counts like no list at all. Both eggs keep the default id 0, yet the
    // number of splits rises to 2, so it counts eggs and not different ids.
    markers("RaceLine", {});
    makeEgg({}, std::make_unique<gaRaceSplitTimeAI>());
    EXPECT_FALSE(broker.isDefined(enName("Race/SplitTime0/Percentage")));
    EXPECT_EQ(broker.getInt(enName("Race/NumSplits")), 2);
}

TEST_F(gaRaceSplitTest, ACarIsRecordedOnceWhenFirstWithinTheRadius)
{
    broker.setInt(enName("Race/NumCars"), 2);
    makeSplit(1, {100.0f, 0.0f, 0.0f});
    placeCar(0, {120.0f, 0.0f, 0.0f}); // on the radius: not yet
    placeCar(1, {0.0f, 0.0f, 0.0f});
    broker.setFloat(enName("Race/Car0/Time"), 11.0f);
    manager.tick();
    EXPECT_EQ(splitTime(1, 0), 0.0f);
    EXPECT_EQ(broker.getInt(enName("Race/Car0/SplitPoint")), -1);

    // 19.9 from the split, just inside the default radius of 20.
    placeCar(0, {119.9f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(splitTime(1, 0), 11.0f);
    EXPECT_EQ(broker.getInt(enName("Race/Car0/SplitPoint")), 1);
    // The race time moves on while the car stays inside the radius. The recorded time staying at
    // 11 shows that later updates do not overwrite it.
    broker.setFloat(enName("Race/Car0/Time"), 12.0f);
    manager.tick();
    EXPECT_EQ(splitTime(1, 0), 11.0f);
    EXPECT_EQ(splitTime(1, 1), 0.0f);
    EXPECT_FALSE(broker.isDefined(enName("Race/Countdown/Car0/TimeToAdd"))) << "no bonus outside a countdown";
}

TEST_F(gaRaceSplitTest, ACountdownSplitGrantsTheScaledExtraTimeToTheCar)
{
    broker.setInt(enName("Race/NumCars"), 2);
    // Finishing type 2 is what turns the bonus on here; the test above leaves it unset and gets
    // none.
    broker.setInt(enName("Race/FinishingType"), 2);
    broker.setInt(enName("Frontend/QuickRace/CountdownDifficulty"), 2);
    // At difficulty 2 the 40 seconds come out as 35, and only car 1, which is at the split,
    // receives them.
    makeSplit(0, {}, 40.0f);
    placeCar(1, {1.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(broker.getFloat(enName("Race/Countdown/Car1/TimeToAdd")), 35.0f);
    EXPECT_FALSE(broker.isDefined(enName("Race/Countdown/Car0/TimeToAdd")));
}

TEST_F(gaRaceSplitTest, InSharedBonusModeOnlyTheFirstCarThroughGrantsTheBonus)
{
    broker.setInt(enName("Race/NumCars"), 2);
    broker.setInt(enName("Race/FinishingType"), 2);
    broker.setBool(enName("Race/CoopCountdownMode"), true);
    makeSplit(2, {}, 30.0f);
    const enName shared("Race/Countdown/GlobalTimer/TimeToAdd");
    // Car 0 is first through because it arrives in the earlier update, although its time of 50 is
    // higher than car 1's 48. Arrival decides the bonus, not the time.
    placeCar(0, {});
    broker.setFloat(enName("Race/Car0/Time"), 50.0f);
    broker.setFloat(enName("Race/Car1/Time"), 48.0f);
    manager.tick();
    EXPECT_EQ(broker.getFloat(shared), 30.0f);
    // With the shared value back at 0, a second grant would show up as 30 below.
    broker.setFloat(shared, 0.0f); // the clock took it
    placeCar(1, {});
    manager.tick();
    EXPECT_EQ(broker.getFloat(shared), 0.0f);
    // The bonus is given once, but the split times are still recorded for both cars.
    EXPECT_EQ(splitTime(2, 0), 50.0f);
    EXPECT_EQ(splitTime(2, 1), 48.0f);
}
