// The side rule under the process-wide thickness.

#include "collision/primitives/moPlaneThickness.h"

#include <gtest/gtest.h>

namespace
{

// The thickness is process-wide, so it is reset before and after each test to keep one test's
// value out of the next.
class PlaneThicknessTest : public testing::Test
{
protected:
    void SetUp() override { moPlaneThickness::set(moPlaneThickness::kInitial); }
    void TearDown() override { moPlaneThickness::set(moPlaneThickness::kInitial); }
};

TEST_F(PlaneThicknessTest, SideIsDecidedAtTheThicknessAndBelongsToTheFrontThere)
{
    EXPECT_EQ(moPlaneThickness::get(), 0.0001f);
    // The rows at exactly ±0.0001 pin the inclusive limits; those at ±0.00009 must still count as
    // on the plane.
    const struct
    {
        const char* name;
        float s;
        int side;
    } cases[] = {
        {"at the thickness", 0.0001f, 1},
        {"just within it", 0.00009f, 0},
        {"on the plane", 0.0f, 0},
        {"within it behind", -0.00009f, 0},
        {"at the thickness behind", -0.0001f, -1},
        {"far behind", -3.0f, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moPlaneThickness::side(c.s), c.side);
    }
}

TEST_F(PlaneThicknessTest, ANewThicknessStaysUntilTheNextWriter)
{
    // A level plane at height 1, so a point's signed distance is its y minus 1.
    const moBspPlane ground{{0, 1, 0}, -1.0f, 4};
    EXPECT_EQ(moPlaneThickness::sideOf(ground, {0, 1.0005f, 0}), 1);
    // The point is 0.0005 above the plane: in front at a thickness of 0.0001, but on the plane at
    // 0.001.
    moPlaneThickness::set(0.001f);
    EXPECT_EQ(moPlaneThickness::sideOf(ground, {0, 1.0005f, 0}), 0);
    // Here the distance is about -0.002, beyond the wider thickness as well.
    EXPECT_EQ(moPlaneThickness::sideOf(ground, {0, 0.998f, 0}), -1);
}

TEST_F(PlaneThicknessTest, TheDefaultPlaneBelongsToNoFace)
{
    const moBspPlane plane;
    EXPECT_EQ(plane.normal, geF3v::zero);
    EXPECT_EQ(plane.distance, 0.0f);
    EXPECT_EQ(plane.faceId, -1);
}

} // namespace
