/*
 * Checks the area view against small marker lists made in place. The first test varies only the
 * number of markers; the fixture then sets up one square with three markers left over, and its
 * tests ask for containment and bounds. The view keeps a pointer to its list, so each list has to
 * be alive while it is queried.
 */
#include "tools/flowbuilder/areas/enFlowMarkerAreas.h"

#include "framework/entities/tests/enMarkerTestTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using markerTest::listOf;

TEST(enFlowMarkerAreasTest, FourMarkersMakeAnAreaAndLeftoversAreIgnored)
{
    enFlowMarkerAreas areas;
    EXPECT_EQ(areas.areaCount(), -1) << "no list";
    const geF3v p{1, 0, 1};
    for (const auto& [count, areasExpected] : std::vector<std::pair<int, int>>{{0, -1}, {3, -1}, {4, 1}, {7, 1}, {8, 2}})
    {
        SCOPED_TRACE(count);
        const enMarkerList list = listOf(std::vector<geF3v>(static_cast<std::size_t>(count), p));
        areas.setList(&list);
        EXPECT_EQ(areas.areaCount(), areasExpected);
    }
}

// A square from (0, 0) to (4, 4) with its corners in order, held high (y is ignored),
// then three markers too few for a second area.
class SquareArea : public ::testing::Test
{
protected:
    void SetUp() override { areas.setList(&list); }

    const enMarkerList list =
        listOf({{0, 5, 0}, {0, 5, 4}, {4, 5, 4}, {4, 5, 0}, {10, 0, 10}, {10, 0, 20}, {20, 0, 20}});
    // Declared after the list it points to, so it is destroyed first.
    enFlowMarkerAreas areas;
};

TEST_F(SquareArea, ContainsWhatProjectsOntoEveryEdgeEndsIncluded)
{
    ASSERT_EQ(areas.areaCount(), 1);
    struct Case
    {
        const char* what;
        geF3v point;
        bool inside;
    };
    const Case cases[] = {
        {"the middle", {2, 0, 2}, true},
        {"a point on an edge", {0, 0, 2}, true},
        {"a corner", {4, 0, 4}, true},
        {"high above the middle", {2, 100, 2}, true},
        {"just outside", {4.01f, 0, 2}, false},
        {"beyond a corner", {-1, 0, -1}, false},
        {"inside the leftover markers' triangle", {12, 0, 18}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(areas.areaContains(0, c.point), c.inside);
        // With a single area both queries must agree on each point.
        EXPECT_EQ(areas.containsPoint(c.point), c.inside);
    }
    // Area 1 would need markers 4 to 7, but the list ends at 6, so the index has to be refused
    // before a corner is read.
    EXPECT_FALSE(areas.areaContains(1, {12, 0, 18})) << "no second area";
    EXPECT_FALSE(areas.areaContains(-1, {2, 0, 2}));
}

TEST_F(SquareArea, BoundsAreTheCornersExtremesOnThePlane)
{
    geF3v low, high;
    ASSERT_TRUE(areas.areaBounds(0, low, high));
    // The square's markers stand at y = 5; the 0 here shows that the height is dropped.
    EXPECT_EQ(low, geF3v(0, 0, 0));
    EXPECT_EQ(high, geF3v(4, 0, 4));
    EXPECT_FALSE(areas.areaBounds(1, low, high));
}
} // namespace
