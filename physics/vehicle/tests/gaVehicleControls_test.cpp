/*
 * Tests how a car's controls carry input from the controller to the car and feedback from the car
 * to the broker. One half writes controller fields, calls update and reads the copied values,
 * requests and broker flags; the other hands updateForceFeedback a hand-made wheel input and reads
 * the strengths published under "ForceFeedback/Car0". Rumble and push depend on earlier calls on
 * the same controls, so a test either keeps one car through ordered steps or makes a new one for
 * each case. Feedback strength and the gate maker are set before the car is made.
 */
#include "physics/vehicle/tests/gaCarTest.h"

#include <gtest/gtest.h>

namespace
{
float brokerFloat(const char* key)
{
    return enBroker::instance().getFloat(enName(key));
}

class gaVehicleControlsTest : public gaCarTest
{
protected:
    // Front wheels on one surface, loaded, with no bump.
    static gaForceFeedbackInput level(std::int32_t surface)
    {
        gaForceFeedbackInput in;
        for (auto& w : in.front)
            w.surface = surface;
        in.sideAxis = {1.0f, 0.0f, 0.0f};
        return in;
    }
};
} // namespace

TEST_F(gaVehicleControlsTest, FeedbackIsSwitchedOnOnlyFromAHundredthOfStrength)
{
    const std::pair<float, bool> cases[] = {{0.005f, false}, {0.01f, true}, {0.5f, true}};
    for (const auto& [strength, enabled] : cases)
    {
        SCOPED_TRACE(strength);
        // Without a fresh world, an "Enabled" written in one round would still be defined in the
        // next.
        resetWorld();
        enBroker::instance().setFloat(enName("Controller/ForceFeedback/Strength"), strength);
        makeCar();
        // Below the threshold the key is not written as false but left undefined, so readers have
        // to cope with its absence.
        EXPECT_EQ(enBroker::instance().isDefined(enName("Controller/ForceFeedback/Enabled")), enabled);
        EXPECT_EQ(enBroker::instance().getBool(enName("Controller/ForceFeedback/Enabled")), enabled);
    }
}

TEST_F(gaVehicleControlsTest, SetUpGivesTheControllerTheCarsSteeringAndTheVibrationFrequency)
{
    gaVehicleDescription d = defaultSet();
    // Four different values, so that two swapped fields would show.
    d.steering.MinSpeed = 3.0f;
    d.steering.MaxSpeed = 40.0f;
    d.steering.SteerScale = 0.7f;
    d.steering.MaxSteer = 0.45f;
    gaCar& car = makeCar({}, d);
    const enController_Car& c = car.controls().controller();
    EXPECT_EQ(c.minSpeed, 3.0f);
    EXPECT_EQ(c.maxSpeed, 40.0f);
    EXPECT_EQ(c.steerScale, 0.7f);
    EXPECT_EQ(c.maxSteer, 0.45f);
    EXPECT_EQ(brokerFloat("ForceFeedback/Car0/VibrationFrequency"), 14.0f);
    EXPECT_EQ(c.getControlBlock(), gaVehicleControls::kControlBlock);
    EXPECT_FALSE(enBroker::instance().getBool(enName("Controller/Pause")));
}

TEST_F(gaVehicleControlsTest, UpdateCopiesTheControllerAndPassesRequestsOn)
{
    gaCar& car = makeCar();
    enController_Car& c = car.controls().controller();
    c.accelerator = 0.75f;
    c.brake = 0.25f;
    c.handbrake = 1.0f;
    c.steering = -0.3f;
    c.gearUp = true;
    c.gearUpHeld = true;
    c.lookBack = true;
    c.uKey = true;
    c.tyreType = 2;
    c.pause = true;
    car.body().velocity = {0.0f, 0.0f, 12.0f};
    car.controls().update();
    const gaVehicleControls& k = car.controls();
    EXPECT_EQ(k.throttle, 0.75f);
    EXPECT_EQ(k.brake, 0.25f);
    EXPECT_EQ(k.handbrake, 1.0f);
    EXPECT_EQ(k.steering, -0.3f);
    EXPECT_TRUE(k.gearUp);
    EXPECT_FALSE(k.gearDown);
    EXPECT_TRUE(k.holdGear);
    EXPECT_TRUE(k.uKey);
    EXPECT_FALSE(k.fire);
    EXPECT_EQ(k.tyreType, 2);
    // This one runs the other way: update writes the car's speed along its own forward axis back
    // into the controller.
    EXPECT_EQ(c.forwardSpeed, 12.0f);
    EXPECT_TRUE(enBroker::instance().getBool(enName("Controller/Pause")));
    EXPECT_TRUE(enBroker::instance().getBool(enName("Camera0/Rear")));
    EXPECT_FALSE(enBroker::instance().getBool(enName("Camera0/Next")));
}

TEST_F(gaVehicleControlsTest, ItsGateComesFromTheInstalledMakerAndHasTheLastWord)
{
    // With no maker the base gate lets the controller's values through.
    const gaRaceStateGate::Maker before = gaRaceStateGate::installMaker(nullptr);
    gaCar& plain = makeCar();
    plain.controls().controller().accelerator = 0.75f;
    plain.controls().update();
    EXPECT_EQ(plain.controls().throttle, 0.75f);
    EXPECT_EQ(plain.controls().gate->carEntity(), enName("Car0"));

    struct NoThrottle : gaRaceStateGate
    {
        using gaRaceStateGate::gaRaceStateGate;
        // The throttle can only end at zero if the gate is applied after the controller's 0.75 has
        // been copied.
        void apply(gaVehicleControls& controls) override { controls.throttle = 0.0f; }
    };
    std::vector<enName> madeFor;
    // The lambda holds a reference to the local list, so it must be replaced before the test
    // returns, as the next installMaker does.
    gaRaceStateGate::installMaker([&madeFor](enName car) {
        madeFor.push_back(car);
        return std::make_unique<NoThrottle>(car);
    });
    gaCar& gated = makeCar();
    gated.controls().controller().accelerator = 0.75f;
    gated.controls().update();
    EXPECT_EQ(gated.controls().throttle, 0.0f);
    // The maker ran exactly once, and was given the car entity's name.
    EXPECT_EQ(madeFor, std::vector<enName>{enName("Car0")});

    // A maker that makes nothing leaves the base gate.
    gaRaceStateGate::installMaker([](enName) { return std::unique_ptr<gaRaceStateGate>(); });
    gaCar& unmade = makeCar();
    unmade.controls().controller().accelerator = 0.5f;
    unmade.controls().update();
    EXPECT_EQ(unmade.controls().throttle, 0.5f);
    gaRaceStateGate::installMaker(before);
}

TEST_F(gaVehicleControlsTest, AResetRequestPlacesTheCarAtTheControllersPose)
{
    gaCar& car = makeCar();
    enController_Car& c = car.controls().controller();
    c.resetPose.setPosition({5.0f, 1.0f, -3.0f});
    car.body().velocity = {0.0f, 0.0f, 12.0f};
    // A pose alone does nothing: without the request this update leaves the car at the origin.
    car.controls().update();
    EXPECT_EQ(car.body().position, geF3v());
    c.reset = true;
    car.controls().update();
    EXPECT_TRUE(car.controls().resetCopy);
    EXPECT_EQ(car.controls().resetTransform.position(), geF3v(5.0f, 1.0f, -3.0f));
    EXPECT_EQ(car.body().position, geF3v(5.0f, 1.0f, -3.0f));
    EXPECT_EQ(car.body().velocity, geF3v());
}

TEST_F(gaVehicleControlsTest, SurfaceChangesUnderBothFrontWheelsRumble)
{
    gaVehicleControls& k = makeCar().controls();
    struct Step
    {
        const char* name;
        std::int32_t left, right;
        float vibration;
    };
    // The steps build on each other and must stay in this order. Going from surface 0 to 2 gives
    // 0.9 × 0.3 = 0.27. While the front wheels disagree there is no new rumble and the old one
    // fades by 0.002 to 0.268. Going back gives 0.03, which replaces what was left instead of
    // adding to it.
    const Step steps[] = {
        {"first surface sets quietly", 0, 0, 0.0f},
        {"onto a rougher surface", 2, 2, (1.0f - 0.1f) * 0.3f},
        {"wheels on different surfaces", 0, 2, 0.27f - 0.002f},
        {"back to a smoother one", 0, 0, 0.03f},
        {"unknown surface", 7, 7, 0.0f},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        gaForceFeedbackInput in = level(0);
        in.front[0].surface = s.left;
        in.front[1].surface = s.right;
        k.updateForceFeedback(in, nullptr);
        EXPECT_NEAR(brokerFloat("ForceFeedback/Car0/VibrationStrength"), s.vibration, 1e-6f);
    }
    // Even a surface that causes no rumble is remembered as the last one.
    EXPECT_EQ(k.lastFrontSurface, 7);
}

TEST_F(gaVehicleControlsTest, SpringFollowsGripAndWaterAndVanishesInASlide)
{
    gaCar& car = makeCar();
    struct Case
    {
        const char* name;
        float grip, water;
        geF3v velocity;
        float spring;
    };
    // The spring is half the grip ratio, held to at most 1: a grip of 4 would give 2. Deep water
    // adds to it, 0.25 at a depth of 0.325, while 0.1 adds nothing. A slide needs speed as well as
    // angle: 5 m/s sideways at 10 forward counts, but 0.5 at 0.5 does not, although its angle is
    // steeper.
    const Case cases[] = {
        {"full grip gives half", 1.0f, 0.0f, {0.0f, 0.0f, 10.0f}, 0.5f},
        {"shallow water", 1.0f, 0.1f, {0.0f, 0.0f, 10.0f}, 0.5f},
        {"deep water", 1.0f, 0.325f, {0.0f, 0.0f, 10.0f}, 0.75f},
        {"capped", 4.0f, 0.0f, {0.0f, 0.0f, 10.0f}, 1.0f},
        {"sliding", 1.0f, 0.0f, {5.0f, 0.0f, 10.0f}, 0.0f},
        {"slow sideways, not sliding", 1.0f, 0.0f, {0.5f, 0.0f, 0.5f}, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaForceFeedbackInput in = level(0);
        for (auto& w : in.front)
        {
            w.gripRatio = c.grip;
            w.waterDepth = c.water;
        }
        car.body().velocity = c.velocity;
        car.controls().updateForceFeedback(in, nullptr);
        EXPECT_NEAR(brokerFloat("ForceFeedback/Car0/SpringStrength"), c.spring, 1e-6f);
    }
}

TEST_F(gaVehicleControlsTest, BumpsRumbleByCompressionRateAndVibrationStaysAtMostOne)
{
    // The values fit (|rate| - 2) / 8 held between 0 and 1: 6 gives 4 / 8 = 0.5, -10 gives 8 / 8 =
    // 1, and 30 is cut to 1. The sign does not matter, so rebound rumbles like compression.
    const std::pair<float, float> cases[] = {{2.0f, 0.0f}, {6.0f, 0.5f}, {-10.0f, 1.0f}, {30.0f, 1.0f}};
    for (const auto& [rate, rumble] : cases)
    {
        SCOPED_TRACE(rate);
        // A new car for each rate, so that no rumble or remembered surface carries over.
        gaVehicleControls& k = makeCar().controls();
        gaForceFeedbackInput in = level(0);
        for (auto& w : in.front)
        {
            w.compression = 0.05f;
            w.compressionRate = rate;
        }
        k.updateForceFeedback(in, nullptr);
        EXPECT_NEAR(brokerFloat("ForceFeedback/Car0/VibrationStrength"), rumble, 1e-6f);
        // A surface rumble on top never lifts it past 1.
        in.front[0].surface = in.front[1].surface = 2;
        // The first call only set the starting surface, so this is the one that sees a change from
        // 0 to 2.
        k.updateForceFeedback(in, nullptr);
        EXPECT_LE(brokerFloat("ForceFeedback/Car0/VibrationStrength"), 1.0f);
    }
    // A wheel off the ground feels no bump.
    gaVehicleControls& k = makeCar().controls();
    gaForceFeedbackInput in = level(0);
    in.front[0].compressionRate = in.front[1].compressionRate = 10.0f;
    // Only the left wheel is compressed. A rate of 10 would give full rumble with both wheels
    // down, yet one wheel in the air is enough to bring it to zero.
    in.front[0].compression = 0.05f;
    k.updateForceFeedback(in, nullptr);
    EXPECT_EQ(brokerFloat("ForceFeedback/Car0/VibrationStrength"), 0.0f);
}

TEST_F(gaVehicleControlsTest, ASidewaysKnockPushesAndHalvesEachStep)
{
    gaVehicleControls& k = makeCar().controls();
    touch.hardestHit.value = -2.0f; // 0.5 + 0.2 × 7.5, against the side
    touch.hardestHit.b = {1.0f, 0.0f, 0.0f};
    // The push points against the hit's normal and halves with each call. After -0.0125 the next
    // half, -0.00625, is small enough to be written as exactly zero.
    const float written[] = {-0.2f, -0.1f, -0.05f, -0.025f, -0.0125f, 0.0f};
    const gaContactSummary* contact = &touch;
    for (float expected : written)
    {
        SCOPED_TRACE(expected);
        k.updateForceFeedback(level(0), contact);
        EXPECT_NEAR(brokerFloat("ForceFeedback/Car0/HorizontalPush"), expected, 1e-6f);
        // Only the first step sees the knock; a contact kept on would push anew instead of fading.
        contact = nullptr;
    }
    // A knock along the car does not push the wheel.
    touch.hardestHit.b = {0.0f, 0.0f, 1.0f};
    k.updateForceFeedback(level(0), &touch);
    EXPECT_EQ(brokerFloat("ForceFeedback/Car0/HorizontalPush"), 0.0f);
}
