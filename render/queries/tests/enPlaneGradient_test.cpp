#include "render/queries/enPlaneGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(enPlaneGradient, fitsEachChannelThroughTheThreeCorners)
{
    const geF3v positions[3] = {{0.0f, 5.0f, 0.0f}, {1.0f, -2.0f, 0.0f}, {0.0f, 9.0f, 1.0f}};
    const float pairs[3][2] = {{1.0f, 4.0f}, {2.0f, 4.0f}, {3.0f, 6.0f}};
    const float scalars[3] = {0.5f, 0.0f, 1.0f};
    enPlaneGradient gradient;
    gradient.fromTriangle(positions, pairs, scalars);
    EXPECT_FLOAT_EQ(gradient.channels[0].c0, 1.0f);
    EXPECT_FLOAT_EQ(gradient.channels[0].cx, 1.0f);
    EXPECT_FLOAT_EQ(gradient.channels[0].cz, 2.0f);
    EXPECT_FLOAT_EQ(gradient.channels[1].cz, 2.0f);
    EXPECT_FLOAT_EQ(gradient.channels[2].cx, -0.5f);

    // A skewed triangle: every channel gives back its corner values.
    const geF3v skew[3] = {{3.0f, 0.0f, -2.0f}, {7.5f, 0.0f, 1.0f}, {-1.0f, 0.0f, 4.25f}};
    gradient.fromTriangle(skew, pairs, scalars);
    for (int corner = 0; corner < 3; ++corner)
    {
        SCOPED_TRACE(corner);
        EXPECT_NEAR(gradient.channels[0].at(skew[corner].x, skew[corner].z), pairs[corner][0], 1e-5);
        EXPECT_NEAR(gradient.channels[1].at(skew[corner].x, skew[corner].z), pairs[corner][1], 1e-5);
        EXPECT_NEAR(gradient.channels[2].at(skew[corner].x, skew[corner].z), scalars[corner], 1e-5);
    }
}

TEST(clipPolygonXZ, keepsWhatIsStrictlyInsideAConvexQuad)
{
    // Wound so that the inside lies to the positive side of every edge.
    const geF3v quad[4] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}};
    struct Case
    {
        const char* what;
        geF3v triangle[3];
        int count;
    };
    const Case cases[] = {
        {"inside", {{2.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 5.0f}, {5.0f, 1.0f, 2.0f}}, 3},
        {"outside", {{20.0f, 1.0f, 2.0f}, {20.0f, 1.0f, 5.0f}, {25.0f, 1.0f, 2.0f}}, 0},
        {"touching an edge only", {{10.0f, 1.0f, 2.0f}, {10.0f, 1.0f, 5.0f}, {15.0f, 1.0f, 2.0f}}, 0},
        {"across one edge", {{5.0f, 1.0f, 2.0f}, {5.0f, 1.0f, 6.0f}, {15.0f, 1.0f, 2.0f}}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        geF3v out[7];
        EXPECT_EQ(clipPolygonXZ(c.triangle, 3, quad, 4, out, 7), c.count);
    }
    geF3v out[7];
    EXPECT_EQ(clipPolygonXZ(cases[0].triangle, 2, quad, 4, out, 7), 0);
}

TEST(clipPolygonXZ, crossingPointsTakeTheSubjectsHeight)
{
    const geF3v quad[4] = {{0.0f, 50.0f, 0.0f}, {10.0f, 50.0f, 0.0f}, {10.0f, 50.0f, 10.0f}, {0.0f, 50.0f, 10.0f}};
    const geF3v triangle[3] = {{5.0f, 0.0f, 4.0f}, {5.0f, 0.0f, 6.0f}, {15.0f, 10.0f, 5.0f}};
    geF3v out[7];
    const int count = clipPolygonXZ(triangle, 3, quad, 4, out, 7);
    ASSERT_EQ(count, 4);
    int onEdge = 0;
    for (int i = 0; i < count; ++i)
        if (out[i].x == 10.0f)
        {
            ++onEdge;
            EXPECT_FLOAT_EQ(out[i].y, 5.0f); // halfway up the slope, not the quad's 50
        }
    EXPECT_EQ(onEdge, 2);
}

TEST(clipPolygonXZ, aPassBeyondTheCapacityDropsThePiece)
{
    // A track quad as the producer lays it, from (-5.75, -3) to (-1, 8.75),
    // 0.2 wide. A ground triangle with corners on two opposite quad corners
    // crosses the edges there in floats, so that a pass adds two points
    // where exact arithmetic adds one: 8 points from a 3-point subject and a
    // 4-point clip.
    const geF3v quad[4] = {{-0x1.75eefap+2f, 0.0f, -0x1.7b33e4p+1f},
                           {-0x1.6a1106p+2f, 0.0f, -0x1.84cc1cp+1f},
                           {-0x1.d0882ep-1f, 0.0f, 0x1.16ccfap+3f},
                           {-0x1.17bbe8p+0f, 0.0f, 0x1.193306p+3f}};
    struct Case
    {
        const char* edge;
        int first, second; // quad corners the triangle starts on
        int nudge;         // the second corner's z moved by one ulp this way
        float x, z;        // the third corner
    };
    const Case cases[] = {
        {"exact corners 1 and 3", 1, 3, 0, 8.0f, 0.0f},
        {"exact corners 1 and 3, further out", 1, 3, 0, 12.0f, -10.0f},
        {"exact corners 0 and 2", 0, 2, 0, -4.0f, -12.0f},
        {"corner 3 nudged up", 1, 3, 1, 8.0f, 0.0f},
        {"corner 3 nudged down", 1, 3, -1, 8.0f, 0.0f},
        {"corner 2 nudged up", 0, 2, 1, -4.0f, -12.0f},
        {"corner 2 nudged down", 0, 2, -1, -4.0f, -12.0f},
        {"three quad corners", 0, 2, 0, quad[1].x, quad[1].z},
    };
    constexpr int kCapacity = 7; // what the producer gives: subject + clip
    int beyond = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        geF3v triangle[3] = {quad[c.first], quad[c.second], {c.x, 1.0f, c.z}};
        if (c.nudge != 0)
            triangle[1].z = std::nextafter(triangle[1].z, c.nudge * INFINITY);
        geF3v roomy[16];
        const int whole = clipPolygonXZ(triangle, 3, quad, 4, roomy, 16);
        // Exactly the capacity: a write past it is caught by the sanitizer.
        auto out = std::make_unique<geF3v[]>(kCapacity);
        const int count = clipPolygonXZ(triangle, 3, quad, 4, out.get(), kCapacity);
        EXPECT_EQ(count, whole <= kCapacity ? whole : 0) << whole;
        beyond += whole > kCapacity ? 1 : 0;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(out[i], roomy[i]);
    }
    // The table holds pieces that really overrun, exact and nudged alike.
    EXPECT_GE(beyond, 4);
}
