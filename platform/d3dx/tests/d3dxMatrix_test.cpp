/*
 * Checks the projection matrices by pushing known points through them and comparing the results
 * with the edges of the clip volume. The project helper does the multiplication and divide, so the
 * tests state expectations in final coordinates.
 */
#include "platform/d3dx/d3dxMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Projected
{
    float x, y, z;
};

// p·M with the perspective divide.
Projected project(const d3dMatrix& m, float x, float y, float z)
{
    // The input point has an implied w of 1, which is why row 3 is added unscaled; r[3] is the
    // resulting w and must not be 0.
    float r[4];
    for (int c = 0; c < 4; ++c)
    {
        r[c] = x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + m.m[3][c];
    }
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

TEST(d3dxMatrix, PerspectiveMapsTheFrustumToTheUnitBox)
{
    d3dMatrix m;
    const float fov = 45.0f * 0.017453292f;
    d3dxMatrixPerspectiveFovLH(m, fov, 4.0f / 3.0f, 0.1f, 10000.0f);
    // Half the visible height at distance 1; it grows linearly, so the edge at distance 10 is ten
    // times this.
    const float halfHeight = std::tan(fov / 2.0f);

    const Projected nearCentre = project(m, 0.0f, 0.0f, 0.1f);
    EXPECT_NEAR(nearCentre.z, 0.0f, 1e-6f);
    const Projected farCentre = project(m, 0.0f, 0.0f, 10000.0f);
    EXPECT_NEAR(farCentre.z, 1.0f, 1e-6f);
    // The top edge at distance 10 and the right edge with the aspect applied.
    const Projected top = project(m, 0.0f, 10.0f * halfHeight, 10.0f);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    const Projected right = project(m, 10.0f * halfHeight * 4.0f / 3.0f, 0.0f, 10.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    EXPECT_EQ(m.m[2][3], 1.0f); // w = z: left-handed
    EXPECT_EQ(m.m[3][3], 0.0f);
}

TEST(d3dxMatrix, OrthoOffCentreMapsTheBoxCorners)
{
    d3dMatrix lh;
    // The depth scale is 1 / 2000 and the offset 0.5, so z = -1000 lands on 0 and z = 1000 on 1.
    d3dxMatrixOrthoOffCenterLH(lh, 0.0f, 640.0f, 0.0f, 480.0f, -1000.0f, 1000.0f);
    const Projected low = project(lh, 0.0f, 0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(low.x, -1.0f);
    EXPECT_FLOAT_EQ(low.y, -1.0f);
    EXPECT_FLOAT_EQ(low.z, 0.0f);
    const Projected high = project(lh, 640.0f, 480.0f, 1000.0f);
    EXPECT_FLOAT_EQ(high.x, 1.0f);
    EXPECT_FLOAT_EQ(high.y, 1.0f);
    EXPECT_FLOAT_EQ(high.z, 1.0f);

    // Top above bottom flips y: the screen's top row maps to +1.
    d3dMatrix rh;
    // With bottom 479 and top 0 the y scale is -2 / 479 and the offset 1: y = 0 gives 1 and y =
    // 479 gives -1.
    d3dxMatrixOrthoOffCenterRH(rh, 0.0f, 639.0f, 479.0f, 0.0f, -1.0f, 1.0f);
    const Projected corner = project(rh, 639.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    EXPECT_FLOAT_EQ(corner.z, 0.25f); // 0.5 - z / 2
    EXPECT_FLOAT_EQ(project(rh, 0.0f, 479.0f, 0.0f).y, -1.0f);
}
} // namespace
