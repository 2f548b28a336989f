// The zoom: the field of view it starts with, the limits it stops at or
// swings between, and the trigger distance.

#include "behaviours/cameras/aiCameraZoom.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

#include <algorithm>

namespace
{

class aiCameraZoomTest : public CameraTest
{
protected:
    // A camera at the origin and a zoom on a car at the distance.
    aiCameraZoom* zoomOnCar(float distance, bool continual, bool zoomIn)
    {
        record(0).current = cameraLookAt(geF3v::zero, {0.0f, 0.0f, 1.0f});
        car = makeCar({0.0f, 0.0f, distance});
        auto zoom = std::make_unique<aiCameraZoom>();
        zoom->zoomContinual = continual;
        zoom->zoomIn = zoomIn;
        return attach(car, std::move(zoom));
    }

    enEntity* car = nullptr;
};

TEST_F(aiCameraZoomTest, StartSetsTheLimitOfItsDirection)
{
    zoomOnCar(50.0f, false, false);
    EXPECT_EQ(record(0).fieldOfView, 90.0f);
    zoomOnCar(50.0f, false, true);
    EXPECT_EQ(record(0).fieldOfView, 10.0f);
}

TEST_F(aiCameraZoomTest, WithoutContinualZoomItStaysAtTheLimit)
{
    aiCameraZoom* zoom = zoomOnCar(50.0f, false, false);
    for (int step = 0; step < 100; ++step)
        zoom->update(*car);
    EXPECT_EQ(record(0).fieldOfView, 90.0f);
    EXPECT_FALSE(zoom->zoomIn);

    // Zooming in it stops above the lower limit.
    zoom->zoomIn = true;
    for (int step = 0; step < 400; ++step)
        zoom->update(*car);
    EXPECT_FLOAT_EQ(record(0).fieldOfView, 10.5f);
    EXPECT_TRUE(zoom->zoomIn);
}

TEST_F(aiCameraZoomTest, ContinualZoomSwingsBetweenTheLimitsWithinTheTriggerDistance)
{
    aiCameraZoom* zoom = zoomOnCar(50.0f, true, false);
    float lowest = 90.0f;
    float highest = 0.0f;
    int reversals = 0;
    bool zoomingIn = zoom->zoomIn;
    for (int step = 0; step < 400; ++step)
    {
        zoom->update(*car);
        lowest = std::min(lowest, record(0).fieldOfView);
        highest = std::max(highest, record(0).fieldOfView);
        if (zoom->zoomIn != zoomingIn)
            ++reversals;
        zoomingIn = zoom->zoomIn;
    }
    EXPECT_FLOAT_EQ(lowest, 10.5f);
    EXPECT_FLOAT_EQ(highest, 90.0f);
    EXPECT_GE(reversals, 3);

    // Beyond the trigger distance nothing changes.
    const float held = record(0).fieldOfView;
    car->get3d().transform = carFrame({0.0f, 0.0f, 100.0f}, 0.0f);
    for (int step = 0; step < 10; ++step)
        zoom->update(*car);
    EXPECT_EQ(record(0).fieldOfView, held);
}

}
