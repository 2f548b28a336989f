// Marker geometry: the direction frame, list bounds and insertion, query
// bounds that exclude their limits, type filters and sorts, and the path's
// nearest point, flat nearest point and nearest marker.

#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerPath.h"
#include "framework/entities/enMarkerQuery.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Checks marker geometry on small hand-made lists: the frame built from a direction, list editing
// and bounds, query filters and sorts, and nearest points along a path. The helpers here build
// markers and lists and reduce results to their x values, so one comparison covers both which
// markers were kept and in what order. Queries are run before they are sorted, since sorting
// reorders the stored result. Path lookups return a point and also leave a height to be read
// afterwards with getHeight().
enMarker at(float x, float y, float z, const char* type = "Null")
{
    enMarker marker;
    marker.type = enName(type);
    marker.setPosition(x, y, z);
    return marker;
}

enMarkerList listOf(std::initializer_list<enMarker> markers)
{
    enMarkerList list;
    for (const enMarker& marker : markers)
        list.append(marker);
    return list;
}

// Markers placed along z all read as 0 here, so a list needs distinct x values wherever the order
// matters.
std::vector<float> xs(const std::vector<enMarker>& markers)
{
    std::vector<float> values;
    for (const enMarker& marker : markers)
        values.push_back(marker.getPosition().x);
    return values;
}

TEST(enMarkerTest, DirectionBuildsSideAndUpAxes)
{
    enMarker marker;
    marker.setPosition(1.0f, 2.0f, 3.0f);
    marker.setDirection({2.0f, 0.0f, 0.0f});
    // The side axis points along up x direction: (0, 1, 0) x (2, 0, 0) = (0, 0, -2), brought to
    // length 1. Rows 0 and 1 are thus unit vectors, while row 2 keeps the given length of 2.
    EXPECT_EQ(marker.transform.row(0), (geF3v{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(marker.transform.row(1), (geF3v{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(marker.transform.row(2), (geF3v{2.0f, 0.0f, 0.0f})) << "stored as given";
    EXPECT_EQ(marker.getPosition(), (geF3v{1.0f, 2.0f, 3.0f}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(marker.transform.m[row][3], 0.0f);
    EXPECT_EQ(marker.transform.m[3][3], 1.0f);

    // A direction parallel to up has a zero cross product, so both axes become zero rather than
    // NaN. Such a transform is no rotation and cannot be inverted.
    marker.setDirection({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(marker.transform.row(0), geF3v::zero);
    EXPECT_EQ(marker.transform.row(1), geF3v::zero);
}

TEST(enMarkerListTest, BoundsInsertAndClone)
{
    enMarkerList list;
    geF3v lowest;
    geF3v highest;
    // An empty list has no bounds, so the return value must be checked before the two outputs are
    // used.
    EXPECT_FALSE(list.bounds(lowest, highest));

    list.append(at(1.0f, -2.0f, 3.0f));
    list.append(at(-1.0f, 5.0f, 0.0f));
    ASSERT_TRUE(list.bounds(lowest, highest));
    // The limits are taken for each axis on its own, so this corner mixes x from the second marker
    // with y from the first.
    EXPECT_EQ(lowest, (geF3v{-1.0f, -2.0f, 0.0f}));
    EXPECT_EQ(highest, (geF3v{1.0f, 5.0f, 3.0f}));

    // The arguments are index, count and marker. From x values 1, -1 this gives 1, 7, 7, -1; index
    // 99 is then taken as the end and index -4 as the front.
    list.insert(1, 2, at(7.0f, 0.0f, 0.0f));
    list.insert(99, 1, at(8.0f, 0.0f, 0.0f));
    list.insert(-4, 1, at(9.0f, 0.0f, 0.0f));
    EXPECT_EQ(xs(list.getMarkers()), (std::vector<float>{9.0f, 1.0f, 7.0f, 7.0f, -1.0f, 8.0f}));

    // The clone owns its markers, so erasing from the original leaves all six in the copy.
    std::unique_ptr<enMarkerList> copy = list.clone();
    list.erase(0);
    EXPECT_EQ(copy->getCount(), 6);
    EXPECT_EQ(list.getCount(), 5);
}

// The distances from the origin are 10, 15, 20, 19.99, 9.99 and 20.01. Exactly 10 and exactly 20
// fall out, leaving 15 and the marker at z = -19.99, whose x reads as 0.
TEST(enMarkerQueryTest, DistanceBoundsExcludeExactlyTheMinimumAndMaximum)
{
    const enMarkerList list = listOf({at(10.0f, 0, 0), at(15.0f, 0, 0), at(20.0f, 0, 0), at(0, 0, -19.99f),
        at(9.99f, 0, 0), at(0, 0, 20.01f)});
    enMarkerQuery query;
    query.minDistance = 10.0f;
    query.hasMinDistance = true;
    query.maxDistance = 20.0f;
    query.hasMaxDistance = true;
    EXPECT_EQ(query.run(list), 2);
    EXPECT_EQ(xs(query.result), (std::vector<float>{15.0f, 0.0f}));

    query.hasMinDistance = false;
    // Without the minimum, 10, 15, 19.99 and 9.99 pass. Had the earlier two results stayed, the
    // count would be 6.
    EXPECT_EQ(query.run(list), 4) << "the result is emptied first";
}

TEST(enMarkerQueryTest, DirectionBoundsAndTypes)
{
    // Seen from the origin looking along +x.
    const enMarkerList list = listOf({at(5.0f, 0, 0, "ahead"), at(-5.0f, 0, 0, "behind"), at(0, 0, 5.0f, "side"),
        at(3.0f, 0, 3.0f, "ahead"), at(0, 0, 0, "on the point")});
    enMarkerQuery query;
    query.direction = {1.0f, 0.0f, 0.0f};
    // The measure is the cosine between the query direction and the way to the marker: 1 ahead, -1
    // behind, 0 to the side and about 0.71 for (3, 0, 3). The bound excludes 0 itself, and the
    // marker on the query point does not pass either.
    query.minDirection = 0.0f;
    query.hasMinDirection = true;
    EXPECT_EQ(query.run(list), 2);
    EXPECT_EQ(xs(query.result), (std::vector<float>{5.0f, 3.0f}));

    query.hasMinDirection = false;
    query.maxDirection = 1.0f;
    query.hasMaxDirection = true;
    EXPECT_EQ(query.run(list), 4) << "straight ahead gives exactly 1";

    query.hasMaxDirection = false;
    // The result follows list order, not the order of the accepted types, so "behind" comes before
    // "side".
    query.acceptedTypes = {enName("side"), enName("behind")};
    EXPECT_EQ(query.run(list), 2);
    EXPECT_EQ(xs(query.result), (std::vector<float>{-5.0f, 0.0f}));

    enMarkerQuery none;
    // A filter that matches nothing gives no markers; an empty filter, as in the queries above,
    // lets every type through.
    none.acceptedTypes = {enName("nothing of this type")};
    EXPECT_EQ(none.run(list), 0);
}

TEST(enMarkerQueryTest, EqualDistancesKeepListOrderUntilSorted)
{
    const enMarkerList list = listOf({at(0, 0, 7.0f), at(4.0f, 0, 0), at(-4.0f, 0, 0), at(1.0f, 0, 0)});
    enMarkerQuery query;
    query.setPoint(0.0f, 0.0f, 0.0f);
    query.maxDistance = 5.0f;
    query.hasMaxDistance = true;
    ASSERT_EQ(query.run(list), 3);
    // Running a query does not sort: the nearest marker, x = 1, is still last.
    EXPECT_EQ(xs(query.result), (std::vector<float>{4.0f, -4.0f, 1.0f}));

    query.sortByDistance();
    EXPECT_EQ(query.result[0].getPosition().x, 1.0f);
    // Both remaining markers are 4 away and either may come first, so just the size of x is
    // compared.
    EXPECT_EQ(std::abs(query.result[1].getPosition().x), 4.0f);
    EXPECT_EQ(std::abs(query.result[2].getPosition().x), 4.0f);
}

TEST(enMarkerQueryTest, SortByDirectionPutsTheMostAlongFirst)
{
    const enMarkerList list = listOf({at(-1.0f, 0, 0), at(1.0f, 0, 1.0f), at(1.0f, 0, 0), at(0, 0, 1.0f)});
    enMarkerQuery query;
    query.direction = {1.0f, 0.0f, 0.0f};
    // With no bound set, all four markers pass. Their cosines are -1, about 0.71, 1 and 0, which
    // the sort puts in falling order.
    query.run(list);
    query.sortByDirection();
    ASSERT_EQ(query.result.size(), 4u);
    EXPECT_EQ(query.result[0].getPosition(), (geF3v{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(query.result[1].getPosition(), (geF3v{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(query.result[2].getPosition(), (geF3v{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(query.result[3].getPosition(), (geF3v{-1.0f, 0.0f, 0.0f}));
}

class enMarkerPathTest : public testing::Test
{
protected:
    // A straight line along x at height 2, then a climb to (20, 12, 0).
    enMarkerList line = listOf({at(0, 2.0f, 0), at(10.0f, 2.0f, 0), at(20.0f, 12.0f, 0)});
    enMarkerPath path;
};

TEST_F(enMarkerPathTest, NearestPointProjectsOntoTheNearestSegment)
{
    path.setList(&line);
    EXPECT_EQ(path.nearestPoint({4.0f, 7.0f, 3.0f}), (geF3v{4.0f, 2.0f, 0.0f}));
    EXPECT_EQ(path.getHeight(), 2.0f);
    // This point lies on the climb, halfway along: (5 * 10 + 5 * 10) / 200 = 0.5.
    const geF3v onClimb = path.nearestPoint({15.0f, 7.0f, 0.0f});
    EXPECT_NEAR(onClimb.x, 15.0f, 1e-5f);
    EXPECT_NEAR(path.getHeight(), 7.0f, 1e-5f);
}

TEST_F(enMarkerPathTest, NearestPointBeyondEitherEndGivesThatEnd)
{
    path.setList(&line);
    // The projection onto the climb falls at (30 * 10 + 28 * 10) / 200 = 2.9, past its end, and is
    // held to 1.
    EXPECT_EQ(path.nearestPoint({40.0f, 30.0f, 0.0f}), (geF3v{20.0f, 12.0f, 0.0f}));
    EXPECT_EQ(path.getHeight(), 12.0f);
    EXPECT_EQ(path.nearestPoint({-5.0f, 2.0f, 1.0f}), (geF3v{0.0f, 2.0f, 0.0f}));
}

// One marker makes no segment, so the marker itself is the answer for every point asked about.
TEST_F(enMarkerPathTest, OneMarkerGivesThatMarkerAndEmptyGivesZero)
{
    const enMarkerList single = listOf({at(3.0f, 4.0f, 5.0f)});
    path.setList(&single);
    EXPECT_EQ(path.nearestPoint({100.0f, 0, 0}), (geF3v{3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(path.getHeight(), 4.0f);
    // The flat lookup returns y = 0, so the marker's height of 4 can be had from getHeight()
    // alone.
    EXPECT_EQ(path.nearestPointXZ({100.0f, 0, 0}), (geF3v{3.0f, 0.0f, 5.0f}));
    EXPECT_EQ(path.getHeight(), 4.0f);

    const enMarkerList empty;
    path.setList(&empty);
    EXPECT_EQ(path.nearestPoint({1.0f, 1.0f, 1.0f}), geF3v::zero);
    EXPECT_EQ(path.nearestPointXZ({1.0f, 1.0f, 1.0f}), geF3v::zero);
    EXPECT_EQ(path.nearestMarker({1.0f, 1.0f, 1.0f}), geF3v::zero);
    EXPECT_EQ(path.getHeight(), 4.0f) << "an empty list keeps the height";
    path.setList(nullptr);
    EXPECT_EQ(path.nearestPoint({1.0f, 1.0f, 1.0f}), geF3v::zero);
}

TEST_F(enMarkerPathTest, FlatNearestPointIgnoresHeightButReportsIt)
{
    path.setList(&line);
    // High above the climb: in 3D the flat part would be nearer.
    const geF3v flat = path.nearestPointXZ({15.0f, -100.0f, 2.0f});
    // Seen from above, the climb runs from x = 10 to 20 at z = 0, so the nearest flat point is at
    // x = 15. Projecting (15, 0, 0) onto the climb in space gives (5 * 10 - 2 * 10) / 200 = 0.15,
    // and so a height of 2 + 0.15 * 10 = 3.5.
    EXPECT_NEAR(flat.x, 15.0f, 1e-5f);
    EXPECT_EQ(flat.y, 0.0f);
    EXPECT_EQ(flat.z, 0.0f);
    // The height is that of the climb's point nearest to (15, 0, 0) in
    // space, (11.5, 3.5, 0), not the climb's height above x = 15.
    EXPECT_NEAR(path.getHeight(), 3.5f, 1e-5f);
}

TEST_F(enMarkerPathTest, NearestMarkerTakesTheFirstOfEqualDistances)
{
    const enMarkerList twins = listOf({at(-1.0f, 5.0f, 0), at(1.0f, 6.0f, 0), at(9.0f, 0, 0)});
    path.setList(&twins);
    // The squared distance to both twins is 1 + 0.25 = 1.25, so a later marker must be strictly
    // nearer to replace an earlier one.
    EXPECT_EQ(path.nearestMarker({0.0f, 5.5f, 0.0f}), (geF3v{-1.0f, 5.0f, 0.0f}));
    EXPECT_EQ(path.getHeight(), 5.0f);
}

TEST(enMarkerPathSegmentTest, ClosestPointOfASegment)
{
    const geF3v a{0.0f, 0.0f, 0.0f};
    const geF3v b{4.0f, 0.0f, 0.0f};
    // The position along the segment is 1 / 4 = 0.25. The next two points fall at -0.5 and 1.5 and
    // are held to the ends.
    EXPECT_EQ(enMarkerPath::closestOnSegment(a, b, {1.0f, 3.0f, 0.0f}), (geF3v{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(enMarkerPath::closestOnSegment(a, b, {-2.0f, 1.0f, 0.0f}), a);
    EXPECT_EQ(enMarkerPath::closestOnSegment(a, b, {6.0f, 1.0f, 0.0f}), b);
    // A segment of zero length has no direction to project on, and dividing by its squared length
    // would give NaN, so its one point must come back.
    EXPECT_EQ(enMarkerPath::closestOnSegment(b, b, {6.0f, 1.0f, 0.0f}), b);
}

} // namespace
