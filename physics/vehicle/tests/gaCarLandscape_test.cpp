// Whole cars on a landscape through the working collision world: the
// body's contacts with the ground, the ramp and the wall, the impact
// response, resting and clamping, car against car, and the surface the
// wheels find by triangle, all together as a race runs them.

#include "physics/contacts/gaContactSet.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaLandscapeScene.h"
#include "physics/tests/gaPhysicsTest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
using Start = gaLandscapeScene::Start;
constexpr float kRest = gaLandscapeScene::kRestHeight;
constexpr float kPi = 3.14159265f;

// The game's car model, with a look at every car in every sub-step once
// its contacts are bound and before its impact response.
class gaWatchedCarModel : public gaCarModel
{
public:
    void impactResponse(gaVehicle& vehicle) override
    {
        if (watch)
            watch(static_cast<gaCar&>(vehicle));
        gaCarModel::impactResponse(vehicle);
        if (afterResponse)
            afterResponse(static_cast<gaCar&>(vehicle));
    }

    std::function<void(gaCar&)> watch;
    std::function<void(gaCar&)> afterResponse;
};

bool finite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every value of the car that feeds the next step.
bool finite(const gaCar& car)
{
    const gaRigidBody& body = car.body();
    bool ok = finite(body.position) && finite(body.velocity) && finite(body.angularVelocity) &&
              std::isfinite(body.orientation.w) && std::isfinite(car.engine().angularVelocity);
    for (const gaVehicleWheel& w : car.wheelSet())
        ok = ok && std::isfinite(w.spinRate) && std::isfinite(w.compression) && std::isfinite(w.load) &&
             finite(w.longitudinalForce) && finite(w.lateralForce);
    return ok;
}

// The car's hull corner farthest along the direction.
float reach(const gaCar& car, const geF3v& direction)
{
    const geF3v low = gaLandscapeScene::carBoxLow(), high = gaLandscapeScene::carBoxHigh();
    const gaRigidBody& body = car.body();
    float best = -1e30f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const geF3v local{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        geF3v world;
        body.bodyOrientation().transform(world, local);
        best = std::max(best, dot(world + body.modelOrigin(), direction));
    }
    return best;
}

// A contact of this sub-step between the bodies of two cars.
bool carsTouch(gaPhysicsManager& manager)
{
    auto isCar = [&manager](const gaRigidBody* body) {
        return std::any_of(manager.vehicles().begin(), manager.vehicles().end(),
            [body](const auto& vehicle) { return &vehicle->body() == body; });
    };
    const auto& records = manager.contactSet().contacts().entries();
    return std::any_of(records.begin(), records.end(),
        [&](const gaContactRecord* r) { return isCar(r->bodyA) && isCar(r->bodyB); });
}

class gaCarLandscapeTest : public gaPhysicsTest
{
protected:
    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        gaTyreTable::resetForTests();
    }
    void TearDown() override
    {
        scene.reset();
        gaTyreTable::resetForTests();
        gaPhysicsTest::TearDown();
    }

    gaLandscapeScene& start(const std::vector<Start>& starts, float maxClampTime = 1.0f,
                            float wallHeight = gaLandscapeLayout::kWallHeight)
    {
        model.watch = nullptr;
        model.afterResponse = nullptr;
        scene.reset();
        resetWorld();
        gaTyreTable::resetForTests();
        scene = std::make_unique<gaLandscapeScene>(starts, maxClampTime, &model, wallHeight);
        EXPECT_EQ(scene->carCount(), static_cast<int>(starts.size()));
        return *scene;
    }

    gaWatchedCarModel model;
    std::unique_ptr<gaLandscapeScene> scene;
};

TEST_F(gaCarLandscapeTest, ADroppedCarSettlesOnItsWheelsAndStandsWithoutTouchingTheGround)
{
    start({{{0.0f, kRest + 0.37f, -30.0f}}});
    gaCar& car = *scene->car(0);
    int bodyContacts = 0;
    model.watch = [&](gaCar& c) { bodyContacts += c.contact != nullptr ? 1 : 0; };
    for (int update = 0; update < 90; ++update)
        scene->update();
    const geF3v settled = car.body().position;
    float moved = 0.0f;
    for (int update = 0; update < 210; ++update) // seven seconds
    {
        scene->update();
        moved = std::max(moved, (car.body().position - settled).length());
        ASSERT_TRUE(finite(car)) << "update " << update;
    }
    EXPECT_EQ(bodyContacts, 0) << "it stands on its wheels alone";
    EXPECT_NEAR(car.body().position.y, kRest, 0.01f);
    EXPECT_LT(moved, 1e-3f);
    EXPECT_NEAR(car.body().worldYAxis.y, 1.0f, 1e-4f);
    // Nothing touches the body, so nothing rests: it stays awake.
    EXPECT_FALSE(car.body().disabled);
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_TRUE(w.reachesGround());
        EXPECT_EQ(w.surface, gaLandscapeScene::kTarmac);
    }
}

TEST_F(gaCarLandscapeTest, ACarOnItsSideRestsOnTheGroundAndIsClampedOnlyAfterTheClampTime)
{
    // On its left side, the box's half width above the ground.
    Start side{{0.0f, 1.3f, -30.0f}};
    start({side}, 1.0f);
    gaCar& car = *scene->car(0);
    geF44m pose = geF44m::identity;
    pose.setRotation(geF3v::unitZ, kPi * 0.5f);
    pose.setPosition({0.0f, 1.3f, -30.0f});
    car.setTransform(pose);

    // The rest counter grows by one for each sub-step at rest and falls to 0
    // whenever the car moves; the clamp must wait for a count worth more
    // than the clamp time.
    std::int32_t counterAtClamp = -1;
    model.watch = [&](gaCar& c) {
        if (c.body().disabled && counterAtClamp < 0)
            counterAtClamp = c.body().restCounter;
    };
    for (int update = 0; update < 150 && counterAtClamp < 0; ++update)
    {
        scene->update();
        ASSERT_TRUE(finite(car)) << "update " << update;
    }
    ASSERT_GE(counterAtClamp, 0) << "a car resting on its side is clamped";
    EXPECT_EQ(counterAtClamp, 60) << "the first count whose time exceeds one second";
    EXPECT_LT(car.body().position.y, 1.3f);
    EXPECT_TRUE(car.engine().disabled);

    // Clamped, it stays where it lies and gets no ground contacts.
    const geF3v lying = car.body().position;
    for (int update = 0; update < 30; ++update)
        scene->update();
    EXPECT_EQ(car.body().position, lying);
    EXPECT_TRUE(car.body().disabled);
}

TEST_F(gaCarLandscapeTest, AtFullThrottleACarClimbsTheRampAndItsWheelsFindTheGravel)
{
    start({{{0.0f, kRest, 0.0f}}});
    gaCar& car = *scene->car(0);
    float highest = 0.0f;
    bool gravelOnTop = true, tarmacBefore = true;
    int onTop = 0;
    for (int update = 0; update < 240 && car.body().position.z < 75.0f; ++update)
    {
        gaLandscapeScene::drive(car, 1.0f, 0.0f, 0.0f);
        scene->update();
        ASSERT_TRUE(finite(car)) << "update " << update;
        const geF3v& at = car.body().position;
        highest = std::max(highest, at.y);
        for (const gaVehicleWheel& w : car.wheelSet())
        {
            if (at.z < 15.0f)
                tarmacBefore = tarmacBefore && w.surface == gaLandscapeScene::kTarmac;
            if (at.z > 47.0f && at.z < 54.0f && w.reachesGround())
            {
                gravelOnTop = gravelOnTop && w.surface == gaLandscapeScene::kGravel;
                ++onTop;
            }
        }
    }
    EXPECT_GT(car.body().position.z, 75.0f) << "over the ramp and down again";
    EXPECT_GT(highest, kRest + gaLandscapeLayout::kRampHeight - 0.1f) << "up on its top";
    EXPECT_TRUE(tarmacBefore);
    EXPECT_GT(onTop, 0) << "its wheels touched the top";
    EXPECT_TRUE(gravelOnTop);
    EXPECT_LT(std::fabs(car.body().position.x), 1.0f) << "straight on";
}

TEST_F(gaCarLandscapeTest, SteeredIntoTheWallACarIsStoppedByItsBodyAndNeverPassesIt)
{
    start({{{16.0f, kRest, 25.0f}}});
    gaCar& car = *scene->car(0);
    int firstContact = -1, subStep = 0;
    geF3v firstNormal;
    float firstHit = 0.0f, laterHit = 0.0f; // m/s, into the wall
    float before = 0.0f, after = 0.0f;      // speeds around the first response
    model.watch = [&](gaCar& c) {
        ++subStep;
        if (c.contact == nullptr)
            return;
        const float hit = -c.contact->hardestHit.value;
        if (firstContact >= 0)
        {
            laterHit = std::max(laterHit, hit);
            return;
        }
        firstContact = subStep;
        firstNormal = c.contact->hardestHit.b;
        firstHit = hit;
        before = c.body().velocity.length();
    };
    model.afterResponse = [&](gaCar& c) {
        if (subStep == firstContact)
            after = c.body().velocity.length();
    };
    float deepest = -1e30f;
    for (int update = 0; update < 300; ++update)
    {
        if (firstContact < 0)
            // A touch of steering at first: it meets the wall a little askew.
            gaLandscapeScene::drive(car, 1.0f, 0.0f, update < 30 ? 0.1f : 0.0f);
        else
            gaLandscapeScene::drive(car, 0.0f, 1.0f, 0.0f);
        scene->update();
        ASSERT_TRUE(finite(car)) << "update " << update;
        deepest = std::max(deepest, reach(car, geF3v::unitZ));
    }
    ASSERT_GE(firstContact, 0) << "it reached the wall";
    EXPECT_LT(firstNormal.z, -0.9f) << "the first body contact was the wall's face";
    // The response takes its share of the speed on the hard hit (nearly
    // head on: close to the full 15 %); what follows is the car settling
    // against the wall, pushed by its still spinning wheels, never a second
    // crash.
    EXPECT_GT(firstHit, 10.0f);
    EXPECT_NEAR(after / before, 0.85f, 0.01f);
    EXPECT_LT(laterHit, firstHit * 0.2f);
    EXPECT_LT(deepest, gaLandscapeLayout::kWallZ0 + 0.1f) << "the hull stayed before the wall";
    EXPECT_LT(car.body().position.z, gaLandscapeLayout::kWallZ0);
    EXPECT_LT(car.body().velocity.length(), 0.1f) << "stopped";
}

// Two cars meet nose to nose, a metre apart sideways, and glance off each
// other: the trace of both, for the crash test and the rerun.
struct CrashTrace
{
    std::vector<geF3v> positions; // both cars, every update
    std::vector<geF4q> orientations;
    int touchingSubSteps = 0;
    int lastTouch = -1; // sub-step
    int subSteps = 0;
    bool finite = true;
};

class gaCarCrashTest : public gaCarLandscapeTest
{
protected:
    CrashTrace crash()
    {
        start({{{-30.0f, kRest, 80.0f}, 0.0f}, {{-28.8f, kRest, 120.0f}, kPi}});
        CrashTrace trace;
        model.watch = [&](gaCar& c) {
            if (&c != scene->car(0))
                return;
            ++trace.subSteps;
            if (carsTouch(scene->manager()))
            {
                ++trace.touchingSubSteps;
                trace.lastTouch = trace.subSteps;
            }
        };
        for (int update = 0; update < 150; ++update)
        {
            for (int i = 0; i < 2; ++i)
            {
                gaCar& c = *scene->car(i);
                gaLandscapeScene::drive(c, update < 75 ? 1.0f : 0.0f, update < 75 ? 0.0f : 1.0f, 0.0f);
            }
            scene->update();
            for (int i = 0; i < 2; ++i)
            {
                const gaCar& c = *scene->car(i);
                trace.positions.push_back(c.body().position);
                trace.orientations.push_back(c.body().orientation);
                trace.finite = trace.finite && finite(c);
            }
        }
        return trace;
    }
};

TEST_F(gaCarCrashTest, TwoCarsDrivenIntoEachOtherTouchAndSeparate)
{
    const CrashTrace trace = crash();
    ASSERT_TRUE(trace.finite);
    EXPECT_GT(trace.touchingSubSteps, 0) << "their bodies met";
    EXPECT_LT(trace.lastTouch, trace.subSteps - 60) << "and parted a second before the end";
    const geF3v& a = trace.positions[trace.positions.size() - 2];
    const geF3v& b = trace.positions.back();
    EXPECT_GT((a - b).length(), gaLandscapeScene::carBoxHigh().z * 2.0f) << "apart at the end";
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(scene->car(i)->body().velocity.length(), 0.5f) << "car " << i << " braked to rest";
}

TEST_F(gaCarCrashTest, TheSameCrashRunsBitForBitTheSameTwice)
{
    const CrashTrace first = crash();
    const CrashTrace second = crash();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i)
    {
        ASSERT_EQ(std::memcmp(&first.positions[i], &second.positions[i], sizeof(geF3v)), 0) << "record " << i;
        ASSERT_EQ(std::memcmp(&first.orientations[i], &second.orientations[i], sizeof(geF4q)), 0) << "record " << i;
    }
    EXPECT_EQ(first.touchingSubSteps, second.touchingSubSteps);
}

// A car arriving at a low roadside wall at racing speed, at an angle to its
// face: what became of it afterwards.
struct WallHitCase
{
    float speed;    // m/s
    float angle;    // degrees between the car's course and the wall's face
};

struct WallHitOutcome
{
    bool reached = false;  // the body touched the wall
    bool finite = true;
    bool passed = false;   // its centre beyond the wall's far face
    float highest = 0.0f;  // m, the centre of mass over its rest height
    int rolls = 0;         // times it went from its wheels onto its roof
    float deepest = 0.0f;  // m, the body's farthest corner beyond the wall's face, along the wall
};

constexpr float kRoadsideWall = 1.0f;   // m, as the demo stages' walls
constexpr float kWallApproach = 2.0f;   // m from the face when it starts
constexpr float kWallImpactX = 32.0f;   // m, it slides along the wall towards -x
constexpr int kWallHitUpdates = 120;    // four seconds
constexpr float kUpright = 0.3f;        // the body's up axis, upwards at least this much: on its wheels
constexpr float kWallHitLift = 1.2f;    // m, the most the centre may rise over its rest height
constexpr float kWheelRadius = 0.38f;   // m, the default set's
constexpr float kWallEnd = 3.0f;        // m at either end of the wall, where a car may slide round it
constexpr float kWallSink = 0.5f;       // m, the most a corner of the body may reach into the wall (half its thickness)

class gaCarWallHitTest : public gaCarLandscapeTest
{
protected:
    WallHitOutcome hit(const WallHitCase& c)
    {
        using L = gaLandscapeLayout;
        const float a = c.angle * kPi / 180.0f;
        // Heading about y from +z: along -x, turned by the angle towards +z.
        const geF3v course{-std::cos(a), 0.0f, std::sin(a)};
        const float travel = kWallApproach / std::sin(a);
        const geF3v impact{kWallImpactX, kRest, L::kWallZ0 - gaLandscapeScene::carBoxHigh().x};
        // A heading h faces (-sin h, 0, cos h).
        start({{impact - course * travel, std::atan2(-course.x, course.z)}}, 1.0f, kRoadsideWall);
        gaCar& car = *scene->car(0);
        gaRigidBody& body = car.body();
        body.velocity = course * c.speed;
        body.linearMomentum = body.velocity * body.mass;
        for (gaVehicleWheel& w : car.wheelSet())
            w.spinRate = c.speed / kWheelRadius;
        WallHitOutcome outcome;
        model.watch = [&](gaCar& watched) { outcome.reached = outcome.reached || watched.contact != nullptr; };
        bool upright = true;
        for (int update = 0; update < kWallHitUpdates; ++update)
        {
            gaLandscapeScene::drive(car, 0.0f, 0.0f, 0.0f);
            scene->update();
            outcome.finite = outcome.finite && finite(car);
            const geF3v& p = body.position;
            outcome.highest = std::max(outcome.highest, p.y - kRest);
            // Beyond the wall where no way round its ends leads.
            const bool alongTheWall = p.x > L::kWallX0 + kWallEnd && p.x < L::kWallX1 - kWallEnd;
            if (alongTheWall && p.z > L::kWallZ1)
                outcome.passed = true;
            if (alongTheWall)
                outcome.deepest = std::max(outcome.deepest, reach(car, {0.0f, 0.0f, 1.0f}) - L::kWallZ0);
            const float up = body.worldYAxis.y;
            if (upright && up < -kUpright)
                ++outcome.rolls;
            if (up > kUpright)
                upright = true;
            else if (up < -kUpright)
                upright = false;
        }
        return outcome;
    }
};

TEST_F(gaCarWallHitTest, ACarDrivenIntoALowWallAtSpeedStaysOnItsSideOfItAndOnTheGround)
{
    for (float speed : {10.0f, 20.0f, 30.0f})
        for (float angle : {10.0f, 20.0f, 30.0f, 45.0f, 60.0f})
        {
            const WallHitCase c{speed, angle};
            SCOPED_TRACE(testing::Message() << speed << " m/s at " << angle << " degrees");
            const WallHitOutcome outcome = hit(c);
            ASSERT_TRUE(outcome.finite);
            EXPECT_TRUE(outcome.reached) << "it met the wall";
            EXPECT_FALSE(outcome.passed) << "it never passed through or over the wall";
            EXPECT_LT(outcome.highest, kWallHitLift) << "it was not launched";
            EXPECT_LT(outcome.deepest, kWallSink) << "it slid along the wall, not into it";
            EXPECT_LE(outcome.rolls, angle <= 30.0f ? 0 : 1) << "a glancing hit slides it; a steep one rolls it once at most";
        }
}

} // namespace
