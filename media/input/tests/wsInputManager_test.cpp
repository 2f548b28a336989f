/*
 * Checks the input manager from start to shutdown on a simulated machine with game controllers.
 * Starting opens the devices and puts them in the shared enInputDevices holder; shutting down
 * replaces them with ones that answer nothing, so callers can use the holder at any time. A step
 * polls the open devices, gives a handler to controllers that lack one and lets the handlers fill
 * the controllers' fields. Tests therefore set keys, buttons and settings first, then step, then
 * look at the fields.
 */
#include "media/input/wsInputManager.h"

#include "framework/control/enController_Car.h"
#include "framework/control/enController_Game.h"
#include "framework/control/enController_Menu.h"
#include "media/input/tests/inputFixture.h"
#include "media/input/wsInputCarController.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace
{

class InputManagerTest : public inputTest::InputFixture
{
};

TEST_F(InputManagerTest, WithoutGameControllersTheHolderAnswersNothing)
{
    start();
    enInputDevices& holder = enInputDevices::instance();
    EXPECT_EQ(holder.getJoystickCount(), 0);
    // Index 0 is past the count of 0, yet the holder still returns a joystick, one at rest with an
    // empty name. Callers need no check before asking.
    enJoystick& joystick = holder.getJoystick(0);
    EXPECT_FALSE(joystick.isButtonHeld(0));
    EXPECT_EQ(joystick.getAxis(0), 0.0f);
    EXPECT_STREQ(joystick.getName(), "");
    // The keyboard is ours.
    EXPECT_EQ(&holder.getKeyboard(), &manager.keyboard());
}

TEST_F(InputManagerTest, NineControllersOpenEightAndListSeven)
{
    for (int i = 0; i < 9; ++i)
        machine.addController(("Pad " + std::to_string(i)).c_str());
    start();
    // Two limits apply: of nine attached controllers eight are opened, and the holder lists seven
    // of those.
    EXPECT_EQ(manager.getControllerCount(), 8);
    enInputDevices& holder = enInputDevices::instance();
    ASSERT_EQ(holder.getJoystickCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(holder.getJoystick(i).getName(), ("Pad " + std::to_string(i)).c_str());

    step();
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        // Polling follows the opened devices and not the list: index 7 is polled although the
        // holder does not show it, and index 8 was not opened.
        EXPECT_EQ(machine.controller(i).polls, i < 8 ? 1 : 0);
    }
}

TEST_F(InputManagerTest, ControllerThatFailsToOpenIsSkipped)
{
    machine.addController("Broken").failures.fail(diHeadlessOp::setDataFormat, diError::Generic);
    machine.addController("Good");
    // The capture must exist before start(), because the error is logged while the devices are
    // opened.
    enLogCapture log;
    start();
    ASSERT_EQ(manager.getControllerCount(), 1);
    // The skipped controller leaves no gap: the second one attached takes index 0.
    EXPECT_STREQ(enInputDevices::instance().getJoystick(0).getName(), "Good");
    EXPECT_EQ(log.text(), "wsInputDeviceCtrl: error\n");
}

TEST_F(InputManagerTest, StartFailures)
{
    // Each failure is queued with a count of 1, so it is spent by the init() that follows and the
    // next stage is reached on the next attempt.
    machine.failures.fail(diHeadlessOp::createInput, diError::Generic, 1);
    EXPECT_FALSE(manager.init(win32::WindowHandle::None));
    EXPECT_EQ(wsInputKeyboard::installed(), nullptr);
    EXPECT_FALSE(manager.keyboard().hasDevice());

    machine.failures.fail(diHeadlessOp::enumerate, diError::Generic, 1);
    EXPECT_FALSE(manager.init(win32::WindowHandle::None));

    // A keyboard that cannot open leaves the do-nothing one in the holder.
    machine.keyboardFailures.fail(diHeadlessOp::setDataFormat, diError::Generic, 1);
    // Unlike the two failures above, a missing keyboard does not stop the start, since game
    // controllers can still be used.
    EXPECT_TRUE(manager.init(win32::WindowHandle::None));
    EXPECT_EQ(wsInputKeyboard::installed(), nullptr);

    // Without a start each step reads nothing, and no handler fails.
    manager.shutdown();
    enController_Menu menu(-1);
    step();
    EXPECT_FALSE(menu.select);
}

TEST_F(InputManagerTest, ShutdownPutsTheDoNothingDevicesBack)
{
    machine.addController("Pad").setButton(0, true);
    start();
    step();
    enInputDevices& holder = enInputDevices::instance();
    // Shows that the button was seen before the shutdown, so the false answer afterwards means
    // something.
    ASSERT_TRUE(holder.getJoystick(0).isButtonHeld(0));

    manager.shutdown();
    EXPECT_EQ(holder.getJoystickCount(), 0);
    // The button is still down on the machine; the answer comes from the device that does nothing.
    EXPECT_FALSE(holder.getJoystick(0).isButtonHeld(0));
    EXPECT_EQ(wsInputKeyboard::installed(), nullptr);
    EXPECT_FALSE(machine.controller(0).acquired);
    step(); // nothing is polled
    // The one poll is from the step before the shutdown.
    EXPECT_EQ(machine.controller(0).polls, 1);
}

TEST_F(InputManagerTest, StartingAgainLeavesEarlierDevicesAnsweringNothing)
{
    machine.addController("Pad").setButton(0, true);
    start();
    // Value 2 is the first game controller, index 0, and Player1 is car 0. The car's handler reads
    // this setting once, in its constructor, so it has to be there before the step that makes the
    // handler.
    setInt("Controller/DeviceMap/Player1", 2);
    enController_Car car(0, {});
    step();
    // A single map shows that the car is bound to that controller alone. The map outlives the
    // shutdown because it belongs to the car's handler.
    ASSERT_EQ(dynamic_cast<wsInputCarController&>(*car.getHandler()).getMapCount(), 1);
    manager.shutdown();
    start();
    EXPECT_EQ(enInputDevices::instance().getJoystickCount(), 1);
    // The car's map still asks the device of the first start (ASan watches),
    // which is released and reads nothing.
    step();
    EXPECT_EQ(car.accelerator, 0.0f);
    // The button was down all the time and the newly opened device reports it, so the zero above
    // is not due to an idle pad.
    EXPECT_TRUE(enInputDevices::instance().getJoystick(0).isButtonHeld(0));
}

TEST_F(InputManagerTest, ControllerMadeDuringAStepGetsItsHandlerAtTheNext)
{
    start();
    key(diKey::Return, true);
    enController_Menu first(0);
    step();
    ASSERT_NE(first.getHandler(), nullptr);
    EXPECT_TRUE(first.select);

    enController_Menu second(1);
    // Handlers are handed out by the step and not by the controller's constructor, so until then
    // the fields keep their initial values.
    EXPECT_EQ(second.getHandler(), nullptr);
    EXPECT_FALSE(second.select);
    step();
    EXPECT_NE(second.getHandler(), nullptr);
    // Both menus see the same Return key, because a menu reads the held state and does not use up
    // the press.
    EXPECT_TRUE(second.select);
}

TEST_F(InputManagerTest, HandlersByKind)
{
    start();
    enController_Car car(0, {});
    enController_Game keys(-1);
    enController_Menu menu(-1);
    // A kind that has no handler of its own.
    enController other(-1, 7);
    step();
    EXPECT_NE(dynamic_cast<wsInputCarController*>(car.getHandler()), nullptr);
    ASSERT_NE(other.getHandler(), nullptr);
    const enControllerHandler& otherHandler = *other.getHandler();
    // typeid through a reference gives the dynamic type, so equality means exactly the base
    // handler; a dynamic_cast would also accept a derived one.
    EXPECT_EQ(typeid(otherHandler), typeid(enControllerHandler));
    EXPECT_NE(keys.getHandler(), nullptr);
    EXPECT_NE(menu.getHandler(), nullptr);
}

TEST_F(InputManagerTest, DestroyedControllerIsNotVisited)
{
    start();
    auto menu = std::make_unique<enController_Menu>(-1);
    enController_Menu kept(-1);
    step();
    menu.reset();
    // The destructor takes the controller off the list. Were it still there, the step below would
    // go through a dangling pointer.
    ASSERT_EQ(enController::list().size(), 1u);
    EXPECT_EQ(enController::list()[0], &kept);
    key(diKey::Escape, true);
    step();
    EXPECT_TRUE(kept.back);
}

TEST_F(InputManagerTest, MenuFollowsTheKeysAsHeld)
{
    start();
    enController_Menu menu(-1);
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        // The rows below follow this order, with down before up.
        bool select, down, up, back, left, right;
    };
    const Case cases[] = {
        {"nothing", {}, false, false, false, false, false, false},
        {"return", {diKey::Return}, true, false, false, false, false, false},
        {"space", {diKey::Space}, true, false, false, false, false, false},
        {"escape", {diKey::Escape}, false, false, false, true, false, false},
        {"down", {diKey::Down}, false, true, false, false, false, false},
        {"up", {diKey::Up}, false, false, true, false, false, false},
        {"up and down", {diKey::Up, diKey::Down}, false, false, false, false, false, false},
        {"left", {diKey::Left}, false, false, false, false, true, false},
        {"right", {diKey::Right}, false, false, false, false, false, true},
        {"left and right", {diKey::Left, diKey::Right}, false, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One menu serves all the rows, so keys of the previous row must be released or they would
        // add to this one.
        machine.releaseAllKeys();
        for (int code : c.keys)
            key(code, true);
        // Two steps: a held key stays reported, not only its first step.
        for (int i = 0; i < 2; ++i)
        {
            step();
            // Opposite directions cancel out: with up and down both held, neither flag is set.
            EXPECT_EQ(menu.select, c.select);
            EXPECT_EQ(menu.down, c.down);
            EXPECT_EQ(menu.up, c.up);
            EXPECT_EQ(menu.back, c.back);
            EXPECT_EQ(menu.left, c.left);
            EXPECT_EQ(menu.right, c.right);
        }
    }
}

TEST_F(InputManagerTest, GameKeysTakeEscapeAndF8Presses)
{
    start();
    enController_Game keys(-1);
    key(diKey::Escape, true);
    key(diKey::functionKey(8), true);
    step();
    EXPECT_TRUE(keys.commands[enController_Game::kEscapePressed]);
    EXPECT_TRUE(keys.commands[enController_Game::kF8Pressed]);
    // Both keys are still down, but their presses were taken by the first step. This differs from
    // the menu, which reports a held key at every step.
    step();
    EXPECT_FALSE(keys.commands[enController_Game::kEscapePressed]);
    EXPECT_FALSE(keys.commands[enController_Game::kF8Pressed]);
    // The press is taken: nobody else sees it.
    EXPECT_FALSE(enInputDevices::instance().getKeyboard().isEscapePressed());
}

TEST_F(InputManagerTest, DumpListsEachController)
{
    // Ten buttons and two POVs, with axis 1 at raw value 0. That is the low end of its range and
    // is listed as -1.000, while the untouched axes rest at 0.000.
    machine.addController("Wheel", 10, 2).setAxis(1, 0);
    start();
    step();
    // Made after the start and the step, so the text holds just what dump() writes. The step is
    // needed for the axis values to be read.
    enLogCapture log;
    manager.dump();
    EXPECT_EQ(log.text(), "\nwsInputManager: \n"
                          "\n"
                          "    Instance name: Wheel 1 \n"
                          "    Product name: Wheel \n"
                          "    Human Interface device.\n"
                          "    Type : Joystick.\n"
                          "    Number of axes 8 \n"
                          "    Number of POVs 2 \n"
                          "    Number of buttons 10 \n"
                          "Axis 0 0.000 \n"
                          "Axis 1 -1.000 \n"
                          "Axis 2 0.000 \n"
                          "Axis 3 0.000 \n"
                          "Axis 4 0.000 \n"
                          "Axis 5 0.000 \n"
                          "Axis 6 0.000 \n"
                          "Axis 7 0.000 \n");
}

} // namespace
