// The rotating camera: the jump at start when it is too far away, the
// circle it settles on, and the view it blends in.

#include "behaviours/cameras/aiRotateCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"

namespace
{

// Sets camera record 0 first and then attaches a rotating camera, because start takes its place
// from the view already in that record. From there the tests follow two results that must agree:
// the position the camera reports and the view it writes to the record. They cover the jump at
// start, the long approach to the circle with the view blending toward the car, a zero distance,
// and the direct placement without smoothing or blending.
class aiRotateCameraTest : public CameraTest
{
protected:
    static float horizontalDistance(const geF3v& a, const geF3v& b)
    {
        return geF3v(a.x - b.x, 0.0f, a.z - b.z).length();
    }
};

TEST_F(aiRotateCameraTest, AtStartACameraTooFarAwayJumpsToTwiceTheMaximumOnTheSameSide)
{
    struct Case
    {
        const char* name;
        geF3v camera;
        bool jumps;
    };
    // The limit is 30 units from the car, measured with the height: the offsets are about 100.0,
    // 53.9 and 29 long, so the first two jump and the last stays.
    const Case cases[] = {
        {"far along x", {100.0f, 3.0f, 0.0f}, true},
        {"far behind and above", {-20.0f, 40.0f, -30.0f}, true},
        {"just within twice the maximum", {29.0f, 0.0f, 0.0f}, false},
    };
    const geF3v car{5.0f, 0.0f, 5.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const geF3v eye = car + c.camera;
        // The old view looks along +z and not at the car, so the two outcomes can be told apart: a
        // jump also turns the view to the car, while a camera within the limit leaves the record
        // exactly as it was.
        const geF44m view = cameraLookAt(eye, eye + geF3v{0.0f, 0.0f, 1.0f});
        record(0).current = view;
        enEntity* entity = makeCar(car);
        aiRotateCamera* rotating = attach(entity, std::make_unique<aiRotateCamera>());
        if (c.jumps)
        {
            // The whole offset is scaled, height included. For (-20, 40, -30) the factor is 30 /
            // 53.85, about 0.557, which gives an offset near (-11.1, 22.3, -16.7).
            const geF3v expected = car + normalised(c.camera) * 30.0f;
            expectNear(rotating->getCameraPosition(), expected, 1e-4f);
            expectNear(record(0).current.row(3), expected, 1e-4f);
            expectNear(viewDirection(record(0).current), normalised(car - expected), 1e-5f);
        }
        else
        {
            EXPECT_EQ(rotating->getCameraPosition(), eye);
            EXPECT_EQ(record(0).current, view);
        }
        entity->kill();
    }
}

TEST_F(aiRotateCameraTest, SettlesOnItsCircleLookingAtTheCarAfterTheBlendIn)
{
    const geF3v car{0.0f, 1.0f, 0.0f};
    // About 40.3 from the car, so start already pulls the camera in to 30; that is why the
    // horizontal distance can be held to 30 from the first step on.
    const geF3v eye{40.0f, 6.0f, 0.0f};
    record(0).current = cameraLookAt(eye, eye + geF3v{0.0f, 0.0f, 1.0f});
    enEntity* entity = makeCar(car);
    aiRotateCamera* rotating = attach(entity, std::make_unique<aiRotateCamera>());
    float previousYaw = yawOf(rotating->getCameraPosition() - car);
    for (int step = 1; step <= 400; ++step)
    {
        SCOPED_TRACE(step);
        rotating->update(*entity);
        const geF3v at = record(0).current.row(3);
        EXPECT_EQ(at, rotating->getCameraPosition());
        EXPECT_LE(horizontalDistance(at, car), 30.0f + 1e-4f);
        EXPECT_GT(at.y, car.y);
        if (step > 120) // after the blend-in the camera looks at the car
            expectNear(viewDirection(record(0).current), normalised(car - at), 1e-5f);
        // Kept from the last pass of the loop, so the extra update below measures the turn of
        // exactly one step: a third of a degree, about 0.0058 radians.
        previousYaw = yawOf(at - car);
    }
    const geF3v at = record(0).current.row(3);
    EXPECT_NEAR(horizontalDistance(at, car), 10.0f, 0.05f);
    // It keeps circling by the spin speed each step.
    rotating->update(*entity);
    float turn = yawOf(record(0).current.row(3) - car) - previousYaw;
    EXPECT_NEAR(std::fabs(turn), 10.0f * kDegree / 30.0f, 1e-4f);
}

// "Dist Away" 0 leaves no height to ease towards: the camera keeps its
// height instead of taking an infinite or NaN one into the record.
TEST_F(aiRotateCameraTest, ADistanceOfZeroKeepsTheHeightAndTheRecordFinite)
{
    const geF3v car{0.0f, 1.0f, 0.0f};
    const geF3v eye{8.0f, 6.0f, 0.0f};
    record(0).current = cameraLookAt(eye, car);
    enEntity* entity = makeCar(car);
    auto camera = std::make_unique<aiRotateCamera>();
    camera->distance = 0.0f;
    aiRotateCamera* rotating = attach(entity, std::move(camera));
    for (int step = 1; step <= 3; ++step)
    {
        SCOPED_TRACE(step);
        rotating->update(*entity);
        // Every element is checked, since one infinite or NaN value in the view would spoil what
        // is computed from it; ASSERT ends the test at the first one found.
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                ASSERT_TRUE(std::isfinite(record(0).current.m[row][column])) << row << ", " << column;
        }
        EXPECT_EQ(record(0).current.row(3), rotating->getCameraPosition()) << "the record stands where the camera is";
    }
}

TEST_F(aiRotateCameraTest, WithoutSmoothMovementItStandsAtItsIdealPlace)
{
    const geF3v car{2.0f, 0.0f, 3.0f};
    record(0).current = cameraLookAt({12.0f, 4.0f, 3.0f}, car);
    enEntity* entity = makeCar(car);
    auto camera = std::make_unique<aiRotateCamera>();
    camera->smoothMovement = false;
    camera->blendIn = false;
    aiRotateCamera* rotating = attach(entity, std::move(camera));
    rotating->update(*entity);
    // The camera starts on the circle, 10 from the car along +x, so one update shows just the
    // turn: from (12, 4, 3) to about (11.9998, 4, 3.0582), well beyond the tolerance.
    const float a = 10.0f * kDegree / 30.0f;
    const geF3v ideal{car.x + std::cos(a) * 10.0f, 4.0f, car.z + std::sin(a) * 10.0f};
    expectNear(record(0).current.row(3), ideal, 1e-4f);
    expectNear(viewDirection(record(0).current), normalised(car - ideal), 1e-5f);
}

}
