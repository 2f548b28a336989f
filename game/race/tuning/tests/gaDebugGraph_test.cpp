/*
 * These tests call gaDebugGraph directly and then read what it drew from the shared
 * enDebugPrimitives list, telling primitives apart by kind and by the order they were added. Curve
 * tests set gridStep to 0 so that only the reference line and the value lines remain, while the
 * grid tests add no curve at all. The primitive list and the register of graphs both outlive a
 * single test, so the fixture empties the list and the registry test counts from whatever is
 * already there.
 */
#include "game/race/tuning/gaDebugGraph.h"

#include "core/services/enServiceSlot.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/tuning/gaDebugGraphList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Copies the matches in list order, so an index into the result follows the order of drawing.
std::vector<enDebugPrimitive> graphPrimitivesOf(std::int32_t kind)
{
    std::vector<enDebugPrimitive> found;
    for (const enDebugPrimitive& p : enDebugPrimitives::instance().getPrimitives())
        if (p.kind == kind)
            found.push_back(p);
    return found;
}

// The primitives live in a singleton, so they are cleared on both sides of a test: leftovers would
// upset the exact counts here or in a later test.
class gaDebugGraphTest : public ::testing::Test
{
protected:
    void SetUp() override { enDebugPrimitives::instance().clear(); }
    void TearDown() override { enDebugPrimitives::instance().clear(); }
};

TEST_F(gaDebugGraphTest, ACurveKeepsItsCapacityAndDrawsOnePointPerValue)
{
    gaDebugGraph graph;
    graph.gridStep = 0.0f; // no grid lines among the curve's
    const std::int32_t id = graph.addCurve({1, 0, 0, 1}, {0, 0, 1, 1});
    graph.setCapacity(id, 256);
    graph.setReferenceColour(id, {0, 1, 0, 1});
    // With room for 256, the 300 values push out 300 - 256 = 44, and since each value equals its
    // index the oldest one left is 44.
    for (int i = 0; i < 300; ++i)
        graph.addValue(id, float(i));
    ASSERT_EQ(graph.getCurve(id)->values.size(), 256u);
    EXPECT_EQ(graph.getCurve(id)->values.front(), 44.0f) << "the 44 oldest are gone";
    graph.draw();
    // The background, the reference line, then one line per point.
    EXPECT_EQ(graphPrimitivesOf(enDebugPrimitive::kRect2d).size(), 1u);
    EXPECT_EQ(graphPrimitivesOf(enDebugPrimitive::kLine2d).size(), 1u + 256u);
}

TEST_F(gaDebugGraphTest, ValuesOutsideTheRangeAreDrawnOnTheEdges)
{
    gaDebugGraph graph;
    graph.gridStep = 0.0f;
    const std::int32_t id = graph.addCurve({1, 0, 0, 1}, {0, 0, 1, 1});
    graph.setValueRange(id, 0.0f, 1.0f);
    graph.addValue(id, 5.0f);
    graph.addValue(id, -5.0f);
    graph.draw();
    // Index 0 is the reference line, so the value 5 is lines[1] and the value -5 is lines[2].
    const std::vector<enDebugPrimitive> lines = graphPrimitivesOf(enDebugPrimitive::kLine2d);
    ASSERT_EQ(lines.size(), 3u);
    // Screen y grows downward here: the maximum lies at 0 and the minimum at 480.
    EXPECT_FLOAT_EQ(lines[1].points[1].y, 0.0f) << "above the maximum: the top edge";
    EXPECT_FLOAT_EQ(lines[2].points[1].y, 480.0f) << "below the minimum: the bottom edge";
    EXPECT_EQ(lines[2].colour.z, 1.0f) << "a negative window takes the negative colour";
    EXPECT_EQ(lines[1].colour.x, 1.0f);
}

TEST_F(gaDebugGraphTest, TheGridDividesTheRangeByItsStep)
{
    gaDebugGraph graph;
    graph.gridStep = 0.25f;
    graph.gridMinimum = 0.0f;
    graph.gridMaximum = 15.0f;
    graph.draw();
    std::vector<float> horizontal;
    // Lines across and lines down share one kind, so equal y at both ends picks out the horizontal
    // ones.
    for (const enDebugPrimitive& line : graphPrimitivesOf(enDebugPrimitive::kLine2d))
        if (line.points[0].y == line.points[1].y)
            horizontal.push_back(line.points[0].y);
    ASSERT_EQ(horizontal.size(), 60u);
    EXPECT_FLOAT_EQ(horizontal.front(), 0.0f) << "the first line on the top edge";
    EXPECT_FLOAT_EQ(horizontal[1], 8.0f);
}

TEST_F(gaDebugGraphTest, AGridStepOfZeroOrBelowDrawsNoGrid)
{
    for (float step : {0.0f, -0.5f})
    {
        SCOPED_TRACE(step);
        // The fixture clears only between tests, so the second step would otherwise count the
        // first one's background as well.
        enDebugPrimitives::instance().clear();
        gaDebugGraph graph;
        graph.gridStep = step;
        graph.draw();
        EXPECT_EQ(graphPrimitivesOf(enDebugPrimitive::kLine2d).size(), 0u);
        EXPECT_EQ(graphPrimitivesOf(enDebugPrimitive::kRect2d).size(), 1u);
    }
}

TEST_F(gaDebugGraphTest, DestroyingAGraphMovesTheLastIntoItsSlot)
{
    const std::int32_t before = gaDebugGraph::getGraphCount();
    // Held by pointer so that it can be destroyed while the two later graphs still live.
    auto first = std::make_unique<gaDebugGraph>();
    gaDebugGraph second;
    gaDebugGraph third;
    EXPECT_EQ(first->getRegistryIndex(), before);
    first.reset();
    // The slots were first, second, third from "before" on. Removing the first puts the third in
    // its place and leaves the second where it was, so a registry index is not fixed for a graph's
    // lifetime.
    EXPECT_EQ(third.getRegistryIndex(), before);
    EXPECT_EQ(gaDebugGraph::getGraph(before), &third);
    EXPECT_EQ(second.getRegistryIndex(), before + 1);
    EXPECT_EQ(gaDebugGraph::getGraphCount(), before + 2);
}

TEST_F(gaDebugGraphTest, OnlyVisibleGraphsDrawOnceAStepFromThePostStepServices)
{
    gaDebugGraphList list;
    enServiceSlot<enTuningGraphers>::instance().install(&list);
    gaDebugGraph shown;
    shown.gridStep = 0.0f;
    gaDebugGraph hidden;
    hidden.visible = false;
    enSceneManager::instance().postStepServices();
    // Each drawn graph adds one background rectangle, so a single one means the hidden graph added
    // nothing.
    EXPECT_EQ(graphPrimitivesOf(enDebugPrimitive::kRect2d).size(), 1u);
    enSceneManager::instance().stepServices();
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0) << "cleared at the next step's start";
    // The slot was given the address of a local list, so it must be emptied before that list goes
    // out of scope.
    enServiceSlot<enTuningGraphers>::instance().clear();
}

TEST_F(gaDebugGraphTest, TimeUpModeDrawsValuesAcrossAndTimeFromTheBottom)
{
    gaDebugGraph graph;
    graph.gridStep = 0.0f;
    graph.mode = gaDebugGraph::kTimeUp;
    const std::int32_t id = graph.addCurve({1, 0, 0, 1}, {0, 0, 1, 1});
    graph.setCapacity(id, 2);
    graph.addValue(id, 1.0f);
    graph.addValue(id, 0.0f);
    graph.draw();
    const std::vector<enDebugPrimitive> lines = graphPrimitivesOf(enDebugPrimitive::kLine2d);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].points[0].y, 0.0f) << "the reference line spans the full height";
    EXPECT_FLOAT_EQ(lines[0].points[1].y, 480.0f);
    // As y grows downward, the larger y of the first value means that it sits lower than the
    // second.
    EXPECT_GT(lines[1].points[1].y, lines[2].points[1].y) << "the later point lies higher";
    EXPECT_NE(lines[1].points[1].x, lines[2].points[1].x);
}
}
