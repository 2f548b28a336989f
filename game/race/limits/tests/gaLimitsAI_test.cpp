// The track limits on a straight road along +x: inner lines at z = -5 and
// +5, outer at -10 and +10, markers 10 apart; cars placed by hand.
#include "game/race/limits/gaLimitsAI.h"

#include "core/tests/enLogCapture.h"
#include "framework/debug/enDebugPrimitives.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

class gaLimitsTest : public gaRaceTest
{
protected:
    static constexpr int kRoadMarkers = 100;

    static std::vector<geF3v> limitLine(float z, int count = kRoadMarkers)
    {
        std::vector<geF3v> positions;
        for (int k = 0; k < count; ++k)
            positions.push_back({10.0f * static_cast<float>(k), 0.0f, z});
        return positions;
    }
    static void road(int count = kRoadMarkers)
    {
        markers("LeftInnerLimit", limitLine(-5.0f, count));
        markers("RightInnerLimit", limitLine(5.0f, count));
        markers("LeftOuterLimit", limitLine(-10.0f, count));
        markers("RightOuterLimit", limitLine(10.0f, count));
    }
    gaLimitsAI& startLimits(int cars)
    {
        broker.setInt(enName("Race/NumCars"), cars);
        m_entity = new enEntity;
        auto behaviour = std::make_unique<gaLimitsAI>();
        gaLimitsAI& limits = *behaviour;
        m_entity->setAI(0, std::move(behaviour));
        return limits;
    }
    void placeLimitCar(int car, const geF3v& position)
    {
        const enName name = key("Car%d", car);
        auto* record = dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(name));
        if (record == nullptr)
        {
            broker.setXmlData(name, std::make_unique<gaVehicleOutputData>());
            record = dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(name));
        }
        record->values.position = position;
    }
    std::int32_t limitState(int car) { return broker.getInt(key("Race/Car%d/LimitState", car)); }
    // A road long enough that the window cannot walk to a reset far along
    // within 30 ticks; the cars at its start.
    static constexpr int kLongRoad = 1000;
    static constexpr std::int32_t kFarMarker = 800;
    gaLimitsAI& startOnLongRoad(int cars)
    {
        road(kLongRoad);
        gaLimitsAI& limits = startLimits(cars);
        for (int car = 0; car < cars; ++car)
            placeLimitCar(car, {0.0f, 0.0f, 0.0f});
        return limits;
    }
    enEntityRef m_entity;
};

TEST_F(gaLimitsTest, InsideBetweenAndOutsideTheLinesWithEightTicksBeforeOutOfLimits)
{
    road();
    startLimits(1);
    for (float z : {0.0f, -4.0f, 4.0f})
    {
        placeLimitCar(0, {200.0f, 0.0f, z});
        manager.tick();
        EXPECT_EQ(limitState(0), 0) << z;
    }
    for (float z : {7.0f, -7.0f})
    {
        placeLimitCar(0, {205.0f, 0.0f, z});
        manager.tick();
        EXPECT_EQ(limitState(0), 1) << z;
    }
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        placeLimitCar(0, {210.0f, 0.0f, round == 0 ? 12.0f : -12.0f});
        for (int tick = 1; tick <= 7; ++tick)
        {
            manager.tick();
            EXPECT_EQ(limitState(0), 1) << tick;
        }
        manager.tick();
        EXPECT_EQ(limitState(0), 2) << "the eighth in a row";
        manager.tick();
        EXPECT_EQ(limitState(0), 2);
        // Back between the lines: 1, and the count starts again.
        placeLimitCar(0, {210.0f, 0.0f, 8.0f});
        manager.tick();
        EXPECT_EQ(limitState(0), 1);
    }
}

TEST_F(gaLimitsTest, TheFirst15CarsAreFoundByAFullSearchWithin30TicksTheSixteenthOnlyByTheWindow)
{
    // Car c is found at tick 2c (car 0 at tick 30), each on its own tick;
    // until then, and car 15 throughout, only the window moves.
    constexpr std::int32_t kResetMarker = kFarMarker;
    gaLimitsAI& limits = startOnLongRoad(16);
    manager.tick();
    for (int car = 0; car < 16; ++car)
        placeLimitCar(car, {10.0f * kResetMarker + 3.0f, 0.0f, 0.0f}); // a reset far along
    std::int32_t window = 0;
    for (int tick = 2; tick <= 30; ++tick)
    {
        SCOPED_TRACE(tick);
        manager.tick();
        const std::int32_t walked = limits.lastMarker(15, gaLimitsAI::kLeftInner);
        EXPECT_GT(walked, window) << "the window moves on every tick";
        EXPECT_LT(walked, kResetMarker);
        window = walked;
        for (int car = 0; car < 15; ++car)
        {
            SCOPED_TRACE(car);
            const bool searched = car == 0 ? tick >= 30 : tick >= 2 * car;
            EXPECT_EQ(limits.lastMarker(car, gaLimitsAI::kLeftInner), searched ? kResetMarker : window);
        }
    }
    for (int car = 0; car < 15; ++car)
    {
        SCOPED_TRACE(car);
        EXPECT_EQ(limitState(car), 0);
    }
}

// A long bend, markers 5 m apart on circles about the origin, the road's
// left on the outside; the car drives round it on the road for 150 markers,
// then runs onto the verge inside the bend (between the right lines) just
// after its once-a-second full search. The outer lines' markers must have
// followed it all along: judged against the stretch where the race began,
// the car is off the course within 8 ticks.
TEST_F(gaLimitsTest, ACarLongOnTheRoadIsJudgedAgainstTheOuterLinesBesideItWhenItLeavesTheRoad)
{
    constexpr float kRadius = 200.0f, kStep = 5.0f / kRadius;
    constexpr int kMarkers = 240, kOnTheRoad = 150, kOffTheRoad = 12;
    const auto circle = [](float radius) {
        std::vector<geF3v> positions;
        for (int k = 0; k < kMarkers; ++k)
            positions.push_back({radius * std::cos(kStep * static_cast<float>(k)), 0.0f,
                                 radius * std::sin(kStep * static_cast<float>(k))});
        return positions;
    };
    markers("LeftInnerLimit", circle(kRadius + 5.0f));
    markers("RightInnerLimit", circle(kRadius - 5.0f));
    markers("LeftOuterLimit", circle(kRadius + 10.0f));
    markers("RightOuterLimit", circle(kRadius - 10.0f));
    const auto at = [](float radius, float marker) {
        return geF3v{radius * std::cos(kStep * marker), 0.0f, radius * std::sin(kStep * marker)};
    };
    startLimits(1);
    for (int tick = 0; tick < kOnTheRoad; ++tick)
    {
        placeLimitCar(0, at(kRadius, static_cast<float>(tick) + 0.5f));
        manager.tick();
        ASSERT_EQ(limitState(0), 0) << tick;
    }
    placeLimitCar(0, at(kRadius - 7.0f, kOnTheRoad + 0.5f));
    for (int tick = 0; tick < kOffTheRoad; ++tick)
    {
        manager.tick();
        EXPECT_EQ(limitState(0), 1) << "on the verge, inside the outer line, tick " << tick;
    }
}

// The reset manager raises the reset count before the physics moves the
// car, so on the tick of the reset the limits may still see the car where
// it left the course: that tick must not call it out again, and a car left
// outside needs a fresh run of ticks before it is out once more.
TEST_F(gaLimitsTest, AResetEndsTheRunOfTicksOutsideEvenBeforeTheCarIsMoved)
{
    road();
    startLimits(1);
    const geF3v beyond{210.0f, 0.0f, 12.0f};
    placeLimitCar(0, beyond);
    for (int tick = 0; tick < gaLimitsAI::kOutsideTicks + 3; ++tick)
        manager.tick();
    ASSERT_EQ(limitState(0), 2);
    broker.setInt(key("Race/Car%d/ResetNo", 0), 1);
    manager.tick();
    EXPECT_EQ(limitState(0), 1) << "the tick of the reset, the car not yet moved";
    for (int tick = 2; tick < gaLimitsAI::kOutsideTicks; ++tick)
    {
        manager.tick();
        EXPECT_EQ(limitState(0), 1) << tick;
    }
    manager.tick();
    EXPECT_EQ(limitState(0), 2) << "outside for a whole run again";
    // Put back on the road: inside from the next tick.
    broker.setInt(key("Race/Car%d/ResetNo", 0), 2);
    manager.tick();
    placeLimitCar(0, {215.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(limitState(0), 0);
}

// A car put back far along a long road (its reset count raised) is found
// there by the next ticks' searches of the whole lists, not by the full
// search that comes round once a second: in between the window, far from
// the car, would call it outside.
TEST_F(gaLimitsTest, ACarPutBackFarAlongIsFoundAtOnceAndStaysInside)
{
    constexpr std::int32_t kResetMarker = kFarMarker;
    gaLimitsAI& limits = startOnLongRoad(3);
    for (int tick = 0; tick < 3; ++tick)
        manager.tick();
    // Car 2's reset is raised one tick before the physics moves it, as in a race.
    broker.setInt(key("Race/Car%d/ResetNo", 2), 1);
    manager.tick();
    placeLimitCar(2, {10.0f * kResetMarker + 3.0f, 0.0f, 0.0f});
    for (int tick = 0; tick < 20; ++tick)
    {
        manager.tick();
        SCOPED_TRACE(tick);
        EXPECT_EQ(limits.lastMarker(2, gaLimitsAI::kLeftInner), kResetMarker);
        EXPECT_EQ(limitState(2), 0);
    }
}

TEST_F(gaLimitsTest, MarkerIndicesStayWithinTheListAtBothEnds)
{
    road(20);
    gaLimitsAI& limits = startLimits(2);
    placeLimitCar(0, {-50.0f, 0.0f, 0.0f});
    placeLimitCar(1, {500.0f, 0.0f, 12.0f});
    for (int tick = 0; tick < 40; ++tick)
    {
        manager.tick();
        for (int list = 0; list < gaLimitsAI::kListCount; ++list)
        {
            const auto which = static_cast<gaLimitsAI::List>(list);
            EXPECT_EQ(limits.lastMarker(0, which), 0);
        }
        EXPECT_GE(limits.lastMarker(1, gaLimitsAI::kLeftOuter), 0);
        EXPECT_LE(limits.lastMarker(1, gaLimitsAI::kLeftOuter), 17);
    }
    EXPECT_EQ(limits.lastMarker(1, gaLimitsAI::kRightOuter), 17);
    EXPECT_EQ(limitState(1), 2);
}

// The search starts from the last marker found; what it finds must be what
// a plain scan of the range finds: the first of equally near markers, and
// the range's first marker where a distance is no number.
TEST_F(gaLimitsTest, TheSearchFromTheLastMarkerFindsWhatAPlainScanFinds)
{
    const float nan = std::nanf("");
    std::vector<geF3v> line = limitLine(0.0f, 40);
    line[30] = {nan, 0.0f, 0.0f};
    const enMarkerList& list = markers("LeftInnerLimit", line);
    const gaLimitsAI limits; // tick 0: car 0 searches the whole list, car 1 a window
    // The marker a plain scan of the range finds, before the step back.
    const auto plainScan = [&list](const geF3v& position, std::int32_t lower, std::int32_t end) {
        std::int32_t e = lower;
        float best = (list.get(lower).getPosition() - position).lengthSquared();
        for (std::int32_t k = lower + 1; k < end; ++k)
        {
            const float distance = (list.get(k).getPosition() - position).lengthSquared();
            if (distance < best)
            {
                best = distance;
                e = k;
            }
        }
        return e;
    };
    struct Case
    {
        const char* edge;
        geF3v position;
        std::int32_t last;
        std::int32_t nearest; // by hand
    };
    const Case cases[] = {
        {"between two markers, last at the later", {45.0f, 0.0f, 3.0f}, 5, 4},
        {"between two markers, last at the earlier", {45.0f, 0.0f, 3.0f}, 4, 4},
        {"on a marker, last seven past it", {50.0f, 0.0f, 0.0f}, 12, 5},
        {"last far from the car", {101.0f, 0.0f, 1.0f}, 20, 10},
        {"last at the range's start", {200.0f, 0.0f, 0.0f}, 0, 20},
        {"last past the list's end", {120.0f, 0.0f, 0.0f}, 60, 12},
        {"a position that is no number", {nan, 0.0f, 0.0f}, 15, -1},
        {"last on a marker that is no number", {290.0f, 0.0f, 0.0f}, 30, 29},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        for (std::int32_t car : {0, 1})
        {
            SCOPED_TRACE(car);
            const bool whole = car == 0;
            const std::int32_t lower = whole ? 0 : std::max(c.last - gaLimitsAI::kWindowHalf, 0);
            const std::int32_t end = whole ? list.getCount() : std::min(c.last + gaLimitsAI::kWindowHalf + 1, 40);
            if (end - lower < gaLimitsAI::kMinMarkers)
                continue;
            const std::int32_t scanned = plainScan(c.position, lower, end);
            if (c.nearest >= 0 && c.nearest >= lower && c.nearest < end)
                EXPECT_EQ(scanned, c.nearest);
            // The plain scan's marker, stepped back and kept in range alike.
            std::int32_t e = scanned;
            if (e != 0 && e != end - 1)
            {
                const geF3v next = list.get(e + 1).getPosition();
                if ((next - list.get(e).getPosition()).lengthSquared() < (c.position - next).lengthSquared())
                    --e;
            }
            e = std::max(std::min(e, end - 3), 0);
            EXPECT_EQ(limits.findMarker(list, c.position, c.last, car), e);
        }
    }
    // A hairpin: markers 2 and 7 lie equally near a point between its legs.
    // The first of them is found (and stepped back to 1), not the one the
    // search started from (which would step back to 6).
    std::vector<geF3v> hairpin;
    for (int k = 0; k < 5; ++k)
        hairpin.push_back({10.0f * static_cast<float>(k), 0.0f, 0.0f});
    for (int k = 0; k < 5; ++k)
        hairpin.push_back({40.0f - 10.0f * static_cast<float>(k), 0.0f, 20.0f});
    const enMarkerList& bend = markers("LeftOuterLimit", hairpin);
    for (std::int32_t car : {0, 1})
        EXPECT_EQ(limits.findMarker(bend, {20.0f, 0.0f, 10.0f}, 7, car), 1) << "car " << car;

    // A first marker that is no number is kept by a plain scan of the whole
    // list, however near the last one found lies.
    std::vector<geF3v> broken = limitLine(0.0f, 40);
    broken[0] = {nan, 0.0f, 0.0f};
    const enMarkerList& brokenList = markers("RightInnerLimit", broken);
    EXPECT_EQ(limits.findMarker(brokenList, {100.0f, 0.0f, 0.0f}, 10, 0), 0);
    EXPECT_EQ(limits.findMarker(brokenList, {100.0f, 0.0f, 0.0f}, 20, 1), 10);
}

// The tick keeps each list's positions while the list is unchanged: a
// line moved between ticks must judge the car where the line is now.
TEST_F(gaLimitsTest, ALimitLineMovedBetweenTicksJudgesTheCarWhereTheLineIsNow)
{
    road();
    startLimits(1);
    placeLimitCar(0, {200.0f, 0.0f, 4.0f});
    manager.tick();
    EXPECT_EQ(limitState(0), 0);
    struct Case
    {
        const char* what;
        const char* list;
        float z; // the whole line's new z
        int ticks;
        std::int32_t state;
    };
    const Case cases[] = {
        {"the right inner line moved inside the car", "RightInnerLimit", 3.0f, 1, 1},
        {"and back beyond it", "RightInnerLimit", 5.0f, 1, 0},
        {"inside it again", "RightInnerLimit", 3.0f, 1, 1},
        {"the right outer line too, for eight ticks", "RightOuterLimit", 3.5f, 8, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        enMarkerList& list = *enMarkerManager::instance().getList(enName(c.list));
        for (int k = 0; k < list.getCount(); ++k)
            list.get(k).setPosition(10.0f * static_cast<float>(k), 0.0f, c.z);
        for (int tick = 0; tick < c.ticks; ++tick)
            manager.tick();
        EXPECT_EQ(limitState(0), c.state);
    }
}

TEST_F(gaLimitsTest, AMissingOrTooShortListMeansNoLimits)
{
    for (int count : {0, 2})
    {
        SCOPED_TRACE(count);
        resetWorld();
        resetRace();
        road();
        enMarkerManager::instance().clear();
        markers("LeftInnerLimit", limitLine(-5.0f));
        markers("RightInnerLimit", limitLine(5.0f));
        markers("LeftOuterLimit", limitLine(-10.0f));
        if (count > 0)
            markers("RightOuterLimit", limitLine(10.0f, count));
        enLogCapture log;
        startLimits(1);
        placeLimitCar(0, {100.0f, 0.0f, 30.0f});
        for (int tick = 0; tick < 10; ++tick)
            manager.tick();
        EXPECT_NE(log.text().find("Limits not found\n"), std::string::npos);
        EXPECT_EQ(limitState(0), 0);
        EXPECT_TRUE(broker.isDefined(key("Race/Car%d/LimitState", 0)));
    }
}

TEST_F(gaLimitsTest, TheDebugDrawingShowsCarZerosSegmentsAboveItAndTheWallsAroundIt)
{
    struct Case
    {
        const char* edge;
        float x;
        int firstWall; // first marker of the walls, in x / 10
        int walls;     // segments per list
    };
    const Case cases[] = {
        {"mid road", 409.0f, 38, 8}, // marker 41 nearest, 40 not yet passed
        {"at the first markers", 3.0f, 0, 8},
        {"at the last markers", 985.0f, 95, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        road();
        enDebugPrimitives& primitives = enDebugPrimitives::instance();
        primitives.clear();
        broker.setBool(enName("Debug/Limits"), true);
        enLogCapture log;
        startLimits(2);
        placeLimitCar(0, {c.x, 3.0f, 7.0f}); // between the lines: both pairs followed
        placeLimitCar(1, {100.0f, 0.0f, 0.0f});
        for (int tick = 1; tick <= 30; ++tick) // car 0's full search on the 30th
        {
            primitives.clear();
            manager.tick();
        }
        EXPECT_NE(log.text().find("Car inside outer limit\n"), std::string::npos);
        std::vector<enDebugPrimitive> lines;
        std::vector<enDebugPrimitive> triangles;
        for (const enDebugPrimitive& p : primitives.getPrimitives())
            (p.kind == enDebugPrimitive::kLine3d ? lines : triangles).push_back(p);
        ASSERT_EQ(lines.size(), 4u) << "the current segment of each list";
        ASSERT_EQ(triangles.size(), static_cast<std::size_t>(4 * 2 * c.walls));
        for (const enDebugPrimitive& line : lines)
        {
            EXPECT_EQ(line.points[0].y, 83.0f);
            EXPECT_EQ(line.points[1].y, 83.0f);
            EXPECT_EQ(line.reference, nullptr);
        }
        float lowest = 1.0e9f;
        float highest = -1.0e9f;
        float first = 1.0e9f;
        float last = -1.0e9f;
        for (const enDebugPrimitive& triangle : triangles)
        {
            for (const geF3v& point : triangle.points)
            {
                lowest = std::min(lowest, point.y);
                highest = std::max(highest, point.y);
                first = std::min(first, point.x);
                last = std::max(last, point.x);
            }
        }
        EXPECT_EQ(lowest, -17.0f);
        EXPECT_EQ(highest, 23.0f);
        EXPECT_EQ(first, 10.0f * static_cast<float>(c.firstWall));
        EXPECT_EQ(last, 10.0f * static_cast<float>(c.firstWall + c.walls));
    }
    broker.setBool(enName("Debug/Limits"), false);
    enDebugPrimitives::instance().clear();
    manager.tick();
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0) << "nothing drawn without the switch";
    enDebugPrimitives::instance().clear();
}
