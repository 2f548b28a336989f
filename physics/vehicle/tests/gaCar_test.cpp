/*
 * Tests a car built from a vehicle description, first its assembly and state changes, then the
 * force terms summed on its body. The tests write engine, wheel and body state directly, make a
 * call and read the result back, so no physics manager is needed. Where a table of cases shares
 * one car, each row rewrites the inputs it depends on, because the car keeps its state from row to
 * row.
 */
#include "core/tests/enLogCapture.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/vehicle/tests/gaCarTest.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
class gaCarAssemblyTest : public gaCarTest
{
};

TEST_F(gaCarAssemblyTest, AMissingStartTransformIsSaidOnceAndTheCarLiesAtTheDefaultMatrix)
{
    const enName name("Car0"); // the name table is made before the capture
    enLogCapture log;
    // Built directly, because makeCar would write the start transform to the broker. The captured
    // text is compared whole, so a second warning would fail as well.
    gaCar car(0, name, defaultSet());
    EXPECT_EQ(log.text(), "Warning : Car start transform not defined: Car0 \n");
    const gaRigidBody& body = car.body();
    EXPECT_EQ(body.position, geF3v(0.0f, 0.0f, 0.0f));
    // The all-zero matrix reads as upside down.
    EXPECT_EQ(body.orientation, geF4q(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.velocity, geF3v());
    EXPECT_FALSE(body.disabled);
}

TEST_F(gaCarAssemblyTest, AGivenStartTransformPlacesTheCarSilently)
{
    enLogCapture log;
    const gaCar& car = makeCar({3.0f, 2.0f, -1.0f});
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(car.body().position, geF3v(3.0f, 2.0f, -1.0f));
    EXPECT_EQ(car.body().orientation, geF4q::identity);
    EXPECT_EQ(car.body().worldYAxis, geF3v(0.0f, 1.0f, 0.0f));
}

TEST_F(gaCarAssemblyTest, TheSlowerTheCarTheMorePartsItsStepIsSplitInto)
{
    gaCar& car = makeCar();
    struct Case
    {
        float forwardSpeed; // m/s
        bool touching;
        int parts;
    };
    // The rows fit 5 - speed / 2, held at one or more: 4 m/s gives 5 - 2 = 3, while 8 and 10 m/s
    // both give 1. Reversing counts as standing still, so -40 takes 5, and a contact cuts the
    // count to 1.
    const Case cases[] = {
        {0.0f, false, 5}, {2.0f, false, 4}, {4.0f, false, 3}, {6.0f, false, 2}, {10.0f, false, 1},
        {8.0f, false, 1}, {-3.0f, false, 5}, {-40.0f, false, 5}, {0.0f, true, 1}, {-3.0f, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.forwardSpeed << (c.touching ? " touching" : ""));
        car.body().velocity = {0.0f, 0.0f, c.forwardSpeed};
        car.contact = c.touching ? &touch : nullptr;
        EXPECT_EQ(car.integrationParts(), c.parts);
    }
    // The last row left a contact set, which alone gives one part and would hide what the NaN
    // does. NaN fails every ordered comparison, so a plain clamp may not catch it.
    car.contact = nullptr;
    car.body().velocity = {0.0f, 0.0f, std::nanf("")};
    EXPECT_EQ(car.integrationParts(), 1) << "a broken speed still steps once";
}

TEST_F(gaCarAssemblyTest, ClampingStopsTheWheelsAndPutsTheEngineInNeutralUnclampingChangesNeither)
{
    gaCar& car = makeCar();
    auto spin = [&car] {
        car.engine().gear = 3;
        car.engine().angularMomentum = 4.0f;
        car.engine().angularVelocity = 10.0f;
        for (gaVehicleWheel& w : car.wheelSet())
            w.spinRate = 7.0f;
    };
    spin();
    car.setClamped(true);
    EXPECT_TRUE(car.body().disabled);
    EXPECT_TRUE(car.engine().disabled);
    EXPECT_EQ(car.engine().gear, gaVehicleEngine::kNeutral);
    EXPECT_EQ(car.engine().angularMomentum, 0.0f);
    EXPECT_EQ(car.engine().angularVelocity, 0.0f);
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_TRUE(w.disabled);
        EXPECT_EQ(w.spinRate, 0.0f);
    }

    // Clamping zeroed the speeds, so the values are written again while the car is still clamped.
    // Without that, an unclamping that reset them would pass unseen.
    spin();
    car.setClamped(false);
    EXPECT_FALSE(car.body().disabled);
    EXPECT_EQ(car.engine().gear, 3);
    EXPECT_EQ(car.engine().angularVelocity, 10.0f);
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_FALSE(w.disabled);
        EXPECT_EQ(w.spinRate, 7.0f);
    }
}

TEST_F(gaCarAssemblyTest, PlacingTheCarStopsItsWheelsAndEngineAndWakesIt)
{
    gaCar& car = makeCar();
    // Clamped first, so that waking is a real change; gear and spin follow, because clamping would
    // reset them.
    car.setClamped(true);
    car.engine().gear = 4;
    car.wheel(2).spinRate = 3.0f;
    car.body().linearMomentum = {5.0f, 0.0f, 0.0f};
    geF44m there = geF44m::identity;
    there.setPosition({1.0f, 2.0f, 3.0f});
    car.setTransform(there);
    EXPECT_FALSE(car.body().disabled);
    EXPECT_EQ(car.engine().gear, gaVehicleEngine::kNeutral);
    EXPECT_EQ(car.wheel(2).spinRate, 0.0f);
    EXPECT_EQ(car.body().velocity, geF3v());
}

TEST_F(gaCarAssemblyTest, TheRestTestNeedsAContactAndOnItsSideIgnoresTheThrottle)
{
    gaCar& car = makeCar();
    const float droop = car.wheel(0).maxDroop;
    struct Case
    {
        const char* name;
        bool touching;
        int wheelsDown;
        float throttle;
        float push; // N, along the car on each wheel
        bool resting;
    };
    // Without a contact the car is not resting. With one, the rows with two wheels down or none
    // rest even at full throttle; with three or four down, resting takes throttle that produces no
    // push, so a car standing with the throttle released does not count.
    const Case cases[] = {
        {"nothing touched", false, 0, 0.0f, 0.0f, false},
        {"on its side, full throttle", true, 2, 1.0f, 5000.0f, true},
        {"on its roof", true, 0, 1.0f, 0.0f, true},
        {"on its wheels, no throttle", true, 4, 0.0f, 0.0f, false},
        {"on its wheels, throttle, no push", true, 4, 1.0f, 0.0f, true},
        {"on three wheels, throttle, pushing", true, 3, 1.0f, 500.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        car.contact = c.touching ? &touch : nullptr;
        car.controls().throttle = c.throttle;
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        {
            gaVehicleWheel& wheel = car.wheel(w);
            // Zero compression puts the first wheelsDown wheels on the ground, and twice the full
            // droop puts the rest out of reach. All four get the push either way, so 500 N each
            // makes 2000 N.
            wheel.compression = w < c.wheelsDown ? 0.0f : -2.0f * droop;
            wheel.longitudinalForce = {0.0f, 0.0f, c.push};
        }
        EXPECT_EQ(car.isResting(), c.resting);
    }
}

// Each of these would be divided by somewhere: the car is refused whole,
// said in one line, rather than fed to the solvers as infinities.
TEST_F(gaCarAssemblyTest, ADescriptionThatLeavesAMassOrInertiaAtZeroIsRefused)
{
    using Change = void (*)(gaVehicleDescription&);
    struct Case
    {
        const char* log; // after "gaCarModel: Car0 has no positive "
        Change change;
    };
    // The sprung mass is tried at zero, below zero and as NaN, which a check written as mass <= 0
    // would let through. Moving the centre of gravity a whole car length back or forward puts it
    // beyond the wheels, so the opposite axle's share of the mass goes negative.
    const Case cases[] = {
        {"sprung mass", [](gaVehicleDescription& d) { d.chassis.TotalMass = 400.0f; }}, // twice the unsprung masses
        {"sprung mass", [](gaVehicleDescription& d) { d.chassis.TotalMass = 300.0f; }},
        {"sprung mass", [](gaVehicleDescription& d) { d.chassis.TotalMass = std::nanf(""); }},
        {"body inertia about y", [](gaVehicleDescription& d) { d.chassis.MomentOfInertia.y = 0.0f; }},
        {"body inertia about x",
            [](gaVehicleDescription& d) {
                d.chassis.UseCuboidMOI = true;
                d.dimensions.Height = 0.0f;
            }},
        {"front corner mass", [](gaVehicleDescription& d) { d.chassis.CentreOfGravity.z = -d.dimensions.Length; }},
        {"rear corner mass", [](gaVehicleDescription& d) { d.chassis.CentreOfGravity.z = d.dimensions.Length; }},
        {"front wheel inertia", [](gaVehicleDescription& d) { d.frontAxle.WheelMOI = 0.0f; }},
        {"rear wheel inertia", [](gaVehicleDescription& d) { d.rearAxle.WheelMOI = -1.0f; }},
        {"engine inertia", [](gaVehicleDescription& d) { d.engine.EngineInertia = 0.0f; }},
    };
    // A car without a start transform logs a warning of its own, which would spoil the exact log
    // comparisons below.
    enBroker::instance().setMatrix(enName("Race/Car0/Transform"), geF44m::identity);
    const enName name("Car0");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.log);
        gaVehicleDescription d = defaultSet();
        c.change(d);
        enLogCapture log;
        EXPECT_EQ(gaCarModel::instance().makeVehicle(0, name, d), nullptr);
        EXPECT_EQ(log.text(), std::string("gaCarModel: Car0 has no positive ") + c.log + "\n");
    }
    enLogCapture log;
    // The unchanged set builds silently under the same conditions, so the refusals above come from
    // the changes alone.
    const std::unique_ptr<gaVehicle> sound = gaCarModel::instance().makeVehicle(0, name, defaultSet());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(std::isfinite(sound->body().inverseMass));
}

TEST_F(gaCarAssemblyTest, AWheelEntitysNameFollowsItsCar)
{
    EXPECT_STREQ(gaVehicle::wheelEntityName(enName("Car3"), 1).getText(), "Car3/Wheel1");
}

// ---- force model ----------------------------------------------------------

class gaCarForceTest : public gaCarTest
{
protected:
    static gaVehicleDescription withDownForce(float minSpeed, float maxSpeed, float coeff)
    {
        gaVehicleDescription d = defaultSet();
        d.chassis.MinAerodynamicDownForceSpeed = minSpeed;
        d.chassis.MaxAerodynamicDownForceSpeed = maxSpeed;
        d.chassis.AerodynamicDownForceCoeff = coeff;
        return d;
    }
    // A car with this sprung mass: four unsprung masses of 25 kg.
    static gaVehicleDescription withMass(gaVehicleDescription d, float sprung)
    {
        // TotalMass includes the four unsprung masses, 4 × 25 = 100 kg, so a sprung mass of 1000
        // needs 1100 here and leaves the body at 1000.
        d.frontAxle.UnsprungMass = 25.0f;
        d.rearAxle.UnsprungMass = 25.0f;
        d.chassis.TotalMass = sprung + 100.0f;
        return d;
    }
};

TEST_F(gaCarForceTest, ACarHangingAtRestFeelsOnlyItsWeight)
{
    floor.height = -100.0f; // far below every ray
    // Down force is enabled with a 10 m/s minimum, so the test also shows that it adds nothing at
    // rest.
    gaCar& car = makeCar({0.0f, 5.0f, 0.0f}, withDownForce(10.0f, 50.0f, 1.0f));
    evaluate(car);
    const gaRigidBody& body = car.body();
    EXPECT_EQ(body.force, geF3v(0.0f, -body.mass * body.gravity, 0.0f));
    EXPECT_EQ(body.torque, geF3v());
    for (const gaVehicleWheel& w : car.wheelSet())
    {
        EXPECT_FALSE(w.reachesGround());
        EXPECT_EQ(w.load, 0.0f);
        EXPECT_EQ(w.suspensionForce, 0.0f);
    }
}

TEST_F(gaCarForceTest, DownForceGrowsWithForwardSpeedBetweenItsLimits)
{
    gaCar& car = makeCar({}, withMass(withDownForce(10.0f, 50.0f, 1.0f), 1000.0f));
    ASSERT_EQ(car.body().mass, 1000.0f);
    struct Case
    {
        const char* name;
        float forwardSpeed;
        bool upsideDown;
        float expected; // N along -up
    };
    // 50 and 60 m/s give the same force, so the speed is capped at the maximum. 7848 N equals 1000
    // × 9.81 × 0.8, and (50 - 10) / 50 is 0.8. Reversing turns the sign, and the 10 m/s minimum
    // holds there too, so -8 gives nothing.
    const Case cases[] = {
        {"level at 60 m/s", 60.0f, false, 7848.0f},
        {"at the top speed", 50.0f, false, 7848.0f},
        {"at the minimum speed", 10.0f, false, 0.0f},
        {"below the minimum speed", 5.0f, false, 0.0f},
        {"at rest", 0.0f, false, 0.0f},
        {"upside down", 60.0f, true, 0.0f},
        {"reversing fast: a lift", -60.0f, false, -7848.0f},
        {"reversing slowly", -8.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A half turn about z flips the up axis but leaves the forward axis on +z, so the upside
        // down row gets its zero from the pose, not the speed. The velocity must follow
        // setTransform, which clears it and sets the new axes.
        geF44m pose = geF44m::identity;
        if (c.upsideDown)
            pose.setRotation({0.0f, 0.0f, 1.0f}, 3.14159265f);
        car.setTransform(pose);
        car.body().velocity = car.body().worldZAxis * c.forwardSpeed;
        const float d = gaVehicleForceRegistrar::downForce(car, car.body().worldYAxis);
        EXPECT_NEAR(d, c.expected, 0.01f);
    }
}

TEST_F(gaCarForceTest, TheDefaultSetHasNoDownForceAndNoNaN)
{
    // At this height the default set rests on its springs over the floor at y = 0, so the finite
    // checks cover suspension and tyre terms too.
    gaCar& car = makeCar({0.0f, 0.63f, 0.0f});
    car.body().velocity = {0.0f, 0.0f, 60.0f};
    EXPECT_EQ(gaVehicleForceRegistrar::downForce(car, car.body().worldYAxis), 0.0f);
    evaluate(car);
    for (float v : {car.body().force.x, car.body().force.y, car.body().force.z, car.body().torque.x,
             car.body().torque.y, car.body().torque.z})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(gaCarForceTest, SwappingTwoWheelsForcesKeepsTheTotalButNotTheTorque)
{
    gaCar& car = makeCar({0.0f, 5.0f, 0.0f});
    auto sum = [&car](const geF3v& first, const geF3v& second) {
        for (gaVehicleWheel& w : car.wheelSet())
        {
            w.suspensionForce = 0.0f;
            w.lateralForce = geF3v();
            w.aligningMoment = 0.0f;
        }
        car.wheel(0).longitudinalForce = first;
        car.wheel(3).longitudinalForce = second;
        sumForces(car);
        return std::pair(car.body().force, car.body().torque);
    };
    // Both runs total (200, -weight, 1000), but the torques differ by (r0 - r3) × (F0 - F3), with
    // r the mount offsets. Equal totals also show that each sum starts afresh instead of adding to
    // the last.
    const auto [forceA, torqueA] = sum({0.0f, 0.0f, 1000.0f}, {200.0f, 0.0f, 0.0f});
    const auto [forceB, torqueB] = sum({200.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f});
    EXPECT_EQ(forceA, forceB);
    EXPECT_GT((torqueA - torqueB).length(), 100.0f);
}

TEST_F(gaCarForceTest, AligningMomentsTurnTheCarAndPushItNowhere)
{
    gaCar& car = makeCar({0.0f, 5.0f, 0.0f});
    for (gaVehicleWheel& w : car.wheelSet())
    {
        w.suspensionForce = 0.0f;
        w.lateralForce = geF3v();
        w.longitudinalForce = geF3v();
        w.aligningMoment = 0.0f;
    }
    const geF3v weight{0.0f, -car.body().mass * car.body().gravity, 0.0f};
    struct Case
    {
        const char* name;
        float left;  // wheel 0's moment, N·m
        float right; // wheel 1's moment
        float yaw;   // torque about the up axis
    };
    // A cambered front axle standing still: mirrored moments.
    const Case cases[] = {
        {"mirrored", 40.0f, -40.0f, 0.0f},
        {"one wheel", 30.0f, 0.0f, 30.0f},
        {"alike", -25.0f, -25.0f, -50.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        car.wheel(0).aligningMoment = c.left;
        car.wheel(1).aligningMoment = c.right;
        sumForces(car);
        EXPECT_EQ(car.body().force, weight);
        EXPECT_EQ(car.body().torque, geF3v(0.0f, c.yaw, 0.0f));
    }
}
} // namespace
