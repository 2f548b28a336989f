/*
 * Checks the grid steps of the flow build on small grids of cell size 1: cropping, filling marker
 * areas, and buildFlow with its goal and its area lists. Marker lists are placed by name in the
 * shared enMarkerManager, where the builder looks them up, so they must be in place before it is
 * called. The results are read from the grids and from the log text caught by enLogCapture.
 */
#include "tools/flowbuilder/flow/enFlowBuilder.h"

#include "core/tests/enLogCapture.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A grid of n x m cells of size 1 at the origin, every cell the value.
enFlowMap gridOf(int nx, int nz, float value)
{
    enFlowMap grid;
    grid.allocate(1.0f, nx, nz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            grid.setValue(i, j, value);
    return grid;
}

class FlowBuilderGrid : public ::testing::Test
{
protected:
    // The manager outlives a test, and a list left over from another one would be found here by
    // its name.
    void SetUp() override { enMarkerManager::instance().clear(); }
    void TearDown() override { enMarkerManager::instance().clear(); }

    static void placeMarkers(const char* name, const std::vector<geF3v>& positions)
    {
        markerTest::place(name, positions);
    }
};

TEST_F(FlowBuilderGrid, CropCutsTheGridToItsOpenCells)
{
    enFlowMap grid = gridOf(12, 6, enFlowMap::kBlocked);
    grid.setOrigin(-3.0f, 7.0f);
    // Each open cell gets its own value, so a shift or swapped axes would show: (5, 2) holds 0.5 +
    // 2 = 2.5 and (9, 3) holds 0.9 + 3 = 3.9.
    for (int i = 5; i <= 9; ++i)
        for (int j = 2; j <= 3; ++j)
            grid.setValue(i, j, 0.1f * static_cast<float>(i) + static_cast<float>(j));
    enFlowBuilder::cropSpeedGrid(grid);
    ASSERT_EQ(grid.nx(), 5);
    ASSERT_EQ(grid.nz(), 2);
    EXPECT_EQ(grid.cellSize(), 1.0f);
    // The origin moves by the cells cut off: -3 + 5 = 2 in x and 7 + 2 = 9 in z.
    EXPECT_EQ(grid.originX(), 2.0f) << "the sample point of (5, 2)";
    EXPECT_EQ(grid.originZ(), 9.0f);
    EXPECT_EQ(grid.value(0, 0), 0.5f + 2.0f);
    EXPECT_EQ(grid.value(4, 1), 0.9f + 3.0f);
}

TEST_F(FlowBuilderGrid, CropLeavesAGridOpenEverywhereOrNowhere)
{
    // The two values take different exits: open cells everywhere span the full 4 x 3 grid, and
    // blocked ones everywhere leave highI at -1.
    for (const float value : {enFlowMap::kOpen, enFlowMap::kBlocked})
    {
        SCOPED_TRACE(value);
        enFlowMap grid = gridOf(4, 3, value);
        grid.setOrigin(1.0f, 2.0f);
        enFlowBuilder::cropSpeedGrid(grid);
        EXPECT_EQ(grid.nx(), 4);
        EXPECT_EQ(grid.nz(), 3);
        EXPECT_EQ(grid.originX(), 1.0f);
        EXPECT_EQ(grid.value(3, 2), value);
    }
    // A map that was never allocated has no open cell either, so the crop returns before it
    // allocates one.
    enFlowMap empty;
    enFlowBuilder::cropSpeedGrid(empty);
    EXPECT_FALSE(empty.hasStore());
}

TEST_F(FlowBuilderGrid, AreasFillTheirCellsOffTheFirstAndBoxEndRowsAndLogEachList)
{
    // (0, 0) .. (4, 4): its box's cells 0 .. 3; row and column 0 are left.
    placeMarkers("Blocked", {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}, {9, 0, 9}, {9, 0, 9}, {9, 0, 9}});
    // Three markers fill nothing, but the list exists and so gets its line; "Missing" is never
    // placed and gets none.
    placeMarkers("Few", {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    enFlowMap grid = gridOf(10, 10, enFlowMap::kOpen);
    enLogCapture log;
    enFlowBuilder::fillMarkerAreas(grid, "Blocked", enFlowMap::kBlocked);
    enFlowBuilder::fillMarkerAreas(grid, "Few", enFlowMap::kBlocked);
    enFlowBuilder::fillMarkerAreas(grid, "Missing", enFlowMap::kBlocked);
    EXPECT_EQ(log.text(), "9 Points filled with 0.000010\n"
                          "0 Points filled with 0.000010\n");
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            const bool filled = i >= 1 && i <= 3 && j >= 1 && j <= 3;
            EXPECT_EQ(grid.value(i, j), filled ? enFlowMap::kBlocked : enFlowMap::kOpen) << i << ", " << j;
        }
}

TEST_F(FlowBuilderGrid, AnAreaReachingFarOutsideVisitsOnlyTheGrid)
{
    // The box reaches far past the grid on all sides. Cut to the grid it leaves indices 1 to 4 on
    // both axes, so 4 x 4 = 16 cells.
    placeMarkers("Huge", {{-1e9f, 0, -1e9f}, {-1e9f, 0, 1e9f}, {1e9f, 0, 1e9f}, {1e9f, 0, -1e9f}});
    enFlowMap grid = gridOf(5, 5, enFlowMap::kBlocked);
    enLogCapture log;
    enFlowBuilder::fillMarkerAreas(grid, "Huge", enFlowMap::kOpen);
    EXPECT_EQ(log.text(), "16 Points filled with 1.000000\n");
}

TEST_F(FlowBuilderGrid, TheGoalIsTheRaceLinesLastMarker)
{
    struct Case
    {
        const char* what;
        std::vector<geF3v> markers; // empty: a list without markers
        // False places no list at all, which logs a different error from a list without markers.
        bool list;
        // Searched for anywhere in the log, so part of a line is enough.
        const char* logged;
        bool propagated;
    };
    const Case cases[] = {
        {"a race line", {{1, 0, 1}, {6, 0, 3}}, true, "enFlowBuilder : Goal Found", true},
        {"an empty race line: the origin, which lies on the grid", {}, true,
         "enFlowBuilder *** Error : Flow Goal Not Avaliable as MarkerList RaceLine is empty.\n", true},
        {"no race line", {}, false,
         "enFlowBuilder *** Error : Flow Goal Not Avaliable as MarkerList RaceLine doe's not exsist.\n", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one test, so the previous case's race line has to go first.
        enMarkerManager::instance().clear();
        if (c.list)
            placeMarkers("RaceLine", c.markers);
        enFlowMap speeds = gridOf(8, 5, enFlowMap::kOpen);
        enFlowGrid flow;
        enLogCapture log;
        EXPECT_EQ(enFlowBuilder::buildFlow(speeds, flow, {}, {}), c.propagated);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        // rfind from position 0 can match only at the very start, so this text must open the log.
        EXPECT_EQ(log.text().rfind("enFlowBuilder : Removed Invisable Objects from SFenFlowBuilder : Reduced SF down",
                                   0),
                  0u)
            << log.text();
        // Without a marker the goal falls back to the origin, cell (0, 0); otherwise the last
        // marker (6, 0, 3) lies in cell (6, 3).
        const int gi = c.markers.empty() ? 0 : 6;
        const int gj = c.markers.empty() ? 0 : 3;
        EXPECT_EQ(flow.value(gi, gj), 0.0f) << "the goal's cell";
        // Looks at a cell away from the goal, (7, 0) or (0, 0), which must have a later arrival
        // time than the goal's 0.
        EXPECT_GT(flow.value(gi == 0 ? 7 : 0, 0), 0.0f);
    }
}

TEST_F(FlowBuilderGrid, AGoalOffTheCroppedGridPropagatesNothing)
{
    // The first marker lies on the 8 x 5 grid and the last one does not; the last one decides.
    placeMarkers("RaceLine", {{1, 0, 1}, {50, 0, 50}});
    enFlowMap speeds = gridOf(8, 5, enFlowMap::kOpen);
    enFlowGrid flow;
    enLogCapture quiet;
    EXPECT_FALSE(enFlowBuilder::buildFlow(speeds, flow, {}, {}));
}

TEST_F(FlowBuilderGrid, BlockedListsGoBeforeOpenOnes)
{
    placeMarkers("RaceLine", {{6, 0, 6}});
    // "Out" covers cells 1 to 4 on both axes, 16 in all; "Good" lies inside it and covers 2 and 3,
    // so 4 cells.
    placeMarkers("Out", {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 0}});
    placeMarkers("Good", {{2, 0, 2}, {2, 0, 4}, {4, 0, 4}, {4, 0, 2}});
    enFlowMap speeds = gridOf(8, 8, enFlowMap::kOpen);
    enFlowGrid flow;
    enLogCapture log;
    EXPECT_TRUE(enFlowBuilder::buildFlow(speeds, flow, {"Out"}, {"Good"}));
    // Searching for both lines as one text also checks their order.
    EXPECT_NE(log.text().find("16 Points filled with 0.000010\n4 Points filled with 1.000000\n"), std::string::npos)
        << log.text();
    EXPECT_EQ(speeds.value(1, 1), enFlowMap::kBlocked);
    // This cell lies in both areas and ends open because the open list is filled second; the
    // reverse order would leave it blocked.
    EXPECT_EQ(speeds.value(2, 2), enFlowMap::kOpen);
    EXPECT_EQ(speeds.value(3, 3), enFlowMap::kOpen);
    // The last row and column of the box of "Good" are not filled, so this cell keeps the value
    // from "Out".
    EXPECT_EQ(speeds.value(4, 4), enFlowMap::kBlocked);
}
} // namespace
