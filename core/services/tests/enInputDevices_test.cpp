// The input holder: do-nothing keyboard and joystick until devices are
// installed, at most seven joysticks, and reset back to the defaults.

#include "core/services/enInputDevices.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Overrides just two queries, one without and one with an argument; the rest keep the base class's
// answers.
class PressedKeyboard : public enKeyboard
{
public:
    bool isSpacePressed() override { return true; }
    bool isCharHeld(char c) override { return c == 'p'; }
};

// Reports 16 buttons and a name, where the do-nothing joystick gives 0 and an empty string, so a
// test can tell which one it reached.
class NamedJoystick : public enJoystick
{
public:
    int getButtonCount() override { return 16; }
    const char* getName() override { return "pad"; }
};

class enInputDevicesTest : public testing::Test
{
protected:
    // The holder is shared and keeps pointers to devices that are locals of a test body. Those are
    // gone once the body ends, so the reset drops the pointers before the next test could read
    // through them.
    void TearDown() override { devices.reset(); }
    enInputDevices& devices = enInputDevices::instance();
};

using Query = bool (enKeyboard::*)();

TEST_F(enInputDevicesTest, DoNothingKeyboardAnswersFalseToEveryQuery)
{
    enKeyboard& keyboard = devices.getKeyboard();
    // Pointers to members let one loop make the calls, and each call still dispatches virtually.
    // Queries that take an argument do not fit the type and are tried separately below.
    const Query queries[] = {&enKeyboard::isInsertPressed, &enKeyboard::isInsertHeld,
        &enKeyboard::isDeletePressed, &enKeyboard::isDeleteHeld, &enKeyboard::isDownHeld,
        &enKeyboard::isDownPressed, &enKeyboard::isHomePressed, &enKeyboard::isHomeHeld,
        &enKeyboard::isEndPressed, &enKeyboard::isEndHeld, &enKeyboard::isPageUpPressed,
        &enKeyboard::isPageUpHeld, &enKeyboard::isPageDownPressed, &enKeyboard::isPageDownHeld,
        &enKeyboard::isLeftHeld, &enKeyboard::isRightHeld, &enKeyboard::isUpHeld,
        &enKeyboard::isLeftPressed, &enKeyboard::isRightPressed, &enKeyboard::isUpPressed,
        &enKeyboard::isReturnPressed, &enKeyboard::isReturnHeld, &enKeyboard::isKeypadPlusPressed,
        &enKeyboard::isKeypadMinusPressed, &enKeyboard::isKeypadDividePressed,
        &enKeyboard::isKeypadMultiplyPressed, &enKeyboard::isKeypadPlusHeld,
        &enKeyboard::isKeypadMinusHeld, &enKeyboard::isKeypadDivideHeld,
        &enKeyboard::isKeypadMultiplyHeld, &enKeyboard::isCtrlHeld, &enKeyboard::isCtrlPressed,
        &enKeyboard::isRightCtrlHeld, &enKeyboard::isLeftCtrlHeld, &enKeyboard::isRightCtrlPressed,
        &enKeyboard::isLeftCtrlPressed, &enKeyboard::isShiftHeld, &enKeyboard::isShiftPressed,
        &enKeyboard::isRightShiftHeld, &enKeyboard::isLeftShiftHeld,
        &enKeyboard::isRightShiftPressed, &enKeyboard::isLeftShiftPressed, &enKeyboard::isSpaceHeld,
        &enKeyboard::isSpacePressed, &enKeyboard::isBackspacePressed, &enKeyboard::isEscapePressed,
        &enKeyboard::isBackspaceHeld, &enKeyboard::isEscapeHeld, &enKeyboard::isLocked};
    for (Query query : queries)
        EXPECT_FALSE((keyboard.*query)());
    for (char c : std::string("09azAZ!"))
    {
        EXPECT_FALSE(keyboard.isCharPressed(c));
        EXPECT_FALSE(keyboard.isCharHeld(c));
    }
    // 0 to 9 are the keypad digits and 10 lies past them; the function keys are tried with the
    // same numbers.
    for (int n = 0; n <= 10; ++n)
    {
        EXPECT_FALSE(keyboard.isKeypadDigitPressed(n));
        EXPECT_FALSE(keyboard.isKeypadDigitHeld(n));
        EXPECT_FALSE(keyboard.isFunctionKeyPressed(n));
        EXPECT_FALSE(keyboard.isFunctionKeyHeld(n));
    }
    // Locking the do-nothing keyboard leaves no trace, so isLocked must still answer false.
    keyboard.lock();
    EXPECT_FALSE(keyboard.isLocked());
}

TEST_F(enInputDevicesTest, InstalledKeyboardAnswersUntilNoneIsInstalled)
{
    PressedKeyboard keyboard;
    devices.setKeyboard(&keyboard);
    EXPECT_TRUE(devices.getKeyboard().isSpacePressed());
    EXPECT_TRUE(devices.getKeyboard().isCharHeld('p'));
    // Null selects the do-nothing keyboard, so getKeyboard still has an object to return by
    // reference.
    devices.setKeyboard(nullptr);
    EXPECT_FALSE(devices.getKeyboard().isSpacePressed());
}

TEST_F(enInputDevicesTest, AnEighthJoystickIsRefused)
{
    NamedJoystick pads[8];
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(devices.addJoystick(&pads[i]));
    // Seven slots are filled, so the eighth add answers false and the count stays 7. Index 7 is
    // then out of range and gives the do-nothing joystick: its button count is 0, where pads[7]
    // would say 16.
    EXPECT_FALSE(devices.addJoystick(&pads[7]));
    EXPECT_EQ(7, devices.getJoystickCount());
    EXPECT_EQ(&pads[6], &devices.getJoystick(6));
    enJoystick& beyond = devices.getJoystick(7);
    EXPECT_NE(&pads[7], &beyond);
    EXPECT_EQ(0, beyond.getButtonCount());
}

TEST_F(enInputDevicesTest, DoNothingJoystickAnswersFalseZeroAndAnEmptyName)
{
    // An index below 0 reaches the do-nothing joystick, just as one past the last joystick does.
    enJoystick& none = devices.getJoystick(-1);
    for (int i : {0, 1, 31})
    {
        EXPECT_FALSE(none.isButtonPressed(i));
        EXPECT_FALSE(none.isButtonHeld(i));
        EXPECT_FALSE(none.queryFlag1(i));
        EXPECT_FALSE(none.queryFlag2(i));
        EXPECT_FALSE(none.queryFlag3(i));
        EXPECT_FALSE(none.queryFlag4(i));
        EXPECT_EQ(0.0f, none.getAxis(i));
    }
    EXPECT_EQ(0, none.getButtonCount());
    EXPECT_EQ(0, none.getAxisCount());
    EXPECT_STREQ("", none.getName());
}

TEST_F(enInputDevicesTest, ResetBringsTheDefaultsBack)
{
    PressedKeyboard keyboard;
    NamedJoystick pad;
    devices.setKeyboard(&keyboard);
    // Null is refused and takes no slot: the pad added next is found at index 0.
    EXPECT_FALSE(devices.addJoystick(nullptr));
    ASSERT_TRUE(devices.addJoystick(&pad));
    EXPECT_STREQ("pad", devices.getJoystick(0).getName());
    // After the reset, index 0 is out of range again and falls back to the empty name.
    devices.reset();
    EXPECT_FALSE(devices.getKeyboard().isSpacePressed());
    EXPECT_EQ(0, devices.getJoystickCount());
    EXPECT_STREQ("", devices.getJoystick(0).getName());
    EXPECT_TRUE(devices.addJoystick(&pad)); // room for seven again
}

} // namespace
