// A capped cylinder placed by its entity: caps and cap planes, containment
// cut by the sphere of one radius, and where a point inside came in.

#include "collision/hulls/moCylinderInstance.h"
#include "collision/primitives/moPlaneThickness.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <gtest/gtest.h>

namespace
{

// Ties cylinder and entity together: SetUp gives the entity this name, and the cylinder finds it
// by that name in updateCaps.
const enName kWheel("CylinderTestWheel");

class CylinderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        moPlaneThickness::set(moPlaneThickness::kInitial);
        enEntityManager::instance().clear();
        wheel = new enEntity;
        wheel->setName(kWheel);
        wheel->get3d().transform.setRow(3, {1, 2, 3});
        cylinder.entityName = kWheel;
        cylinder.dirty = 1;
    }
    void TearDown() override { enEntityManager::instance().clear(); }

    enEntity* wheel = nullptr;
    // Built with the default shape, radius 0.4 and length 0.2, so about the centre (1, 2, 3) the
    // caps lie at x = 0.9 and x = 1.1.
    moCylinderInstance cylinder{moCylinderTemplate()};
};

void expectNear(const geF3v& actual, const geF3v& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

// The copy takes radius and centre but starts without ties: the template's tag -1 becomes 0 and
// its entity name is dropped.
TEST_F(CylinderTest, AnInstanceTakesTheTemplatesShapeButNoBodyTagOrEntity)
{
    moCylinderTemplate shape;
    EXPECT_EQ(shape.radius, 0.4f);
    EXPECT_EQ(shape.length, 0.2f);
    EXPECT_EQ(shape.tag, -1);
    EXPECT_EQ(shape.firstCap.faceId, -1);
    shape.entityName = kWheel;
    shape.radius = 0.3f;
    shape.centre = {4, 5, 6};
    const moCylinderInstance copy(shape);
    EXPECT_EQ(copy.radius, 0.3f);
    EXPECT_EQ(copy.centre, (geF3v{4, 5, 6}));
    EXPECT_EQ(copy.tag, 0);
    EXPECT_EQ(copy.body, nullptr);
    EXPECT_EQ(copy.entityName, enName());
    EXPECT_EQ(copy.entity, nullptr);
}

TEST_F(CylinderTest, CapsFollowTheEntitysMatrixOncePerDirtyMark)
{
    ASSERT_TRUE(cylinder.updateCaps());
    EXPECT_EQ(cylinder.entity, wheel);
    EXPECT_EQ(cylinder.centre, (geF3v{1, 2, 3}));
    EXPECT_EQ(cylinder.axis, (geF3v{1, 0, 0}));
    expectNear(cylinder.firstCapCentre, {0.9f, 2, 3});
    expectNear(cylinder.secondCapCentre, {1.1f, 2, 3});
    EXPECT_EQ(cylinder.firstCap.normal, (geF3v{-1, 0, 0}));
    // The cap planes face outwards with normal dot point + distance = 0: -0.9 + 0.9 for the first
    // and 1.1 - 1.1 for the second.
    EXPECT_FLOAT_EQ(cylinder.firstCap.distance, 0.9f);
    EXPECT_EQ(cylinder.secondCap.normal, (geF3v{1, 0, 0}));
    EXPECT_FLOAT_EQ(cylinder.secondCap.distance, -1.1f);
    EXPECT_EQ(cylinder.secondCap.faceId, -1);

    wheel->get3d().transform.setRow(3, {7, 2, 3});
    EXPECT_FALSE(cylinder.updateCaps());
    EXPECT_EQ(cylinder.centre, (geF3v{1, 2, 3}));
    // Once the entity is gone the cylinder keeps its last place.
    cylinder.entity = nullptr;
    // With the pointer cleared and the name changed, a lookup by kWheel no longer reaches the
    // entity. The update still returns true but leaves the centre at (1, 2, 3), not at the
    // entity's x = 7.
    wheel->setName(enName("CylinderTestOther"));
    cylinder.dirty = 1;
    EXPECT_TRUE(cylinder.updateCaps());
    EXPECT_EQ(cylinder.centre, (geF3v{1, 2, 3}));
}

// The third case lies 0.39 from the axis and 0.09 along it, inside both limits, but sqrt(0.1521 +
// 0.0081) is just over 0.4 and the sphere cuts it off. Unlike a hull's faces the caps count as
// outside, and so does a point less than the thickness within one.
TEST_F(CylinderTest, ContainmentIsCutByTheSphereOfOneRadiusAndExcludesTheCaps)
{
    cylinder.updateCaps();
    const struct
    {
        const char* name;
        geF3v point;
        bool inside;
    } cases[] = {
        {"centre", {1, 2, 3}, true},
        {"near the side", {1, 2, 3.3f}, true},
        {"beyond one radius from the centre, inside the cylinder proper", {1.09f, 2, 3.39f}, false},
        {"on the second cap", {1.1f, 2, 3}, false},
        {"beyond the second cap", {1.2f, 2, 3}, false},
        {"within the thickness of the first cap", {0.90005f, 2, 3}, false},
        {"beside the side", {1, 2.41f, 3}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cylinder.containsPoint(c.point), c.inside);
    }
}

// entryPoint goes back along the line from the point. From y = 2.1 the side at 2 - 0.4 = 1.6 is
// 0.5 behind, and a direction of length 5 changes nothing. At x = 1.5 the line meets the side
// beyond the cap at 1.1, and from z = 2 the cylinder is still ahead; both report no hit.
TEST_F(CylinderTest, EntryPointRunsBackToTheCapOrTheSideItCameThrough)
{
    const struct
    {
        const char* name;
        geF3v point, direction;
        bool hit;
        geF3v entry, normal;
    } cases[] = {
        {"through the first cap", {1.05f, 2, 3}, {1, 0, 0}, true, {0.9f, 2, 3}, {-1, 0, 0}},
        {"through the second cap", {1.05f, 2, 3}, {-1, 0, 0}, true, {1.1f, 2, 3}, {1, 0, 0}},
        {"through the side", {1, 2, 3.35f}, {0, 0, 1}, true, {1, 2, 2.6f}, {0, 0, -1}},
        {"through the side, a long direction", {1, 2.1f, 3}, {0, 5, 0}, true, {1, 1.6f, 3}, {0, -1, 0}},
        {"beyond a cap, the line back meets the side outside the caps", {1.5f, 2, 3}, {0, 0, 1}, false, {}, {}},
        {"ahead of the cylinder, not yet come through", {1, 2, 2}, {0, 0, 1}, false, {}, {}},
        {"beside it, moving parallel to the axis", {1, 3, 3}, {1, 0, 0}, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Marked for each case, with no updateCaps here: entryPoint is left to renew the caps
        // itself.
        cylinder.dirty = 1;
        // Recognisable values, so that a miss can be seen to leave entry untouched.
        geF3v entry{9, 9, 9}, normal{9, 9, 9};
        ASSERT_EQ(cylinder.entryPoint(c.point, c.direction, entry, normal), c.hit);
        if (!c.hit)
        {
            EXPECT_EQ(entry, (geF3v{9, 9, 9}));
            continue;
        }
        expectNear(entry, c.entry);
        expectNear(normal, c.normal);
    }
}

} // namespace
