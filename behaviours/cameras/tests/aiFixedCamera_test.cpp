// The fixed camera: the mounts its types preset from the model's box, the
// camera rolling with the car, and the preset an owner asks for.

#include "behaviours/cameras/aiFixedCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

class aiFixedCameraTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        renderer.bounds.boxMinimum = {-0.8f, 0.0f, -2.0f};
        renderer.bounds.boxMaximum = {0.8f, 1.5f, 2.0f};
        enHardwareServices::instance().install(&renderer, nullptr);
    }

    BoxRenderer renderer;
};

TEST_F(aiFixedCameraTest, EachTypeMountsTheCameraFromTheModelsBox)
{
    struct Case
    {
        const char* name;
        int type;
        geF3v eye;     // car at the origin heading +z, side +x
        bool backward; // looks against the heading
    };
    // Half length 2, a hundredth of the height 0.015.
    const Case cases[] = {
        {"bonnet", 0, {0.0f, 1.5f - 0.075f, 1.88f}, false},
        {"nose", 1, {0.0f, 0.375f, 1.88f}, false},
        {"rear, looking back", 2, {0.0f, 0.75f, -1.9f}, true},
        {"left wheel", 3, {-1.7f, 0.5f, -0.6f}, false},
        {"right wheel", 4, {1.7f, 0.5f, -0.6f}, false},
        {"roof", 5, {0.0f, 1.7f, -0.3f}, false},
        {"unknown type keeps its mount", 9, {0.0f, 0.3f, 4.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
        auto camera = std::make_unique<aiFixedCamera>();
        camera->cameraType = c.type;
        camera->invertLook = !c.backward; // every preset sets its own
        camera->flattenDirection = true;
        if (c.type == 9)
            camera->invertLook = false; // the mount and look as set
        aiFixedCamera* mounted = attach(car, std::move(camera));
        expectNear(record(0).current.row(3), c.eye, 1e-5f);
        expectNear(viewDirection(record(0).current), {0.0f, 0.0f, c.backward ? -1.0f : 1.0f}, 1e-6f);
        EXPECT_EQ(mounted->invertLook, c.backward);
        if (c.type != 9)
        {
            EXPECT_FALSE(mounted->flattenDirection);
        }
        car->kill();
    }
}

TEST_F(aiFixedCameraTest, TheCameraRollsWithTheCar)
{
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    auto camera = std::make_unique<aiFixedCamera>();
    camera->cameraType = 7; // the mount as set
    camera->forward = 1.0f;
    camera->up = 1.0f;
    aiFixedCamera* mounted = attach(car, std::move(camera));
    // Rolled 30 degrees about its heading, at (5, 1, 5).
    const float roll = 30.0f * kDegree;
    geF44m frame = geF44m::identity;
    frame.setRow(0, {std::cos(roll), std::sin(roll), 0.0f});
    frame.setRow(1, {-std::sin(roll), std::cos(roll), 0.0f});
    frame.setRow(2, {0.0f, 0.0f, 1.0f});
    frame.setPosition({5.0f, 1.0f, 5.0f});
    car->get3d().transform = frame;
    mounted->update(*car);
    expectNear(record(0).current.row(1), frame.row(1), 1e-6f);
    expectNear(record(0).current.row(3), geF3v{5.0f, 1.0f, 6.0f} + frame.row(1), 1e-6f);
}

TEST_F(aiFixedCameraTest, APendingPresetRunsAtTheNextUpdate)
{
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    aiFixedCamera* mounted = attach(car, std::make_unique<aiFixedCamera>());
    mounted->cameraType = 2;
    mounted->presetPending = true;
    mounted->update(*car);
    EXPECT_FALSE(mounted->presetPending);
    EXPECT_TRUE(mounted->invertLook);
    expectNear(record(0).current.row(3), {0.0f, 0.75f, -1.9f}, 1e-5f);
}

}
