// Progress along the race line and the ranks, on cars whose output records
// the tests place by hand.
#include "game/race/progress/gaRaceLineAI.h"

#include "core/tests/enLogCapture.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

namespace
{
class gaRaceLineTest : public gaRaceTest
{
protected:
    // Markers 10 apart along x, from 0.
    static std::vector<geF3v> straightLine(int count)
    {
        std::vector<geF3v> positions;
        for (int k = 0; k < count; ++k)
            positions.push_back({10.0f * static_cast<float>(k), 0.0f, 0.0f});
        return positions;
    }

    // The markers have to be placed before this call: setAI already runs start, which measures the
    // line and sizes the per-car state, so the car count is set first as well.
    void startLine(int cars)
    {
        broker.setInt(enName("Race/NumCars"), cars);
        m_entity = new enEntity;
        m_entity->setAI(0, std::make_unique<gaRaceLineAI>());
    }

    // The first call for a car creates its record and later calls move that same record. Before
    // the first call the behaviour finds no record for the car.
    void placeCar(int car, const geF3v& position)
    {
        const enName name = key("Car%d", car);
        auto* record = dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(name));
        if (record == nullptr)
        {
            broker.setXmlData(name, std::make_unique<gaVehicleOutputData>());
            // The broker has taken the new record over, so it is fetched back to be written to.
            record = dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(name));
        }
        record->values.position = position;
    }

    float progress(int car) { return broker.getFloat(key("Race/Car%d/Progress", car)); }
    std::int32_t lastMarker(int car) { return broker.getInt(key("Race/Car%d/LastMarker", car)); }
    std::int32_t rank(int car) { return broker.getInt(key("Race/Car%d/Rank", car)); }

    enEntityRef m_entity;
};
} // namespace

TEST_F(gaRaceLineTest, TheTotalDistanceSumsTheStraightLegsAndIsZeroWithoutALine)
{
    // The legs are 5 (a 3-4-5 triangle) and 12, together 17.
    markers("RaceLine", {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 12.0f}});
    startLine(1);
    EXPECT_FLOAT_EQ(broker.getFloat(enName("Race/TotalDistance")), 17.0f);

    resetWorld();
    resetRace();
    // A left-over value that start has to overwrite with 0 rather than leave standing.
    broker.setFloat(enName("Race/TotalDistance"), 5.0f);
    startLine(1);
    EXPECT_EQ(broker.getFloat(enName("Race/TotalDistance")), 0.0f);
    EXPECT_TRUE(broker.isDefined(enName("Race/Car0/Progress")));
}

TEST_F(gaRaceLineTest, ACarOutOfReachOrOnAOneMarkerLineHasNoMarkerAndNoProgress)
{
    struct Case
    {
        const char* what;
        std::vector<geF3v> line;
        geF3v car;
    };
    // The first car is exactly 300 from marker 0, and the reach test is strict. With one marker
    // the first half holds no markers, so nothing is searched although the car stands right on it.
    const Case cases[] = {
        {"300 from the only near marker", {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}}, {-300.0f, 0.0f, 0.0f}},
        {"on a one-marker line", {{0.0f, 0.0f, 0.0f}}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        resetWorld();
        resetRace();
        markers("RaceLine", c.line);
        startLine(1);
        placeCar(0, c.car);
        for (int update = 0; update < 16; ++update)
            manager.tick();
        EXPECT_EQ(lastMarker(0), -1);
        EXPECT_EQ(progress(0), 0.0f);
    }
}

TEST_F(gaRaceLineTest, TheSearchStaysInTheFirstHalfUntilTheCarHasBeenNearTheMiddle)
{
    // On 100 markers the band before the middle is 26 to 50; marker 25 is
    // short of it, and without it the far end is never searched.
    struct Case
    {
        int marker;
        std::int32_t foundAtSeventy;
    };
    // The car jumps to x 700 afterwards. From 25 the search still ends at marker 49, which is 210
    // away and so in reach; from 26 the whole line is open and marker 70 is an exact hit.
    for (const Case c : {Case{25, 49}, Case{26, 70}})
    {
        SCOPED_TRACE(c.marker);
        resetWorld();
        resetRace();
        markers("RaceLine", straightLine(100));
        startLine(1);
        placeCar(0, {10.0f * static_cast<float>(c.marker), 0.0f, 0.0f});
        // The stored marker climbs window by window, to 11, then 22, then the car's own marker,
        // well before the full search on update 15.
        for (int update = 1; update <= 15; ++update)
            manager.tick();
        EXPECT_EQ(lastMarker(0), c.marker);
        // The last marker of the window around 26 is 37, which is 330 away from here, so the car
        // is lost at -1 until update 30.
        placeCar(0, {700.0f, 0.0f, 0.0f});
        for (int update = 16; update <= 30; ++update) // 30: a full search
            manager.tick();
        EXPECT_EQ(lastMarker(0), c.foundAtSeventy);
    }
    EXPECT_FLOAT_EQ(progress(0), 70.0f / 99.0f);
}

TEST_F(gaRaceLineTest, AStoredLastMarkerOfAnyValueOnlyNarrowsTheSearch)
{
    // Between full searches the window is 12 markers either side of the
    // stored one, kept to the line: past its end the search falls back to
    // the line's start; before its start the window is empty until the
    // next full search (every 15th update) finds the car again.
    struct Case
    {
        std::int32_t stored;
        std::int32_t found;
    };
    // A stored value past the end gives the empty window 100 to 100, and the second search from
    // marker 0 finds 3. One far below the start gives 0 to 0, which leaves the second search empty
    // as well.
    for (const Case c : {Case{2147483647, 3}, Case{100000, 3}, Case{-2147483647 - 1, -1}, Case{-100, -1}})
    {
        SCOPED_TRACE(c.stored);
        resetWorld();
        resetRace();
        markers("RaceLine", straightLine(100));
        startLine(1);
        placeCar(0, {30.0f, 0.0f, 0.0f});
        manager.tick(); // a window search around the stored 0
        EXPECT_EQ(lastMarker(0), 3);
        broker.setInt(enName("Race/Car0/LastMarker"), c.stored);
        manager.tick();
        EXPECT_EQ(lastMarker(0), c.found);
        // The tick above has replaced the stored value with its own result, so it is put back.
        broker.setInt(enName("Race/Car0/LastMarker"), c.stored);
        for (int update = 3; update <= 15; ++update)
            manager.tick();
        EXPECT_EQ(lastMarker(0), 3) << "the full search";
    }
}

// The behaviour keeps the line's positions while the line is unchanged: a
// marker moved between updates must be searched, and measured, where it is now.
TEST_F(gaRaceLineTest, AMarkerMovedBetweenUpdatesIsFoundWhereItIsNow)
{
    enMarkerList& line = markers("RaceLine", straightLine(100));
    startLine(1);
    // Halfway between markers 30 and 31: both are 5 away, and the first of equals wins.
    placeCar(0, {305.0f, 0.0f, 0.0f});
    for (int update = 1; update <= 15; ++update) // 15: a full search
        manager.tick();
    EXPECT_EQ(lastMarker(0), 30);
    struct Case
    {
        const char* what;
        std::int32_t marker;
        geF3v to;
        int updates; // the 30th update overall is a full search
        std::int32_t found;
    };
    const Case cases[] = {
        {"marker 35 onto the car, in the window", 35, {305.0f, 0.0f, 0.5f}, 1, 35},
        {"back to its place", 35, {350.0f, 0.0f, 0.0f}, 1, 30},
        {"marker 2 onto the car, found by the full search", 2, {305.0f, 0.0f, 0.25f}, 14, 2},
    };
    // The moves are searched at update 16, at 17 and at 18 to 31. Marker 2 lies outside the window
    // of 18 to 41 and is found at update 30; the window search on 31 then keeps it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        line.get(c.marker).setPosition(c.to);
        for (int update = 0; update < c.updates; ++update)
            manager.tick();
        EXPECT_EQ(lastMarker(0), c.found);
    }
}

TEST_F(gaRaceLineTest, ProgressInterpolatesBetweenMarkers)
{
    // 101 markers make 100 segments, so each is worth 0.01 of the progress.
    markers("RaceLine", straightLine(101));
    startLine(1);
    placeCar(0, {100.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(lastMarker(0), 10);
    EXPECT_EQ(progress(0), 0.1f) << "exactly on marker 10 of 101";

    placeCar(0, {104.0f, 0.0f, 0.0f}); // past 10
    manager.tick();
    EXPECT_NEAR(progress(0), 0.10 + 0.01 * (100.0 - 36.0) / 100.0, 1e-5);
    // Still nearest to marker 10, but 13 away from marker 11 where the segment is only 10 long, so
    // the step from marker 9 to 10 is used.
    placeCar(0, {97.0f, 0.0f, 0.0f}); // behind 10
    manager.tick();
    EXPECT_NEAR(progress(0), 0.09 + 0.01 * (100.0 - 9.0) / 100.0, 1e-5);
}

TEST_F(gaRaceLineTest, AMissingLineAtUpdateIsLoggedAndEndsTheBehaviour)
{
    // start accepts the missing line; it is the first update that kills the entity.
    startLine(1);
    enLogCapture log;
    manager.tick();
    EXPECT_EQ(log.text(), "***Raceline not found in scene***\n");
    EXPECT_TRUE(m_entity->isKilled());
}

TEST_F(gaRaceLineTest, FinishedCarsRankFirstInTheOrderTheyWereSeenFinished)
{
    markers("RaceLine", straightLine(20));
    startLine(3);
    placeCar(0, {80.0f, 0.0f, 0.0f});
    placeCar(1, {50.0f, 0.0f, 0.0f});
    placeCar(2, {10.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(rank(0), 1);
    EXPECT_EQ(rank(1), 2);
    EXPECT_EQ(rank(2), 3);

    // The car furthest back finishes first, so progress alone would give another order.
    broker.setBool(enName("Race/Car2/Finished"), true);
    manager.tick();
    broker.setBool(enName("Race/Car0/Finished"), true);
    manager.tick();
    // One more update with nothing new: the finish keys must not be given out again.
    manager.tick();
    EXPECT_EQ(rank(2), 1) << "key 100";
    EXPECT_EQ(rank(0), 2) << "key 99";
    EXPECT_EQ(rank(1), 3);
}

TEST_F(gaRaceLineTest, UnmovedCarsRankTheHighestIndexFirst)
{
    markers("RaceLine", straightLine(20));
    startLine(3);
    // On marker 0 the progress is 0, so the keys are -3, -2 and -1.
    for (int car = 0; car < 3; ++car)
        placeCar(car, {0.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(rank(2), 1);
    EXPECT_EQ(rank(1), 2);
    EXPECT_EQ(rank(0), 3);
}

TEST_F(gaRaceLineTest, ACarWithoutARecordKeepsItsValuesAndRanksWithKeyZero)
{
    markers("RaceLine", straightLine(20));
    startLine(3);
    // A marker set by hand shows that update writes nothing but the rank for a car without a
    // record.
    broker.setInt(enName("Race/Car2/LastMarker"), 7);
    placeCar(0, {0.0f, 0.0f, 0.0f});  // key -3
    placeCar(1, {50.0f, 0.0f, 0.0f}); // progress 5 / 19
    manager.tick();
    EXPECT_EQ(rank(1), 1);
    EXPECT_EQ(rank(2), 2) << "key 0, above the car without progress";
    EXPECT_EQ(rank(0), 3);
    EXPECT_EQ(lastMarker(2), 7);
    EXPECT_EQ(progress(2), 0.0f);
}
