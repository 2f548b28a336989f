/*
 * Checks the view through what reaches the headless device: a test changes the camera, runs the
 * view and reads the matrices or the viewport back. The fixture's camera has a previous and a
 * current pose, and the factor given to the frame chooses the point between them. From there the
 * tests follow the interpolated camera into the view and projection transforms and into the world
 * transforms of billboards and sky. Screen space is checked too, because it replaces the same
 * device transforms and marks the camera's ones as no longer current.
 */
#include "render/frame/wsDxView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/graphics/enCamera.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDxHardware.h"
#include "render/frame/wsDxMatrix.h"

namespace
{
// The axes are in rows 0 to 2 and the position is in row 3, which is why tests read x from m[3][0]
// and z from m[3][2].
geF44m frame(float angle, const geF3v& position)
{
    geF44m m = geF44m::identity;
    m.setRotation(geF3v::unitY, angle);
    m.setPosition(position);
    return m;
}

// The tolerance leaves room for rounding in the interpolation, which need not give back the input
// bit for bit.
void expectNear(const geF44m& actual, const geF44m& expected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "row " << r << " column " << c;
}

// Turns a device matrix back into the engine's form and sends a point through it, so a test can
// ask where the point lands instead of comparing entries.
geF3v through(const d3dMatrix& m, const geF3v& p)
{
    geF3v out;
    transformPointMatrix44(wsDxFromDevice(m), p, out);
    return out;
}

// The view of the started root with a camera of 640 by 480 that moved
// between the last two steps.
class View : public wsDxGraphicsFixture
{
protected:
    // The two poses differ in angle, x and z, so a result at any factor tells which pose it came
    // from.
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        camera.viewportWidth = 640;
        camera.viewportHeight = 480;
        camera.previous = frame(0.3f, {0.0f, 1.0f, 10.0f});
        camera.current = frame(0.9f, {4.0f, 1.0f, 20.0f});
        view().setCamera(&camera);
    }

    // Runs the view's transforms inside a frame at the factor.
    void transformsAt(float factor)
    {
        // The factor enters with the frame and setTransforms takes it from there, so the
        // transforms have to run between begin and end.
        renderer().beginFrame(factor);
        view().setTransforms(0);
        renderer().endFrame();
    }

    wsDxView& view() { return *root().view(); }
    wsDxHardware& renderer() { return *root().renderer(); }
    // The slot must have been set on the device before it is asked for.
    d3dMatrix deviceTransform(d3dTransform slot) { return *device()->transform(slot); }

    enCamera camera;
};

TEST_F(View, FactorsZeroAndOneGiveThePreviousAndCurrentCamera)
{
    transformsAt(0.0f);
    expectNear(view().cameraMatrix(), camera.previous);
    transformsAt(1.0f);
    expectNear(view().cameraMatrix(), camera.current);
    EXPECT_TRUE(view().transformsCurrent());
    EXPECT_FALSE(view().is2d());

    // The view transform puts the eye at the origin looking along +z: a
    // point on the camera's line of sight lies ahead.
    const geF3v ahead = camera.current.position() - camera.current.row(2) * 5.0f;
    // The camera looks along its negative row 2, so five units that way must come out at z 5 with
    // x and y at 0.
    const geF3v seen = through(deviceTransform(d3dTransform::View), ahead);
    EXPECT_NEAR(seen.x, 0.0f, 1e-4f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
    EXPECT_NEAR(seen.z, 5.0f, 1e-4f);

    transformsAt(0.5f);
    // Halfway between x 0 and 4 is 2, and between z 10 and 20 is 15.
    EXPECT_NEAR(view().cameraMatrix().m[3][0], 2.0f, 1e-6f);
    EXPECT_NEAR(view().cameraMatrix().m[3][2], 15.0f, 1e-6f);
    // Averaging the entries of two different rotations would shorten the rows; a length of 1 shows
    // that the blend does not.
    EXPECT_NEAR(view().cameraMatrix().row(2).length(), 1.0f, 1e-6f);
}

// Lengths 2 and 4 give 3 at the middle, so the scale is blended along with the rotation and not
// lost to normalising.
TEST_F(View, ScaledCameraKeepsItsInterpolatedScale)
{
    for (int i = 0; i < 3; ++i)
    {
        camera.previous.setRow(i, camera.previous.row(i) * 2.0f);
        camera.current.setRow(i, camera.current.row(i) * 4.0f);
    }
    transformsAt(0.5f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(view().cameraMatrix().row(i).length(), 3.0f, 1e-5f) << "row " << i;
}

TEST_F(View, ProjectionFromTheCameraFieldAndTheViewRange)
{
    transformsAt(1.0f);
    const d3dMatrix p = deviceTransform(d3dTransform::Projection);
    const float fov = camera.verticalFov() * 0.017453292f; // 45 degrees across 640, so 33.75 vertically
    EXPECT_FLOAT_EQ(camera.verticalFov(), 33.75f);
    EXPECT_FLOAT_EQ(p.m[1][1], 1.0f / std::tan(fov / 2.0f));
    // With a vertical field of 33.75 degrees the y scale is about 3.30, and 480 / 640 of it gives
    // an x scale of about 2.47.
    EXPECT_FLOAT_EQ(p.m[0][0], p.m[1][1] * 480.0f / 640.0f);
    const float nearZ = 0.2f;
    const float farZ = 1000.0f; // twice the far distance of view range mode 2
    // Together these two entries send the near distance to depth 0 and the far distance to depth 1
    // after the division by w.
    EXPECT_FLOAT_EQ(p.m[2][2], farZ / (farZ - nearZ));
    EXPECT_FLOAT_EQ(p.m[3][2], -nearZ * farZ / (farZ - nearZ));

    // With the editors open the far plane is 100000.
    enBroker::instance().setInt(enName("Editing/EditorsOpen"), 1);
    // The projection is built while the transforms run, so the setting shows after another run.
    transformsAt(1.0f);
    const d3dMatrix editing = deviceTransform(d3dTransform::Projection);
    EXPECT_FLOAT_EQ(editing.m[2][2], 100000.0f / (100000.0f - nearZ));
}

TEST_F(View, ScreenSpaceIs640By480UpwardsWhateverTheWindow)
{
    // A client area of another size and shape, which must not change the result.
    window.setClientSize(1024, 300);
    view().set2d();
    EXPECT_TRUE(view().is2d());
    EXPECT_FALSE(view().transformsCurrent());
    const d3dMatrix p = deviceTransform(d3dTransform::Projection);
    // The top right corner lands at 1, 1, so y grows upwards; the origin below lands at -1, -1.
    const geF3v topRight = through(p, {640.0f, 480.0f, 0.0f});
    EXPECT_FLOAT_EQ(topRight.x, 1.0f);
    EXPECT_FLOAT_EQ(topRight.y, 1.0f);
    // A z of -1000 gives depth 0, the near end of the screen's range.
    const geF3v origin = through(p, {0.0f, 0.0f, -1000.0f});
    EXPECT_FLOAT_EQ(origin.x, -1.0f);
    EXPECT_FLOAT_EQ(origin.y, -1.0f);
    EXPECT_FLOAT_EQ(origin.z, 0.0f);
    EXPECT_EQ(wsDxFromDevice(deviceTransform(d3dTransform::View)), geF44m::identity);
}

TEST_F(View, ViewportIsTheCameraRectangle)
{
    camera.viewportLeft = 320;
    camera.viewportTop = 240;
    camera.viewportWidth = 318;
    camera.viewportHeight = 238;
    view().applyViewport();
    const d3dViewport v = *device()->viewport();
    EXPECT_EQ(v.x, 320u);
    EXPECT_EQ(v.y, 240u);
    EXPECT_EQ(v.width, 318u);
    EXPECT_EQ(v.height, 238u);
    EXPECT_EQ(v.minZ, 0.0f);
    EXPECT_EQ(v.maxZ, 1.0f);

    view().setCamera(nullptr);
    // If the view still used the old camera, the viewport would now move to 0; the device keeps
    // 320 instead.
    camera.viewportLeft = 0;
    view().applyViewport();
    EXPECT_EQ(device()->viewport()->x, 320u) << "no camera, no viewport";
}

TEST_F(View, BillboardsAndSkyFollowTheCamera)
{
    // Looking straight down: the upright billboard still gets a forward row.
    camera.previous = geF44m::identity;
    // The view direction is the negative of row 2, here 0, -1, 0, which has no horizontal part for
    // an upright billboard to turn by.
    camera.previous.setRow(1, {0.0f, 0.0f, -1.0f});
    camera.previous.setRow(2, {0.0f, 1.0f, 0.0f});
    camera.previous.setPosition({7.0f, 50.0f, 9.0f});
    // With equal poses the factor has no effect on the result.
    camera.current = camera.previous;
    transformsAt(1.0f);

    geF44m tree = geF44m::identity;
    // A scale of 3 shows whether a billboard keeps its size when its axes are replaced.
    for (int i = 0; i < 3; ++i)
        tree.setRow(i, tree.row(i) * 3.0f);
    tree.setPosition({1.0f, 2.0f, 3.0f});
    view().setWorld(tree, wsDxView::kDrawScene, -1, wsDxView::kBillboardUpright);
    geF44m world = wsDxFromDevice(deviceTransform(d3dTransform::World));
    // The upright billboard keeps world up as row 1 and falls back to the x axis for row 2, both
    // at length 3.
    EXPECT_EQ(world.row(2), (geF3v{3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(world.row(1), (geF3v{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(world.position(), (geF3v{1.0f, 2.0f, 3.0f}));

    view().setWorld(tree, wsDxView::kDrawScene, -1, wsDxView::kBillboardFacing);
    world = wsDxFromDevice(deviceTransform(d3dTransform::World));
    // The facing billboard takes the camera's own rows, each scaled by 3.
    EXPECT_EQ(world.row(2), (geF3v{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(world.row(1), (geF3v{0.0f, 0.0f, -3.0f}));

    // The sky keeps its height and takes the camera's x and z.
    view().setWorld(tree, wsDxView::kDrawSky, -1, 0);
    world = wsDxFromDevice(deviceTransform(d3dTransform::World));
    // The height stays at the model's 2 although the camera is at 50.
    EXPECT_EQ(world.position(), (geF3v{7.0f, 2.0f, 9.0f}));
    EXPECT_EQ(world.row(0), tree.row(0));

    // Another draw mode is screen space.
    view().setWorld(tree, 1, -1, wsDxView::kBillboardFacing);
    EXPECT_TRUE(view().is2d());
    // In screen space the billboard flag has no effect, and the matrix passes through unchanged.
    EXPECT_EQ(wsDxFromDevice(deviceTransform(d3dTransform::World)), tree);
}
} // namespace
