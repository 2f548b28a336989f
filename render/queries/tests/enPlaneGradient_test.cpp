#include "render/queries/enPlaneGradient.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(clipPolygonXZ(c.triangle, 3, quad, 4, out), c.count);
    }
    geF3v out[7];
    EXPECT_EQ(clipPolygonXZ(cases[0].triangle, 2, quad, 4, out), 0);
}

TEST(clipPolygonXZ, crossingPointsTakeTheSubjectsHeight)
{
    const geF3v quad[4] = {{0.0f, 50.0f, 0.0f}, {10.0f, 50.0f, 0.0f}, {10.0f, 50.0f, 10.0f}, {0.0f, 50.0f, 10.0f}};
    const geF3v triangle[3] = {{5.0f, 0.0f, 4.0f}, {5.0f, 0.0f, 6.0f}, {15.0f, 10.0f, 5.0f}};
    geF3v out[7];
    const int count = clipPolygonXZ(triangle, 3, quad, 4, out);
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
