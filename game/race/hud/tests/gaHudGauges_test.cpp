/*
 * Feeds the HUD's gauges, lamps and arrows known car data and compares the text, colour or matrix
 * they leave on their entities. A test writes its input into shared singletons (broker settings,
 * race data, car records, marker lists), places a widget, steps it where the result needs an
 * update, and reads the entity. Order matters: settings and layout go in before the widget that
 * reads them, and a car has no record until output is first called for it.
 */
#include "core/services/enServiceSlot.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/hud/gaHudAIGPSOrientedEntity.h"
#include "game/race/hud/gaHudAiCarDamage.h"
#include "game/race/hud/gaHudAiGPSNeedle.h"
#include "game/race/hud/gaHudAiGearCounter.h"
#include "game/race/hud/gaHudAiSpeedCounter.h"
#include "game/race/hud/gaHudAiSpeedDial.h"
#include "game/race/hud/gaHudAiSpeedNeedle.h"
#include "game/race/hud/gaHudAiSpeedText.h"
#include "game/race/hud/tests/gaHudTest.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
constexpr float kGaugeDegrees = 0.017453292f;
constexpr float kGaugeAngleTolerance = 1e-4f;

class gaHudGaugesTest : public gaHudTest
{
protected:
    // The marker manager is one shared instance, so a race line left by one test would give the
    // next test's arrow something to follow where it expects no list.
    void TearDown() override
    {
        enMarkerManager::instance().clear();
        gaHudTest::TearDown();
    }

    // The angle of a turn that setTurn wrote.
    static float angleOf(const en2d& part) { return std::atan2(-part.matrix.m[0][1], part.matrix.m[0][0]); }

    static void useKph(bool kph) { enBroker::instance().setInt(enName("Settings/SpeedUnits"), kph ? 1 : 0); }
};

struct gaSpeedCounterCase
{
    float metresPerSecond;
    bool kph;
    const char* shown;
};

TEST_F(gaHudGaugesTest, TheSpeedCounterShowsThreeDigitsInTheChosenUnitAtTheSpeedPosition)
{
    // 27.7778 m/s times 3.6 is 100 km/h, while the same speed is 62.1 mph, drawn as 062. The minus
    // sign comes on top of the three digits, so -5 km/h takes four characters.
    const gaSpeedCounterCase cases[] = {
        {0.0f, true, "000"},
        {27.7778f, true, "100"},
        {27.7778f, false, "062"},
        {-5.0f / 3.6f, true, "-005"},
    };
    gaRaceData::instance().setHudSpeedPosition(0, geF2v{120.0f, 40.0f});
    for (const gaSpeedCounterCase& c : cases)
    {
        SCOPED_TRACE(c.shown);
        useKph(c.kph);
        output(0).values.forwardSpeed = c.metresPerSecond;
        gaHudAiSpeedCounter& counter = place<gaHudAiSpeedCounter>();
        EXPECT_EQ(step(counter), c.shown);
        EXPECT_EQ(entityOf(counter).get2d()->matrix.row(3), (geF3v{120.0f, 40.0f, 0.0f}));
    }
}

// A float too large for an integer has no defined conversion, so the speed must be bounded before
// the cast. Beyond 99999 either way it stays at that bound, and NaN, for which ordinary
// comparisons with a bound are false, becomes 0.
TEST_F(gaHudGaugesTest, ASpeedBeyondAnyCarIsShownHeldAndNotANumberAsNought)
{
    struct Case
    {
        const char* name;
        float metresPerSecond;
        std::int32_t shown;
    };
    const Case cases[] = {
        {"huge", 1e30f, 99999},
        {"huge backwards", -1e30f, -99999},
        {"endless", std::numeric_limits<float>::infinity(), 99999},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gaHudAiSpeedCounter::shownSpeed(c.metresPerSecond, true), c.shown);
        EXPECT_EQ(std::abs(gaHudAiSpeedCounter::shownSpeed(c.metresPerSecond, false)), std::abs(c.shown));
    }
    useKph(true);
    output(0).values.forwardSpeed = 1e30f;
    EXPECT_EQ(step(place<gaHudAiSpeedCounter>()), "99999");
}

TEST_F(gaHudGaugesTest, TheSpeedCounterWaitsForARecordAndRedrawsOnlyOnChange)
{
    useKph(true);
    gaHudAiSpeedCounter& counter = place<gaHudAiSpeedCounter>();
    EXPECT_EQ(step(counter), "") << "no record yet";
    output(0).values.forwardSpeed = 10.0f;
    EXPECT_EQ(step(counter), "036");
    enEntity& entity = entityOf(counter);
    // Equal text cannot show whether it was drawn again, so the revision is taken after the first
    // drawing and must not move during a step at unchanged speed.
    const std::int32_t revision = entity.get2d()->getTextRevision();
    EXPECT_EQ(step(counter), "036");
    EXPECT_EQ(entity.get2d()->getTextRevision(), revision);
}

TEST_F(gaHudGaugesTest, TheSpeedTextShowsTheUnitAtItsOwnPosition)
{
    texts.variants[20100] = "MPH";
    texts.variants[20101] = "KPH";
    useKph(true);
    EXPECT_EQ(drawn(entityOf(place<gaHudAiSpeedText>(0, {}, true, geF3v{5.0f, 6.0f, 0.0f}))), "KPH");
    useKph(false);
    EXPECT_EQ(drawn(entityOf(place<gaHudAiSpeedText>())), "MPH");
}

// Gear g is drawn from text 20000 + g, so gear 2 reads 1. A new counter that finds gear 0 waits
// for a change and draws nothing; the R at the end shows that reverse does have a text once the
// car has left it and come back.
TEST_F(gaHudGaugesTest, AGearCounterStartingInReverseShowsNothingUntilTheGearChanges)
{
    texts.variants[20000] = "R";
    texts.variants[20001] = "N";
    texts.variants[20002] = "1";
    gaRaceData::instance().setHudGearPosition(0, geF2v{7.0f, 8.0f});
    output(0).values.gear = 0;
    gaHudAiGearCounter& gear = place<gaHudAiGearCounter>();
    EXPECT_EQ(step(gear), "");
    output(0).values.gear = 2;
    EXPECT_EQ(step(gear), "1");
    EXPECT_EQ(entityOf(gear).get2d()->matrix.row(3), (geF3v{7.0f, 8.0f, 0.0f}));
    output(0).values.gear = 0;
    EXPECT_EQ(step(gear), "R");
}

TEST_F(gaHudGaugesTest, TheDialPublishesTheLayoutAndAClockwiseNeedleSweepsFromMinus110ToMinus290)
{
    enBroker::instance().setBool(enName("Frontend/Active"), true);
    place<gaHudAiSpeedDial>(0, [](enParamNode& node) {
        node.setVector2("Needle Position Offset", geF2v{3.0f, 4.0f});
        node.setFloat("Needle Min Angle Offset", -110.0f);
        node.setFloat("Needle Max Angle Offset", 70.0f);
        node.setFloat("Needle Max Revs on counter", 8000.0f);
        node.setBool("Needle Travel ClockWise", true);
        node.setVector2("Gear Display Position Offset", geF2v{40.0f, -30.0f});
        node.setVector2("Speed Display Position Offset", geF2v{20.0f, -60.0f});
    }, false, geF3v{100.0f, 200.0f, 0.0f});
    // The dial publishes on being placed, without a step, and adds each offset to its own
    // position: (100, 200) plus (40, -30) puts the gear at (140, 170).
    gaRaceData& race = gaRaceData::instance();
    EXPECT_EQ(race.getHudNeedlePosition(0).x, 103.0f);
    EXPECT_EQ(race.getHudNeedlePosition(0).y, 204.0f);
    EXPECT_EQ(race.getHudGearPosition(0).x, 140.0f);
    EXPECT_EQ(race.getHudGearPosition(0).y, 170.0f);
    EXPECT_EQ(race.getHudSpeedPosition(0).x, 120.0f);
    EXPECT_EQ(race.getHudSpeedPosition(0).y, 140.0f);
    EXPECT_NEAR(race.getHudNeedleMinAngle(0), -110.0f * kGaugeDegrees, kGaugeAngleTolerance);
    // A clockwise sweep runs downwards in angle, so the end at 70 degrees, above the start at
    // -110, is taken back a full turn: 70 - 360 = -290, a sweep of 180 degrees. The needle's
    // matrix is the same for 70 and -290, which makes this the check that settles the direction.
    EXPECT_NEAR(race.getHudNeedleMaxAngle(0), -290.0f * kGaugeDegrees, kGaugeAngleTolerance);

    output(0).values.revLimit = 8000.0f / 9.549297f; // the needle's scale equals the counter's maximum
    output(0).values.revFraction = -0.075f;
    gaHudAiSpeedNeedle& needle = place<gaHudAiSpeedNeedle>(0, {}, false);
    step(needle);
    const en2d& part = *entityOf(needle).get2d();
    EXPECT_NEAR(part.matrix.m[0][0], std::cos(-110.0f * kGaugeDegrees), kGaugeAngleTolerance);
    EXPECT_NEAR(part.matrix.m[1][0], std::sin(-110.0f * kGaugeDegrees), kGaugeAngleTolerance);
    EXPECT_EQ(part.matrix.row(3), (geF3v{103.0f, 204.0f, 0.0f}));
    // The reference part sees the needle's live element, so the next step shows through it. The
    // cosine goes from about -0.342 to 0.342 and the sine from -0.940 to 0.940, half a turn apart.
    output(0).values.revFraction = 1.0f;
    step(needle);
    EXPECT_NEAR(part.matrix.m[0][0], std::cos(-290.0f * kGaugeDegrees), 1e-3f);
    EXPECT_NEAR(part.matrix.m[1][0], std::sin(-290.0f * kGaugeDegrees), 1e-3f);
}

// The case with the front end active must come first: a key stays defined once written, so the
// check that nothing was written would fail after the other case.
TEST_F(gaHudGaugesTest, TheDialWritesTheSpeedUnitOnlyOutsideTheMenus)
{
    enBroker& broker = enBroker::instance();
    const enName units("Hud/Hud0/Speed/Mesuerment");
    broker.setBool(enName("Frontend/Active"), true);
    place<gaHudAiSpeedDial>(0, [](enParamNode& node) { node.setBool("Speed Display in KPH", true); }, false);
    EXPECT_FALSE(broker.isDefined(units));
    broker.setBool(enName("Frontend/Active"), false);
    place<gaHudAiSpeedDial>(0, [](enParamNode& node) { node.setBool("Speed Display in KPH", true); }, false);
    EXPECT_TRUE(broker.getBool(units));
}

// A limit of 0.05 times 9.549297 is about 0.48 rpm, under 1, so the needle's scale becomes 1000
// revs. The counter's maximum is also 1000, so a fraction of 1 lands on the maximum angle of 1
// radian.
TEST_F(gaHudGaugesTest, ANeedleUsesAThousandRevsBelowOneRpmAndWaitsAtRestWithoutARecord)
{
    gaRaceData& race = gaRaceData::instance();
    race.setHudNeedleMinAngle(0, 0.0f);
    race.setHudNeedleMaxAngle(0, 1.0f);
    race.setHudNeedleMaxRevs(0, 1000.0f);
    gaHudAiSpeedNeedle& late = place<gaHudAiSpeedNeedle>(0, {}, false);
    step(late);
    EXPECT_EQ(entityOf(late).get2d()->matrix.m[0][0], 1.0f) << "untouched without a record";

    output(0).values.revLimit = 0.05f; // under one revolution per minute
    output(0).values.revFraction = 1.0f;
    // Pairs the needle that has already stepped without a record with a new one: the early step
    // must leave nothing behind that keeps it from the same angle.
    for (gaHudAiSpeedNeedle* needle : {&late, &place<gaHudAiSpeedNeedle>(0, {}, false)})
    {
        step(*needle);
        EXPECT_NEAR(angleOf(*entityOf(*needle).get2d()), 1.0f, 1e-4f);
    }
}

struct gaDamageCase
{
    float damage;
    geF4v colour;
};

TEST_F(gaHudGaugesTest, DamageLampsTakeTheirColourFromTheWorstDamage)
{
    // The samples run from white at 0 through green, yellow and red to black at 1.0. Damage below
    // 0 or above 1 takes the colour of the nearer end, so -0.2 is white and 1.5 black.
    const gaDamageCase cases[] = {
        {0.3f, {0, 1, 0, 1}}, {0.6f, {1, 1, 0, 1}}, {0.8f, {1, 0, 0, 1}}, {1.0f, {0, 0, 0, 1}},
        {1.5f, {0, 0, 0, 1}}, {-0.2f, {1, 1, 1, 1}}, {0.0f, {1, 1, 1, 1}},
    };
    for (const gaDamageCase& c : cases)
    {
        SCOPED_TRACE(c.damage);
        const geF4v colour = gaHudAiCarDamage::colourOf(c.damage);
        EXPECT_EQ(colour.x, c.colour.x);
        EXPECT_EQ(colour.y, c.colour.y);
        EXPECT_EQ(colour.z, c.colour.z);
        EXPECT_EQ(colour.w, c.colour.w);
    }

    gaRaceData::instance().setHudPlayerId(0, 1);
    enEntity* engine = makeEntity();
    engine->setName(enName("Car1_Damage_Engine"));
    enEntity* tyres = makeEntity();
    tyres->setName(enName("Car1_Damage_Tyres"));
    enEntityManager::instance().tick();
    gaVehicleOutputData& record = output(1);
    record.values.engineDamage = 0.8f;
    // The greatest wheel damage counts: 0.6 gives yellow, whereas the last wheel's -0.5 would give
    // white, with a blue part of 1.
    record.wheels[2].tyreDamage = 0.6f;
    record.wheels[3].tyreDamage = -0.5f;
    gaHudAiCarDamage& lamps = place<gaHudAiCarDamage>(0, {}, false);
    const std::int32_t revision = engine->get2d()->getAppearanceRevision();
    step(lamps);
    EXPECT_EQ(engine->get2d()->colour.y, 0.0f) << "red";
    EXPECT_EQ(engine->get2d()->colour.x, 1.0f);
    EXPECT_GT(engine->get2d()->getAppearanceRevision(), revision);
    EXPECT_EQ(tyres->get2d()->colour.z, 0.0f) << "yellow from the worst wheel";
    EXPECT_EQ(tyres->get2d()->colour.y, 1.0f);
}

TEST_F(gaHudGaugesTest, TheGpsArrowPointsAtTheMarkerAfterTheNearestAndWaitsWithoutAList)
{
    gaVehicleOutputData& record = output(0);
    record.values.transform = geF44m::identity; // facing +z at the origin
    gaHudAiGPSNeedle& still = place<gaHudAiGPSNeedle>(0, {}, false, geF3v{50.0f, 60.0f, 0.0f});
    step(still);
    EXPECT_EQ(entityOf(still).get2d()->matrix.row(3), (geF3v{50.0f, 60.0f, 0.0f})) << "no marker list";
    EXPECT_EQ(entityOf(still).get2d()->matrix.m[0][0], 1.0f);

    enMarkerList* line = enMarkerManager::instance().createList(enName("RaceLine"));
    // The order of appending is the order along the line. From the origin the marker at distance 1
    // is nearest, so the arrow aims at (10, 0, 0) to its right, although the other two lie
    // straight ahead. Pointing right also shifts the image by 32, from x = 50 to 18.
    for (const geF3v& at : {geF3v{0, 0, 1}, geF3v{10, 0, 0}, geF3v{0, 0, 50}})
    {
        enMarker marker;
        marker.setPosition(at);
        line->append(marker);
    }
    gaHudAiGPSNeedle& arrow = place<gaHudAiGPSNeedle>(0, {}, false, geF3v{50.0f, 60.0f, 0.0f});
    step(arrow);
    const en2d& part = *entityOf(arrow).get2d();
    EXPECT_NEAR(part.matrix.m[0][0], 0.0f, 1e-6f) << "the marker after the nearest lies to the right";
    EXPECT_NEAR(part.matrix.m[1][0], -1.0f, 1e-6f);
    EXPECT_NEAR(part.matrix.m[3][0], 18.0f, 1e-4f);
    EXPECT_NEAR(part.matrix.m[3][1], 60.0f, 1e-4f);

    record.values.transform.m[3][2] = 49.0f; // nearest the last marker: the first is next
    // A new arrow is needed because the direction is a mean over recent steps, and the one above
    // still holds a target to the right. This one looks from z = 49 back to z = 1.
    gaHudAiGPSNeedle& wrapped = place<gaHudAiGPSNeedle>(0, {}, false, geF3v{50.0f, 60.0f, 0.0f});
    step(wrapped);
    EXPECT_NEAR(entityOf(wrapped).get2d()->matrix.m[0][0], -1.0f, 1e-5f) << "straight behind";
}

// A flow data set whose grid falls toward +x everywhere: its way to the goal
// is straight to the right of a car facing +z. It keeps the names asked for.
class gaHudRightwardFlow : public enFlowDataService
{
public:
    static constexpr int kCells = 12;

    gaHudRightwardFlow()
    {
        m_grid.allocate(1.0f, kCells, kCells, -6.0f, -6.0f);
        // The value is 100 at i = 0 and 89 at i = 11 and does not depend on j, so the slope has no
        // part along z and the way down is exactly +x.
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j)
                m_grid.setValue(i, j, static_cast<float>(100 - i));
    }
    const enFlowGrid& getFlowGrid(enName dataSet) override
    {
        asked.push_back(dataSet.getText());
        return m_grid;
    }
    const enFlowDirMap& getDirectionGrid(enName) override { return m_directions; }
    void dropGrids() override {}

    std::vector<std::string> asked;

private:
    enFlowGrid m_grid;
    enFlowDirMap m_directions;
};

// With the flow system the arrow follows the named flow data set, not the
// race line, which here points the other way.
TEST_F(gaHudGaugesTest, TheGpsArrowOnTheFlowSystemPointsDownTheNamedFlowGrid)
{
    gaVehicleOutputData& record = output(0);
    record.values.transform = geF44m::identity; // facing +z at the origin
    enMarkerList* line = enMarkerManager::instance().createList(enName("RaceLine"));
    // The car stands on the first marker and the next lies to its left, so an arrow that still
    // followed the race line would turn by +90 degrees where the grid asks for -90.
    for (const geF3v& at : {geF3v{0, 0, 0}, geF3v{-10, 0, 0}})
    {
        enMarker marker;
        marker.setPosition(at);
        line->append(marker);
    }
    gaHudRightwardFlow flow;
    // The slot holds a pointer to a local object, so it must be cleared before flow goes out of
    // scope, and also before the second arrow, which needs an empty slot.
    enServiceSlot<enFlowDataService>::instance().install(&flow);
    gaHudAiGPSNeedle& arrow = place<gaHudAiGPSNeedle>(0, [](enParamNode& node) {
        node.setBool("Use FlowSystem", true);
        node.setString("Flow Name", enName("StageFlow"));
    }, false, geF3v{50.0f, 60.0f, 0.0f});
    step(arrow);
    enServiceSlot<enFlowDataService>::instance().clear();
    const en2d& part = *entityOf(arrow).get2d();
    EXPECT_EQ(flow.asked, std::vector<std::string>{"StageFlow"});
    EXPECT_NEAR(angleOf(part), std::atan2(-1.0f, 0.0f), kGaugeAngleTolerance) << "to the right, down the grid";
    EXPECT_NEAR(part.matrix.m[3][0], 18.0f, 1e-4f);
    EXPECT_NEAR(part.matrix.m[3][1], 60.0f, 1e-4f);

    // Without a flow service there is nothing to point at: it stays as it was.
    gaHudAiGPSNeedle& alone = place<gaHudAiGPSNeedle>(0, [](enParamNode& node) {
        node.setBool("Use FlowSystem", true);
    }, false, geF3v{50.0f, 60.0f, 0.0f});
    // The race line is still in the manager, so an unmoved arrow shows that it does not fall back
    // on that line.
    step(alone);
    EXPECT_EQ(entityOf(alone).get2d()->matrix.row(3), (geF3v{50.0f, 60.0f, 0.0f}));
}

struct gaGpsSmoothingCase
{
    const char* edge;
    int aheadSteps;    // steps with the target straight ahead, after 10 to the right
    float rightShare;  // samples to the right among the 30 kept
    float aheadShare;
};

// The target direction is the mean of the last 30: ten steps to the right,
// then the target straight ahead turns the arrow over the next 30 steps.
TEST_F(gaHudGaugesTest, TheGpsArrowTurnsByTheMeanOfTheLastThirtyTargets)
{
    constexpr int kRightSteps = 10;
    // The ring holds 30 samples, so after 10 to the right and 25 ahead the first five right ones
    // are gone. That leaves 5 against 25 and an angle of atan2(-5, 25), about -11.3 degrees. The
    // shares need no division by 30, since the angle depends on their ratio alone.
    const gaGpsSmoothingCase cases[] = {
        {"one ahead", 1, 10.0f, 1.0f},
        {"as many ahead as right", 10, 10.0f, 10.0f},
        {"the ring just full", 20, 10.0f, 20.0f},
        {"the first right ones written over", 25, 5.0f, 25.0f},
        {"one right one left", 29, 1.0f, 29.0f},
        {"all ahead", 30, 0.0f, 30.0f},
        {"long after", 45, 0.0f, 30.0f},
    };
    gaVehicleOutputData& record = output(0);
    record.values.transform = geF44m::identity; // facing +z
    // A corner: from near the first marker the next lies to the right, from
    // near the second the next lies straight ahead.
    enMarkerList* line = enMarkerManager::instance().createList(enName("RaceLine"));
    for (const geF3v& at : {geF3v{0, 0, 0}, geF3v{100, 0, 0}, geF3v{100, 0, 100}})
    {
        enMarker marker;
        marker.setPosition(at);
        line->append(marker);
    }
    for (const gaGpsSmoothingCase& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaHudAiGPSNeedle& arrow = place<gaHudAiGPSNeedle>(0, {}, false, geF3v{50.0f, 60.0f, 0.0f});
        // Moved off the marker along x alone, so that the way to (100, 0, 0) has no part along z.
        // The later position shares x = 100 with its target for the same reason.
        record.values.transform.setPosition(geF3v{1.0f, 0.0f, 0.0f});
        for (int k = 0; k < kRightSteps; ++k)
            step(arrow);
        EXPECT_NEAR(angleOf(*entityOf(arrow).get2d()), std::atan2(-1.0f, 0.0f), kGaugeAngleTolerance);
        record.values.transform.setPosition(geF3v{100.0f, 0.0f, 1.0f});
        for (int k = 0; k < c.aheadSteps; ++k)
            step(arrow);
        const float expected = std::atan2(-c.rightShare, c.aheadShare);
        EXPECT_NEAR(angleOf(*entityOf(arrow).get2d()), expected, kGaugeAngleTolerance);
    }
}

TEST_F(gaHudGaugesTest, TheOrientedImageTurnsWithTheHeadingAndKeepsItsPlace)
{
    gaVehicleOutputData& record = output(0);
    // Row 2 of the car's transform is its forward axis, turned here from +z to +x. Its z part
    // becomes the cosine and its x part the sine, so the image turns the opposite way to the
    // arrow, whose sine is -1 for a target on the right.
    record.values.transform.m[2][0] = 1.0f; // facing +x
    record.values.transform.m[2][2] = 0.0f;
    gaHudAIGPSOrientedEntity& compass = place<gaHudAIGPSOrientedEntity>(0, {}, false, geF3v{9.0f, 8.0f, 0.0f});
    step(compass);
    const en2d& part = *entityOf(compass).get2d();
    EXPECT_EQ(part.matrix.m[0][0], 0.0f);
    EXPECT_EQ(part.matrix.m[1][0], 1.0f);
    EXPECT_EQ(part.matrix.row(3), (geF3v{9.0f, 8.0f, 0.0f}));
}
}
