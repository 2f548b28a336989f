/*
 * Exercises the headless backend through the public input interface: making the interface,
 * enumerating controllers, and reading a joystick, a keyboard and effects. Each test scripts the
 * shared machine, opens devices through diCreateInput and compares their answers with the script.
 * One test uses a diHeadlessFailures by itself to pin down how it counts.
 */
#include "platform/dinput/diBackend.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class HeadlessInputTest : public ::testing::Test
{
protected:
    // The machine is shared by the whole process, so it is reset on both sides of a test to keep
    // scripts from leaking into the next one.
    HeadlessInputTest() { machine.reset(); }
    ~HeadlessInputTest() override { machine.reset(); }

    std::unique_ptr<diInput> createInput()
    {
        std::unique_ptr<diInput> input;
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(diCreateInput(kDiVersion, input), diError::Ok);
        return input;
    }

    // Stays valid across reset, which assigns to the same object.
    diHeadlessMachine& machine = diHeadlessMachine::current();
};

TEST_F(HeadlessInputTest, OnlyVersion8MakesAnInterface)
{
    std::unique_ptr<diInput> input;
    EXPECT_EQ(diCreateInput(0x0700, input), diError::InvalidParam);
    EXPECT_EQ(input, nullptr);
    // A count of one: the next call fails and the one after it succeeds.
    machine.failures.fail(diHeadlessOp::createInput, diError::Generic, 1);
    EXPECT_EQ(diCreateInput(kDiVersion, input), diError::Generic);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(diCreateInput(kDiVersion, input), diError::Ok);
    EXPECT_NE(input, nullptr);
}

TEST_F(HeadlessInputTest, EnumerationFollowsTheScriptUntilTheVisitorStops)
{
    machine.addController("One");
    machine.addController("Two");
    machine.addController("Three");
    auto input = createInput();
    std::vector<std::string> seen;
    EXPECT_EQ(input->enumGameControllers([&](const diDeviceInstance& instance) {
        seen.emplace_back(instance.productName.data());
        // The size is read after the push: 1 < 2 goes on, 2 < 2 stops, so "Three" is never
        // visited.
        return seen.size() < 2;
    }),
              diError::Ok);
    EXPECT_EQ(seen, (std::vector<std::string>{"One", "Two"}));

    std::unique_ptr<diDevice> device;
    // The three controllers have ids 1 to 3, so 99 matches none.
    EXPECT_EQ(input->createDevice(99, device), diError::DeviceNotRegistered);
    EXPECT_EQ(device, nullptr);
}

TEST_F(HeadlessInputTest, FailuresCountDownOrLast)
{
    diHeadlessFailures failures;
    failures.fail(diHeadlessOp::poll, diError::InputLost, 2);
    EXPECT_EQ(failures.take(diHeadlessOp::poll), diError::InputLost);
    // Each operation has its own count: this call leaves one poll failure to come.
    EXPECT_EQ(failures.take(diHeadlessOp::acquire), diError::Ok);
    EXPECT_EQ(failures.take(diHeadlessOp::poll), diError::InputLost);
    EXPECT_EQ(failures.take(diHeadlessOp::poll), diError::Ok);
    // Without a count the failure stays until it is cleared.
    failures.fail(diHeadlessOp::poll, diError::Unplugged);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(failures.take(diHeadlessOp::poll), diError::Unplugged);
    failures.clear(diHeadlessOp::poll);
    EXPECT_EQ(failures.take(diHeadlessOp::poll), diError::Ok);
}

TEST_F(HeadlessInputTest, JoystickReadsTheScriptedRecordOnceAcquired)
{
    // Six buttons, so index 5 below is the last one.
    diHeadlessController& scripted = machine.addController("Pad", 6, 1);
    scripted.setAxis(2, 100);
    scripted.setButton(5, true);
    auto input = createInput();
    std::unique_ptr<diDevice> device;
    ASSERT_EQ(input->createDevice(scripted.instance.instanceId, device), diError::Ok);
    diJoystickState state;
    EXPECT_EQ(device->getState(&state, sizeof(state)), diError::NotAcquired);
    EXPECT_EQ(device->acquire(), diError::Ok);
    EXPECT_EQ(device->acquire(), diError::False);
    // The device is acquired by now, so the size alone causes the refusal.
    EXPECT_EQ(device->getState(&state, sizeof(state) - 1), diError::InvalidParam);
    ASSERT_EQ(device->getState(&state, sizeof(state)), diError::Ok);
    EXPECT_EQ(state.axes[2], 100);
    // An axis the script did not move rests at the centre.
    EXPECT_EQ(state.axes[0], diJoystickState::kCentre);
    EXPECT_EQ(state.buttons[5], 0x80);
    EXPECT_EQ(device->setDataFormat(diDataFormat::keyboard), diError::InvalidParam);

    // The script outlives a reset for devices still open.
    machine.reset();
    // The device shares the controller, so its state and its acquired flag are still there
    // although the machine's list is empty.
    EXPECT_EQ(device->getState(&state, sizeof(state)), diError::Ok);
}

TEST_F(HeadlessInputTest, KeyboardCopiesTheKeyBytes)
{
    machine.setKey(diKey::A, true);
    // The code lies beyond the 256 key bytes and must be dropped, not written.
    machine.setKey(300, true); // no such key
    auto input = createInput();
    std::unique_ptr<diDevice> keyboard;
    ASSERT_EQ(input->createDevice(diInput::kSystemKeyboard, keyboard), diError::Ok);
    diKeyboardState keys{};
    // No acquire comes before this: the keyboard answers reads without one.
    ASSERT_EQ(keyboard->getState(keys.data(), keys.size()), diError::Ok);
    EXPECT_EQ(keys[diKey::A], 0x80);
    EXPECT_EQ(keys[diKey::Z], 0);
    std::u16string name;
    EXPECT_EQ(keyboard->getKeyName(diKey::Escape, name), diError::Ok);
    EXPECT_EQ(name, u"Esc");
}

TEST_F(HeadlessInputTest, EffectsRecordWhatTheyAreSent)
{
    diHeadlessController& scripted = machine.addController("Wheel");
    auto input = createInput();
    std::unique_ptr<diDevice> device;
    ASSERT_EQ(input->createDevice(scripted.instance.instanceId, device), diError::Ok);
    std::unique_ptr<diEffect> effect;
    diEffectParams params;
    params.gain = 10000;
    ASSERT_EQ(device->createEffect(diEffectType::spring, params, effect), diError::Ok);
    // Owned by the controller's slot, so the pointer outlives the effect and can be read after
    // effect.reset() below.
    const diHeadlessEffectRecord* record = scripted.effect(diEffectType::spring);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->created.gain, 10000u);
    params.positiveCoefficient = 5;
    // Fails the first of the two changes, so only the second reaches the record.
    scripted.failures.fail(diHeadlessOp::setParameters, diError::IncompleteEffect, 1);
    EXPECT_EQ(effect->setParameters(params, diEffectPart::TypeSpecific), diError::IncompleteEffect);
    EXPECT_EQ(effect->setParameters(params, diEffectPart::TypeSpecific), diError::Ok);
    effect->start(1);
    effect->stop();
    ASSERT_EQ(record->changes.size(), 1u);
    EXPECT_EQ(record->changes[0].positiveCoefficient, 5);
    EXPECT_EQ(record->starts, 1);
    EXPECT_EQ(record->stops, 1);
    effect.reset();
    EXPECT_TRUE(record->released);

    // The flag is read when an effect is created, so changing it affects a device that is already
    // open.
    scripted.caps.forceFeedback = false;
    EXPECT_EQ(device->createEffect(diEffectType::sine, params, effect), diError::Unsupported);
    EXPECT_EQ(effect, nullptr);
}

} // namespace
