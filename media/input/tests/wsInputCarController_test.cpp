/*
 * Checks how the input manager's step turns keys, buttons and axes into the accelerator, brake,
 * handbrake, steering and command flags of a car controller. A test edits the response parameters,
 * calls start(), writes its bindings and then calls makeCar(), which publishes the parameters and
 * the device map. From there it changes the scripted devices, calls step() and reads the result
 * from the controller's own fields. The handler object exists only after the first step, so a test
 * that inspects it has to step first. Rates are per second and a step is 1/30 s, which is where
 * the expected numbers come from.
 */
#include "media/input/wsInputCarController.h"

#include "framework/control/enController_Car.h"
#include "media/input/ControllerCarParams.h"
#include "media/input/tests/inputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using inputTest::rawAxis;
using P = ControllerCarParams;
// Used both as the Pause binding and as the key pressed in the flag test, so the two cannot drift
// apart.
constexpr int kKeyP = 25;

// The params member is a working copy: edits count for a car only if they are made before its
// makeCar() call, because a clone is what gets published.
class CarInputTest : public inputTest::InputFixture
{
protected:
    // A rate of 60 per second over 1/30 s moves a value by 2 in one step, enough even for steering
    // to cross from -1 to 1. Tests that measure a rate lower just that one and leave the others
    // instant.
    CarInputTest()
    {
        // Fast enough that one step reaches any target, unless a test slows it.
        for (P::Value rate : {P::DigitalSteerRiseRate, P::DigitalSteerFallRate, P::DigitalAccelRiseRate,
                              P::DigitalAccelFallRate, P::DigitalBrakeRiseRate, P::DigitalBrakeFallRate,
                              P::AnalogSteerRiseRate, P::AnalogSteerFallRate, P::AnalogAccelRiseRate,
                              P::AnalogAccelFallRate, P::AnalogBrakeRiseRate, P::AnalogBrakeFallRate,
                              P::HandbrakeRiseRate, P::HandbrakeFallRate})
            params.set(rate, 60.0f);
        // An exponent of 1 keeps the steering curve linear: with no dead zone an axis at 0.5 gives
        // 0.5.
        params.set(P::AnalogGamma, 1.0f);
    }

    // Publishes the settings and makes car 0 on the device map, its handler
    // made by the first step.
    std::unique_ptr<enController_Car> makeCar(int deviceMap, float maxSteer = 1.0f)
    {
        // The clone leaves params with the fixture, so a test can change it and publish again for
        // the next car.
        enBroker::instance().setXmlData(enName("Controller/Responses"), params.clone());
        setInt("Controller/DeviceMap/Player1", deviceMap);
        auto car = std::make_unique<enController_Car>(0, enController_Car::ControlBlock{});
        // Both limits are non-zero here because the steering penalties are fractions of them;
        // ZeroGeometryGivesNoNumberTroubles covers zero.
        car->maxSpeed = 20.0f;
        car->maxSteer = maxSteer;
        return car;
    }
    // Call this only after a step, since it dereferences the handler that the step makes. The
    // reference cast throws std::bad_cast if the handler is of another type, which fails the test
    // instead of returning null.
    static wsInputCarController& handlerOf(enController_Car& car)
    {
        return dynamic_cast<wsInputCarController&>(*car.getHandler());
    }
    // Writes two settings per binding, the type and the code. For example bind(0, "Accel", 1,
    // "Axis", 1) sets Controller/Car/Joystick0/Accel/Type to 1 and
    // Controller/Car/Joystick0/Accel/Axis to 1. The tests here pair type 1 with "Axis" and type 0
    // with "Button".
    static void bind(int joystick, const char* action, int type, const char* field, int code)
    {
        const std::string prefix = "Controller/Car/Joystick" + std::to_string(joystick) + "/" + action + "/";
        setInt((prefix + "Type").c_str(), type);
        setInt((prefix + field).c_str(), code);
    }

    ControllerCarParams params;
};

TEST_F(CarInputTest, HeldAcceleratorRisesByRateOver30PerStep)
{
    // 3 per second is 0.1 per step, so the pedal is full after about ten of the twelve steps and
    // the remaining ones check that it stays at 1.
    params.set(P::DigitalAccelRiseRate, 3.0f);
    start();
    auto car = makeCar(0);
    key(diKey::A, true);
    float expected = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        step();
        // Summed step by step in float, like the value under test, so that rounding builds up the
        // same way on both sides.
        expected = std::min(expected + 3.0f * wsInputCarController::kStep, 1.0f);
        EXPECT_FLOAT_EQ(car->accelerator, expected);
    }
    EXPECT_EQ(car->accelerator, 1.0f);
}

TEST_F(CarInputTest, PedalsFallAtTheirFallRate)
{
    // 6 per second is 0.2 per step: the first step after the release gives 0.8.
    params.set(P::DigitalBrakeFallRate, 6.0f);
    start();
    auto car = makeCar(0);
    key(diKey::Z, true);
    step();
    ASSERT_EQ(car->brake, 1.0f);
    key(diKey::Z, false);
    step();
    EXPECT_FLOAT_EQ(car->brake, 0.8f);
    // Four steps would bring 0.8 down to 0; the fifth shows that the pedal stops there and does
    // not go negative.
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(car->brake, 0.0f);
}

TEST_F(CarInputTest, AcceleratorAndBrakeTogetherBrake)
{
    // With the instant rates a single step would fill either pedal, so an accelerator still at 0
    // means the brake suppressed it and not that it was slow to rise.
    start();
    auto car = makeCar(0);
    key(diKey::A, true);
    key(diKey::Z, true);
    step();
    EXPECT_EQ(car->accelerator, 0.0f);
    EXPECT_EQ(car->brake, 1.0f);
}

// A control counts as digital while it has read only its end positions, which a plain switch could
// also give. The first value in between marks it as analog, and going back to an end position does
// not undo that. The rise rate changes with it, here from 60 to 1.5.
TEST_F(CarInputTest, FirstReadingBetweenTheExtremesSwitchesToAnalogForGood)
{
    params.set(P::AnalogAccelRiseRate, 1.5f);
    diHeadlessController& pad = machine.addController("Pedals");
    start();
    bind(0, "Accel", 1, "Axis", 1);
    // Maps 0 and 1 are the two keyboards, so 2 is the first game controller, the one bound above
    // as Joystick0.
    auto car = makeCar(2);
    const struct
    {
        const char* name;
        float position;
        bool analog;
    } readings[] = {
        {"rest", 0.0f, false}, {"full", 1.0f, false}, {"rest again", 0.0f, false},
        {"half", 0.5f, true},  {"full again", 1.0f, true},
    };
    for (const auto& reading : readings)
    {
        SCOPED_TRACE(reading.name);
        // The raw range ends at 65535, so full position reads 65535 / 32768 - 1, about 0.99997.
        // The "full" row therefore also checks that a value just short of 1 still counts as an end
        // position.
        pad.setAxis(1, std::min(rawAxis(reading.position), 65535));
        step();
        const wsInputResponse& response = handlerOf(*car).getActiveResponse();
        EXPECT_EQ(response.analog[wsInputResponse::kAccelerator], reading.analog);
        EXPECT_EQ(response.acceleratorRise, reading.analog ? 1.5f : 60.0f);
        // The switch is made per control: the accelerator's axis must not turn the brake analog.
        EXPECT_FALSE(response.analog[wsInputResponse::kBrake]);
    }
}

// Type 1 takes the joypad dead zone, while types 0 and 2 take the precision one. Neither the dead
// zone nor the gamma applies until the steering has been seen to be analog.
TEST_F(CarInputTest, DeadZoneByControllerTypeOnceSteeringIsAnalog)
{
    params.set(P::JoypadDeadZone, 0.25f);
    params.set(P::PrecisionDeadZone, 0.05f);
    params.set(P::AnalogGamma, 2.0f);
    const struct
    {
        const char* name;
        int type;
        float deadZone;
    } cases[] = {{"joypad", 1, 0.25f}, {"wheel", 0, 0.05f}, {"other type", 2, 0.05f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every row starts over, so that the controller added next is Joystick0 again, the one
        // that the type setting and the binding name.
        resetWorld();
        diHeadlessController& pad = machine.addController("Pad");
        start();
        setInt("Controller/Types/Joystick0", c.type);
        bind(0, "TurnRight", 1, "Axis", 0);
        auto car = makeCar(2);
        step();
        const wsInputResponse& response = handlerOf(*car).getActiveResponse();
        // Still digital after a step at rest: a dead zone of 0 and a gamma of 1 leave the reading
        // unshaped.
        EXPECT_EQ(response.steeringDeadZone, 0.0f);
        EXPECT_EQ(response.steeringGamma, 1.0f);
        pad.setAxis(0, rawAxis(0.5f));
        step();
        EXPECT_EQ(handlerOf(*car).getActiveResponse().steeringDeadZone, c.deadZone);
        EXPECT_EQ(handlerOf(*car).getActiveResponse().steeringGamma, 2.0f);
        // The car is destroyed while the manager is still up, the same order as in the other
        // tests, where the local car goes before the fixture.
        car.reset();
        manager.shutdown();
    }
}

// The expected values follow sign(x) * ((|x| - deadZone) / (1 - deadZone)) ^ gamma. For x = 0.55,
// dead zone 0.1 and gamma 2 that is (0.45 / 0.9) ^ 2 = 0.25. Rescaling by 1 - deadZone is what
// lets full deflection still reach 1. A dead zone of 1 would divide 0 by 0, and one of 1.5 would
// give -0.5 / -0.5 = 1, full lock, so both have to answer 0.
TEST_F(CarInputTest, SteeringCurve)
{
    const struct
    {
        const char* name;
        float x, deadZone, gamma, expected;
    } cases[] = {
        {"inside the dead zone", 0.09f, 0.1f, 1.0f, 0.0f},
        {"on the dead zone", 0.1f, 0.1f, 2.0f, 0.0f},
        {"on the dead zone, left", -0.1f, 0.1f, 2.0f, 0.0f},
        {"full, gamma 1", 1.0f, 0.1f, 1.0f, 1.0f},
        {"full, gamma 0.5", 1.0f, 0.1f, 0.5f, 1.0f},
        {"full, gamma 3", 1.0f, 0.3f, 3.0f, 1.0f},
        {"full left", -1.0f, 0.3f, 3.0f, -1.0f},
        {"half way, gamma 2", 0.55f, 0.1f, 2.0f, 0.25f},
        {"half way left, gamma 2", -0.55f, 0.1f, 2.0f, -0.25f},
        {"no dead zone", 0.5f, 0.0f, 1.0f, 0.5f},
        {"dead zone of 1", 1.0f, 1.0f, 1.0f, 0.0f},
        {"dead zone above 1", 1.0f, 1.5f, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A static function of its three arguments, so this test needs neither start() nor a car.
        const float target = wsInputCarController::steeringTarget(c.x, c.deadZone, c.gamma);
        EXPECT_FALSE(std::isnan(target));
        EXPECT_NEAR(target, c.expected, 1e-6f);
    }
}

// One-step flags are true only in the step that sees the key go down; held commands follow the
// key. The Up key appears twice because one press drives a flag of each kind.
TEST_F(CarInputTest, OneStepFlagsAndHeldCommands)
{
    start();
    // Written before the car is made, so the binding is in place when the first step makes the
    // handler.
    setInt("Controller/Car/Keyboard1/Pause", kKeyP);
    auto car = makeCar(0);
    const struct
    {
        const char* name;
        int key;
        // A pointer to member lets one loop check a different field of the controller in each row.
        bool enController_Car::*flag;
        bool oneStep;
    } cases[] = {
        {"pause", kKeyP, &enController_Car::pause, true},
        {"U key", 22, &enController_Car::uKey, true},
        {"gear up", diKey::Up, &enController_Car::gearUp, true},
        {"gear up held", diKey::Up, &enController_Car::gearUpHeld, false},
        {"gear down", diKey::Down, &enController_Car::gearDown, true},
        {"change view", diKey::F1, &enController_Car::changeView, true},
        {"reset", diKey::Backspace, &enController_Car::reset, true},
        {"look back", diKey::Insert, &enController_Car::lookBack, false},
        {"fire", diKey::Space, &enController_Car::fire, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        key(c.key, true);
        step();
        EXPECT_TRUE((*car).*c.flag);
        step();
        step();
        // This is the third step with the key down: a one-step flag has dropped by now, a held one
        // is still set.
        EXPECT_EQ((*car).*c.flag, !c.oneStep);
        key(c.key, false);
        step();
        EXPECT_FALSE((*car).*c.flag);
        key(c.key, true); // a new press is a new step
        step();
        EXPECT_TRUE((*car).*c.flag);
        // Leaves the key up, and seen as up, so that the next row begins with a real press even
        // when it uses the same key.
        key(c.key, false);
        step();
    }
}

TEST_F(CarInputTest, HandbrakeFollowsItsKeyAtItsRates)
{
    // 15 per second is 0.5 per step, so the handbrake needs exactly two steps to be full.
    params.set(P::HandbrakeRiseRate, 15.0f);
    start();
    auto car = makeCar(0);
    key(diKey::H, true);
    step();
    EXPECT_FLOAT_EQ(car->handbrake, 0.5f);
    step();
    EXPECT_EQ(car->handbrake, 1.0f);
}

// With device map -1 the car listens to every device but obeys one at a time. A change in a bound
// control hands over control; merely holding a button does not. The device that loses control is
// sent zero forces, so it does not go on shaking or pulling.
TEST_F(CarInputTest, TouchingAnotherDeviceMovesControlAndStillsTheFirst)
{
    diHeadlessController& first = machine.addController("First");
    diHeadlessController& second = machine.addController("Second");
    start();
    bind(0, "Accel", 0, "Button", 1);
    bind(1, "Accel", 0, "Button", 1);
    // The overall strength of 1 leaves the car's own values as they are, so a vibration of 0.5
    // arrives as 0.5 * 10000 = 5000.
    setFloat("Controller/ForceFeedback/Strength", 1.0f);
    setFloat("ForceFeedback/Car0/VibrationStrength", 0.5f);
    setFloat("ForceFeedback/Car0/VibrationFrequency", 4.0f);
    setFloat("ForceFeedback/Car0/Stiffness", 0.25f);
    setFloat("ForceFeedback/Car0/HorizontalPush", 0.75f);
    setFloat("ForceFeedback/Car0/SpringStrength", 0.5f);
    auto car = makeCar(-1);
    step();
    wsInputCarController& handler = handlerOf(*car);
    ASSERT_EQ(handler.getMapCount(), 4); // two keyboards, two game controllers
    EXPECT_EQ(handler.getActiveMap(), 0);

    first.setButton(1, true);
    step();
    EXPECT_EQ(handler.getActiveMap(), 2);
    EXPECT_EQ(car->accelerator, 1.0f);
    // One change on the device in control and none on the other: forces go only to the active
    // device.
    ASSERT_EQ(first.effect(diEffectType::sine)->changes.size(), 1u);
    EXPECT_EQ(first.effect(diEffectType::sine)->changes[0].magnitude, 5000u);
    EXPECT_TRUE(second.effect(diEffectType::sine)->changes.empty());

    // Held, but unchanged: control stays.
    step();
    EXPECT_EQ(handler.getActiveMap(), 2);

    second.setButton(5, true); // a button nothing is bound to: no change
    step();
    EXPECT_EQ(handler.getActiveMap(), 2);
    second.setButton(1, true);
    step();
    EXPECT_EQ(handler.getActiveMap(), 3);
    const diHeadlessEffectRecord& sine = *first.effect(diEffectType::sine);
    // Several steps have passed, yet there are just two changes, the first value and the stilling
    // one, because an unchanged value is not sent again.
    ASSERT_EQ(sine.changes.size(), 2u);
    EXPECT_EQ(sine.changes[1].magnitude, 0u);
    EXPECT_EQ(sine.changes[1].period, 1000000u); // 1 Hz
    EXPECT_EQ(first.effect(diEffectType::friction)->changes.back().positiveCoefficient, 0);
    EXPECT_EQ(first.effect(diEffectType::constantForce)->changes.back().force, 0);
    EXPECT_EQ(first.effect(diEffectType::spring)->changes.back().positiveCoefficient, 0);
    ASSERT_EQ(second.effect(diEffectType::spring)->changes.size(), 1u);
    EXPECT_EQ(second.effect(diEffectType::spring)->changes[0].positiveCoefficient, 5000);

    // The keyboard takes over as soon as it is touched: Z brakes on
    // keyboard 1 only, K on keyboard 2 only.
    key(diKey::Z, true);
    // Both controller buttons are still down here, which does not keep control from moving to the
    // keyboard.
    step();
    EXPECT_EQ(handler.getActiveMap(), 0);
    EXPECT_EQ(car->brake, 1.0f);
    key(diKey::Z, false);
    // The release gets a step of its own, so that K is the only change in the step that must
    // select keyboard 2.
    step();
    key(diKey::K, true);
    step();
    EXPECT_EQ(handler.getActiveMap(), 1);
}

// The car still gets a handler, but one with no device maps, so whatever another driver writes
// into the controller survives the step.
TEST_F(CarInputTest, DeviceMapsBelowMinusOneWriteNothing)
{
    start();
    for (int deviceMap : {-2, -3, -100})
    {
        SCOPED_TRACE(deviceMap);
        auto car = makeCar(deviceMap);
        key(diKey::A, true);
        step();
        EXPECT_EQ(handlerOf(*car).getMapCount(), 0);
        // Written after the step that made the handler, with A still held: had the handler any
        // device, the next step would overwrite both values. The comparison is exact because
        // nothing may touch them.
        car->accelerator = 0.4f; // as a computer driver would
        car->steering = -0.2f;
        step();
        EXPECT_EQ(car->accelerator, 0.4f);
        EXPECT_EQ(car->steering, -0.2f);
    }
}

TEST_F(CarInputTest, DeviceMapPicksOneDevice)
{
    machine.addController("Pad");
    start();
    const struct
    {
        int deviceMap;
        int accelKey;
        const char* name;
    } cases[] = {{0, diKey::A, "keyboard 1"}, {1, diKey::Q, "keyboard 2"}};
    // Gives the two keyboards different accelerator keys, so that each row can press the wrong one
    // first.
    setInt("Controller/Car/Keyboard2/Accel", diKey::Q);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The row before leaves both A and Q down; without this the second car would accelerate
        // before its own key is pressed.
        machine.releaseAllKeys();
        auto car = makeCar(c.deviceMap);
        step();
        EXPECT_EQ(handlerOf(*car).getMapCount(), 1);
        key(c.accelKey == diKey::A ? diKey::Q : diKey::A, true); // the other keyboard's key
        step();
        EXPECT_EQ(car->accelerator, 0.0f);
        key(c.accelKey, true);
        step();
        EXPECT_EQ(car->accelerator, 1.0f);
    }
    // A game controller the holder does not list reads nothing.
    auto car = makeCar(9);
    // A and Q are still held from the last row. The map is counted, but neither its missing device
    // nor the keyboards move the car.
    step();
    EXPECT_EQ(handlerOf(*car).getMapCount(), 1);
    EXPECT_EQ(car->accelerator, 0.0f);
}

// Above the minimum speed the angle is scaled by maxSpeed / (maxSpeed + steerScale * (speed -
// minSpeed)). At 15 that is 20 / (20 + 2 * 10) = 0.5, giving -0.25; at 45 it is 20 / 100, giving
// -0.1. At or below the minimum, reversing included, the full angle applies. Right is negative.
TEST_F(CarInputTest, SteeringAngleNarrowsWithSpeed)
{
    start();
    auto car = makeCar(0, 0.5f);
    car->minSpeed = 5.0f;
    car->maxSpeed = 20.0f;
    car->steerScale = 2.0f;
    key(diKey::Right, true);
    const struct
    {
        const char* name;
        float speed;
        float angle;
    } cases[] = {
        {"standing", 0.0f, -0.5f},
        {"reversing", -10.0f, -0.5f},
        {"at the minimum speed", 5.0f, -0.5f},
        {"at minimum + maximum / scale", 15.0f, -0.25f},
        {"faster", 45.0f, -0.5f * 20.0f / 100.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The key stays down throughout, so the speed is the only thing that differs between rows.
        car->forwardSpeed = c.speed;
        step();
        EXPECT_FLOAT_EQ(car->steering, c.angle);
    }
    key(diKey::Right, false);
    key(diKey::Left, true);
    car->forwardSpeed = 0.0f;
    // One step takes the steering from full right to full left, and the sign turns positive.
    step();
    EXPECT_FLOAT_EQ(car->steering, 0.5f);
}

// The penalty is speed / maxSpeed * 0.5 plus the steering's share of full lock * 1, limited to
// 0.6. It slows the move away from the centre by (1 - penalty) and speeds up the return by (1 +
// penalty).
TEST_F(CarInputTest, SteeringRatesSlowWithSpeedAndAngle)
{
    params.set(P::DigitalSteerRiseRate, 3.0f);
    params.set(P::DigitalSteerFallRate, 6.0f);
    params.set(P::SpeedSteerRatePenalty, 0.5f);
    params.set(P::AngleSteerRatePenalty, 1.0f);
    params.set(P::MaxSteerRatePenalty, 0.6f);
    start();
    auto car = makeCar(0, 0.5f);
    car->maxSpeed = 20.0f;
    car->forwardSpeed = 20.0f; // speed penalty 0.5
    key(diKey::Right, true);
    step();
    // Rise at (1 - 0.5) x 3 per second from the centre.
    float current = 0.5f * 3.0f / 30.0f;
    // 0.5 * 3 / 30 = 0.05 of full lock, times the maximum steer of 0.5, gives -0.025.
    EXPECT_FLOAT_EQ(car->steering, -current * 0.5f);
    step();
    // The angle adds |angle| / max steer x 1, capped at 0.6 in all.
    const float penalty = std::min(0.5f + current, 0.6f);
    // The penalty is now 0.5 + 0.05 = 0.55, so this adds 0.45 * 0.1 = 0.045 and makes 0.095. The
    // penalty uses the steering from before the step, which is why it is worked out first.
    current += (1.0f - penalty) * 3.0f / 30.0f;
    EXPECT_FLOAT_EQ(car->steering, -current * 0.5f);

    // Back towards the centre at the fall rate, raised by the penalty.
    key(diKey::Right, false);
    step();
    const float back = std::min(0.5f + current, 0.6f);
    // 1.595 * 0.2 = 0.319 is more than the 0.095 left, so the steering has to stop at the centre
    // instead of swinging to the other side.
    current -= (1.0f + back) * 6.0f / 30.0f;
    EXPECT_FLOAT_EQ(car->steering, -std::max(current, 0.0f) * 0.5f);
}

// The penalties relate speed to maxSpeed and angle to maxSteer, so a zero limit invites 0 / 0. The
// steering must stay at exactly 0 in all three rows, even where maxSteer is 0.5 and only the speed
// limit is missing.
TEST_F(CarInputTest, ZeroGeometryGivesNoNumberTroubles)
{
    start();
    const struct
    {
        const char* name;
        float maxSpeed, maxSteer;
    } cases[] = {{"no maximum speed", 0.0f, 0.5f}, {"no maximum steer", 20.0f, 0.0f}, {"neither", 0.0f, 0.0f}};
    params.set(P::SpeedSteerRatePenalty, 1.0f);
    params.set(P::AngleSteerRatePenalty, 1.0f);
    params.set(P::MaxSteerRatePenalty, 1.0f);
    key(diKey::Right, true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto car = makeCar(0, c.maxSteer);
        car->maxSpeed = c.maxSpeed;
        // Repeated because the steering of one step feeds the next, where a bad value would carry
        // on. NaN equals nothing, so the comparison catches it as well.
        for (int i = 0; i < 3; ++i)
        {
            step();
            EXPECT_EQ(car->steering, 0.0f);
        }
    }
}

// Both controllers have index 0 and so share the Player1 map. One car reading the key must not use
// it up for the other in the same step.
TEST_F(CarInputTest, TwoCarsOfOneIndexAreBothDriven)
{
    start();
    auto first = makeCar(0);
    auto second = makeCar(0);
    key(diKey::A, true);
    step();
    EXPECT_EQ(first->accelerator, 1.0f);
    EXPECT_EQ(second->accelerator, 1.0f);
}

TEST_F(CarInputTest, NoResponseSettingsMeanNothingMoves)
{
    start();
    setInt("Controller/DeviceMap/Player1", 0);
    // Built without makeCar(), which would publish Controller/Responses. The device map is set and
    // the keys are held, so the missing response settings are all that keeps the car still.
    enController_Car car(0, {});
    key(diKey::A, true);
    key(diKey::Right, true);
    step();
    step();
    EXPECT_EQ(car.accelerator, 0.0f);
    EXPECT_EQ(car.steering, 0.0f);
}

} // namespace
