// The camera set: view-volume planes from field and viewport, the cut made
// by the first update and the snap count, visibility against the side
// planes and the renderer's view range, and the number of cameras in use.

#include "core/graphics/enCamera.h"

#include "core/graphics/enCameraManager.h"
#include "core/graphics/enHardwareServices.h"
#include "core/geometry/tests/geExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kRadians = 3.14159265f / 180.0f;

// A renderer that keeps a view range, installed while the test runs.
class RangedRenderer : public enHardware
{
public:
    explicit RangedRenderer(float far)
    {
        range.farDistance = far;
        enHardwareServices::instance().install(this, nullptr);
    }
    // The services are shared by the whole test program, so the destructor must run before another
    // test asks for a renderer, or they would still point at this dead one.
    ~RangedRenderer() override { enHardwareServices::instance().restoreDefaults(); }
    const enViewRange* getViewRange() override { return &range; }
    enViewRange range;
};

TEST(enCamera, LandscapeViewportSetsTheVerticalAngleFromTheField)
{
    enCamera camera; // 320 by 240, 45 degrees
    // The field belongs to the longer side and the other angle scales in plain proportion: 45 x
    // 240 / 320 = 33.75. A conversion through tangents would give about 34.5.
    EXPECT_FLOAT_EQ(33.75f, camera.verticalFov());
    camera.updateFrustum();
    // Vertical half-angle 16.875, horizontal 22.5 degrees.
    const float a = 16.875f * kRadians, b = 22.5f * kRadians;
    // The normals point out of the view volume. The camera looks along -z, so a point ahead such
    // as (0, 0, -1) gives -sin(a) with the top plane, and negative means inside.
    expectNear({0.0f, std::cos(a), std::sin(a)}, camera.sidePlanes[enCamera::kTop]);
    expectNear({0.0f, -std::cos(a), std::sin(a)}, camera.sidePlanes[enCamera::kBottom]);
    expectNear({std::cos(b), 0.0f, std::sin(b)}, camera.sidePlanes[enCamera::kRight]);
    expectNear({-std::cos(b), 0.0f, std::sin(b)}, camera.sidePlanes[enCamera::kLeft]);
}

TEST(enCamera, PortraitViewportSwapsTheRoles)
{
    enCamera camera;
    camera.viewportWidth = 240;
    camera.viewportHeight = 320;
    // With the height as the longer side, the vertical angle is the whole field of 45 degrees and
    // the horizontal one shrinks to 33.75, half of which is 16.875.
    EXPECT_EQ(45.0f, camera.verticalFov());
    camera.updateFrustum();
    const float a = 22.5f * kRadians, b = 16.875f * kRadians;
    expectNear({0.0f, std::cos(a), std::sin(a)}, camera.sidePlanes[enCamera::kTop]);
    expectNear({std::cos(b), 0.0f, std::sin(b)}, camera.sidePlanes[enCamera::kRight]);
}

TEST(enCamera, SidePlanesTurnWithTheCurrentMatrix)
{
    enCamera camera;
    // Looking along +x: row 2 (back) is -x, right is -z, up is y.
    camera.current.setRow(0, {0.0f, 0.0f, -1.0f});
    camera.current.setRow(1, geF3v::unitY);
    camera.current.setRow(2, {-1.0f, 0.0f, 0.0f});
    // The position must not show up in the planes, which are compared as pure directions below.
    camera.current.setPosition({5.0f, 6.0f, 7.0f});
    camera.updateFrustum();
    const float b = 22.5f * kRadians;
    // The right plane is cos(b) times the right row plus sin(b) times the back row: cos(b) x (0,
    // 0, -1) + sin(b) x (-1, 0, 0). The top plane below uses the up row in the same way.
    expectNear({-std::sin(b), 0.0f, -std::cos(b)}, camera.sidePlanes[enCamera::kRight]);
    const float a = 16.875f * kRadians;
    expectNear({-std::sin(a), std::cos(a), 0.0f}, camera.sidePlanes[enCamera::kTop]);
}

TEST(enCamera, FirstUpdateAfterResetSnapsThePreviousMatrix)
{
    enCamera camera;
    camera.reset();
    camera.current.setPosition({1.0f, 2.0f, 3.0f});
    camera.updateFrustum();
    EXPECT_EQ(camera.current, camera.previous);
    EXPECT_FALSE(camera.firstUpdate);
    // The flag is spent, so this move stays visible as a difference between the two matrices.
    camera.current.setPosition({4.0f, 5.0f, 6.0f});
    camera.updateFrustum();
    EXPECT_NE(camera.current, camera.previous);
}

TEST(enCamera, SnapCountOfTwoCopiesTheCurrentMatrixTwice)
{
    enCamera camera;
    camera.updateFrustum(); // spends the first-update flag
    camera.snapCount = 2;
    // Updates 1 and 2 each use up one snap and make both matrices equal. Update 3 finds the count
    // at 0, so previous stays at x = 2 while current is at x = 3.
    for (int update = 1; update <= 3; ++update)
    {
        SCOPED_TRACE(update);
        camera.savePrevious();
        camera.current.setPosition({static_cast<float>(update), 0.0f, 0.0f});
        camera.updateFrustum();
        EXPECT_EQ(update <= 2, camera.current == camera.previous);
    }
    EXPECT_EQ(0, camera.snapCount);
}

TEST(enCamera, ResetRestoresDefaultsButKeepsTheSidePlanes)
{
    enCamera camera;
    camera.updateFrustum();
    // The planes are outside what reset restores. They stay as the last updateFrustum left them,
    // so a camera that is reset needs another update before its planes match its fields again.
    const geF3v top = camera.sidePlanes[enCamera::kTop];
    camera.fieldOfView = 90.0f;
    camera.viewportWidth = 640;
    camera.snapCount = 3;
    camera.current.setPosition({1.0f, 1.0f, 1.0f});
    camera.reset();
    EXPECT_EQ(45.0f, camera.fieldOfView);
    EXPECT_EQ(320, camera.viewportWidth);
    EXPECT_EQ(0, camera.snapCount);
    EXPECT_TRUE(camera.firstUpdate);
    EXPECT_EQ(geF44m::identity, camera.current);
    EXPECT_EQ(top, camera.sidePlanes[enCamera::kTop]);
}

TEST(enCamera, DollyMovesAlongTheViewingDirection)
{
    enCamera camera;
    camera.dolly(5.0f);
    // A positive distance goes forward, which is -z for the identity matrix. A negative one backs
    // away, as the second camera shows.
    EXPECT_EQ((geF3v{0.0f, 0.0f, -5.0f}), camera.current.position());
    enCamera orbit;
    orbit.dolly(-50.0f);
    EXPECT_EQ((geF3v{0.0f, 0.0f, 50.0f}), orbit.current.position());
}

// The camera stands at the origin with default fields and looks along -z. Its planes exist only
// after updateFrustum, so SetUp calls it before the visibility checks.
class enCameraVisibility : public testing::Test
{
protected:
    void SetUp() override { camera.updateFrustum(); }
    enCamera camera;
};

TEST_F(enCameraVisibility, SpheresWithoutRadiusAreNeverVisible)
{
    // The centre lies well inside the view, about 2.9 behind the top plane, so the plane test
    // alone would let radius 0 and even -1 pass. Such radii are refused separately.
    EXPECT_FALSE(camera.isSphereVisible({0.0f, 0.0f, -10.0f}, 0.0f));
    EXPECT_FALSE(camera.isSphereVisible({0.0f, 0.0f, -10.0f}, -1.0f));
    EXPECT_TRUE(camera.isSphereVisible({0.0f, 0.0f, -10.0f}, 0.01f));
}

TEST_F(enCameraVisibility, SidePlanesCutAtExactlyTheRadius)
{
    // With no field of view the side planes are exactly the four axes, so
    // distances to them carry no rounding.
    enCamera narrow;
    narrow.fieldOfView = 0.0f;
    narrow.updateFrustum();
    EXPECT_EQ(geF3v::unitX, narrow.sidePlanes[enCamera::kRight]);
    // The centre is 2 to the right of the plane x = 0 and the radius is also 2. A sphere has to
    // reach across the plane, so equality counts as outside and 2.001 is enough.
    EXPECT_FALSE(narrow.isSphereVisible({2.0f, 0.0f, -20.0f}, 2.0f)); // touching from outside
    EXPECT_TRUE(narrow.isSphereVisible({2.0f, 0.0f, -20.0f}, 2.001f));
    EXPECT_FALSE(narrow.isSphereVisible({-3.0f, 0.0f, -20.0f}, 3.0f));
    EXPECT_FALSE(narrow.isSphereVisible({0.0f, 1.0f, -20.0f}, 1.0f));
    EXPECT_FALSE(narrow.isSphereVisible({0.0f, -1.0f, -20.0f}, 1.0f));
    // The distance to the top plane is 50 cos(16.875) - 20 sin(16.875), about 42, far more than
    // the radius of 1.
    EXPECT_FALSE(camera.isSphereVisible({0.0f, 50.0f, -20.0f}, 1.0f)); // above the top plane
    EXPECT_FALSE(camera.isSphereVisible({50.0f, 0.0f, -20.0f}, 1.0f)); // right of the right one
}

TEST_F(enCameraVisibility, ViewRangeAddsTheEyePlaneAndTheFarDistance)
{
    const geF3v justBehind{0.0f, 0.0f, 0.5f};
    // At z = 0.5 the centre is only about 0.19 outside the left and right planes and 0.15 outside
    // the top and bottom ones, so a radius of 0.4 reaches across them.
    EXPECT_TRUE(camera.isSphereVisible(justBehind, 0.4f)); // the side planes alone let it pass
    EXPECT_TRUE(camera.isSphereVisible({0.0f, 0.0f, -105.0f}, 4.0f));
    // From here on getViewRange answers with a range, which switches on two more tests. The centre
    // 0.5 behind the eye now needs a radius above 0.5, and the one at 105, which is 5 past the far
    // distance of 100, needs more than 5.
    RangedRenderer renderer(100.0f);
    EXPECT_FALSE(camera.isSphereVisible(justBehind, 0.4f));
    EXPECT_TRUE(camera.isSphereVisible(justBehind, 0.6f));
    EXPECT_FALSE(camera.isSphereVisible({0.0f, 0.0f, -105.0f}, 4.0f));
    EXPECT_TRUE(camera.isSphereVisible({0.0f, 0.0f, -105.0f}, 6.0f));
    EXPECT_TRUE(camera.isSphereVisible({0.0f, 0.0f, -10.0f}, 1.0f)); // straight ahead
}

// The camera manager is one shared object, so it is reset on both sides of a test to keep counts
// and fields from leaking between tests.
class enCameraManagerTest : public testing::Test
{
protected:
    void SetUp() override { cameras.reset(); }
    void TearDown() override { cameras.reset(); }
    enCameraManager& cameras = enCameraManager::instance();
};

TEST_F(enCameraManagerTest, CamerasInUseAreClampedToTheFourCameras)
{
    EXPECT_EQ(1, cameras.getCamerasInUse());
    // Requests below 1 are raised to 1 and those above 4 are lowered to 4; the rest are kept.
    const int asked[] = {0, -3, 2, 4, 5, 99};
    const int kept[] = {1, 1, 2, 4, 4, 4};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(asked[i]);
        cameras.setCamerasInUse(asked[i]);
        EXPECT_EQ(kept[i], cameras.getCamerasInUse());
    }
}

TEST_F(enCameraManagerTest, StepServicesReachOnlyTheCamerasInUse)
{
    cameras.setCamerasInUse(2);
    // Positions differ from the identity matrix, so a copy into previous can be told from a matrix
    // that was left alone.
    for (int i = 0; i < enCameraManager::kCameraCount; ++i)
        cameras.getCamera(i).current.setPosition({static_cast<float>(i + 1), 0.0f, 0.0f});
    cameras.savePreviousAll();
    cameras.updateAll();
    EXPECT_EQ(cameras.getCamera(1).current, cameras.getCamera(1).previous);
    EXPECT_FALSE(cameras.getCamera(1).firstUpdate);
    // Camera 2 is the first one past the two in use: its previous matrix and its first-update flag
    // are still those of the reset, although its current matrix was moved.
    EXPECT_EQ(geF44m::identity, cameras.getCamera(2).previous);
    EXPECT_TRUE(cameras.getCamera(2).firstUpdate);
}

TEST_F(enCameraManagerTest, ResetReturnsToOneDefaultCamera)
{
    cameras.setCamerasInUse(3);
    cameras.getCamera(2).fieldOfView = 90.0f;
    cameras.reset();
    EXPECT_EQ(1, cameras.getCamerasInUse());
    // The reset also reaches cameras that are no longer in use afterwards, so raising the count
    // later does not bring old fields back.
    EXPECT_EQ(45.0f, cameras.getCamera(2).fieldOfView);
}

} // namespace
