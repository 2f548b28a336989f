/*
 * Covers the shared list of debug shapes: what the add calls store, how a sphere is broken up into
 * 3D lines, and how entries leave the list again. They leave all at once through clear, for one
 * entity through forgetEntity, or when the entity manager deletes the entities they refer to. The
 * list is a single instance that outlives a test, so the fixture empties it on both sides of each
 * test and the counts start from zero.
 */
#include "framework/debug/enDebugPrimitives.h"

#include "framework/entities/enEntityManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Only compared, never dereferenced: the list keeps entities by address.
const enEntity* fakeEntity(const int& slot)
{
    // The address of a caller's int serves as the identity: the same slot gives the same pointer
    // again, and two slots alive together give two different ones.
    return reinterpret_cast<const enEntity*>(&slot);
}

class enDebugPrimitivesTest : public ::testing::Test
{
protected:
    void SetUp() override { primitives.clear(); }
    // The entries may hold addresses of the test's own locals, so none may stay behind for the
    // next test.
    void TearDown() override { primitives.clear(); }

    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    const geF4v red{1.0f, 0.0f, 0.0f, 1.0f};
};

void expectPoint(const geF3v& actual, const geF3v& expected)
{
    // Exact comparison suits coordinates that are stored as given or copied from one line to the
    // next; computed positions are checked with EXPECT_NEAR instead.
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}
}

TEST_F(enDebugPrimitivesTest, EachAddAppendsItsKindWithPointsColourAndReference)
{
    const int slot = 0;
    const enEntity* car = fakeEntity(slot);
    const geF4v green{0.0f, 1.0f, 0.0f, 0.5f};

    primitives.addRect2d({1, 2}, {3, 4}, red);
    primitives.addLine2d({5, 6}, {7, 8}, green);
    primitives.addPoint2d({9, 10}, red);
    primitives.addLine3d({1, 2, 3}, {4, 5, 6}, green, car);
    primitives.addPoint3d({7, 8, 9}, red, nullptr);
    primitives.addTriangle3d({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, green, car);

    // Stops the test on a wrong count, because the checks below index up to list[5].
    ASSERT_EQ(primitives.getCount(), 6);
    const std::vector<enDebugPrimitive>& list = primitives.getPrimitives();
    // Written as plain numbers in the order of the add calls, so renumbering a kind fails here.
    const std::int32_t kinds[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i].kind, kinds[i]) << "primitive " << i;

    // A 2D point is stored as a 3D one with z = 0, so {1, 2} is expected back as {1, 2, 0}.
    expectPoint(list[0].points[0], {1, 2, 0});
    expectPoint(list[0].points[1], {3, 4, 0});
    EXPECT_EQ(list[1].colour, green);
    expectPoint(list[1].points[1], {7, 8, 0});
    expectPoint(list[2].points[0], {9, 10, 0});
    expectPoint(list[3].points[0], {1, 2, 3});
    expectPoint(list[3].points[1], {4, 5, 6});
    expectPoint(list[5].points[2], {0, 0, 1});

    // The 2D calls take no entity, so their reference has to be null, the same as for a 3D call
    // given nullptr.
    EXPECT_EQ(list[0].reference, nullptr);
    EXPECT_EQ(list[3].reference, car);
    EXPECT_EQ(list[4].reference, nullptr);
    EXPECT_EQ(list[5].reference, car);
}

TEST_F(enDebugPrimitivesTest, SphereOfEightSegmentsAndThreeRingsIsTwentySevenLinesFromTheBottomUp)
{
    const geF3v centre{10, 20, 30};
    const float radius = 2.0f;
    primitives.addSphere(centre, radius, red, 8, 3);

    // 3 rings of 8 + 1 lines each make 27.
    ASSERT_EQ(primitives.getCount(), 27);
    const std::vector<enDebugPrimitive>& lines = primitives.getPrimitives();
    for (int ring = 0; ring < 3; ++ring)
    {
        SCOPED_TRACE(ring);
        // Each ring fills nine consecutive entries: ring 0 starts at index 0, ring 1 at 9 and ring
        // 2 at 18.
        const enDebugPrimitive* first = &lines[std::size_t(ring) * 9];
        // Ring k of 3 sits at polar angle k x pi / 4, counted from the bottom.
        const float polar = float(ring + 1) * 3.14159265f / 4.0f;
        // Ring 0 has polar angle pi / 4, so it lies at 20 - 2 x 0.707 = 18.59; ring 1 lies at the
        // centre's 20 and ring 2 at 21.41.
        const float height = centre.y - radius * std::cos(polar);
        const float ringRadius = radius * std::sin(polar);
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(first[i].kind, enDebugPrimitive::kLine3d);
            EXPECT_EQ(first[i].reference, nullptr);
            EXPECT_EQ(first[i].colour, red);
            EXPECT_NEAR(first[i].points[0].y, height, 1e-5f);
            EXPECT_NEAR(first[i].points[1].y, height, 1e-5f);
        }
        // The first line has no length; each next one starts where the last ended.
        expectPoint(first[0].points[0], first[0].points[1]);
        // A ring starts at angle 0, where sin is 0 and cos is 1: straight out along +z.
        EXPECT_NEAR(first[0].points[0].x, centre.x, 1e-5f);
        EXPECT_NEAR(first[0].points[0].z, centre.z + ringRadius, 1e-5f);
        for (int i = 1; i < 9; ++i)
            expectPoint(first[i].points[0], first[i - 1].points[1]);
        // A quarter of the way round: sin puts it on +x.
        EXPECT_NEAR(first[2].points[1].x, centre.x + ringRadius, 1e-5f);
        EXPECT_NEAR(first[2].points[1].z, centre.z, 1e-5f);
        // The last line closes the ring.
        expectPoint(first[8].points[1], first[0].points[0]);
    }
}

TEST_F(enDebugPrimitivesTest, SphereLineCountIsRingsTimesSegmentsPlusOne)
{
    struct Case
    {
        const char* edge;
        int segments;
        int rings;
        int lines;
    };
    const Case cases[] = {
        {"no rings", 8, 0, 0},
        {"negative rings", 8, -2, 0},
        {"one ring", 4, 1, 5},
        {"no segments: one closing line per ring", 0, 2, 2},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        primitives.clear();
        primitives.addSphere({0, 0, 0}, 1.0f, red, test.segments, test.rings);
        EXPECT_EQ(primitives.getCount(), test.lines);
        // An angle step divided by zero segments would show up here as a NaN or an infinity.
        for (const enDebugPrimitive& line : primitives.getPrimitives())
            EXPECT_TRUE(std::isfinite(line.points[0].x) && std::isfinite(line.points[1].z));
    }
}

TEST_F(enDebugPrimitivesTest, ClearEmptiesAndForgetEntityDropsOnlyThatEntitysPrimitives)
{
    // Both elements are 0, but only their addresses count, and those differ.
    const int slots[2] = {};
    primitives.addLine3d({}, {1, 0, 0}, red, fakeEntity(slots[0]));
    primitives.addPoint3d({2, 0, 0}, red, fakeEntity(slots[1]));
    primitives.addTriangle3d({}, {}, {}, red, fakeEntity(slots[0]));
    primitives.addPoint2d({3, 3}, red);

    // Removes the first and third entries; the other two must keep their order, as the index
    // checks below show.
    primitives.forgetEntity(fakeEntity(slots[0]));
    ASSERT_EQ(primitives.getCount(), 2);
    EXPECT_EQ(primitives.getPrimitives()[0].reference, fakeEntity(slots[1]));
    EXPECT_EQ(primitives.getPrimitives()[1].kind, enDebugPrimitive::kPoint2d);

    // The 2D point left in the list has a null reference, yet forgetting null must not remove it.
    primitives.forgetEntity(nullptr);
    EXPECT_EQ(primitives.getCount(), 2);

    primitives.clear();
    EXPECT_EQ(primitives.getCount(), 0);
    EXPECT_TRUE(primitives.getPrimitives().empty());
}

TEST_F(enDebugPrimitivesTest, AnEntityDeletedMidStepTakesItsPrimitivesAlong)
{
    // The test neither hands the two entities to the manager nor deletes them; it relies on the
    // manager knowing an entity once it is constructed.
    enEntityManager& manager = enEntityManager::instance();
    enEntity* car = new enEntity;
    enEntity* track = new enEntity;
    primitives.addLine3d({}, {1, 0, 0}, red, car);
    primitives.addPoint3d({}, red, track);
    primitives.addPoint3d({}, red, nullptr);

    manager.clear(); // as a scene reset does in the middle of a step
    ASSERT_EQ(primitives.getCount(), 1);
    EXPECT_EQ(primitives.getPrimitives()[0].reference, nullptr);
}
