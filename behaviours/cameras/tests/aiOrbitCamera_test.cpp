// The orbit camera: where start and update put camera 0, and the keypad.

#include "behaviours/cameras/aiOrbitCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"
#include "core/xml/enXmlElement.h"

namespace
{

// Attaches an orbit camera to an entity, plays keypad keys and checks the view in camera record 0.
// Start places the camera about the world origin; update then places it at the entity plus row 2
// times the distance. The view runs against row 2, so the sign of the distance decides whether the
// camera faces the entity or looks away from it.
class aiOrbitCameraTest : public KeyboardCameraTest
{
};

TEST_F(aiOrbitCameraTest, DefaultStartStandsBackFromTheOriginAndUpdateFacesAwayUntilKeypadZero)
{
    record(0).current = geF44m::identity;
    const geF3v car{5.0f, 1.0f, -3.0f};
    enEntity* entity = makeCar(car);
    aiOrbitCamera* orbit = attach(entity, std::make_unique<aiOrbitCamera>());
    // start: 50 units back along row 2, looking at the origin
    expectNear(record(0).current.position(), {0.0f, 0.0f, 50.0f}, 1e-4f);
    expectNear(viewDirection(record(0).current), {0.0f, 0.0f, -1.0f}, 1e-6f);

    orbit->update(*entity);
    const geF3v eye = record(0).current.position();
    // Row 2 is +z here and the offset along it is -50, so the eye lands at z -3 - 50 = -53 while
    // still looking toward -z, with the car behind it.
    expectNear(eye, car + geF3v{0.0f, 0.0f, -50.0f}, 1e-4f);
    EXPECT_LT(dot(viewDirection(record(0).current), car - eye), 0.0f); // faces away

    keys.pressed.insert(enTestKeyboard::keypadKey(0));
    orbit->update(*entity);
    EXPECT_EQ(orbit->distance, 10.0f);
    const geF3v behind = record(0).current.position();
    expectNear(behind, car + geF3v{0.0f, 0.0f, 10.0f}, 1e-4f);
    expectNear(viewDirection(record(0).current), normalised(car - behind), 1e-5f);
}

TEST_F(aiOrbitCameraTest, KeypadTurnsAndZoomsByTheStepWhileHeld)
{
    struct Case
    {
        const char* key;
        geF3v rotation;
        float distance;
    };
    const float s = 0.25f;
    const Case cases[] = {
        {"kp:4", {0.0f, s, 0.0f}, 20.0f},  {"kp:6", {0.0f, -s, 0.0f}, 20.0f}, {"kp:8", {s, 0.0f, 0.0f}, 20.0f},
        {"kp:2", {-s, 0.0f, 0.0f}, 20.0f}, {"kp-", {0.0f, 0.0f, 0.0f}, 17.0f}, {"kp+", {0.0f, 0.0f, 0.0f}, 23.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // A new entity and camera for each row keep the turns and zooms from adding up. Each
        // starts unrotated at distance 20, and the single update applies one step, such as 20 - 3
        // = 17 for "kp-".
        enEntity* entity = makeCar({});
        auto made = std::make_unique<aiOrbitCamera>();
        made->step = s;
        made->distance = 20.0f;
        made->zoomSpeed = 3.0f;
        aiOrbitCamera* orbit = attach(entity, std::move(made));
        keys.held = {c.key};
        orbit->update(*entity);
        EXPECT_EQ(orbit->rotation, c.rotation);
        EXPECT_EQ(orbit->distance, c.distance);
        // camera 0 stands at the distance from the entity along its row 2
        expectNear(record(0).current.position(), record(0).current.row(2) * c.distance, 1e-4f);
        entity->kill();
    }
}

TEST_F(aiOrbitCameraTest, ParametersRoundTrip)
{
    aiOrbitCamera written;
    written.step = 0.5f;
    written.rotation = {0.1f, 0.2f, 0.3f};
    // A negative distance has to come back with its sign, or the camera would stand on the other
    // side of its entity and face the other way.
    written.distance = -25.0f;
    written.zoomSpeed = 2.0f;
    const auto element = written.writeParams();
    aiOrbitCamera read;
    read.readParams(nullptr, *element);
    EXPECT_EQ(read.step, 0.5f);
    EXPECT_EQ(read.rotation, written.rotation);
    EXPECT_EQ(read.distance, -25.0f);
    EXPECT_EQ(read.zoomSpeed, 2.0f);
}
}
