/*
 * Checks how key and joystick bindings in the broker turn into one car input sample. A test
 * scripts keys, buttons and axes on the headless machine, writes bindings under "Controller/Car/",
 * builds a map and reads a sample through read(). The fixture empties the broker and the machine
 * around each test, so bindings do not carry over. The last test goes the other way and follows
 * force feedback from the map to the device.
 */
#include "media/input/wsInputJoystickMap.h"
#include "media/input/wsInputKeyboardMap.h"

#include "media/input/tests/inputFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using inputTest::rawAxis;

class ActionMapTest : public inputTest::InputFixture
{
protected:
    // A key or axis set on the machine reaches the map only after the manager has polled it, hence
    // the step before each sample.
    wsInputCarSample read(wsInputActionMap& map)
    {
        step(); // the keyboard and game controllers are read
        wsInputCarSample sample;
        map.readSample(sample);
        return sample;
    }

    // Binds an action of joystick 0.
    static void bind(const char* action, int type, const char* field, int code)
    {
        // Type selects the kind of binding: 0 is a button, 1 and 2 are axes and 3 is a key. The
        // code goes under the name that fits the kind. The tests bind before they build the map.
        const std::string prefix = std::string("Controller/Car/Joystick0/") + action + "/";
        setInt((prefix + "Type").c_str(), type);
        setInt((prefix + field).c_str(), code);
    }
};

TEST_F(ActionMapTest, EmptyBrokerGetsTheDefaultKeysSavedInKeys)
{
    const wsInputKeyboardMap map(0);
    struct Case
    {
        wsInputAction action;
        const char* name;
        int code;
    };
    // Pause has no key by default, which is stored as -1. gearUp2 has no name of its own and
    // shares GearUp's entry, so both give 200.
    const Case cases[] = {
        {wsInputAction::accelerator, "Accel", 30}, {wsInputAction::brake, "Brake", 44},
        {wsInputAction::turnLeft, "TurnLeft", 203}, {wsInputAction::turnRight, "TurnRight", 205},
        {wsInputAction::gearUp, "GearUp", 200},    {wsInputAction::gearDown, "GearDown", 208},
        {wsInputAction::changeView, "ChangeView", 59}, {wsInputAction::lookBack, "LookBack", 210},
        {wsInputAction::reset, "Reset", 14},        {wsInputAction::handbrake, "Handbrake", 35},
        {wsInputAction::fire, "Fire", 57},          {wsInputAction::pause, "Pause", -1},
        {wsInputAction::gearUp2, "GearUp", 200},
    };
    enBroker& broker = enBroker::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(map.keyCode(c.action), c.code);
        const enName path((std::string("Controller/Car/Keyboard1/") + c.name).c_str());
        EXPECT_EQ(broker.getInt(path), c.code);
        EXPECT_TRUE(broker.getSaveFlag(path));
        EXPECT_STREQ(broker.getSaveFile(path).getText(), "keys");
        // The defaults are stored under the plain name only. The suffixed name must stay
        // undefined, because it would win over the plain one.
        const enName suffixed((std::string("Controller/Car/Keyboard1/") + c.name + "/DirectInput").c_str());
        EXPECT_FALSE(broker.isDefined(suffixed));
    }
}

TEST_F(ActionMapTest, NameEndingInDirectInputWins)
{
    // Brake has both names and the suffixed 48 beats 31, whereas Accel has only the plain name and
    // gives 17. Map 1 reads the names of Keyboard2, as the index counts from zero.
    setInt("Controller/Car/Keyboard2/Brake/DirectInput", 48);
    setInt("Controller/Car/Keyboard2/Brake", 31);
    setInt("Controller/Car/Keyboard2/Accel", 17);
    const wsInputKeyboardMap map(1);
    EXPECT_EQ(map.keyCode(wsInputAction::brake), 48);
    EXPECT_EQ(map.keyCode(wsInputAction::accelerator), 17);
    // Keyboard 2 starts from its own defaults (J steers left), under its own names.
    EXPECT_EQ(map.keyCode(wsInputAction::turnLeft), 36);
    EXPECT_EQ(getInt("Controller/Car/Keyboard2/TurnLeft"), 36);
    EXPECT_FALSE(enBroker::instance().isDefined(enName("Controller/Car/Keyboard1/TurnLeft")));
}

TEST_F(ActionMapTest, KeyboardSample)
{
    start();
    // Bad codes are accepted as settings and must simply read as keys that are not held.
    setInt("Controller/Car/Keyboard1/Reset", 300);  // no such key
    setInt("Controller/Car/Keyboard1/Fire", -5);    // no key
    wsInputKeyboardMap map(0);
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        float accelerator, brake, steering;
        bool handbrake;
    };
    // With A and Z down the brake takes over and the accelerator drops to 0. Left counts as -1 and
    // right as 1, so both together give 0.
    const Case cases[] = {
        {"nothing", {}, 0.0f, 0.0f, 0.0f, false},
        {"accelerator", {diKey::A}, 1.0f, 0.0f, 0.0f, false},
        {"brake wins", {diKey::A, diKey::Z}, 0.0f, 1.0f, 0.0f, false},
        {"left", {diKey::Left}, 0.0f, 0.0f, -1.0f, false},
        {"right", {diKey::Right}, 0.0f, 0.0f, 1.0f, false},
        {"both turns", {diKey::Left, diKey::Right}, 0.0f, 0.0f, 0.0f, false},
        {"handbrake", {diKey::H}, 0.0f, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Keys stay down on the machine until released, so those of the case before would count
        // here too.
        machine.releaseAllKeys();
        for (int code : c.keys)
            key(code, true);
        const wsInputCarSample sample = read(map);
        EXPECT_EQ(sample.accelerator, c.accelerator);
        EXPECT_EQ(sample.brake, c.brake);
        EXPECT_EQ(sample.steering, c.steering);
        EXPECT_EQ(sample.handbrake, c.handbrake);
    }

    // Every key down: the commands follow their keys, and codes out of range never hold.
    for (int code = 0; code < diKey::Count; ++code)
        key(code, true);
    // Reset is bound to 300, Fire to -5 and Pause to -1, so these three stay false even with every
    // key down.
    const wsInputCarSample all = read(map);
    EXPECT_TRUE(all.gearUp && all.gearUp2 && all.gearDown && all.changeView && all.lookBack);
    EXPECT_FALSE(all.reset);
    EXPECT_FALSE(all.fire);
    EXPECT_FALSE(all.pause);

    // A locked keyboard, or none, holds nothing.
    manager.keyboard().lock();
    // The brake's key is still down from the loop above, so 0 comes from the lock alone.
    EXPECT_EQ(read(map).brake, 0.0f);
    manager.keyboard().unlock();
    enInputDevices::instance().setKeyboard(nullptr);
    wsInputCarSample none;
    // Called without a step, so the map meets the holder just as it is, with no keyboard.
    map.readSample(none);
    EXPECT_EQ(none.brake, 0.0f);
}

TEST_F(ActionMapTest, AxisCodeOf100AndAboveIsInverted)
{
    diHeadlessController& pad = machine.addController("Pad");
    start();
    bind("Accel", 1, "Axis", 101);
    wsInputJoystickMap map(0);
    // Code 101 is 100 + 1: axis 1, turned round.
    EXPECT_EQ(map.binding(wsInputAction::accelerator).code(), 1);
    EXPECT_TRUE(map.binding(wsInputAction::accelerator).inverted());
    pad.setAxis(1, rawAxis(-1.0f));
    EXPECT_FLOAT_EQ(read(map).accelerator, 1.0f);
    // Turned round, 0.5 becomes -0.5. That is the released side, so the accelerator gives 0 and
    // not a negative value.
    pad.setAxis(1, rawAxis(0.5f));
    EXPECT_EQ(read(map).accelerator, 0.0f);
}

TEST_F(ActionMapTest, OneAxisSteersBothWays)
{
    diHeadlessController& pad = machine.addController("Pad");
    start();
    // Both turns use axis 0: code 100 turns it round for the left, code 0 takes it as it is for
    // the right. At -0.6 the left turn gives 0.6 and the right 0, so steering is -0.6, the axis
    // value itself.
    bind("TurnLeft", 1, "Axis", 100);
    bind("TurnRight", 2, "Axis", 0);
    wsInputJoystickMap map(0);
    for (float position : {-1.0f, -0.6f, -0.25f, 0.0f, 0.3f, 0.75f})
    {
        SCOPED_TRACE(position);
        pad.setAxis(0, rawAxis(position));
        const float steering = read(map).steering;
        EXPECT_EQ(steering, enInputDevices::instance().getJoystick(0).getAxis(0));
        EXPECT_NEAR(steering, position, 1e-4f);
    }
}

// Unlike a keyboard, a joystick gets no defaults. Its undefined type and code come out as 0, which
// means button 0.
TEST_F(ActionMapTest, UndefinedJoystickSetReadsButtonZeroForEverything)
{
    diHeadlessController& pad = machine.addController("Pad");
    start();
    wsInputJoystickMap map(0);
    for (int action = 0; action < kInputActionCount; ++action)
    {
        SCOPED_TRACE(action);
        EXPECT_EQ(map.binding(static_cast<wsInputAction>(action)).type(), wsInputBinding::kButton);
        EXPECT_EQ(map.binding(static_cast<wsInputAction>(action)).code(), 0);
    }
    // One button now presses every action at once: the brake beats the accelerator, and the two
    // turns cancel out.
    pad.setButton(0, true);
    const wsInputCarSample sample = read(map);
    EXPECT_EQ(sample.accelerator, 0.0f); // the brake is pressed as well
    EXPECT_EQ(sample.brake, 1.0f);
    EXPECT_EQ(sample.steering, 0.0f);
    EXPECT_TRUE(sample.fire && sample.gearUp && sample.gearDown && sample.handbrake && sample.pause &&
                sample.changeView && sample.gearUp2 && sample.reset && sample.lookBack);
}

TEST_F(ActionMapTest, BindingKinds)
{
    diHeadlessController& pad = machine.addController("Pad");
    start();
    bind("Fire", 3, "Button", diKey::Space);       // a key
    bind("Reset", 0, "Button", -1);                // no button
    bind("Pause", 1, "Axis", 2);                   // an axis as a command
    bind("LookBack", 1, "Axis", 102);              // inverted
    setInt("Controller/Car/Joystick0/Handbrake/Type", 9);
    // The path keeps its trailing slash, since the code is read at the prefix itself with no field
    // name after it.
    setInt("Controller/Car/Joystick0/Handbrake/", diKey::H); // any other type: a key at the prefix
    bind("Brake", 0, "Button", 3);
    bind("TurnLeft", 1, "Axis", -3); // no axis
    wsInputJoystickMap map(0);

    key(diKey::Space, true);
    key(diKey::H, true);
    pad.setButton(3, true);
    // Exactly 0.5 is not enough for a command. Pause sees 0.5 and LookBack, turned round, sees
    // -0.5, so neither is held.
    pad.setAxis(2, rawAxis(0.5f));
    wsInputCarSample sample = read(map);
    EXPECT_TRUE(sample.fire);
    EXPECT_TRUE(sample.handbrake);
    EXPECT_FALSE(sample.reset);
    EXPECT_FALSE(sample.pause); // not beyond 0.5
    EXPECT_FALSE(sample.lookBack);
    EXPECT_EQ(sample.brake, 1.0f);
    EXPECT_EQ(sample.steering, 0.0f);

    // LookBack now sees 0.75 and is held, while Pause sees -0.75 and is not.
    pad.setAxis(2, rawAxis(-0.75f));
    sample = read(map);
    EXPECT_FALSE(sample.pause);
    EXPECT_TRUE(sample.lookBack);
    pad.setAxis(2, rawAxis(0.75f));
    EXPECT_TRUE(read(map).pause);
}

TEST_F(ActionMapTest, ControllerTheHolderLacksReportsNothing)
{
    start();
    bind("Accel", 0, "Button", 0);
    // No controller was added and this map asks for index 3, so its sample must equal a blank one.
    wsInputJoystickMap map(3);
    const wsInputCarSample sample = read(map);
    EXPECT_FALSE(sample.differsFrom(wsInputCarSample{}));
    map.setVibration(1.0f, 2.0f); // no device to pass it to
}

TEST_F(ActionMapTest, JoystickMapPassesEachChangeOnce)
{
    diHeadlessController& pad = machine.addController("Wheel");
    start();
    step(); // the first poll makes the effects
    wsInputJoystickMap map(0);
    // The second pass repeats the same strengths, and the map must not send them to the device
    // again.
    for (int i = 0; i < 2; ++i)
    {
        map.setVibration(0.5f, 2.0f);
        map.setFriction(0.5f);
        map.setConstantForce(0.5f);
        map.setSpring(0.5f);
    }
    for (diEffectType type :
         {diEffectType::sine, diEffectType::friction, diEffectType::constantForce, diEffectType::spring})
    {
        SCOPED_TRACE(static_cast<int>(type));
        // One change per effect shows that the first pass got through and the second was held
        // back.
        EXPECT_EQ(pad.effect(type)->changes.size(), 1u);
    }
}

} // namespace
