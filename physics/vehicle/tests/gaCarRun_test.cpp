// A whole car under the physics manager: the default set dropped onto a
// flat floor that only its wheels' rays meet.

#include "framework/entities/enAI.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "core/collision/enContactSink.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/simulation/gaLandscapeCollision.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/tests/gaCarScene.h"
#include "physics/vehicle/tests/gaCarTest.h"
#include "physics/vehicle/tests/gaTestDriver.h"
#include "physics/vehicle/gaVehicleForceRegistrar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class gaCarRunTest : public gaCarTest
{
protected:
    void SetUp() override
    {
        gaCarTest::SetUp();
        gaVehicleModel::install(&gaCarModel::instance());
    }
    void TearDown() override
    {
        scene.reset();
        gaVehicleModel::install(nullptr);
        gaCarTest::TearDown();
    }

    static enEntity* makeEntity(const std::string& name) { return gaCarScene::makeEntity(name); }

    // One default car, its centre of mass at the height.
    gaCar& startScene(float height, int tyreTypes = 1, int playerType = gaCarScene::kLocalPlayer)
    {
        scene = std::make_unique<gaCarScene>(1, height, tyreTypes, playerType);
        EXPECT_EQ(scene->carCount(), 1);
        return *scene->car(0);
    }

    std::unique_ptr<gaCarScene> scene;
};

TEST_F(gaCarRunTest, ADefaultCarDroppedOnAFloorSettlesOnItsSuspensionAndStays)
{
    // The rims' bottoms 0.37 m above the floor.
    gaCar& car = startScene(1.0f);
    ASSERT_EQ(gaTyreTable::instance().typeCount(), 1);
    const gaRigidBody& body = car.body();
    float lowest = body.position.y;
    for (int update = 0; update < 150; ++update)
    {
        scene->update();
        lowest = std::min(lowest, body.position.y);
        ASSERT_TRUE(std::isfinite(body.position.y) && std::isfinite(body.orientation.w)) << "update " << update;
    }
    EXPECT_LT(lowest, 0.63f) << "it fell onto its wheels and sprang back";
    const geF3v settled = body.position;
    for (int update = 0; update < 60; ++update)
        scene->update();

    // The springs carry the body with the wheels just touching the floor.
    EXPECT_NEAR(body.position.y, 0.63f, 0.01f);
    EXPECT_NEAR(body.position.y, settled.y, 1e-3f) << "it stays";
    // The cambered front wheels' mirrored aligning moments cancel: no push,
    // no creep over these seven seconds.
    EXPECT_LT(std::hypot(body.position.x, body.position.z), 1e-3f) << "no drift";
    EXPECT_LT(std::hypot(body.position.x - settled.x, body.position.z - settled.z), 5e-4f) << "no drift once settled";
    EXPECT_NEAR(body.worldYAxis.y, 1.0f, 1e-4f) << "level";
    EXPECT_LT(body.velocity.length(), 0.01f);
    EXPECT_FALSE(body.disabled) << "without a body contact it is never clamped";
    EXPECT_EQ(car.contact, nullptr);
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_TRUE(w.reachesGround());
        EXPECT_NEAR(w.load, 9.81f * (w.sprungShare + w.unsprungMass), 150.0f);
        EXPECT_TRUE(std::isfinite(w.spinRate));
    }
}

// What a wheel entity shows between two steps once its car may be gone.
geF44m drawnPose(const char* wheelName)
{
    enEntity* wheel = enEntityManager::instance().findEntity(enName(wheelName));
    geF44m pose = geF44m::identity;
    if (wheel == nullptr)
        return pose;
    if (en3d::InterpolationCallback* modifier = wheel->get3d().getInterpolationCallback())
        modifier->blend(*wheel, 0.5f, geF44m::identity, pose);
    return pose;
}

TEST_F(gaCarRunTest, AWheelEntityThatOutlivesItsCarNoLongerFollowsTheFreedWheel)
{
    scene = std::make_unique<gaCarScene>(2, 1.0f);
    for (int update = 0; update < 5; ++update)
        scene->update();
    enEntity* doomed = enEntityManager::instance().findEntity(enName("Car0"));
    ASSERT_NE(doomed, nullptr);
    doomed->kill();
    enEntityManager::instance().tick(); // deleted; its wheel entities stay
    scene->update();
    ASSERT_EQ(scene->carCount(), 1);

    // Blending reads the wheel it follows: that wheel was freed with the car.
    const geF44m shown = drawnPose("Car0/Wheel0");
    EXPECT_EQ(enEntityManager::instance().findEntity(enName("Car0/Wheel0"))->get3d().getInterpolationCallback(), nullptr);
    EXPECT_TRUE(std::isfinite(shown.m[0][0]));
    EXPECT_NE(enEntityManager::instance().findEntity(enName("Car1/Wheel0"))->get3d().getInterpolationCallback(), nullptr)
        << "the other car's wheels still spin";

    // The manager going takes the last car's modifiers with it.
    scene.reset();
    for (const char* wheel : {"Car1/Wheel0", "Car1/Wheel3"})
    {
        SCOPED_TRACE(wheel);
        drawnPose(wheel);
        EXPECT_EQ(enEntityManager::instance().findEntity(enName(wheel))->get3d().getInterpolationCallback(), nullptr);
    }
}

// Car0's body meets Car2's body; nothing else touches.
class gaTwoCarRegistry : public gaFlatFloorRegistry
{
public:
    bool collidePair(enEntity* a, enEntity* b, enContactSink& sink) override
    {
        pairs.emplace_back(std::string(a->getName().getText()) + " " + b->getName().getText());
        if (pairs.back() != "Car0 Car2")
            return false;
        sink.addContact(&first->body(), &second->body(), geF3v::zero, geF3v::unitZ, -3.0f, 0.0f, 0.5f, 0.5f, 0,
            geF3v::zero, geF3v::zero, -1, -1);
        return true;
    }

    gaCar* first = nullptr;
    gaCar* second = nullptr;
    std::vector<std::string> pairs;
};

TEST_F(gaCarRunTest, AClampedCarHitByAnActiveOneWakesWholeAndNoCarMeetsItsOwnWheels)
{
    gaTwoCarRegistry registry;
    enCollisionServices::instance().installRegistry(&registry);
    makeEntity("landscape");
    std::vector<std::unique_ptr<gaCar>> cars;
    gaLandscapeCollision collision;
    collision.setLandscape(enName("landscape"));
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = "Car" + std::to_string(i);
        makeEntity(name);
        cars.push_back(std::make_unique<gaCar>(i, enName(name.c_str()), defaultSet()));
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        {
            const enName wheel = gaVehicle::wheelEntityName(cars.back()->entityName, w);
            makeEntity(wheel.getText());
            cars.back()->wheels[static_cast<std::size_t>(w)].entityName = wheel;
        }
        collision.addVehicle(cars.back().get());
    }
    registry.first = cars[0].get();
    registry.second = cars[2].get();
    gaCar& sleeper = *cars[2];
    gaCarModel::instance().setClamped(sleeper, true);
    ASSERT_TRUE(sleeper.wheel(0).disabled);
    registry.pairs.clear();

    gaContactSet contacts;
    contacts.update(0.01f);
    collision.collide(contacts);

    EXPECT_FALSE(sleeper.body().disabled);
    EXPECT_FALSE(sleeper.engine().disabled);
    for (const gaVehicleWheel& w : sleeper.wheelSet())
        EXPECT_FALSE(w.disabled);
    for (const std::string& pair : registry.pairs)
    {
        EXPECT_EQ(pair.find("Car0 Car0/"), std::string::npos) << pair;
        EXPECT_EQ(pair.find("Car1 Car1/"), std::string::npos) << pair;
        EXPECT_EQ(pair.find("Car2 Car2/"), std::string::npos) << pair;
    }
    EXPECT_NE(std::find(registry.pairs.begin(), registry.pairs.end(), "Car0 Car1/Wheel0"), registry.pairs.end());
    EXPECT_NE(std::find(registry.pairs.begin(), registry.pairs.end(), "Car1 Car0/Wheel3"), registry.pairs.end());
    enCollisionServices::instance().installRegistry(&floor);
}

// The car's body meets the landscape while its centre is below y = 0.5.
class gaSunkenCarRegistry : public gaFlatFloorRegistry
{
public:
    bool collidePair(enEntity*, enEntity*, enContactSink&) override { return car != nullptr && car->body().position.y < 0.5f; }

    const gaCar* car = nullptr;
};

TEST_F(gaCarRunTest, PlacingLiftsTheCarOnlyThroughAPhysicsManagerInTheManagersSlot)
{
    gaSunkenCarRegistry registry;
    enCollisionServices::instance().installRegistry(&registry);
    makeEntity("landscape");
    makeEntity("Car0");
    enEntity* holder = makeEntity(gaPhysicsManager::kClassName);
    gaCar& car = makeCar();
    registry.car = &car;

    // Another behaviour in the slot: the car stays where it is put.
    holder->setAI(0, std::make_unique<enAI>(enName("Idle")));
    car.setTransform(geF44m::identity);
    EXPECT_EQ(car.body().position.y, 0.0f);

    holder->setAI(0, std::make_unique<gaPhysicsManager>());
    auto* manager = static_cast<gaPhysicsManager*>(holder->getAI(0));
    manager->landscapeCollision().setLandscape(enName("landscape"));
    manager->landscapeCollision().addVehicle(&car);
    car.setTransform(geF44m::identity);
    EXPECT_GE(car.body().position.y, 0.5f) << "lifted out of the ground";
    holder->setAI(0, nullptr);
    enCollisionServices::instance().installRegistry(&floor);
}
} // namespace

namespace
{
struct DriveTrace
{
    std::vector<geF3v> positions;
    std::vector<float> spinRates; // the four wheels' after each update
    float topSpeed = 0.0f; // m/s forward
    std::int32_t topGear = 0;
    float finalSpeed = 0.0f;
    bool finite = true;
    std::vector<std::int32_t> tyreTypes; // of each wheel at the end
};
} // namespace

class gaCarDriveTest : public gaCarRunTest
{
protected:
    static constexpr int kTyreTypes = 5; // one for each difficulty level

    // Full throttle, then the brakes, from a computer driver: the car is a
    // computer's, and the driver reaches it only through the controller the
    // car published.
    // force, when given: the body's force callback in place of the
    // registrar's, with the prime callback (none: every evaluation whole).
    DriveTrace drive(gaSimObject::ForceCallback force = nullptr, gaSimObject::PrimeCallback prime = nullptr)
    {
        gaCar& car = startScene(gaCarScene::kRestHeight, kTyreTypes, gaCarScene::kComputer);
        if (force)
            car.body().setForceCallback(force, &car, prime);
        gaTestDriver driver(0);
        EXPECT_EQ(driver.findController(), &car.controls().controller());
        EXPECT_TRUE(driver.setTyreType(gaTestDriver::kDefaultTyreType));
        const gaRigidBody& body = car.body();
        DriveTrace trace;
        for (int update = 0; update < 300; ++update)
        {
            const bool braking = update >= 180;
            driver.update(braking ? 0.0f : 1.0f, braking ? 1.0f : 0.0f, 0.0f);
            scene->update();
            trace.positions.push_back(body.position);
            for (const gaVehicleWheel& w : car.wheelSet())
                trace.spinRates.push_back(w.spinRate);
            const float forward = dot(body.worldZAxis, body.velocity);
            trace.topSpeed = std::max(trace.topSpeed, forward);
            trace.topGear = std::max(trace.topGear, car.engine().gear);
            trace.finite = trace.finite && std::isfinite(body.position.x) && std::isfinite(body.position.z) &&
                           std::isfinite(car.engine().angularVelocity);
            trace.finalSpeed = body.velocity.length();
        }
        for (const gaVehicleWheel& w : car.wheelSet())
            trace.tyreTypes.push_back(w.tyreType);
        return trace;
    }
};

TEST_F(gaCarDriveTest, AComputerDrivenCarDrivesOffShiftsUpAndBrakesToRestTheSameEveryTime)
{
    const DriveTrace first = drive();
    ASSERT_TRUE(first.finite);
    EXPECT_GT(first.topSpeed, 10.0f);
    EXPECT_GT(first.positions.back().z, 20.0f);
    EXPECT_GE(first.topGear, 3) << "the automatic box shifted up";
    EXPECT_LT(first.finalSpeed, 0.1f) << "the brakes stopped it";
    for (std::int32_t type : first.tyreTypes)
        EXPECT_EQ(type, gaTestDriver::kDefaultTyreType) << "the wheels took the driver's tyres";

    scene.reset();
    resetWorld();
    gaTyreTable::resetForTests();
    const DriveTrace second = drive();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i)
        ASSERT_EQ(first.positions[i], second.positions[i]) << "update " << i;
}

// The primed first evaluation leaves what the next one reads as a whole one
// does: through the drive off, the shifts and the brakes holding the wheels
// still, the car moves bit for bit alike.
TEST_F(gaCarDriveTest, APrimedFirstEvaluationStepsTheCarAsAWholeOneDoes)
{
    const DriveTrace primed = drive();
    ASSERT_TRUE(primed.finite);
    scene.reset();
    resetWorld();
    gaTyreTable::resetForTests();
    const DriveTrace whole = drive(&gaVehicleForceRegistrar::bodyForces);
    ASSERT_EQ(primed.positions.size(), whole.positions.size());
    for (std::size_t i = 0; i < primed.positions.size(); ++i)
    {
        ASSERT_EQ(std::memcmp(&primed.positions[i], &whole.positions[i], sizeof(geF3v)), 0) << "update " << i;
        ASSERT_EQ(std::memcmp(&primed.spinRates[4 * i], &whole.spinRates[4 * i], 4 * sizeof(float)), 0)
            << "update " << i;
    }
    EXPECT_EQ(std::count(primed.spinRates.end() - 4, primed.spinRates.end(), 0.0f), 4)
        << "the brakes held every wheel at the end";
}

namespace
{
// The wheels' mount offsets spoiled before each evaluation and compared after
// it, bit for bit, with those of the body as it then stands: an evaluation
// that reads an offset before taking its own, or whose body moves while its
// terms read the offset, is caught here or moves the car differently.
void spoilMountOffsets(gaCar& car)
{
    for (gaVehicleWheel& w : car.wheelSet())
    {
        w.mountOffset = geF3v(std::nanf(""), std::nanf(""), std::nanf(""));
        w.mountOffsetVelocity = w.mountOffset;
    }
}

void expectMountOffsetsOfTheBody(const gaCar& car)
{
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        const geF3v taken[2] = {w.evaluationMountPoint(), w.evaluationMountVelocity()};
        const geF3v now[2] = {w.mountPoint(), w.mountVelocity()};
        if (std::memcmp(taken, now, sizeof taken) != 0)
            ADD_FAILURE() << "wheel " << w.index << ": the evaluation's mount is not the body's";
    }
}

void bodyForcesOffsetsAfresh(void* userData, gaSimObject& object, float time, float h)
{
    gaCar& car = *static_cast<gaCar*>(userData);
    spoilMountOffsets(car);
    gaVehicleForceRegistrar::bodyForces(userData, object, time, h);
    expectMountOffsetsOfTheBody(car);
}

void primeForcesOffsetsAfresh(void* userData, gaSimObject& object, float time, float h)
{
    gaCar& car = *static_cast<gaCar*>(userData);
    spoilMountOffsets(car);
    gaVehicleForceRegistrar::primeForces(userData, object, time, h);
    expectMountOffsetsOfTheBody(car);
}
} // namespace

// Each evaluation turns the wheels' mount offsets once: the car moves bit for
// bit as one whose every evaluation must take them anew from the body.
TEST_F(gaCarDriveTest, AnEvaluationsMountOffsetsAreThoseOfItsBody)
{
    const DriveTrace kept = drive();
    ASSERT_TRUE(kept.finite);
    scene.reset();
    resetWorld();
    gaTyreTable::resetForTests();
    const DriveTrace afresh = drive(&bodyForcesOffsetsAfresh, &primeForcesOffsetsAfresh);
    ASSERT_EQ(kept.positions.size(), afresh.positions.size());
    for (std::size_t i = 0; i < kept.positions.size(); ++i)
    {
        ASSERT_EQ(std::memcmp(&kept.positions[i], &afresh.positions[i], sizeof(geF3v)), 0) << "update " << i;
        ASSERT_EQ(std::memcmp(&kept.spinRates[4 * i], &afresh.spinRates[4 * i], 4 * sizeof(float)), 0)
            << "update " << i;
    }
}

namespace
{
// A steady turn: the speed held at 20 m/s by the throttle and brakes, the
// steering fixed; what the last two seconds show.
struct Turn
{
    float yawRate = 0.0f;        // rad/s about the body's up axis
    float aligning = 0.0f;       // N·m, the four wheels' couples
    float forceYaw = 0.0f;       // N·m, of the tyre and spring forces at their levers
    float speed = 0.0f;          // m/s
    float pathCurvature = 0.0f;  // 1/m, from the positions
    bool finite = true;
};

class gaCarCorneringTest : public gaCarRunTest
{
protected:
    static constexpr float kSpeed = 20.0f; // m/s
    static constexpr int kUpdates = 360;   // 12 s
    static constexpr int kMeasured = 60;

    Turn corner(float pneumaticTrail, float steering)
    {
        gaTyreParams tyre = gaTyreParams::makeDefault();
        tyre.PneumaticTrailCoeff = pneumaticTrail;
        scene.reset();
        resetWorld();
        gaTyreTable::resetForTests();
        scene = std::make_unique<gaCarScene>(1, gaCarScene::kRestHeight, 1, gaCarScene::kLocalPlayer, tyre);
        gaCar& car = *scene->car(0);
        gaRigidBody& body = car.body();
        Turn turn;
        std::vector<geF3v> path;
        for (int update = 0; update < kUpdates; ++update)
        {
            const float speed = dot(body.worldZAxis, body.velocity);
            enController_Car& c = car.controls().controller();
            c.accelerator = std::clamp((kSpeed - speed) * 2.0f, 0.0f, 1.0f);
            c.brake = std::clamp((speed - kSpeed) * 2.0f, 0.0f, 1.0f);
            c.steering = steering;
            scene->update();
            turn.finite = turn.finite && std::isfinite(body.position.x) && std::isfinite(body.angularVelocity.y);
            if (update < kUpdates - kMeasured)
                continue;
            const geF3v up = body.worldYAxis;
            float couples = 0.0f;
            for (const gaVehicleWheel& w : car.wheelSet())
                couples += w.aligningMoment;
            sumForces(car);
            turn.yawRate += dot(body.angularVelocity, up) / kMeasured;
            turn.aligning += couples / kMeasured;
            turn.forceYaw += (dot(body.torque, up) - couples) / kMeasured;
            turn.speed += body.velocity.length() / kMeasured;
            path.push_back(body.position);
        }
        // The circle through the first, middle and last point.
        const geF3v a = path.front(), b = path[path.size() / 2], c = path.back();
        const float ab = (b - a).length(), bc = (c - b).length(), ca = (a - c).length();
        turn.pathCurvature = 2.0f * cross(b - a, c - a).length() / (ab * bc * ca);
        return turn;
    }
};

TEST_F(gaCarCorneringTest, AtSpeedTheAligningCoupleHoldsBackTheYawOfASteadyTurn)
{
    std::vector<Turn> turns;
    for (const float steering : {0.1f, -0.1f})
    {
        SCOPED_TRACE(steering);
        const Turn with = turns.emplace_back(corner(gaTyreParams::makeDefault().PneumaticTrailCoeff, steering));
        const Turn without = corner(0.0f, steering);
        ASSERT_TRUE(with.finite && without.finite);
        for (const Turn& t : {with, without})
        {
            EXPECT_NEAR(t.speed, kSpeed, 0.3f);
            EXPECT_GT(t.yawRate * steering, 0.0f) << "it turns the way it is steered";
            EXPECT_NEAR(std::fabs(t.yawRate), t.speed * t.pathCurvature, 0.02f * std::fabs(t.yawRate)) << "steadily";
        }
        // The couples hold against the turn and the tyres' own yaw moment
        // balances them: the steady yaw rate is the one the couple leaves.
        EXPECT_LT(with.aligning * with.yawRate, 0.0f);
        EXPECT_GT(std::fabs(with.aligning), 50.0f);
        EXPECT_NEAR(with.forceYaw, -with.aligning, 0.05f * std::fabs(with.aligning));
        EXPECT_EQ(without.aligning, 0.0f);
        EXPECT_NEAR(without.forceYaw, 0.0f, 5.0f);
        // Without the couple the same turn is tighter: the couple makes the
        // car understeer, by about one per cent at this speed.
        const float held = 1.0f - with.yawRate / without.yawRate;
        EXPECT_GT(held, 0.005f);
        EXPECT_LT(held, 0.05f);
    }
    EXPECT_NEAR(turns[0].yawRate, -turns[1].yawRate, 1e-4f) << "mirrored turns";
    EXPECT_NEAR(turns[0].aligning, -turns[1].aligning, 0.1f);
}
} // namespace
