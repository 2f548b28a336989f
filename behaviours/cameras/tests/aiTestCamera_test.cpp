// The free test camera: its start, flying with the keys and Home.

#include "behaviours/cameras/aiTestCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

// Flies the free camera with played keys and reads the result from camera record 0. The camera
// carries on from the view in that record, so a test can set the starting pose there before an
// update. Start takes the entity's position, Home puts back the identity, and the other keys move
// or turn the view.
class aiTestCameraTest : public KeyboardCameraTest
{
};

TEST_F(aiTestCameraTest, StartsTurnedAQuarterRightAngleAtTheEntityAndHomeReturnsToTheOrigin)
{
    const geF3v car{3.0f, 2.0f, 1.0f};
    enEntity* entity = makeCar(car);
    aiTestCamera* camera = attach(entity, std::make_unique<aiTestCamera>());
    EXPECT_EQ(record(0).current.position(), car);
    // Cosine 45 degrees is about 0.707; together with the upright row 1 below it shows a level
    // turn about the vertical axis.
    EXPECT_NEAR(std::fabs(dot(record(0).current.row(2), geF3v::unitZ)), std::cos(45.0f * kDegree), 1e-5f);
    EXPECT_NEAR(record(0).current.row(1).y, 1.0f, 1e-6f);

    keys.pressed = {"home"};
    camera->update(*entity);
    EXPECT_EQ(record(0).current, geF44m::identity);
    EXPECT_EQ(viewDirection(record(0).current), geF3v(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(record(0).fieldOfView, 70.0f);
}

TEST_F(aiTestCameraTest, KeysMoveAlongTheCameraAxesAndTurnKeepsItSquare)
{
    struct Case
    {
        const char* key;
        geF3v moved; // from the origin, identity orientation, speed 2
    };
    const Case cases[] = {
        {"c:Q", {0.0f, 0.0f, -2.0f}}, {"c:A", {0.0f, 0.0f, 2.0f}},  {"kp:8", {0.0f, 2.0f, 0.0f}},
        {"kp:2", {0.0f, -2.0f, 0.0f}}, {"kp:4", {-2.0f, 0.0f, 0.0f}}, {"kp:6", {2.0f, 0.0f, 0.0f}},
    };
    enEntity* entity = makeCar({});
    auto made = std::make_unique<aiTestCamera>();
    made->speed = 2.0f;
    aiTestCamera* camera = attach(entity, std::move(made));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The same camera serves all rows, so its view is put back each time; otherwise the moves
        // would add up. From the identity the view runs along -z, which makes "c:Q" forward and
        // "c:A" backward.
        record(0).current = geF44m::identity;
        keys.held = {c.key};
        camera->update(*entity);
        expectNear(record(0).current.position(), c.moved, 1e-6f);
    }
    for (const char* key : {"left", "right", "up", "down"})
    {
        SCOPED_TRACE(key);
        record(0).current = geF44m::identity;
        keys.held = {key};
        camera->update(*entity);
        const geF44m& view = record(0).current;
        // One update turns by 2 degrees. The cosine is the same for either sense, so one expected
        // value serves all four keys.
        EXPECT_NEAR(std::fabs(dot(view.row(2), geF3v::unitZ)), std::cos(2.0f * kDegree), 1e-5f);
        EXPECT_NEAR(dot(view.row(0), view.row(1)), 0.0f, 1e-6f);
        EXPECT_NEAR(view.row(2).length(), 1.0f, 1e-6f);
        EXPECT_EQ(view.position(), geF3v::zero);
    }
}
}
