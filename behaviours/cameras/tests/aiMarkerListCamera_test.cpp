// The marker cameras: the marker-list camera that cuts from marker to
// marker, and the track-line camera that slides along the path.

#include "behaviours/cameras/aiMarkerListCamera.h"

#include "behaviours/cameras/aiTrackLineCamera.h"
#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

// Places a car near a row of markers, attaches a camera that follows it, moves the car and
// compares the view in the chosen camera record with one built by cameraLookAt. Attaching already
// starts the camera, so the first view is there before update is called. The snap count tells a
// cut from a slide: it rises by 2 when the marker-list camera changes marker and stays 0 for the
// track-line camera.
class aiMarkerListCameraTest : public CameraTest
{
};

TEST_F(aiMarkerListCameraTest, ANewNearestMarkerCutsTheView)
{
    makeMarkers("CameraList", {{0.0f, 5.0f, 0.0f}, {50.0f, 5.0f, 0.0f}, {100.0f, 5.0f, 0.0f}});
    enEntity* car = makeCar({10.0f, 0.0f, 8.0f});
    auto camera = std::make_unique<aiMarkerListCamera>();
    camera->cameraIndex = 1;
    aiMarkerListCamera* placed = attach(car, std::move(camera));
    EXPECT_EQ(record(1).snapCount, 2); // the first marker differs from none
    struct Case
    {
        float x;
        geF3v marker;
        bool cut;
    };
    // One camera runs through these rows in order, so whether a row cuts depends on the marker the
    // row before it left. At x 20 the first two markers are 20 and 30 away along x and the view
    // stays on the first; at x 30 the distances are 30 and 20, and it cuts.
    const Case cases[] = {{20.0f, {0.0f, 5.0f, 0.0f}, false},
                          {30.0f, {50.0f, 5.0f, 0.0f}, true},
                          {60.0f, {50.0f, 5.0f, 0.0f}, false},
                          {80.0f, {100.0f, 5.0f, 0.0f}, true},
                          {20.0f, {0.0f, 5.0f, 0.0f}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        record(1).snapCount = 0;
        const geF3v carPosition{c.x, 0.0f, 8.0f};
        car->get3d().transform = carFrame(carPosition, 0.0f);
        placed->update(*car);
        EXPECT_EQ(record(1).snapCount, c.cut ? 2 : 0);
        EXPECT_EQ(record(1).current, cameraLookAt(c.marker, carPosition));
        EXPECT_EQ(placed->getStaticCamera().cameraIndex, 1);
    }
}

TEST_F(aiMarkerListCameraTest, WithoutItsListNothingIsWritten)
{
    makeMarkers("Elsewhere", {{0.0f, 5.0f, 0.0f}});
    enEntity* car = makeCar({10.0f, 0.0f, 8.0f});
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind);
        std::unique_ptr<aiCamera> camera;
        if (kind == 0)
            camera = std::make_unique<aiMarkerListCamera>();
        else
            camera = std::make_unique<aiTrackLineCamera>();
        aiCamera* placed = attach(car, std::move(camera));
        placed->update(*car);
        EXPECT_EQ(record(0).current, geF44m::identity);
        EXPECT_EQ(record(0).snapCount, 0);
    }
}

TEST_F(aiMarkerListCameraTest, TheTrackLineCameraSlidesAlongThePathLookingAtTheCar)
{
    makeMarkers("Cameras", {{0.0f, 5.0f, 0.0f}, {100.0f, 5.0f, 0.0f}, {100.0f, 5.0f, 100.0f}});
    enEntity* car = makeCar({30.0f, 0.0f, 10.0f});
    auto camera = std::make_unique<aiTrackLineCamera>();
    camera->markerListName = enName("Cameras");
    camera->cameraIndex = 3;
    aiTrackLineCamera* placed = attach(car, std::move(camera));
    EXPECT_EQ(record(3).current, cameraLookAt({30.0f, 5.0f, 0.0f}, {30.0f, 0.0f, 10.0f}));
    struct Case
    {
        geF3v car;
        geF3v camera;
    };
    // The camera stands at the point of the path nearest the car. A car at x -20 lies before the
    // first marker and is clamped to it; the one at x 90, z 40 is 40 from the first leg but 10
    // from the second, so the camera goes to (100, 5, 40).
    const Case cases[] = {{{-20.0f, 0.0f, 3.0f}, {0.0f, 5.0f, 0.0f}},
                          {{90.0f, 0.0f, 40.0f}, {100.0f, 5.0f, 40.0f}},
                          {{150.0f, 0.0f, 200.0f}, {100.0f, 5.0f, 100.0f}}};
    for (const Case& c : cases)
    {
        car->get3d().transform = carFrame(c.car, 0.0f);
        placed->update(*car);
        EXPECT_EQ(record(3).current, cameraLookAt(c.camera, c.car));
        EXPECT_EQ(record(3).snapCount, 0);
    }
}

}
