// The chase camera: where it stands on its first step, how fast its view may
// turn, the slope its look target follows, how its height lags, rear view,
// the editors' pause and the re-armed start; and the flat signed angle.

#include "behaviours/cameras/aiFollowCamera.h"

#include "behaviours/cameras/tests/cameraTestTools.h"
#include "core/broker/enParamNode.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <random>

namespace
{

// Tolerance for a position that is summed from distances and model extents.
constexpr float kTight = 1e-5f;

// Attaching a camera runs its first step; after that the tests move the car by writing its
// transform and call update once for each step. They read the result from the record or from the
// stored target, camera position and rotation step. The rotation step has the opposite sign to the
// yaw of the view, so the tests negate it before comparing.
class aiFollowCameraTest : public CameraTest
{
protected:
    // A follow camera on a car at the origin heading +z; its first step done.
    aiFollowCamera* follow(enEntity* car, std::unique_ptr<aiFollowCamera> camera = std::make_unique<aiFollowCamera>())
    {
        // The car takes the camera over; the pointer that comes back does not own it.
        return attach(car, std::move(camera));
    }

    // The same on another record, to compare two cameras step by step.
    aiFollowCamera* followOn(enEntity* car, int index)
    {
        // The index is set before attaching, because the first step already writes to the chosen
        // record.
        auto camera = std::make_unique<aiFollowCamera>();
        camera->cameraIndex = index;
        return follow(car, std::move(camera));
    }

    // The vector from the car to the stored look target. Its yaw is the direction of the view and
    // its length the target's distance, so both can be checked without taking the record's matrix
    // apart.
    static geF3v lookFrom(const aiFollowCamera& camera, const enEntity& car)
    {
        return camera.getPreviousTarget() - car.get3d().transform.row(3);
    }
};

TEST_F(aiFollowCameraTest, StartPlacesTheCameraBehindAndAboveLookingAhead)
{
    enEntity* car = makeCar({5.0f, 1.0f, -3.0f});
    follow(car);
    // The default distances are 8 back, 2 up and 12 ahead. From the car at (5, 1, -3) the eye is
    // at y = 1 + 2 and z = -3 - 8, and the target at z = -3 + 12, level with the car.
    const geF3v eye{5.0f, 3.0f, -11.0f};
    const geF3v target{5.0f, 1.0f, 9.0f};
    EXPECT_EQ(record(0).current, cameraLookAt(eye, target));
}

TEST_F(aiFollowCameraTest, ModelExtentsAddTheHalfLengthBackAndTheHeightUp)
{
    BoxRenderer renderer;
    // The box is off centre on purpose: half its length is 2.25, not the 2.5 of its front edge,
    // and its height is 1.5, not the 1.25 of its top. The eye then stands 8 + 2.25 back and 2 +
    // 1.5 up.
    renderer.bounds.boxMinimum = {-1.0f, -0.25f, -2.0f};
    renderer.bounds.boxMaximum = {1.0f, 1.25f, 2.5f};
    // Must come before the camera is attached, since the extents are already used in the first
    // step.
    enHardwareServices::instance().install(&renderer, nullptr);
    auto camera = std::make_unique<aiFollowCamera>();
    camera->useModelExtents = true;
    aiFollowCamera* placed = follow(makeCar({0.0f, 0.0f, 0.0f}), std::move(camera));
    EXPECT_FLOAT_EQ(placed->extentBack, 2.25f);
    EXPECT_FLOAT_EQ(placed->extentUp, 1.5f);
    expectNear(record(0).current.row(3), {0.0f, 3.5f, -10.25f}, kTight);
}

TEST_F(aiFollowCameraTest, AStandingCarTurnsTheViewByFivePercentOfTheAngleAtMostTwoDegrees)
{
    struct Case
    {
        const char* name;
        float heading; // degrees from where the camera looks
        float turn;    // degrees the view turns in one step
    };
    // The wanted step is a twentieth of the angle, cut to 2 degrees: 30 gives 1.5, while 60 would
    // give 3 and is cut. A wanted step no larger than the stored one is taken at once, even
    // backwards, as with -30. In the last case -3 is cut to -2, which is not smaller than the
    // stored 2, so the stored step only moves by 0.1 to 1.9.
    const Case cases[] = {
        {"thirty degrees on", 30.0f, 1.5f},
        {"thirty degrees back", -30.0f, -1.5f},
        {"ten degrees", 10.0f, 0.5f},
        {"sixty degrees, limited", 60.0f, 2.0f},
        {"nearly opposite, limited", 179.0f, 2.0f},
        {"reversal: the stored step moves by a tenth", -60.0f, 1.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
        aiFollowCamera* placed = follow(car);
        // A turn in progress: the stored step has reached its limit.
        car->get3d().transform = carFrame({0.0f, 0.0f, 0.0f}, 90.0f * kDegree);
        // The step grows by 0.1 degrees, so it reaches 2 after 20 updates. By the 25th the view
        // has turned 21 + 10 = 31 degrees; a twentieth of the remaining 59 is still above the
        // limit.
        for (int step = 0; step < 25; ++step)
            placed->update(*car);
        // Every expected turn assumes this stored step, so the test stops here if it is wrong.
        ASSERT_NEAR(-placed->getRotationStep() / kDegree, 2.0f, 1e-4f);

        const float look = yawOf(lookFrom(*placed, *car));
        // The heading is set relative to the present view, because the turn depends on the angle
        // between the two and not on the world's axes.
        car->get3d().transform = carFrame({0.0f, 0.0f, 0.0f}, look + c.heading * kDegree);
        placed->update(*car);
        EXPECT_NEAR((yawOf(lookFrom(*placed, *car)) - look) / kDegree, c.turn, 1e-3f);
        EXPECT_NEAR(-placed->getRotationStep() / kDegree, c.turn, 1e-3f);
        car->kill();
    }
}

TEST_F(aiFollowCameraTest, SmallMovesDoNotCountAsTravel)
{
    struct Case
    {
        const char* name;
        float move; // per step along +x while heading +z
        bool turns;
    };
    // The two slow speeds lie on either side of the distance that counts as travel.
    const Case cases[] = {{"creeping", 0.09f, false}, {"driving", 0.11f, true}, {"fast", 2.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
        aiFollowCamera* placed = follow(car);
        for (int step = 1; step <= 5; ++step)
        {
            // Movement is judged for each step and not summed: creeping covers 0.45 in five steps,
            // far more than one driving step of 0.11, and still turns nothing. The car keeps
            // heading along +z, so any yaw can only come from its travel.
            car->get3d().transform = carFrame({c.move * step, 0.0f, 0.0f}, 0.0f);
            placed->update(*car);
        }
        const float yaw = yawOf(lookFrom(*placed, *car));
        if (c.turns)
        {
            EXPECT_GT(yaw, 0.0f);
        }
        else
        {
            // Exactly zero, since no turn may be applied at all.
            EXPECT_EQ(yaw, 0.0f);
        }
        car->kill();
    }
}

TEST_F(aiFollowCameraTest, ATurnThatBeginsRampsTheStepByATenthOfADegreeUpToTwo)
{
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    aiFollowCamera* placed = follow(car);
    car->get3d().transform = carFrame({0.0f, 0.0f, 0.0f}, 90.0f * kDegree);
    for (int step = 1; step <= 25; ++step)
    {
        placed->update(*car);
        // The limit is reached at step 20; the last five steps check that it holds.
        const float expected = std::min(0.1f * step, 2.0f);
        EXPECT_NEAR(-placed->getRotationStep() / kDegree, expected, 1e-4f) << "step " << step;
    }
    // A wanted step smaller than the stored one is taken at once.
    const float look = yawOf(lookFrom(*placed, *car));
    // A twentieth of 4 degrees is 0.2, below the stored 2, so the step drops there without a ramp.
    car->get3d().transform = carFrame({0.0f, 0.0f, 0.0f}, look + 4.0f * kDegree);
    placed->update(*car);
    EXPECT_NEAR(-placed->getRotationStep() / kDegree, 0.2f, 1e-3f);
    // A reversal larger than the stored step runs back through zero by 0.1 a step.
    car->get3d().transform = carFrame({0.0f, 0.0f, 0.0f}, yawOf(lookFrom(*placed, *car)) - 60.0f * kDegree);
    // The wanted step is -3, cut to -2, and larger than the stored 0.2. The three updates
    // therefore give 0.1, 0 and -0.1, with no sudden swing to the other side.
    placed->update(*car);
    EXPECT_NEAR(-placed->getRotationStep() / kDegree, 0.1f, 1e-3f);
    placed->update(*car);
    EXPECT_NEAR(-placed->getRotationStep() / kDegree, 0.0f, 1e-3f);
    placed->update(*car);
    EXPECT_NEAR(-placed->getRotationStep() / kDegree, -0.1f, 1e-3f);
}

TEST_F(aiFollowCameraTest, OnItsRoofTheCarsSlopeIsFlattenedMore)
{
    struct Case
    {
        const char* name;
        float upY; // sign of the car's up axis
        // The share of the slope that the look target keeps: nearly all of it on the wheels, 40
        // percent on the roof.
        float k;
    };
    const Case cases[] = {{"on its wheels", 1.0f, 0.99f}, {"on its roof", -1.0f, 0.4f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
        auto camera = std::make_unique<aiFollowCamera>();
        camera->heightSmoothing = 1.0f; // the camera at its place: the target keeps its distance
        aiFollowCamera* placed = follow(car, std::move(camera));
        // Nose 20 degrees up; the up axis tilted back, pointing down on the roof.
        const float pitch = 20.0f * kDegree;
        geF44m frame = geF44m::identity;
        // The heading row is the same in both cases; just the side row and the height of the up
        // row follow upY, so a different slope can only come from the up axis.
        frame.setRow(0, {c.upY, 0.0f, 0.0f});
        frame.setRow(1, {0.0f, c.upY * std::cos(pitch), -std::sin(pitch)});
        frame.setRow(2, {0.0f, std::sin(pitch), std::cos(pitch)});
        car->get3d().transform = frame;
        placed->update(*car);

        // The expected slope is built from the same two helpers that have tests of their own
        // below. What is left to check here is the factor k and the distance.
        const geF3v plane = limitUpAxis(frame.row(1), placed->pitchLimit);
        const geF3v slope = normalised(pitchTarget({0.0f, 0.0f, 12.0f}, geF3v::zero, plane));
        const geF3v look = lookFrom(*placed, *car);
        // The ratio of height to forward distance is the tangent of the slope, so the comparison
        // does not depend on the length, which is checked next and must still be the full 12.
        EXPECT_NEAR(look.y / look.z, c.k * slope.y / slope.z, 1e-5f);
        EXPECT_NEAR(look.length(), 12.0f, 1e-4f);
        car->kill();
    }
}

TEST_F(aiFollowCameraTest, TheUpAxisIsLimitedToThePitchLimit)
{
    const float limit = std::cos(50.0f * kDegree);
    // An up axis whose height is below the limit gets the limit as its height and a sideways part
    // of this length, in the direction it leant. With 50 degrees these are about 0.643 and 0.357,
    // so after normalising, a 60 degree lean becomes one of about 29 degrees. Upside down there is
    // no sideways direction and the result is straight up.
    const float side = 1.0f - limit;
    struct Case
    {
        const char* name;
        geF3v up;
        geF3v expected; // before the last normalisation
    };
    const float s60 = std::sin(60.0f * kDegree);
    const Case cases[] = {
        {"level", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"gentle slope", {0.0f, 0.95f, 0.3122499f}, {0.0f, 0.95f, 0.3122499f}},
        {"steep to +x", {s60, 0.5f, 0.0f}, {side, limit, 0.0f}},
        {"steep to -z", {0.0f, 0.5f, -s60}, {0.0f, limit, -side}},
        {"upside down", {0.0f, -1.0f, 0.0f}, {0.0f, limit, 0.0f}},
        {"unnormalised", {0.0f, 3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectNear(limitUpAxis(c.up, limit), normalised(c.expected), 1e-6f);
    }
}

TEST_F(aiFollowCameraTest, ThePitchedTargetFollowsTheSlopeThroughTheCar)
{
    const geF3v car{1.0f, 2.0f, 3.0f};
    const geF3v target{1.0f, 2.0f, 15.0f};
    // On level ground the target already lies in the plane, so it must come back unchanged to the
    // last bit.
    EXPECT_EQ(pitchTarget(target, car, geF3v::unitY), target);
    // The target moves vertically by its distance from the plane, toward it.
    for (float degrees : {10.0f, -10.0f, 30.0f})
    {
        SCOPED_TRACE(degrees);
        const float s = std::sin(degrees * kDegree);
        // The normal of a slope that rises by this angle along +z, the direction from the car to
        // the target.
        const geF3v normal{0.0f, std::cos(degrees * kDegree), -s};
        const geF3v pitched = pitchTarget(target, car, normal);
        EXPECT_NEAR(pitched.y, target.y + 12.0f * s, 1e-5f);
        // Closer to the plane but not on it. At 30 degrees the target is 6 away and rises by 6;
        // measured along the normal that is 6 x 0.866, which leaves about 0.8.
        EXPECT_LT(std::fabs(dot(normal, pitched - car)), std::fabs(dot(normal, target - car)));
        EXPECT_EQ(pitched.x, target.x);
        EXPECT_EQ(pitched.z, target.z);
    }
}

TEST_F(aiFollowCameraTest, HeightLagMovesTheTargetBetweenATenthAndTwiceTheFrontDistance)
{
    struct Case
    {
        const char* name;
        float rise; // of the car after the first step
        float targetDistance;
    };
    // After a rise of 5 the camera makes up a tenth, 0.5, and the remaining lag of 4.5 is added to
    // the front distance of 12. A fall subtracts it. The bounds are 24, twice the front distance,
    // and 0.1, which is a plain length and not a tenth of 12.
    const Case cases[] = {
        {"lagging below", 5.0f, 12.0f + 4.5f},
        {"far below: twice the distance", 200.0f, 24.0f},
        {"lagging above", -5.0f, 12.0f - 4.5f},
        {"far above: a tenth", -200.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
        auto camera = std::make_unique<aiFollowCamera>();
        // Keeps the look level, so that the length measured below is the lag's effect alone.
        camera->pitchOn = false;
        aiFollowCamera* placed = follow(car, std::move(camera));
        car->get3d().transform = carFrame({0.0f, c.rise, 0.0f}, 0.0f);
        placed->update(*car);
        // The camera removed a tenth of its height error.
        EXPECT_NEAR(placed->getPreviousCamera().y, 2.0f + c.rise * 0.1f, 1e-4f);
        const geF3v look = lookFrom(*placed, *car);
        EXPECT_NEAR(look.length(), c.targetDistance, 1e-4f);
        // The lower bound keeps the target ahead of the car. Without it a fall of 200 would give
        // 12 - 180 = -168 and turn the view round.
        EXPECT_NEAR(yawOf(look), 0.0f, 1e-6f);
        car->kill();
    }
}

TEST_F(aiFollowCameraTest, WithoutItsKeysThePitchIsOffAndTheHeightNeverChanges)
{
    auto params = makeElement("aiFollowCamera");
    enParamNode node(params.get());
    node.setFloat("DistFront", 12.0f);
    node.setFloat("DistBack", 8.0f);
    node.setFloat("DistUp", 2.0f);
    // The keys hold degrees and the members radians, so 0.1 is stored as about 0.00175.
    node.setFloat("MinRotAngle Deg", 0.1f);
    node.setFloat("MaxRotAngle Deg", 2.0f);
    node.setFloat("Body Dir Influence", 0.6f);
    auto camera = std::make_unique<aiFollowCamera>();
    camera->readParams(nullptr, *params);
    EXPECT_FALSE(camera->pitchOn);
    // 1 is the cosine of a zero angle, so here the missing key shows as 1 and not as 0.
    EXPECT_EQ(camera->pitchLimit, 1.0f);
    EXPECT_EQ(camera->heightSmoothing, 0.0f);
    EXPECT_NEAR(camera->rotationAcceleration, 0.1f * kDegree, 1e-9f);
    EXPECT_NEAR(camera->rotationLimit, 2.0f * kDegree, 1e-9f);

    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    aiFollowCamera* placed = follow(car, std::move(camera));
    // Up a slope: the look target stays level with the car, the camera at its first height.
    geF44m frame = carFrame({0.0f, 0.0f, 0.0f}, 0.0f);
    frame.setRow(1, normalised({0.0f, 0.9f, -0.4f}));
    frame.setRow(2, normalised({0.0f, 0.4f, 0.9f}));
    for (int step = 1; step <= 10; ++step)
    {
        frame.setPosition({0.0f, 0.5f * step, 0.05f * step});
        car->get3d().transform = frame;
        placed->update(*car);
        // With a smoothing of 0 none of the height error is removed, so the camera keeps exactly
        // the height of its first step while the car climbs.
        EXPECT_EQ(placed->getPreviousCamera().y, 2.0f);
        EXPECT_NEAR(placed->getPreviousTarget().y, 0.5f * step, 1e-5f);
    }
}

TEST_F(aiFollowCameraTest, RearViewTurnsOnlyTheStoredOrientation)
{
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    enEntity* twinCar = makeCar({0.0f, 0.0f, 0.0f});
    aiFollowCamera* placed = follow(car);
    // The twin follows the same path without rear view and writes to record 1, which gives the
    // forward view to compare with at each step.
    aiFollowCamera* twin = followOn(twinCar, 1);
    for (int step = 1; step <= 12; ++step)
    {
        SCOPED_TRACE(step);
        // Switched on for steps 4 to 7, so the last steps check that the view returns to the
        // twin's exactly. They would differ if the flag had touched the stored target, camera
        // position or turn.
        placed->rearView = step >= 4 && step < 8;
        const geF44m frame = carFrame({0.3f * step, 0.1f * step, 1.0f * step}, 0.05f * step);
        car->get3d().transform = frame;
        twinCar->get3d().transform = frame;
        placed->update(*car);
        twin->update(*twinCar);
        const geF44m& seen = record(0).current;
        const geF44m& ahead = record(1).current;
        EXPECT_EQ(seen.row(1), ahead.row(1));
        EXPECT_EQ(seen.row(3), ahead.row(3));
        if (placed->rearView)
        {
            // Negating the side and view rows while up and position stay is a half turn on the
            // spot.
            EXPECT_EQ(seen.row(0), -ahead.row(0));
            EXPECT_EQ(seen.row(2), -ahead.row(2));
        }
        else
        {
            EXPECT_EQ(seen, ahead);
        }
    }
}

TEST_F(aiFollowCameraTest, WithTheEditorsOpenNothingIsStoredAndTheTurnIsLimitedAfterwards)
{
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    enEntity* twinCar = makeCar({0.0f, 0.0f, 0.0f});
    aiFollowCamera* placed = follow(car);
    aiFollowCamera* twin = followOn(twinCar, 1);

    const geF3v target = placed->getPreviousTarget();
    const geF3v camera = placed->getPreviousCamera();
    setEditorsOpen(2);
    geF44m editorView = geF44m::identity;
    editorView.setPosition({50.0f, 50.0f, 50.0f});
    // Stands for a view that an editor has placed; the update must leave it as it is.
    record(0).current = editorView;
    car->get3d().transform = carFrame({3.0f, 0.0f, 4.0f}, 1.0f);
    placed->update(*car);
    EXPECT_EQ(record(0).current, editorView);
    EXPECT_EQ(placed->getPreviousTarget(), target);
    EXPECT_EQ(placed->getPreviousCamera(), camera);
    // The pause must not arm the first step again, or closing the editors would make the camera
    // jump instead of turning gradually.
    EXPECT_FALSE(placed->isFirstStep());

    setEditorsOpen(0);
    twinCar->get3d().transform = car->get3d().transform;
    // The twin makes the same move in a single update with no pause before it. Equal records show
    // that the update made while the editors were open left no trace.
    placed->update(*car);
    twin->update(*twinCar);
    EXPECT_EQ(record(0).current, record(1).current);
    // The car has turned by a whole radian, yet the first step of the ramp is still a tenth of a
    // degree.
    EXPECT_NEAR(std::fabs(placed->getRotationStep()), 0.1f * kDegree, 1e-7f);
}

TEST_F(aiFollowCameraTest, StartReArmsTheFirstStepSoTheCameraJumps)
{
    enEntity* car = makeCar({0.0f, 0.0f, 0.0f});
    aiFollowCamera* placed = follow(car);
    for (int step = 1; step <= 20; ++step)
    {
        car->get3d().transform = carFrame({2.0f * step, 0.2f * step, 1.0f * step}, 0.1f * step);
        placed->update(*car);
    }
    // Makes sure there is a turn in progress for start to clear.
    EXPECT_NE(placed->getRotationStep(), 0.0f);
    const geF44m jumpTo = carFrame({-40.0f, 3.0f, 25.0f}, -1.2f);
    car->get3d().transform = jumpTo;
    placed->start(*car);
    EXPECT_EQ(placed->getRotationStep(), 0.0f);
    const geF44m restarted = record(0).current;

    enEntity* fresh = makeCar({0.0f, 0.0f, 0.0f});
    // Set before the camera is attached, so that the fresh camera's first step sees the same frame
    // as the restarted one.
    fresh->get3d().transform = jumpTo;
    followOn(fresh, 2);
    EXPECT_EQ(restarted, record(2).current);
}

TEST(signedAngleXZTest, KnownAngles)
{
    const float pi = std::numbers::pi_v<float>;
    struct Case
    {
        const char* name;
        geF3v a;
        geF3v b;
        float angle;
    };
    // The angle is the one that turns b onto a in the xz plane, so swapping the vectors changes
    // its sign. Opposite vectors give -pi and not +pi, and a vector with no horizontal part, zero
    // or vertical, gives 0.
    const Case cases[] = {
        {"same", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, 0.0f},
        {"opposite", {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, -pi},
        {"opposite along z", {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 1.0f}, -pi},
        {"quarter", {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, pi / 2.0f},
        {"quarter back", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -pi / 2.0f},
        {"height ignored", {0.0f, 5.0f, 1.0f}, {1.0f, -3.0f, 0.0f}, pi / 2.0f},
        {"zero A", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
        {"zero B", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
        {"vertical A", {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(signedAngleXZ(c.a, c.b), c.angle, 1e-6f);
    }
}

TEST(signedAngleXZTest, RotatingBByTheResultTurnsItOntoA)
{
    // A fixed seed repeats the same pairs on each run, so the traced index leads back to a failing
    // pair.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> component(-10.0f, 10.0f);
    for (int i = 0; i < 200; ++i)
    {
        const geF3v a{component(random), component(random), component(random)};
        const geF3v b{component(random), component(random), component(random)};
        SCOPED_TRACE(i);
        const float angle = signedAngleXZ(a, b);
        // Lengths and heights are dropped from both vectors, since only the horizontal directions
        // have to meet.
        const geF3v flatB = normalised({b.x, 0.0f, b.z});
        // This rotation defines the sign: with b along +x and an angle of pi / 2 it gives +z.
        const geF3v turned{std::cos(angle) * flatB.x - std::sin(angle) * flatB.z, 0.0f,
                           std::sin(angle) * flatB.x + std::cos(angle) * flatB.z};
        expectNear(turned, normalised({a.x, 0.0f, a.z}), 2e-3f);
    }
}

}
