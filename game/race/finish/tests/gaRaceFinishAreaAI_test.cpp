// The finish zone's outline test and the cars it finishes.
#include "game/race/finish/gaRaceFinishAreaAI.h"

#include "core/tests/enLogCapture.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

namespace
{
// The corners are listed in order round the square, because the outline test joins neighbours in
// the list and closes it from last to first.
const std::vector<geF3v> kFinishSquare = {
    {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}};

class gaRaceFinishAreaTest : public gaRaceTest
{
protected:
    // The car count has to be set before setAI, since the behaviour starts within that call and
    // sizes its arrays from it.
    void startArea(int cars)
    {
        broker.setInt(enName("Race/NumCars"), cars);
        m_entity = new enEntity;
        m_entity->setAI(0, std::make_unique<gaRaceFinishAreaAI>());
    }
    // Supplies both inputs of the update: the output record under the car's name and its progress.
    // A car that was not placed has no record and is skipped.
    void placeCar(int car, const geF3v& position, float progress)
    {
        auto record = std::make_unique<gaVehicleOutputData>();
        record->values.position = position;
        broker.setXmlData(key("Car%d", car), std::move(record));
        broker.setFloat(key("Race/Car%d/Progress", car), progress);
    }
    bool finishedCar(int car) { return broker.getBool(key("Race/Car%d/Finished", car)); }
    std::int32_t raceState(int car) { return broker.getInt(key("Race/Car%d/RaceState", car)); }

    enEntityRef m_entity;
};
} // namespace

TEST_F(gaRaceFinishAreaTest, APointIsInsideTheOutlineOfThreeOrMoreMarkers)
{
    const enMarkerList& square = markers("Square", kFinishSquare);
    EXPECT_TRUE(gaRaceFinishAreaAI::isInside(square, {5.0f, 40.0f, 5.0f})) << "height does not matter";
    EXPECT_TRUE(gaRaceFinishAreaAI::isInside(square, {9.5f, 0.0f, 0.5f}));
    EXPECT_FALSE(gaRaceFinishAreaAI::isInside(square, {50.0f, 0.0f, 50.0f}));
    // Just outside an edge the angles still sum to about 4.12, well short of the full turn of
    // 6.28.
    EXPECT_FALSE(gaRaceFinishAreaAI::isInside(square, {5.0f, 0.0f, -3.0f}));

    const enMarkerList& pair = markers("Pair", {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}});
    EXPECT_FALSE(gaRaceFinishAreaAI::isInside(pair, {5.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(gaRaceFinishAreaAI::isInside(markers("None", {}), {}));
}

TEST_F(gaRaceFinishAreaTest, ACarInsidePastHalfDistanceIsFinished)
{
    markers("FinishArea", kFinishSquare);
    // The flag is set beforehand, as if left from an earlier race, to prove that the start clears
    // it.
    broker.setBool(enName("Race/Car0/Finished"), true);
    startArea(3);
    EXPECT_FALSE(finishedCar(0)) << "cleared at start";
    placeCar(0, {5.0f, 0.0f, 5.0f}, 0.9f);
    placeCar(1, {5.0f, 0.0f, 5.0f}, 0.5f); // not past half
    placeCar(2, {20.0f, 0.0f, 5.0f}, 1.0f); // outside
    manager.tick();
    EXPECT_TRUE(finishedCar(0));
    EXPECT_EQ(raceState(0), 3);
    EXPECT_FALSE(finishedCar(1));
    EXPECT_FALSE(finishedCar(2));
}

// The player type must be set before the start, which is when the hold is chosen. The finished
// flag comes on the first update inside, while the state waits for 45 updates to use up the hold.
TEST_F(gaRaceFinishAreaTest, AComputerCarTakesTheFinishedStateOnItsFortySixthUpdateInside)
{
    markers("FinishArea", kFinishSquare);
    broker.setInt(enName("Race/Car0/PlayerType"), 2);
    startArea(1);
    placeCar(0, {5.0f, 0.0f, 5.0f}, 0.75f);
    manager.tick();
    EXPECT_TRUE(finishedCar(0));
    for (int update = 2; update <= 45; ++update)
    {
        manager.tick();
        ASSERT_NE(raceState(0), 3) << update;
    }
    manager.tick();
    EXPECT_EQ(raceState(0), 3);
}

TEST_F(gaRaceFinishAreaTest, AMissingAreaIsLoggedAndEndsTheBehaviour)
{
    startArea(1);
    // Capturing begins after the start, so the exact comparison covers only what the update logs.
    enLogCapture log;
    manager.tick();
    EXPECT_EQ(log.text(), "gaRaceFinishAreaAI: No FinishArea markers found!\n");
    EXPECT_TRUE(m_entity->isKilled());
}
