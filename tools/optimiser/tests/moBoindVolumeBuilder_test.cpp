/*
 * Builds small plans of coloured unit squares and checks the volumes the builder makes of them.
 * Squares that share an edge and a colour merge into one outline; where the colour changes, each
 * side gets its own volume and the outline points record the neighbour across the edge. A test
 * passes its squares to the fixture's build(), which must run before the volumes or
 * checkConnections() are read. Tests that compare plans or loop over cases use builders of their
 * own.
 */
#include "tools/optimiser/moBoindVisibility.h"
#include "tools/optimiser/moBoindVolumeBuilder.h"
#include "tools/optimiser/tests/moBoindPlan.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>

using moBoindPlan::planModel;
using moBoindPlan::Square;

namespace
{
// Counts the outline points that carry the given neighbour index; -1 stands for an edge with no
// volume across it.
int taggedWith(const moBoindVolume& volume, int32_t neighbour)
{
    int count = 0;
    for (const wsDxBoindPoint& p : volume.outline)
        count += p.neighbour == neighbour ? 1 : 0;
    return count;
}

class BoindVolumeTest : public testing::Test
{
protected:
    void build(const std::vector<Square>& squares, bool clockwise = false)
    {
        model = planModel(squares, clockwise);
        builder.build(*model);
    }

    enLogCapture log;
    std::unique_ptr<moModel> model;
    // Members are destroyed in reverse order, so the builder goes before the model it was built
    // from.
    moBoindVolumeBuilder builder;
};
}

TEST_F(BoindVolumeTest, colourChangeAlongAnEdgeSeparatesNeighbours)
{
    build({{0, 0, 0.0f}, {1, 0, 0.5f}});
    ASSERT_TRUE(builder.built);
    ASSERT_EQ(builder.volumes.size(), 2u);
    for (int32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const moBoindVolume& v = builder.volumes[static_cast<size_t>(i)];
        ASSERT_EQ(v.outline.size(), 4u);
        // 1 - i is the other volume: 1 for volume 0 and 0 for volume 1. The shared edge has two
        // end points in each outline, but one tag, because a point speaks for the edge that starts
        // at it.
        EXPECT_EQ(taggedWith(v, 1 - i), 1);
        EXPECT_EQ(taggedWith(v, -1), 3);
        for (const wsDxBoindPoint& p : v.outline)
        {
            EXPECT_EQ(p.position.y, 0.0f);
            EXPECT_EQ(p.second.x, i == 0 ? 0.0f : 0.5f);
            // the tagged point starts the shared edge x = 1
            if (p.neighbour != -1)
            {
                EXPECT_EQ(p.position.x, 1.0f);
            }
        }
    }
    EXPECT_TRUE(builder.checkConnections());
    ASSERT_EQ(builder.connectionLists.size(), 1u);
    EXPECT_EQ(builder.connectionLists[0], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(log.text(), "");
}

TEST_F(BoindVolumeTest, oneColourMakesOneBoindOfSixPoints)
{
    build({{0, 0, 0.2f}, {1, 0, 0.2f}});
    ASSERT_EQ(builder.volumes.size(), 1u);
    const moBoindVolume& v = builder.volumes[0];
    // Two squares have 8 corners, and joining them along an edge merges two pairs, which leaves 6.
    // The ends of the vanished edge stay as points although they now lie on straight sides.
    ASSERT_EQ(v.outline.size(), 6u);
    EXPECT_EQ(taggedWith(v, -1), 6);
    int onFormerEdge = 0;
    for (const wsDxBoindPoint& p : v.outline)
        onFormerEdge += p.position.x == 1.0f ? 1 : 0;
    EXPECT_EQ(onFormerEdge, 2);
    // the outline's own winding holds the plan inside it
    EXPECT_TRUE(v.containsPoint({1.5f, 0, 0.5f}));
    EXPECT_TRUE(v.containsPoint({0.5f, 0, 0.5f}));
    EXPECT_FALSE(v.containsPoint({2.5f, 0, 0.5f}));
}

TEST_F(BoindVolumeTest, connectionCheckWarnsOfPlansThatAreNotOneSet)
{
    struct Case
    {
        const char* name;
        std::vector<Square> squares;
        size_t volumes;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"two separate squares", {{0, 0, 0}, {3, 0, 0}}, 2, "More than one boind connection list : *** PPROBLEM ***\n"},
        {"no triangles", {}, 0, "No boind connection list found !?!? : *** PPROBLEM ***\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enLogCapture caseLog;
        auto plan = planModel(c.squares);
        moBoindVolumeBuilder b;
        b.build(*plan);
        // A plan without triangles still counts as built; built stays false when no plan node is
        // found.
        EXPECT_TRUE(b.built);
        ASSERT_EQ(b.volumes.size(), c.volumes);
        for (const moBoindVolume& v : b.volumes)
            EXPECT_EQ(taggedWith(v, -1), static_cast<int>(v.outline.size()));
        // The check passes for exactly one connection list, so both none and two must fail.
        EXPECT_FALSE(b.checkConnections());
        EXPECT_EQ(caseLog.text(), c.log);
    }
}

TEST_F(BoindVolumeTest, withoutAPlanNothingIsBuilt)
{
    model = planModel({{0, 0, 0}});
    model->getFirstChild()->setName("plan$BOINDS"); // matched as written
    builder.build(*model);
    EXPECT_FALSE(builder.built);
    EXPECT_TRUE(builder.volumes.empty());
}

TEST_F(BoindVolumeTest, patchWithAHoleGivesOneBoindOfBothLoops)
{
    std::vector<Square> ring;
    // Eight squares of one colour surround the empty middle cell (1, 1).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                ring.push_back({static_cast<float>(i), static_cast<float>(j), 0.3f});
    build(ring);
    ASSERT_EQ(builder.volumes.size(), 1u);
    EXPECT_EQ(builder.volumes[0].outline.size(), 16u); // 12 outside, 4 round the hole
}

TEST_F(BoindVolumeTest, windingOfThePlanDoesNotChangeTheOutlines)
{
    // The two squares of colour 0.5 touch at the corner (1, 1) but share no edge.
    const std::vector<Square> squares = {{0, 0, 0.0f}, {1, 0, 0.5f}, {0, 1, 0.5f}};
    build(squares, false);
    auto clockwisePlan = planModel(squares, true);
    moBoindVolumeBuilder clockwise;
    clockwise.build(*clockwisePlan);
    ASSERT_EQ(clockwise.volumes.size(), builder.volumes.size());
    for (size_t i = 0; i < builder.volumes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& a = builder.volumes[i].outline;
        const auto& b = clockwise.volumes[i].outline;
        ASSERT_EQ(a.size(), b.size());
        // Compared index by index, so the start point and the direction round the outline must
        // agree too, not just the set of points.
        for (size_t k = 0; k < a.size(); ++k)
        {
            EXPECT_EQ(a[k].position.x, b[k].position.x);
            EXPECT_EQ(a[k].position.z, b[k].position.z);
            EXPECT_EQ(a[k].neighbour, b[k].neighbour);
        }
        EXPECT_TRUE(builder.volumes[i].containsPoint({static_cast<float>(squares[i].x) + 0.5f, 0, squares[i].z + 0.5f}));
    }
}

TEST_F(BoindVolumeTest, everyVisibleListStartsWithItsOwnBoind)
{
    // The outer squares have the same colour but no common edge, so they stay separate volumes.
    build({{0, 0, 0.0f}, {1, 0, 0.5f}, {2, 0, 0.0f}});
    ASSERT_EQ(builder.volumes.size(), 3u);
    builder.volumes[2].addUniqueIndex(2); // already there: stays once
    // Constructing the object is the step under test: it writes into the volumes' own node lists.
    moBoindVisibility seeded(builder.volumes);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(builder.volumes[i].nodes.size(), 1u);
        EXPECT_EQ(builder.volumes[i].nodes[0], static_cast<int32_t>(i));
    }
}
