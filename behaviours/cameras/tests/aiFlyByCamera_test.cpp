// The fly-by camera: from the first marker toward the next, steering along
// the list, stopping at the last marker with its view kept.

#include "behaviours/cameras/aiFlyByCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

class aiFlyByCameraTest : public CameraTest
{
};

TEST_F(aiFlyByCameraTest, FliesAlongTheListAndStopsAtTheLastMarker)
{
    makeMarkers("CameraFlyBy", {{0.0f, 2.0f, 0.0f}, {10.0f, 2.0f, 0.0f}, {20.0f, 2.0f, 0.0f}});
    enEntity* car = makeCar({50.0f, 0.0f, 50.0f});
    aiFlyByCamera* flying = attach(car, std::make_unique<aiFlyByCamera>());
    EXPECT_EQ(flying->getPosition(), (geF3v{0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(flying->getDirection(), (geF3v{1.0f, 0.0f, 0.0f}));

    int moves = 0;
    geF44m last;
    for (int step = 1; step <= 40; ++step)
    {
        SCOPED_TRACE(step);
        const geF3v before = flying->getPosition();
        flying->update(*car);
        const geF3v after = flying->getPosition();
        if (!(after == before))
        {
            ++moves;
            EXPECT_NEAR(after.x - before.x, 1.0f, 1e-5f);
        }
        // It looks along its direction, not at the car.
        EXPECT_EQ(record(0).current, cameraLookAt(after, after + flying->getDirection()));
        if (step > 1 && after == before)
        {
            EXPECT_EQ(record(0).current, last);
        }
        last = record(0).current;
    }
    // It stops once the last marker is the nearest: past x = 15.
    EXPECT_EQ(moves, 16);
    EXPECT_NEAR(flying->getPosition().x, 16.0f, 1e-4f);
}

TEST_F(aiFlyByCameraTest, SteersTowardTheMarkerAfterTheNearest)
{
    makeMarkers("Swoop", {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 50.0f}});
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    auto camera = std::make_unique<aiFlyByCamera>();
    camera->markerListName = enName("Swoop");
    camera->speed = 0.5f;
    aiFlyByCamera* flying = attach(car, std::move(camera));
    for (int step = 0; step < 30; ++step)
        flying->update(*car);
    // Past the middle marker it turns toward +z.
    EXPECT_GT(flying->getDirection().z, 0.0f);
    EXPECT_NEAR(flying->getDirection().length(), 1.0f, 1e-5f);
}

TEST_F(aiFlyByCameraTest, WithoutItsListItStaysAtTheOrigin)
{
    enEntity* car = makeCar({5.0f, 0.0f, 5.0f});
    aiFlyByCamera* flying = attach(car, std::make_unique<aiFlyByCamera>());
    flying->update(*car);
    EXPECT_EQ(flying->getPosition(), geF3v::zero);
    // A zero direction: the look-at gives the identity, seen through the camera's rows.
    EXPECT_EQ(record(0).current, cameraLookAt(geF3v::zero, geF3v::zero));
}

}
