// The accelerator: a camera that falls back while its car speeds up, stands
// where it was placed at constant speed, and closes in after the car stops.

#include "behaviours/cameras/aiCameraAccelerator.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

class aiCameraAcceleratorTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        car = makeCar({0.0f, 0.0f, 0.0f});
        accelerator = attach(car, std::make_unique<aiCameraAccelerator>());
    }

    // The placing camera of this step: behind the car, looking along +z.
    geF44m place()
    {
        const geF3v eye = car->get3d().transform.row(3) + geF3v{0.0f, 2.0f, -8.0f};
        record(0).current = cameraLookAt(eye, eye + geF3v{0.0f, 0.0f, 1.0f});
        return record(0).current;
    }

    // One step with the car at z; how far ahead of its place the camera stands.
    float step(float z)
    {
        car->get3d().transform = carFrame({0.0f, 0.0f, z}, 0.0f);
        const geF44m placed = place();
        accelerator->update(*car);
        const geF3v shift = record(0).current.row(3) - placed.row(3);
        EXPECT_EQ(shift.x, 0.0f);
        EXPECT_EQ(shift.y, 0.0f);
        return shift.z;
    }

    enEntity* car = nullptr;
    aiCameraAccelerator* accelerator = nullptr;
};

TEST_F(aiCameraAcceleratorTest, FallsBackWhileTheHistoryFillsThenStandsStill)
{
    constexpr float kMove = 0.2f; // per step: 6 units a second
    float z = 0.0f;
    float previousShift = -1.0f;
    for (int i = 0; i < 60; ++i)
    {
        SCOPED_TRACE(i);
        z += kMove;
        const float shift = step(z);
        EXPECT_LT(shift, 0.0f);
        EXPECT_GT(shift, previousShift); // less each step as the mean rises
        previousShift = shift;
    }
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        z += kMove;
        car->get3d().transform = carFrame({0.0f, 0.0f, z}, 0.0f);
        const geF44m placed = place();
        accelerator->update(*car);
        EXPECT_EQ(accelerator->getOffset(), 0.0f);
        EXPECT_EQ(record(0).current, placed);
    }
}

TEST_F(aiCameraAcceleratorTest, AfterTheCarStopsTheCameraStandsAheadByLessEachStep)
{
    float z = 0.0f;
    for (int i = 0; i < 70; ++i)
    {
        z += 0.2f;
        step(z);
    }
    float previousShift = 1e9f;
    for (int i = 0; i < 60; ++i)
    {
        SCOPED_TRACE(i);
        const float shift = step(z);
        EXPECT_GT(shift, 0.0f);
        EXPECT_LT(shift, previousShift);
        previousShift = shift;
    }
    // The 60th step after the stop: one moving step left in the history.
    EXPECT_NEAR(previousShift, 6.0f / 60.0f * 0.9f * 0.15f, 1e-5f);
    const geF44m placed = place();
    accelerator->update(*car);
    EXPECT_EQ(record(0).current, placed);
}

TEST_F(aiCameraAcceleratorTest, TheOffsetIsLimitedToTheMaximumDistance)
{
    accelerator->maxDistance = 2.0f;
    EXPECT_NEAR(step(5.0f), -2.0f * 0.15f, 1e-6f);
    EXPECT_EQ(accelerator->getOffset(), 2.0f);
}

}
