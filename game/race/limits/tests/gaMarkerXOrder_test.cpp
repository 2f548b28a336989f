// The x order's answer against a scan of every marker in turn, and its
// remaking whenever a list's content changes.
#include "game/race/limits/gaMarkerXOrder.h"

#include "framework/entities/enMarkerList.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "game/race/limits/gaLimitsAI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace
{
using markerTest::listOf;

// Every marker before end compared in turn from the start pair, as the
// limits' scan.
std::pair<float, std::int32_t> scanAll(const enMarkerList& list, const geF3v& position, float best,
                                       std::int32_t nearest, std::int32_t end = INT32_MAX)
{
    for (std::int32_t k = 0; k < std::min(list.getCount(), end); ++k)
    {
        const float distance = (list.get(k).getPosition() - position).lengthSquared();
        if (distance < best || (distance == best && k < nearest))
        {
            best = distance;
            nearest = k;
        }
    }
    return {best, nearest};
}

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A winding line of markers with repeats (equal distances) and a stretch
// along z (equal x).
std::vector<geF3v> windingLine(std::mt19937& random, int count)
{
    std::uniform_real_distribution<float> step(-3.0f, 6.0f);
    std::vector<geF3v> line;
    geF3v at{-50.0f, 2.0f, 10.0f};
    for (int k = 0; k < count; ++k)
    {
        if (k % 17 == 5 && !line.empty())
            line.push_back(line[static_cast<std::size_t>(k / 2)]); // the same place twice
        else
            line.push_back(at);
        at.x += k % 40 < 10 ? 0.0f : step(random);
        at.y += step(random) * 0.1f;
        at.z += step(random);
    }
    return line;
}
} // namespace

TEST(gaMarkerXOrder, FindsWhatAScanOfEveryMarkerFindsFromAnyStart)
{
    std::mt19937 random(115);
    const std::vector<geF3v> line = windingLine(random, 400);
    const enMarkerList list = listOf(line);
    gaMarkerXOrder order;
    EXPECT_FALSE(order.fits(list));
    order.build(list);
    ASSERT_TRUE(order.fits(list));
    std::uniform_real_distribution<float> offset(-8.0f, 8.0f);
    std::uniform_int_distribution<std::int32_t> pick(0, list.getCount() - 1);
    for (int trial = 0; trial < 2000; ++trial)
    {
        SCOPED_TRACE(trial);
        // Near a marker, on one (an exact tie with its twin), or far off.
        geF3v position = line[static_cast<std::size_t>(pick(random))];
        if (trial % 5 != 0)
            position = position + geF3v(offset(random), offset(random), offset(random));
        if (trial % 97 == 0)
            position = position + geF3v(1000.0f, 0.0f, -1000.0f);
        const std::int32_t start = trial % 3 == 0 ? 0 : pick(random);
        const float startBest = (line[static_cast<std::size_t>(start)] - position).lengthSquared();
        const auto expected = scanAll(list, position, startBest, start);
        float best = startBest;
        std::int32_t nearest = start;
        ASSERT_TRUE(order.lower(position, best, nearest));
        EXPECT_EQ(nearest, expected.second);
        EXPECT_EQ(bitsOf(best), bitsOf(expected.first));
    }
}

// The race line's search: only markers before an end, strictly nearer
// than a reach, the first of equals; none when nothing is in reach.
TEST(gaMarkerXOrder, CountsOnlyMarkersBeforeTheEndAndStrictlyWithinAReach)
{
    std::mt19937 random(9);
    const std::vector<geF3v> line = windingLine(random, 300);
    const enMarkerList list = listOf(line);
    gaMarkerXOrder order;
    order.build(list);
    ASSERT_EQ(order.listed().size(), line.size());
    for (std::size_t k = 0; k < line.size(); ++k)
        ASSERT_EQ(std::memcmp(&order.listed()[k], &line[k], sizeof(geF3v)), 0) << k;
    std::uniform_real_distribution<float> offset(-8.0f, 8.0f);
    std::uniform_int_distribution<std::int32_t> pick(0, list.getCount() - 1);
    const float reaches[] = {90000.0f, 30.0f, 0.0f};
    for (int trial = 0; trial < 1500; ++trial)
    {
        SCOPED_TRACE(trial);
        geF3v position = line[static_cast<std::size_t>(pick(random))];
        if (trial % 4 != 0)
            position = position + geF3v(offset(random), offset(random), offset(random));
        const std::int32_t end = trial % 7 == 0 ? list.getCount() : pick(random);
        const float reach = reaches[trial % 3];
        // A reach met exactly by a marker: strictly nearer only.
        const float exact = (line[static_cast<std::size_t>(pick(random))] - position).lengthSquared();
        const float bound = trial % 11 == 0 ? exact : reach;
        const auto expected = scanAll(list, position, bound, -1, end);
        float best = bound;
        std::int32_t nearest = -1;
        ASSERT_TRUE(order.lower(position, best, nearest, end));
        EXPECT_EQ(nearest, expected.second);
        EXPECT_EQ(bitsOf(best), bitsOf(expected.first));
    }
}

TEST(gaMarkerXOrder, LeavesAListOrAPointThatIsNotFiniteToAPlainScan)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case
    {
        const char* what;
        geF3v marker;  // put at index 3
        geF3v position;
    };
    const Case cases[] = {
        {"a marker's x no number", {nan, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
        {"a marker's z infinite", {30.0f, 0.0f, inf}, {5.0f, 0.0f, 0.0f}},
        {"the point's y no number", {30.0f, 0.0f, 0.0f}, {5.0f, nan, 0.0f}},
        {"the point's x infinite", {30.0f, 0.0f, 0.0f}, {-inf, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<geF3v> line = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, c.marker, {40, 0, 0}};
        const enMarkerList list = listOf(line);
        gaMarkerXOrder order;
        order.build(list);
        float best = 7.0f;
        std::int32_t nearest = 2;
        EXPECT_FALSE(order.lower(c.position, best, nearest));
        EXPECT_EQ(best, 7.0f);
        EXPECT_EQ(nearest, 2);
    }
}

// Each change to a list's content, a copy and a move give it a stamp no
// content had before; reading it does not.
TEST(gaMarkerXOrder, EveryChangeToAListGivesItANewRevision)
{
    enMarkerList list = listOf({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    std::vector<std::uint64_t> seen{list.revision()};
    const auto expectNew = [&seen](std::uint64_t revision, const char* what) {
        for (const std::uint64_t before : seen)
            EXPECT_NE(revision, before) << what;
        seen.push_back(revision);
    };
    const enMarkerList& reading = list;
    (void)reading.get(1);
    (void)reading.getMarkers();
    EXPECT_EQ(list.revision(), seen.back()) << "reading";
    list.get(1).setPosition(11.0f, 0.0f, 0.0f);
    expectNew(list.revision(), "a marker handed out to change");
    list.append(enMarker());
    expectNew(list.revision(), "append");
    list.insert(1, 2, enMarker());
    expectNew(list.revision(), "insert");
    list.erase(0);
    expectNew(list.revision(), "erase");
    const enMarkerList copy = list;
    expectNew(copy.revision(), "a copy");
    enMarkerList moved = std::move(list);
    expectNew(moved.revision(), "moved to");
    expectNew(list.revision(), "moved from"); // NOLINT(bugprone-use-after-move): emptied, a new content
    list = copy;
    expectNew(list.revision(), "assigned");
}

// A limits behaviour kept over every change to its lists must find what a
// new one finds, whose orders are all made afresh, bit for bit.
TEST(gaMarkerXOrder, TheLimitsSearchAfterEachChangeToAListFindsWhatAFreshOneFinds)
{
    std::mt19937 random(7);
    enMarkerList list = listOf(windingLine(random, 300));
    enMarkerList other = listOf(windingLine(random, 200));
    const gaLimitsAI kept; // tick 0: car 0 searches the whole list
    std::uniform_real_distribution<float> offset(-6.0f, 6.0f);
    const auto compare = [&](const enMarkerList& searched, const char* what) {
        SCOPED_TRACE(what);
        const gaLimitsAI fresh;
        for (int trial = 0; trial < 60; ++trial)
        {
            const std::int32_t at = (trial * 37) % searched.getCount();
            const geF3v position = searched.get(at).getPosition() + geF3v(offset(random), 0.0f, offset(random));
            const std::int32_t last = (trial * 11) % searched.getCount();
            ASSERT_EQ(kept.findMarker(searched, position, last, 0), fresh.findMarker(searched, position, last, 0))
                << trial;
        }
    };
    compare(list, "first use");
    compare(other, "a second list");
    // Markers moved onto the car's path: a stale order would not see them.
    for (int k = 0; k < 300; k += 7)
        list.get(k).setPosition(list.get((k * 13) % 300).getPosition() + geF3v(0.5f, 0.0f, -0.5f));
    compare(list, "markers moved");
    list.insert(40, 5, list.get(200));
    compare(list, "markers inserted");
    for (int k = 0; k < 30; ++k)
        list.erase(100);
    compare(list, "markers erased");
    list.append(list.get(3));
    compare(list, "a marker appended");
    enMarkerList replaced = other;
    replaced.get(0).setPosition(list.get(60).getPosition());
    compare(replaced, "a changed copy of the second list");
    compare(other, "the second list again");
    list = std::move(replaced);
    compare(list, "a list moved in");
}
