// The wheel camera: a side view of the entity, idle under the editors.

#include "behaviours/cameras/aiWheelCam.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

// Checks the side view the wheel camera writes to camera record 0, and that an open editor count
// in the broker keeps it from writing.
class aiWheelCamTest : public CameraTest
{
};

TEST_F(aiWheelCamTest, LooksFromSixUnitsToTheSideAndOneUp)
{
    const geF3v car{1.0f, 0.5f, 2.0f};
    enEntity* entity = makeCar(car, 90.0f * kDegree); // side axis now -z
    aiWheelCam* wheel = attach(entity, std::make_unique<aiWheelCam>());
    wheel->update(*entity);
    // The eye is the car minus 6 times its side axis, plus 1 in height: z 2 + 6 = 8 and y 0.5 + 1
    // = 1.5.
    const geF3v eye{1.0f, 1.5f, 8.0f};
    expectNear(record(0).current.position(), eye, 1e-5f);
    expectNear(viewDirection(record(0).current), normalised(car - eye), 1e-5f);
}

TEST_F(aiWheelCamTest, LeavesTheCameraAloneWhileTheEditorsAreOpen)
{
    record(0).current = geF44m::identity;
    // Away from the origin, a written view would put the eye at (-5, 1, 0), so it could not pass
    // for the identity.
    enEntity* entity = makeCar({1.0f, 0.0f, 0.0f});
    aiWheelCam* wheel = attach(entity, std::make_unique<aiWheelCam>());
    setEditorsOpen(1);
    wheel->update(*entity);
    EXPECT_EQ(record(0).current, geF44m::identity);
}
}
