// The geometry intersector against flat ground: nothing without its scenery
// entity, the line-of-sight pull and the small push-out when the car is off
// the view axis, and a camera under the ground lifted over it on the axis.

#include "behaviours/cameras/aiCameraGeometryIntersector.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

constexpr float kHalfRoot2 = 0.70710677f;

class aiCameraGeometryIntersectorTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        enCollisionServices::instance().installGeometryQuery(&ground);
        enCollisionServices::instance().installRegistry(&ground);
        car = makeCar({0.0f, 0.0f, 0.0f});
    }

    enEntity* makeLandscape(std::uint32_t hitMask = 1)
    {
        enEntity* landscape = new enEntity;
        landscape->setName(enName("landscape"));
        landscape->setHitMask(hitMask);
        return landscape;
    }

    aiCameraGeometryIntersector* intersect(const geF44m& view)
    {
        record(0).current = view;
        return attach(car, std::make_unique<aiCameraGeometryIntersector>());
    }

    FlatGround ground;
    enEntity* car = nullptr;
};

TEST_F(aiCameraGeometryIntersectorTest, WithoutItsSceneryTheRecordIsUntouched)
{
    struct Case
    {
        const char* name;
        bool landscape;
        std::uint32_t hitMask;
    };
    const Case cases[] = {{"no landscape", false, 0}, {"landscape without a hit mask", true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.landscape)
            makeLandscape(c.hitMask);
        const geF44m underground = cameraLookAt({0.0f, -1.0f, -5.0f}, {0.0f, 0.1f, 0.0f});
        aiCameraGeometryIntersector* intersector = intersect(underground);
        intersector->update(*car);
        EXPECT_EQ(record(0).current, underground);
        EXPECT_TRUE(ground.tested.empty());
    }
}

TEST_F(aiCameraGeometryIntersectorTest, OffTheViewAxisOnlyThePullAndTheSmallPushOutAct)
{
    enEntity* landscape = makeLandscape();
    // Under the ground, looking along +x: the car is off the view axis.
    const geF3v camera{0.0f, -0.5f, -5.0f};
    const geF44m view = cameraLookAt(camera, camera + geF3v{1.0f, 0.0f, 0.0f});
    aiCameraGeometryIntersector* intersector = intersect(view);
    intersector->update(*car);

    // The pull: where the line from the car point to behind the camera meets the ground.
    const geF3v carPoint{0.0f, 0.1f, 0.0f};
    const geF3v toCar = normalised(carPoint - camera);
    const geF3v behind = camera - toCar * 0.5f;
    const float t = carPoint.y / (carPoint.y - behind.y);
    geF3v pulled = carPoint + (behind - carPoint) * t;
    pulled.y = 0.0f;
    pulled += toCar * 0.002f;
    // The push-out: the probe straight down and the two down diagonals reach 0.06 below.
    const float straight = 0.06f - pulled.y;
    const float diagonal = (0.06f * kHalfRoot2 - pulled.y) / kHalfRoot2;
    const geF3v expected{pulled.x, pulled.y + straight + 2.0f * diagonal, pulled.z};

    expectNear(record(0).current.row(3), expected, 1e-5f);
    for (int row = 0; row < 3; ++row)
        expectNear(record(0).current.row(row), view.row(row), 1e-6f);
    EXPECT_EQ(ground.batches, 1);
    EXPECT_EQ(ground.batchSizes, std::vector<std::size_t>{12});
    EXPECT_EQ(ground.tested, (std::vector<enEntity*>{landscape, landscape}));
    EXPECT_FALSE(intersector->isDirectionBlending());
    EXPECT_FALSE(intersector->isPositionBlending());
}

TEST_F(aiCameraGeometryIntersectorTest, AClearViewIsNotRewritten)
{
    makeLandscape();
    struct Case
    {
        const char* name;
        geF3v lookAt;
    };
    const Case cases[] = {{"car off the axis", {10.0f, 3.0f, -5.0f}}, {"car on the axis", {0.0f, 0.1f, 0.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const geF44m view = cameraLookAt({0.0f, 3.0f, -5.0f}, c.lookAt);
        aiCameraGeometryIntersector* intersector = intersect(view);
        record(0).current = view;
        intersector->update(*car);
        EXPECT_EQ(record(0).current, view);
    }
    EXPECT_EQ(ground.batches, 0) << "in open air the push-out sends no probes";
}

TEST_F(aiCameraGeometryIntersectorTest, OnTheViewAxisACameraUnderTheGroundRisesAtItsPlace)
{
    makeLandscape();
    const geF3v camera{0.0f, -1.0f, -5.0f};
    const geF44m view = cameraLookAt(camera, {0.0f, 0.1f, 0.0f});
    aiCameraGeometryIntersector* intersector = intersect(view);
    intersector->update(*car);
    const geF3v risen = record(0).current.row(3);
    EXPECT_EQ(risen.x, camera.x);
    EXPECT_EQ(risen.z, camera.z);
    EXPECT_GT(risen.y, 0.01f + 0.17f * 0.5f);
    // The view was already the one it eases from: the direction blend ends at once.
    expectNear(viewDirection(record(0).current), viewDirection(view), 1e-6f);
    EXPECT_FALSE(intersector->isDirectionBlending());
    EXPECT_EQ(ground.batchSizes, std::vector<std::size_t>{12});
}

TEST_F(aiCameraGeometryIntersectorTest, GroundBetweenCameraAndCarEasesTheCameraOverIt)
{
    makeLandscape();
    // Just under the ground, looking up at the car along the view axis.
    const geF3v camera{0.0f, -0.2f, -1.0f};
    const geF44m placed = cameraLookAt(camera, {0.0f, 0.1f, 0.0f});
    aiCameraGeometryIntersector* intersector = intersect(placed);
    geF3v previous = camera;
    int blendingSteps = 0;
    for (int step = 1; step <= 30; ++step)
    {
        SCOPED_TRACE(step);
        record(0).current = placed; // the placing camera puts it back each step
        intersector->update(*car);
        const geF3v at = record(0).current.row(3);
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_GT(at.y, 0.0f);
        EXPECT_GT(viewDirection(record(0).current).z, 0.0f);
        if (intersector->isPositionBlending())
        {
            ++blendingSteps;
            EXPECT_GT(at.y, previous.y); // rising a little more each step
        }
        else if (blendingSteps > 0 && step > blendingSteps + 1)
        {
            EXPECT_EQ(at, previous); // settled
        }
        previous = at;
    }
    EXPECT_GE(blendingSteps, 2);
    EXPECT_LT(blendingSteps, 30);
}

}
