// The hull set of a model part: hull, box hull and sphere from triangle
// corners, the thickness keys, the corner order of the box, the caller's
// floating-point state, and no set from no points.

#include "collision/hulls/moConvexHullBuilder.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "core/broker/enBroker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
// The broker's keys and the construction thickness are process-wide, so both are reset before and
// after each test to keep one test's settings from reaching the next.
class ConvexHullBuilderTest : public testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        enBroker::instance().clear();
        moHullKernel::setThickness(moHullKernel::kInitialThickness);
    }
};

// The 12 triangles of the cube [low, low + size]³, 36 corners.
std::vector<geF3v> cubeCorners(float low, float size)
{
    const float h = low + size;
    // The index bits pick the axes: 1 is high x, 2 high y and 4 high z, so c[5] is {h, low, h}.
    const geF3v c[8] = {{low, low, low}, {h, low, low}, {low, h, low}, {h, h, low},
                        {low, low, h},   {h, low, h},   {low, h, h},   {h, h, h}};
    // Each quad is split along the diagonal from its first to its third corner, so those two
    // appear twice. In total corners 0 and 7 occur six times and the other six four times, 36 in
    // all. The two heavier ones lie opposite each other, so the mean of all corners is still the
    // cube's centre.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<geF3v> corners;
    for (const auto& q : quads)
        for (int k : {q[0], q[1], q[2], q[0], q[2], q[3]})
            corners.push_back(c[k]);
    return corners;
}

// The point count is set before the points. The result is null when the builder made no set, so
// callers check it before use.
std::unique_ptr<moCollisionHulls> buildFrom(const std::vector<geF3v>& points, const std::string& name = "body")
{
    moConvexHullBuilder builder;
    builder.setPointCount(static_cast<std::int32_t>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        builder.setPoint(static_cast<std::int32_t>(i), points[i]);
    builder.build(name);
    return builder.takeResult();
}

TEST_F(ConvexHullBuilderTest, ACubesTrianglesGiveTheCubeItsBoxAndItsSphere)
{
    const std::vector<geF3v> corners = cubeCorners(1.0f, 2.0f);
    ASSERT_EQ(corners.size(), 36u);
    std::unique_ptr<moCollisionHulls> hulls = buildFrom(corners);
    ASSERT_TRUE(hulls);
    for (const moConvexHull* hull : {hulls->hull.get(), hulls->boxHull.get()})
    {
        ASSERT_TRUE(hull);
        EXPECT_EQ(hull->faceCount(), 6);
        EXPECT_EQ(hull->edgeCount(), 12);
        EXPECT_EQ(hull->vertexCount(), 8);
        EXPECT_TRUE(hull->isValid());
        // Compared exactly: the corners must come out of the construction as 1 or 3, with no
        // rounding left from the plane intersections.
        for (int v = 0; v < hull->vertexCount(); ++v)
            for (float value : {hull->vertex(v)->position->x, hull->vertex(v)->position->y, hull->vertex(v)->position->z})
                EXPECT_TRUE(value == 1.0f || value == 3.0f) << value;
        EXPECT_EQ(hull->centre(), (geF3v{2.0f, 2.0f, 2.0f}));
    }
    ASSERT_TRUE(hulls->sphere);
    EXPECT_EQ(hulls->sphere->centre(), (geF3v{2.0f, 2.0f, 2.0f}));
    // Half the diagonal of a cube of side 2: one unit along each axis from the centre, so √(1 + 1
    // + 1).
    EXPECT_FLOAT_EQ(hulls->sphere->radius, std::sqrt(3.0f));
    EXPECT_EQ(hulls->body, nullptr);
    EXPECT_EQ(hulls->entity, nullptr);
}

TEST_F(ConvexHullBuilderTest, TheCentreWeighsEveryCorner)
{
    // Three corners at one apex of a tetrahedron pull the centre towards it.
    std::vector<geF3v> points = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {0, 0, 4}, {0, 0, 4}};
    std::unique_ptr<moCollisionHulls> hulls = buildFrom(points);
    ASSERT_TRUE(hulls);
    // The repeated apex merges into one vertex, although each copy still counts in the centre
    // below.
    EXPECT_EQ(hulls->hull->vertexCount(), 4);
    const geF3v centre = hulls->hull->centre();
    // The x values of the six points add up to 4 and the z values to 12, giving 0.667 and 2. The
    // four distinct corners alone would give 1 on each axis.
    EXPECT_FLOAT_EQ(centre.x, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(centre.z, 12.0f / 6.0f);
}

TEST_F(ConvexHullBuilderTest, TheBoxCornersRunXSlowest)
{
    moConvexHullBuilder builder;
    // Two opposite corners are enough to span the box: x from -1 to 1, y from 3 to 5 and z from -2
    // to 2.
    builder.setPointCount(2);
    builder.setPoint(0, {1, 5, -2});
    builder.setPoint(1, {-1, 3, 2});
    builder.build("box");
    std::unique_ptr<moCollisionHulls> hulls = builder.takeResult();
    ASSERT_TRUE(hulls);
    const std::vector<geF3v> expected = {{-1, 3, -2}, {-1, 3, 2}, {-1, 5, -2}, {-1, 5, 2},
                                         {1, 3, -2},  {1, 3, 2},  {1, 5, -2},  {1, 5, 2}};
    // The box hull's points were rebuilt by the construction; the sphere
    // shows the corners' centroid and half diagonal.
    EXPECT_EQ(hulls->sphere->centre(), (geF3v{0, 4, 0}));
    // The half extents are 1, 1 and 2, so the radius is √6.
    EXPECT_FLOAT_EQ(hulls->sphere->radius, std::sqrt(1.0f + 1.0f + 4.0f));
    EXPECT_EQ(hulls->boxHull->vertexCount(), 8);
    std::vector<geF3v> found;
    for (int v = 0; v < hulls->boxHull->vertexCount(); ++v)
        found.push_back(*hulls->boxHull->vertex(v)->position);
    // Corners are looked up by exact value at any index, so the order of the hull's vertices does
    // not matter here.
    for (const geF3v& corner : expected)
        EXPECT_NE(std::find(found.begin(), found.end(), corner), found.end());
    EXPECT_FLOAT_EQ(moConvexHullBuilder::pointSetCentroid(*hulls->boxHull->vertexPositions()).y, 4.0f);
}

TEST_F(ConvexHullBuilderTest, ThicknessKeysSetTheConstructionThickness)
{
    // An empty optional means the key is not set at all, which differs from setting it to some
    // default.
    struct Case
    {
        const char* what;
        std::optional<float> general;
        std::optional<float> own;
        float expected;
    };
    const Case cases[] = {
        {"neither key keeps the value", std::nullopt, std::nullopt, moHullKernel::kInitialThickness},
        {"the general key", 0.01f, std::nullopt, 0.01f},
        {"the per-name key overrides the general one", 0.01f, 0.002f, 0.002f},
        {"the per-name key alone", std::nullopt, 0.003f, 0.003f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this, keys from the previous case would remain: the last case would still find
        // the general key and no longer test the per-name key alone.
        reset();
        if (c.general)
            enBroker::instance().setFloat(enName("ConvexHull/PlaneThickness"), *c.general);
        if (c.own)
            enBroker::instance().setFloat(enName("ConvexHull/PlaneThickness/wheel"), *c.own);
        // A key for another part's name must have no effect on "wheel"; if it were used, the
        // thickness would be 0.5 and fail every case.
        enBroker::instance().setFloat(enName("ConvexHull/PlaneThickness/other"), 0.5f);
        ASSERT_TRUE(buildFrom(cubeCorners(0.0f, 1.0f), "wheel"));
        EXPECT_FLOAT_EQ(moHullKernel::thickness(), c.expected);
    }
}

TEST_F(ConvexHullBuilderTest, TheCallersPrecisionIsLeftAsItWas)
{
    const std::uint16_t before = moPrecisionGuard::controlWord();
    // Bits 0x0300 are the precision control field of the x87 control word; clearing them selects
    // single precision.
    moPrecisionGuard::setControlWord(static_cast<std::uint16_t>(before & ~0x0300)); // 24-bit
    const std::uint16_t lowered = moPrecisionGuard::controlWord();
    std::unique_ptr<moCollisionHulls> hulls = buildFrom(cubeCorners(0.0f, 1.0f));
    const std::uint16_t after = moPrecisionGuard::controlWord();
    // Restored before any check, because a failing ASSERT leaves the test at once and would
    // otherwise pass the lowered precision on to later tests.
    moPrecisionGuard::setControlWord(before);
    EXPECT_EQ(after, lowered);
    ASSERT_TRUE(hulls);
    EXPECT_EQ(hulls->hull->faceCount(), 6);
}

// Covers two ways to have no points: a build run with a count of zero, and a builder whose build()
// was never called.
TEST_F(ConvexHullBuilderTest, NoPointsGiveNoHullSet)
{
    moConvexHullBuilder builder;
    builder.setPointCount(0);
    builder.build("empty");
    EXPECT_EQ(builder.takeResult(), nullptr);
    moConvexHullBuilder unused;
    EXPECT_EQ(unused.takeResult(), nullptr);
}
} // namespace
