/*
 * Checks the arrival times of a flow build against values worked out by hand, and the marcher's
 * own steps one at a time. The propagation tests build a small speed grid, march from a goal and
 * read the times from the flow grid. A propagation object marches only once, so a new march needs
 * a new object. The log is captured because the march reports its progress there, which also shows
 * how many cells were accepted. The last test compares a march over a whole grid with one that
 * leaves out far blocked ground.
 */
#include "game/drivers/flow/enFlowPropagation.h"

#include "core/tests/enLogCapture.h"
#include "framework/flow/enFlowGradient.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "game/drivers/flow/enFlowMarcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The origin stays where allocate puts it; a test that depends on another one sets it afterwards.
enFlowMap uniform(int nx, int nz, float speed, float cellSize = 1.0f)
{
    enFlowMap speeds;
    speeds.allocate(cellSize, nx, nz);
    for (float& cell : speeds.store()->cells())
        cell = speed;
    return speeds;
}

std::vector<std::string> progressLines(const enLogCapture& log)
{
    std::vector<std::string> lines;
    const std::string text = log.text();
    // Each line runs from the prefix up to and including its line break, which is what the + 1 in
    // the length keeps. The search goes on one character later so that the same line is not found
    // twice.
    for (std::size_t at = text.find("Flow System"); at != std::string::npos; at = text.find("Flow System", at + 1))
        lines.push_back(text.substr(at, text.find('\n', at) - at + 1));
    return lines;
}

TEST(enFlowPropagation, ASingleCellWithTheGoalHoldsZero)
{
    const enFlowMap speeds = uniform(1, 1, 1.0f);
    enFlowGrid flow;
    enLogCapture log;
    // Both offsets are less than a cell and truncate to 0, the negative one too, so the goal falls
    // in the only cell.
    EXPECT_TRUE(enFlowPropagation().run(flow, speeds, {0.2f, 0.0f, -0.3f}));
    ASSERT_EQ(flow.nx(), 1);
    ASSERT_EQ(flow.nz(), 1);
    EXPECT_EQ(flow.value(0, 0), 0.0f);
    // Accepting the only cell leaves no neighbour waiting and nothing to process.
    EXPECT_EQ(log.text(), "Flow System : nearObject List Size = 0 , UnProcessed 0\n");
}

// Along an edge each cell adds cell size / speed = 1. Cell (1, 1) has two neighbours at time 1 and
// so solves (T - 1)^2 + (T - 1)^2 = 1, which gives about 1.707.
TEST(enFlowPropagation, UniformSpeedGivesTheUpwindTimes)
{
    enFlowMap speeds = uniform(3, 3, 1.0f);
    speeds.setOrigin(0.0f, 0.0f);
    enFlowGrid flow;
    enLogCapture log;
    ASSERT_TRUE(enFlowPropagation().run(flow, speeds, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(flow.value(0, 0), 0.0f);
    EXPECT_EQ(flow.value(1, 0), 1.0f);
    EXPECT_EQ(flow.value(0, 1), 1.0f);
    // The larger root of 2T^2 - 4T + 1 = 0.
    EXPECT_EQ(flow.value(1, 1), static_cast<float>(1.0 + std::sqrt(0.5)));
    EXPECT_EQ(flow.value(2, 0), 2.0f);
    EXPECT_EQ(flow.value(1, 2), flow.value(2, 1)) << "the field is symmetric about the diagonal";
    EXPECT_NEAR(flow.value(1, 1), 1.7071f, 1e-4f);
    // Geometry follows the speed grid.
    EXPECT_EQ(flow.cellSize(), 1.0f);
    EXPECT_EQ(flow.originX(), 0.0f);
}

TEST(enFlowPropagation, TimesScaleWithCellSizeAndSpeed)
{
    // Twice the spacing at twice the speed: the same times, up to where the
    // quadratic's flat-discriminant test falls differently on the scaled one.
    const enFlowMap slow = uniform(12, 9, 1.0f, 1.0f);
    const enFlowMap fast = uniform(12, 9, 2.0f, 2.0f);
    enFlowGrid slowFlow;
    enFlowGrid fastFlow;
    enLogCapture log;
    ASSERT_TRUE(enFlowPropagation().run(slowFlow, slow, {5.0f, 0.0f, 4.0f}));
    // The goal is doubled along with the cell size, so it falls in cell (5, 4) as in the slow run:
    // 10 / 2 and 8 / 2.
    ASSERT_TRUE(enFlowPropagation().run(fastFlow, fast, {10.0f, 0.0f, 8.0f}));
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j)
        {
            EXPECT_NEAR(fastFlow.value(i, j), slowFlow.value(i, j), 0.01f) << i << ", " << j;
            // First-order marching never beats the straight line nor loses to the staircase.
            const float dx = static_cast<float>(std::abs(i - 5));
            const float dz = static_cast<float>(std::abs(j - 4));
            // For cell (8, 8), three columns and four rows from the goal, the time must lie
            // between 5, the straight line, and 7, the steps along the axes.
            EXPECT_GE(slowFlow.value(i, j), std::sqrt(dx * dx + dz * dz) - 1e-5f) << i << ", " << j;
            EXPECT_LE(slowFlow.value(i, j), dx + dz + 1e-5f) << i << ", " << j;
        }
}

TEST(enFlowPropagation, BlockedCellsSendTheFrontAroundThem)
{
    // A wall along column 3 with a gap at row 8: the far side is reached
    // through the gap, not across the wall.
    enFlowMap speeds = uniform(7, 10, 1.0f);
    // Blocks rows 0 to 7, which leaves rows 8 and 9 open.
    for (int j = 0; j < 8; ++j)
        speeds.setValue(3, j, enFlowMap::kBlocked);
    enFlowGrid flow;
    enLogCapture log;
    ASSERT_TRUE(enFlowPropagation().run(flow, speeds, {0.0f, 0.0f, 0.0f}));
    const float around = flow.value(6, 0);
    // The straight lines from (0, 0) to (3, 8) and on to (6, 0) measure about 17.1 together, and
    // the way along the axes through row 8 takes 8 + 6 + 8 = 22. Both lie between the limits,
    // while crossing even one blocked cell would cost far more than 30.
    EXPECT_GT(around, 14.0f) << "at least up to the gap and back down";
    EXPECT_LT(around, 30.0f) << "not across the wall";
    EXPECT_GT(flow.value(3, 0), 10000.0f) << "inside the wall a cell costs 1 / 0.00001";
    // Cell (4, 3) is on the far side of the wall, where the way to the goal first runs along the
    // wall toward higher rows.
    const geF3v toGoal = flow.descentAt(flow.cellCentre(4, 3));
    EXPECT_GT(toGoal.z, 0.9f) << "beside the wall the way leads to the gap";
}

TEST(enFlowPropagation, TheGoalCellIsFoundByTruncation)
{
    struct Case
    {
        const char* name;
        float x;
        bool seeded;
    };
    // With cells of size 1 the column is x cut toward zero. So -0.9 gives 0, where rounding down
    // would give -1; -1.0 gives -1, and 4.6 gives 4, one past the last column.
    const Case cases[] = {
        {"less than one cell left of the origin seeds column 0", -0.9f, true},
        {"half a cell left", -0.5f, true},
        {"a whole cell left seeds nothing", -1.0f, false},
        {"past the far side", 4.6f, false},
        {"no number", std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const enFlowMap speeds = uniform(4, 3, 1.0f);
        enFlowGrid flow;
        enLogCapture log;
        EXPECT_EQ(enFlowPropagation().run(flow, speeds, {c.x, 0.0f, 1.0f}), c.seeded);
        ASSERT_EQ(flow.nx(), 4);
        if (c.seeded)
        {
            EXPECT_EQ(flow.value(0, 1), 0.0f);
            EXPECT_EQ(flow.value(1, 1), 1.0f);
        }
        else
        {
            // A failed run still sizes the grid and fills it, so a reader finds the far time and
            // not old values.
            for (float time : flow.store()->cells())
                EXPECT_EQ(time, 10000000000.0f);
            EXPECT_EQ(log.text(), "") << "no cell was accepted";
        }
    }
}

TEST(enFlowPropagation, ProgressIsLoggedAtTheFirstCellThenEveryThousandth)
{
    {
        // Fewer than 1000 cells: a line for every cell.
        const enFlowMap speeds = uniform(3, 3, 1.0f);
        enFlowGrid flow;
        enLogCapture log;
        ASSERT_TRUE(enFlowPropagation().run(flow, speeds, {0.0f, 0.0f, 0.0f}));
        const std::vector<std::string> lines = progressLines(log);
        ASSERT_EQ(lines.size(), 9u);
        // The goal is a corner cell, so accepting it puts its two neighbours on the list and
        // leaves 9 - 1 = 8 cells.
        EXPECT_EQ(lines.front(), "Flow System : nearObject List Size = 2 , UnProcessed 8\n");
        EXPECT_EQ(lines.back(), "Flow System : nearObject List Size = 0 , UnProcessed 0\n");
        EXPECT_EQ(log.text().size(), [&] {
            std::size_t length = 0;
            for (const std::string& line : lines)
                length += line.size();
            return length;
        }()) << "nothing else is logged";
    }
    {
        // 2500 cells: at the first, then whenever 2 more are done: 1, 2, 4, ..., 2500.
        const enFlowMap speeds = uniform(50, 50, 1.0f);
        enFlowGrid flow;
        enLogCapture log;
        ASSERT_TRUE(enFlowPropagation().run(flow, speeds, {0.0f, 0.0f, 0.0f}));
        const std::vector<std::string> lines = progressLines(log);
        // One line for the first cell and 2500 / 2 = 1250 for the even counts after it.
        ASSERT_EQ(lines.size(), 1251u);
        EXPECT_EQ(lines[0], "Flow System : nearObject List Size = 2 , UnProcessed 2499\n");
        // Only the unprocessed count is checked here, as it follows from the number of accepted
        // cells alone: 2500 - 2, then 2500 - 4.
        EXPECT_NE(lines[1].find(", UnProcessed 2498\n"), std::string::npos) << lines[1];
        EXPECT_NE(lines[2].find(", UnProcessed 2496\n"), std::string::npos) << lines[2];
        EXPECT_EQ(lines.back(), "Flow System : nearObject List Size = 0 , UnProcessed 0\n");
    }
}

TEST(enFlowPropagation, ASecondRunGivesTheStoredResultAndTouchesNothing)
{
    enFlowPropagation propagation;
    enLogCapture log;
    const enFlowMap speeds = uniform(3, 3, 1.0f);
    enFlowGrid flow;
    // The goal lies five cells outside the grid, so the stored result is false.
    EXPECT_FALSE(propagation.run(flow, speeds, {-5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(propagation.done());

    enFlowGrid other;
    // This goal would succeed in a new object. The stored false comes back instead, and other has
    // no store because the run returns before it sizes the grid.
    EXPECT_FALSE(propagation.run(other, speeds, {1.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(other.hasStore());

    enFlowPropagation succeeding;
    ASSERT_TRUE(succeeding.run(flow, speeds, {1.0f, 0.0f, 1.0f}));
    // The reverse case: the goal is outside, yet the stored true is returned.
    EXPECT_TRUE(succeeding.run(other, uniform(2, 2, 1.0f), {-9.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(other.hasStore());
}

TEST(enFlowPropagation, SpeedsThatAreNoSpeedsStillEndTheMarch)
{
    // Zero, negative, infinite and NaN speeds from a damaged speed file:
    // every cell is still accepted, and nothing but the times suffers.
    enFlowMap speeds = uniform(6, 6, 1.0f);
    speeds.setValue(2, 2, 0.0f);
    speeds.setValue(3, 1, -1.0f);
    speeds.setValue(1, 4, std::numeric_limits<float>::infinity());
    speeds.setValue(4, 4, std::numeric_limits<float>::quiet_NaN());
    enFlowGrid flow;
    enLogCapture log;
    EXPECT_TRUE(enFlowPropagation().run(flow, speeds, {0.0f, 0.0f, 0.0f}));
    // A grid below 1000 cells logs a line for each accepted cell, so the number of lines is the
    // number of cells accepted.
    EXPECT_EQ(progressLines(log).size(), 36u) << "every cell accepted once";
    EXPECT_EQ(flow.value(0, 0), 0.0f);
    // This cell is reached straight from the goal, before any of the four odd speeds can have an
    // effect.
    EXPECT_EQ(flow.value(1, 0), 1.0f);
}

TEST(enFlowMarcher, UpwindTakesTheEarlierNeighbourAndTheLowerIndexOnATie)
{
    enFlowMarchCell lower;
    enFlowMarchCell higher;
    const double far = enFlowMarchCell::kFarTime;
    struct Case
    {
        const char* name;
        double time;
        double lowerTime;
        double higherTime;
        bool bothCount;
        const enFlowMarchCell* chosen;
    };
    const Case cases[] = {
        {"equal times: the lower index", far, 3.0, 3.0, true, &lower},
        {"the lower index earlier", far, 2.0, 3.0, true, &lower},
        {"the higher index earlier", far, 3.0, 2.0, true, &higher},
        {"equal times from a trial time below them", 1.0, 3.0, 3.0, true, &lower},
        {"only the lower counts", far, 9.0, 1.0, false, &lower},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lower.time = c.lowerTime;
        higher.time = c.higherTime;
        // A neighbour that does not count is passed as null, so in the last case the lower one is
        // chosen although its time, 9, is later than 1.
        EXPECT_EQ(enFlowMarcher::upwind(c.time, &lower, c.bothCount ? &higher : nullptr, 1.0f), c.chosen);
    }
    EXPECT_EQ(enFlowMarcher::upwind(far, nullptr, &higher, 1.0f), &higher);
    EXPECT_EQ(enFlowMarcher::upwind(far, nullptr, nullptr, 1.0f), nullptr);

    // The quadratic: one axis adds h / F; two equal times give T + h / (F sqrt 2);
    // a flat discriminant gives their mean.
    lower.time = 4.0;
    higher.time = 4.0;
    // One axis only: 4 + cell size / speed = 4 + 2 / 0.5 = 8.
    EXPECT_DOUBLE_EQ(enFlowMarcher::solve(&lower, nullptr, 0.5, 2.0f), 8.0);
    EXPECT_DOUBLE_EQ(enFlowMarcher::solve(&lower, &higher, 1.0, 1.0f), 4.0 + std::sqrt(0.5));
    higher.time = 4.0 + std::sqrt(2.0);
    // With a cell size and speed of 1, times that differ by sqrt 2 make the discriminant zero, so
    // the result is their mean, 4 + sqrt(2) / 2, the same number as sqrt(0.5) above 4.
    EXPECT_DOUBLE_EQ(enFlowMarcher::solve(&lower, &higher, 1.0, 1.0f), 4.0 + std::sqrt(0.5));
}

TEST(enFlowMarcher, MarchWithoutASeedFillsEveryCellWithTheFarTime)
{
    // Starts at 5 so that the far time found afterwards must have been written by the march.
    enFlowCellStore<float> output(3, 2, 5.0f);
    const enFlowCellStore<float> speeds(3, 2, 1.0f);
    enFlowMarcher marcher(output, speeds, 1.0f);
    // Column 3 is one past the last of three, and row -1 is before the first. Both seeds are
    // refused, so the march has no starting cell.
    EXPECT_FALSE(marcher.seed(3, 0));
    EXPECT_FALSE(marcher.seed(0, -1));
    EXPECT_FALSE(marcher.march());
    for (float time : output.cells())
        EXPECT_EQ(time, 10000000000.0f);

    enFlowMarcher seeded(output, speeds, 1.0f);
    ASSERT_TRUE(seeded.seed(2, 1));
    enLogCapture log;
    EXPECT_TRUE(seeded.march());
    EXPECT_EQ(seeded.processed(), 6);
    // Two straight steps along row 1 from the seed at (2, 1).
    EXPECT_EQ(output.at(0, 1), 2.0f);
}


// A winding road of open cells, slower towards its edges, across a box of
// blocked ground, as a stage's speed grid is.
constexpr int kRoadBoxCells = 160;
// Four cells on each side of the centre make the road nine cells wide, with speeds falling from
// 1.0 in the middle to 0.4 at the edges.
constexpr int kRoadHalfCells = 4;
constexpr float kRoadCellSize = 2.5f;

enFlowMap windingRoad()
{
    enFlowMap speeds;
    speeds.allocate(kRoadCellSize, kRoadBoxCells, kRoadBoxCells);
    for (int i = 0; i < kRoadBoxCells; ++i)
    {
        // The centre swings between rows 40 and 120, so the road stays within rows 36 to 124 and
        // setValue is not given a row outside the 160.
        const int centre = kRoadBoxCells / 2 + static_cast<int>(std::lround(40.0 * std::sin(i / 20.0)));
        for (int j = centre - kRoadHalfCells; j <= centre + kRoadHalfCells; ++j)
            speeds.setValue(i, j, 1.0f - 0.15f * static_cast<float>(std::abs(j - centre)));
    }
    return speeds;
}

// Looks for an open cell in the square reaching the given number of cells to each side, diagonals
// included, cut off at the grid's borders. With 0 it tests the cell itself.
bool openWithin(const enFlowMap& speeds, int i, int j, int cells)
{
    for (int a = std::max(0, i - cells); a <= std::min(speeds.nx() - 1, i + cells); ++a)
        for (int b = std::max(0, j - cells); b <= std::min(speeds.nz() - 1, j + cells); ++b)
            if (speeds.value(a, b) > enFlowMap::kBlocked)
                return true;
    return false;
}

TEST(enFlowMarcher, LeavingOutFarBlockedGroundKeepsTheTimesAndWaysOnAndBesideTheRoad)
{
    const enFlowMap speeds = windingRoad();
    const int goalI = kRoadBoxCells - 10;
    // The same formula as in windingRoad, so the goal is on the road's centre: column 150 gives
    // row 118.
    const int goalJ = kRoadBoxCells / 2 + static_cast<int>(std::lround(40.0 * std::sin(goalI / 20.0)));
    constexpr int kReach = 4;
    enFlowCellStore<float> whole(kRoadBoxCells, kRoadBoxCells, 0.0f), near(kRoadBoxCells, kRoadBoxCells, 0.0f);
    enLogCapture log;
    enFlowMarcher wholeMarch(whole, *speeds.store(), kRoadCellSize);
    ASSERT_TRUE(wholeMarch.seed(goalI, goalJ));
    ASSERT_TRUE(wholeMarch.march());
    enFlowMarcher nearMarch(near, *speeds.store(), kRoadCellSize);
    // Set before the seed, the order enFlowPropagation::run uses as well.
    nearMarch.leaveOutBlockedBeyond(kReach);
    ASSERT_TRUE(nearMarch.seed(goalI, goalJ));
    ASSERT_TRUE(nearMarch.march());

    EXPECT_LT(nearMarch.processed() * 2, wholeMarch.processed()) << "most of the box is far blocked ground";
    int compared = 0;
    for (int i = 0; i < kRoadBoxCells; ++i)
        for (int j = 0; j < kRoadBoxCells; ++j)
        {
            if (!openWithin(speeds, i, j, kReach))
            {
                // Ground beyond the reach must keep the far time, which shows that the march did
                // not enter it.
                EXPECT_EQ(near.at(i, j), static_cast<float>(enFlowMarchCell::kFarTime)) << i << ", " << j;
                continue;
            }
            // Cells three or four away from the road are marched but not compared: they border on
            // the ground left out, and their times may differ from the whole march.
            if (!openWithin(speeds, i, j, kReach - 2))
                continue;
            ++compared;
            // Bit for bit: the same cells accepted in the same order near the road.
            EXPECT_EQ(near.at(i, j), whole.at(i, j)) << i << ", " << j;
            // A way is worked out from the times around a cell, so ways are compared one ring
            // further in than times: up to one cell from open ground, against two.
            if (openWithin(speeds, i, j, kReach - 3))
            {
                const geF3v a = flowGradient::descentAt(near, kRoadCellSize, i, j);
                const geF3v b = flowGradient::descentAt(whole, kRoadCellSize, i, j);
                EXPECT_TRUE(a.x == b.x && a.z == b.z) << "the way at " << i << ", " << j;
            }
        }
    // Guards against a loop that skipped nearly everything: more cells must have been compared
    // than the road's own 160 * 9 = 1440.
    EXPECT_GT(compared, kRoadBoxCells * (2 * kRoadHalfCells + 1));
}
} // namespace
