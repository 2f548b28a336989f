/*
 * Checks the speed functions on small stages whose cell values can be worked out by hand. A test
 * places the race line and a landscape, runs a build through enFlowBuilder or straight on the
 * Rally builder, and compares cells, log and standard output. The fixtures build on each other:
 * SpeedFunctions places the line and counts open cells, RallySpeed adds a build that returns its
 * grid, and RallyMeasures keeps a built builder for calling its measures directly. Line and
 * landscape must be in place before the build. At cell size 1, row j samples z = j, so a row's
 * distance from the line can be read off its index.
 */
#include "framework/flow/enFlowMap.h"
#include "tools/flowbuilder/flow/enFlowBuilder.h"
#include "tools/flowbuilder/speed/enFlowRallySpeedBuilder.h"
#include "tools/flowbuilder/tests/flowStageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace
{
using namespace flowTest;

constexpr float kLineZ = 30.5f; // off the cells' sample rows, so distances are half-cell exact

class SpeedFunctions : public FlowStage
{
protected:
    // The race line along z = kLineZ from x = 10 to x = 90, at height y.
    static void placeLine(float y = 0.0f)
    {
        placeMarkers("RaceLine", {{10, y, kLineZ}, {50, y, kLineZ}, {90, y, kLineZ}});
    }

    // Counts cells above the kBlocked floor. The comparison is strict because a blocked cell holds
    // the small positive kBlocked, not 0.
    static int openCells(const enFlowMap& grid)
    {
        int open = 0;
        for (int i = 0; i < grid.nx(); ++i)
            for (int j = 0; j < grid.nz(); ++j)
                open += grid.value(i, j) > enFlowMap::kBlocked ? 1 : 0;
        return open;
    }
};

TEST_F(SpeedFunctions, AnUnknownKindBuildsAndLogsNothing)
{
    // Landscape and line are both there, so an unknown kind that built anything would succeed and
    // show up in the grid or the output. The 3 x 3 grid with its own cell size and one marked
    // value reveals any refit or refill.
    makeLandscape(flatStage());
    placeLine();
    enFlowMap grid;
    grid.allocate(2.0f, 3, 3);
    grid.setValue(1, 1, 0.5f);
    enLogCapture log;
    StandardOutput out;
    enFlowBuilder::buildSpeedFunction(grid, 1.0f, 3);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(grid.nx(), 3);
    EXPECT_EQ(grid.cellSize(), 2.0f);
    EXPECT_EQ(grid.value(1, 1), 0.5f);
}

TEST_F(SpeedFunctions, SimpleOpensEveryCellOverTheLandscapeAndPrintsItsProgress)
{
    makeLandscape(flatStage());
    enFlowMap grid;
    enLogCapture log;
    StandardOutput out;
    enFlowBuilder::buildSpeedFunction(grid, 20.0f, enFlowBuilder::kSimple);
    // 100 x 60 units at cell size 20 give 5 x 3 = 15 cells. The line for column i still counts
    // that column as unfilled: 15 - 3i, so the last one reads 3 and not 0.
    EXPECT_EQ(out.text(), "Flow System : SF 15 UnFilled 15\n"
                          "Flow System : SF 15 UnFilled 12\n"
                          "Flow System : SF 15 UnFilled 9\n"
                          "Flow System : SF 15 UnFilled 6\n"
                          "Flow System : SF 15 UnFilled 3\n");
    // Compared whole, so a progress line that strayed into the log would fail here.
    EXPECT_EQ(log.text(), "enFlowBuilder : Simple SF Built");
    ASSERT_EQ(grid.nx(), 5);
    ASSERT_EQ(grid.nz(), 3);
    EXPECT_EQ(openCells(grid), 15);
}

TEST_F(SpeedFunctions, RaceCorridorFallsLinearlyFromOneAndAHalfCellsToItsEdge)
{
    makeLandscape(flatStage());
    placeLine();
    enFlowMap grid;
    enLogCapture log;
    enFlowBuilder::buildSpeedFunction(grid, 1.0f, enFlowBuilder::kRace);
    EXPECT_NE(log.text().find("Flow System : SF 6000 UnFilled 6000\n"), std::string::npos);
    EXPECT_NE(log.text().find("enFlowBuilder : Race SF Built"), std::string::npos);
    ASSERT_EQ(grid.nx(), 100);
    ASSERT_EQ(grid.nz(), 60);
    // f = 1.5, h = 13.5 at cell size 1.
    struct Case
    {
        const char* what;
        int j;
        float expected;
    };
    // Row 23 is 7.5 from the line: 1 - (7.5 - 1.5) / 13.5 = 0.5556. Row 43 is 12.5 away: 1 - 11 /
    // 13.5 = 0.1852. At 13.5 the corridor's edge cuts off, as the slope alone would still give 1 -
    // 12 / 13.5 = 0.1111.
    const Case cases[] = {
        {"on the line's side, 0.5 away", 30, 1.0f},
        {"1.5 away: still full speed", 29, 1.0f},
        {"7.5 away", 23, 0.5555556f},
        {"12.5 away", 43, 0.1851852f},
        {"13.5 away: blocked", 17, enFlowMap::kBlocked},
        {"far away", 2, enFlowMap::kBlocked},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(grid.value(50, c.j), c.expected, 1e-5f);
    }
}

TEST_F(SpeedFunctions, RaceOpensNoCellFromACellSizeOfTen)
{
    makeLandscape(flatStage());
    placeLine();
    enFlowMap grid;
    enLogCapture quiet;
    // Row 3 samples z = 30, only 0.5 from the line, and is blocked all the same: the cell size
    // closes the corridor here, not the distance.
    enFlowBuilder::buildSpeedFunction(grid, 10.0f, enFlowBuilder::kRace);
    ASSERT_EQ(grid.nx(), 10);
    EXPECT_EQ(openCells(grid), 0);
}

TEST_F(SpeedFunctions, WithoutALandscapeEachKindFitsTheFallbackSquareAfterItsError)
{
    placeLine();
    struct Case
    {
        int kind;
        bool printed; // else logged
    };
    for (const Case c : {Case{enFlowBuilder::kSimple, true}, Case{enFlowBuilder::kRace, false},
                         Case{enFlowBuilder::kRally, false}})
    {
        SCOPED_TRACE(c.kind);
        enFlowMap grid;
        enLogCapture log;
        StandardOutput out;
        // The cell size asked for is 3, so the 1.0 expected below can only come from the fallback
        // square of 10 x 10 cells.
        enFlowBuilder::buildSpeedFunction(grid, 3.0f, c.kind);
        // Kept in a string because text() ends the capture and can be called only once.
        const std::string printed = out.text();
        const std::string error = "Error : Entity landscape is not avaliable\n";
        // rfind(error, 0) == 0 means "starts with": the error must precede all other lines, and on
        // one of the two outputs only.
        EXPECT_EQ(printed.rfind(error, 0) == 0, c.printed) << printed;
        EXPECT_EQ(log.text().rfind(error, 0) == 0, !c.printed) << log.text();
        EXPECT_EQ(grid.nx(), 10);
        EXPECT_EQ(grid.nz(), 10);
        EXPECT_EQ(grid.cellSize(), 1.0f);
        // Simple opens the square; the others find no ground under it.
        EXPECT_EQ(openCells(grid), c.kind == enFlowBuilder::kSimple ? 100 : 0);
    }
}

TEST_F(SpeedFunctions, AMissingRaceLineIsLoggedAndMeasuredFromTheOrigin)
{
    makeLandscape(flatStage());
    enFlowMap grid;
    enLogCapture log;
    enFlowBuilder::buildSpeedFunction(grid, 1.0f, enFlowBuilder::kRace);
    EXPECT_EQ(log.text().rfind("Error : MarkerList RaceLine is not avaliable.\n", 0), 0u) << log.text();
    // Cell (1, 1) is 1.41 from the origin, inside the 1.5 that still rates full speed; cell (50,
    // 30) is 58 away and outside the corridor.
    EXPECT_EQ(grid.value(1, 1), 1.0f) << "1.4 from the origin";
    EXPECT_EQ(grid.value(50, 30), enFlowMap::kBlocked);
}

// The Rally function over ground of gravel (quality 0.5) with a tarmac road
// (1.0) under the line, at cell size 1.
class RallySpeed : public SpeedFunctions
{
protected:
    // Makes the landscape itself but not the line, so a test places its markers before calling
    // this. The capture keeps the build's lines out of the test output and also proves that the
    // Rally build ran to its end.
    enFlowMap build(const StageModel& model, float cellSize = 1.0f)
    {
        makeLandscape(model);
        enFlowMap grid;
        enLogCapture quiet;
        enFlowBuilder::buildSpeedFunction(grid, cellSize, enFlowBuilder::kRally);
        EXPECT_NE(quiet.text().find("enFlowBuilder : Rally SF Built"), std::string::npos);
        return grid;
    }
};

TEST_F(RallySpeed, WithinOneCellOfTheLineTheSurfaceQualityCounts)
{
    placeLine();
    // The strips meet without overlapping, so a row has one surface under it: rows 30 and 31 lie
    // on the tarmac, rows 29 and 20 on gravel. On gravel 0.98 x 0.5 = 0.49 differs from 1 x 0.5 =
    // 0.5 by far more than the tolerance, which tells the two ratings apart.
    StageModel model;
    model.ground({{0, 0, 100, 29.75f, 0}, {0, 31.25f, 100, 60, 0}}, kGravel);
    model.ground({{0, 29.75f, 100, 31.25f, 0}}, kTarmac);
    const enFlowMap grid = build(model);
    EXPECT_NEAR(grid.value(50, 30), 0.98f * kTarmacQuality, 1e-6f) << "0.5 from the line, on tarmac";
    EXPECT_NEAR(grid.value(50, 31), 0.98f * kTarmacQuality, 1e-6f);
    EXPECT_NEAR(grid.value(50, 29), 0.98f * kGravelQuality, 1e-6f) << "1.5 from the line, flat: near enough";
    EXPECT_NEAR(grid.value(50, 20), kGravelQuality, 1e-6f) << "flat ground further out rates 1";
}

TEST_F(RallySpeed, AStepOfMoreThanTwoTowardTheLineBlocks)
{
    placeLine();
    StageModel model;
    // The edge at 39.5 falls between two sample rows. Row 40 stands at 2.5 and its neighbour
    // toward the line, row 39, at 0; row 41 looks at row 40 on the same level, and row 38 lies
    // wholly below.
    model.ground({{0, 0, 100, 39.5f, 0}, {0, 39.5f, 100, 60, 2.5f}});
    const enFlowMap grid = build(model);
    EXPECT_EQ(grid.value(50, 40), enFlowMap::kBlocked) << "2.5 above the ground one cell toward the line";
    EXPECT_GT(grid.value(50, 41), enFlowMap::kBlocked) << "on the level above";
    EXPECT_GT(grid.value(50, 38), enFlowMap::kBlocked);
}

TEST_F(RallySpeed, SixtyLessACellFromTheLineBlocks)
{
    // With the line along z = 0 the row index is the distance, and the stage's last row, 59, falls
    // exactly on the limit 60 - 1.
    placeMarkers("RaceLine", {{0, 0, 0}, {100, 0, 0}});
    const enFlowMap grid = build(flatStage());
    EXPECT_NEAR(grid.value(50, 58), kGravelQuality, 1e-6f) << "58 away";
    EXPECT_EQ(grid.value(50, 59), enFlowMap::kBlocked) << "59 = 60 - h away";
}

TEST_F(RallySpeed, OfTwoLayersApartTheOneNearerTheLineCounts)
{
    StageModel model;
    model.ground({{0, 0, 100, 60, 0}});
    model.ground({{40, 0, 60, 60, 3.0f}});   // a bridge deck
    model.ground({{70, 0, 80, 60, 0.3f}});   // a kerb less than 0.5 over the ground
    makeLandscape(model);
    struct Case
    {
        const char* what;
        float lineHeight;
        geF3v at;
        float expected;
    };
    // The line at 3.2 is 0.2 from the deck and 3.2 from the road, so the deck counts; at 0.2 it is
    // the other way round. The kerb case puts the line at 0, nearer the ground, to show that
    // layers closer than 0.5 give the top one regardless.
    const Case cases[] = {
        {"the line over the bridge", 3.2f, {50, 0, 20}, 3.0f},
        {"the line under the bridge", 0.2f, {50, 0, 20}, 0.0f},
        {"halfway: the lower", 1.5f, {50, 0, 20}, 0.0f},
        {"one layer", 0.2f, {20, 0, 20}, 0.0f},
        {"layers closer than 0.5: the top", 0.0f, {75, 0, 20}, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the line of the case before, so that only this case's height is measured.
        enMarkerManager::instance().clear();
        placeLine(c.lineHeight);
        enFlowRallySpeedBuilder rally;
        enFlowMap grid;
        enLogCapture quiet;
        rally.build(grid, 20.0f);
        // Must come before heightAt: it stores the line's height near this point, which heightAt
        // then compares the layers with. The build leaves behind the height from whatever point it
        // measured last.
        rally.distanceToRaceLine(c.at);
        EXPECT_NEAR(rally.heightAt(c.at), c.expected, 1e-5f);
    }
}

TEST_F(RallySpeed, WithoutTermsOrSamplesTheSlopeMeansAreZero)
{
    placeMarkers("RaceLine", {{0, 0, 6.5f}, {12, 0, 6.5f}});
    StageModel model;
    model.ground({{0, 0, 12, 12, 0}});
    makeLandscape(model);
    enFlowRallySpeedBuilder rally;
    enFlowMap grid;
    enLogCapture quiet;
    // No sample below a cell size of 0.6, no slope term below 1.2.
    for (const float cellSize : {0.25f, 1.0f, 2.0f})
    {
        SCOPED_TRACE(cellSize);
        rally.build(grid, cellSize);
        // Exact equality is meant: a mean taken as 0 / 0 would be NaN, which equals nothing, so
        // this also catches a division by an empty count.
        EXPECT_EQ(rally.slopeScore({6, 0, 2}), 1.0f) << "flat ground";
        EXPECT_GT(grid.value(1, 1), enFlowMap::kBlocked);
    }
}

// The Rally builder's own measures, on a built builder (cell size 1) over
// the given ground, with the line along z = kLineZ at height 0.
class RallyMeasures : public RallySpeed
{
protected:
    // Line and landscape come first because the build looks them up. The reference returned is to
    // the fixture's own builder and is good until the test ends.
    enFlowRallySpeedBuilder& ready(const StageModel& model)
    {
        placeLine();
        makeLandscape(model);
        enLogCapture quiet;
        m_rally.build(m_grid, 1.0f);
        return m_rally;
    }

    enFlowRallySpeedBuilder m_rally;
    // The builder holds a pointer to its grid, so the grid is a member too; as a local of ready()
    // it would be gone when a test calls the measures.
    enFlowMap m_grid;
};

TEST_F(RallyMeasures, DirectionsPointTowardAndAwayFromTheLineLevel)
{
    enFlowRallySpeedBuilder& rally = ready(flatStage());
    struct Case
    {
        const char* where;
        geF3v at;
        geF3v toward;
    };
    // The points lie at heights 7 and -3 to show that height does not tilt the direction. The
    // third is 10 before the first marker, so the nearest point is the line's end and the
    // direction runs along x. On the line there is no direction, and zero must come back rather
    // than NaN.
    const Case cases[] = {
        {"before the line", {50, 7, 20}, {0, 0, 1}},
        {"past the line", {50, -3, 40}, {0, 0, -1}},
        {"beyond its first marker", {0, 0, kLineZ}, {1, 0, 0}},
        {"on the line", {50, 0, kLineZ}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        const geF3v toward = rally.towardRaceLine(c.at);
        const geF3v away = rally.awayFromRaceLine(c.at);
        for (const auto& [got, expected] : {std::pair{toward, c.toward}, std::pair{away, -c.toward}})
        {
            EXPECT_NEAR(got.x, expected.x, 1e-6f);
            EXPECT_EQ(got.y, 0.0f);
            EXPECT_NEAR(got.z, expected.z, 1e-6f);
        }
    }
}

TEST_F(RallyMeasures, TheGroundDistanceMeasuresFromTheGroundUnderThePoint)
{
    StageModel model;
    // The low ground leaves a gap under the plateau. With a second layer at 0 there, the line's
    // height of 0 would pick that layer, and the distance would be 10.5 instead of sqrt(10.5 x
    // 10.5 + 4 x 4) = 11.24.
    model.ground({{0, 0, 40, 60, 0}, {60, 0, 100, 60, 0}});
    model.ground({{40, 0, 60, 60, 4.0f}}); // a plateau, the only ground there
    enFlowRallySpeedBuilder& rally = ready(model);
    EXPECT_NEAR(rally.groundDistanceToRaceLine({20, 9, 20}), 10.5f, 1e-4f);
    EXPECT_NEAR(rally.groundDistanceToRaceLine({50, 0, 20}), std::sqrt(10.5f * 10.5f + 16.0f), 1e-4f);
    EXPECT_NEAR(rally.distanceToRaceLine({50, 0, 20}), 10.5f, 1e-4f) << "the horizontal one";
}

TEST_F(RallyMeasures, GroundSamplesComeEveryThreeTenthsWithTheirMeanSlopeAndCurvature)
{
    StageModel model;
    model.ground({{0, 0, 100, 25, 0}});
    model.ground({{0, 25, 100, 60, 0.6f}}); // a step of 0.6 at z = 25
    enFlowRallySpeedBuilder& rally = ready(model);

    const enFlowRallySpeedBuilder::GroundSegment level = rally.groundSegment({50, 5, 10}, {50, 5, 13});
    // 3 units hold about 3 / 0.3 = 10 steps. The ranges here and for the spacing leave room for
    // that quotient rounding down to 9, which makes the step 0.333.
    ASSERT_GE(level.samples.size(), 8u);
    EXPECT_LE(level.samples.size(), 9u) << "the end is not among them";
    EXPECT_EQ(level.samples.front().z, 10.0f);
    const float spacing = level.samples[1].z - level.samples[0].z;
    EXPECT_GE(spacing, 0.29f);
    EXPECT_LE(spacing, 0.34f);
    for (std::size_t k = 0; k < level.samples.size(); ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(level.samples[k].y, 0.0f) << "at ground height";
        EXPECT_EQ(level.samples[k].x, 50.0f);
        EXPECT_NEAR(level.samples[k].z, 10.0f + spacing * static_cast<float>(k), 1e-4f);
    }
    EXPECT_EQ(level.meanSlope, 0.0f);
    EXPECT_EQ(level.meanCurvature, 0.0f);
    EXPECT_EQ(enFlowRallySpeedBuilder::smoothness(level), 1.0f);

    // The step between the first two samples: one slope term and one
    // curvature term (a step further in would add a second that cancels it).
    const enFlowRallySpeedBuilder::GroundSegment up = rally.groundSegment({50, 0, 24.9f}, {50, 0, 27.9f});
    ASSERT_GE(up.samples.size(), 3u);
    EXPECT_EQ(up.samples[0].y, 0.0f);
    EXPECT_NEAR(up.samples[1].y, 0.6f, 1e-5f);
    EXPECT_GT(up.meanSlope, 0.0f) << "rising";
    EXPECT_LT(up.meanCurvature, 0.0f) << "bending down after the rise";
    const float expected = 1.0f - (std::fabs(up.meanCurvature) * 10.0f + std::fabs(up.meanSlope));
    EXPECT_FLOAT_EQ(enFlowRallySpeedBuilder::smoothness(up), expected);
    EXPECT_LT(enFlowRallySpeedBuilder::smoothness(up), 1.0f);
    // The same edge walked the other way: the slope keeps its sign, and only smoothness takes its
    // absolute value.
    const enFlowRallySpeedBuilder::GroundSegment down = rally.groundSegment({50, 0, 25.2f}, {50, 0, 22.2f});
    EXPECT_LT(down.meanSlope, 0.0f) << "falling";

    EXPECT_TRUE(rally.groundSegment({50, 0, 10}, {50, 0, 10.2f}).samples.empty()) << "shorter than two steps";
    EXPECT_EQ(enFlowRallySpeedBuilder::smoothness({}), 1.0f);
}

TEST_F(RallyMeasures, TheStepSearchHalvesItsStepUntilTheGroundIsSmoothEnough)
{
    StageModel model;
    model.ground({{0, 0, 100, 25, 0}});
    // So high because the mean spreads it: 24 units hold about 80 samples, and one rise of 30 over
    // 0.3, a slope of 100, still leaves a mean near 1.25, enough to fail kSmoothEnough.
    model.ground({{0, 25, 100, 60, 30.0f}}); // a cliff of 30 at z = 25
    enFlowRallySpeedBuilder& rally = ready(model);

    const geF3v open = rally.stepToward({50, 0, 10}, {50, 0, 18});
    EXPECT_EQ(open.z, 18.0f) << "level ground: the whole step";

    // Makes sure the whole step fails, so that the 24 below comes from halving: 12 to 36 crosses
    // the cliff, 12 to 24 does not.
    EXPECT_LT(enFlowRallySpeedBuilder::smoothness(rally.groundSegment({50, 0, 12}, {50, 0, 36})),
        enFlowRallySpeedBuilder::kSmoothEnough);
    const geF3v stopped = rally.stepToward({50, 0, 12}, {50, 0, 36});
    EXPECT_EQ(stopped.z, 24.0f) << "half the step: short of the cliff";

    // The segment crosses the cliff at 25, and with 0 halvings the search may not try the halfway
    // point 25.5, so the start comes back.
    const geF3v none = rally.stepToward({50, 0, 24}, {50, 0, 27}, 0);
    EXPECT_EQ(none.z, 24.0f) << "no halving left: it stays";
}

} // namespace
