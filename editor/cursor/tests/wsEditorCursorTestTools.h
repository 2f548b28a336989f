// For the cursor tests: a keyboard and a joystick a test plays, and a window
// that records the messages the cursor sends it.
#pragma once

#include "core/services/enJoystick.h"
#include "core/services/enKeyboard.h"
#include "platform/win32/Window.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Keys by name: "W" (letters upper case), "kp4", "kp+", "kp-", "kp/", "kp*",
// "ctrl", "lshift", "rshift", "space", "home", "insert", "delete".
class wsCursorTestKeyboard : public enKeyboard
{
public:
    std::set<std::string> held;
    std::set<std::string> pressed;

    bool isCharHeld(char c) override { return is(held, std::string(1, c)); }
    bool isCharPressed(char c) override { return is(pressed, std::string(1, c)); }
    bool isKeypadDigitHeld(int d) override { return is(held, "kp" + std::to_string(d)); }
    bool isKeypadPlusHeld() override { return is(held, "kp+"); }
    bool isKeypadMinusHeld() override { return is(held, "kp-"); }
    bool isKeypadDivideHeld() override { return is(held, "kp/"); }
    bool isKeypadMultiplyHeld() override { return is(held, "kp*"); }
    bool isCtrlHeld() override { return is(held, "ctrl"); }
    bool isShiftHeld() override { return is(held, "lshift") || is(held, "rshift"); }
    bool isLeftShiftPressed() override { return is(pressed, "lshift"); }
    bool isRightShiftHeld() override { return is(held, "rshift"); }
    bool isSpaceHeld() override { return is(held, "space"); }
    bool isHomePressed() override { return is(pressed, "home"); }
    bool isInsertPressed() override { return is(pressed, "insert"); }
    bool isDeletePressed() override { return is(pressed, "delete"); }

private:
    static bool is(const std::set<std::string>& keys, const std::string& key) { return keys.count(key) != 0; }
};

class wsCursorTestJoystick : public enJoystick
{
public:
    std::set<int> held;
    std::set<int> pressed;
    std::map<int, float> axes;

    bool isButtonPressed(int i) override { return pressed.count(i) != 0; }
    bool isButtonHeld(int i) override { return held.count(i) != 0; }
    float getAxis(int i) override { return axes.count(i) ? axes[i] : 0.0f; }
};

// Messages at or above 1024 that reached the sink window, in order.
inline std::vector<win32::MessageId>& wsCursorTestMessages()
{
    static std::vector<win32::MessageId> messages;
    return messages;
}

inline win32::Result wsCursorTestSinkProc(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
    win32::LParam lParam)
{
    if (message >= 1024)
    {
        wsCursorTestMessages().push_back(message);
        return 0;
    }
    return win32::defaultWindowProc(window, message, wParam, lParam);
}

inline win32::WindowHandle wsCursorTestMakeSink()
{
    win32::registerClass({.name = "wsCursorTestSink", .procedure = wsCursorTestSinkProc});
    wsCursorTestMessages().clear();
    return win32::createWindow({.className = "wsCursorTestSink", .text = "sink", .width = 100, .height = 100});
}
