#pragma once

#include "core/services/enKeyboard.h"

#include <set>
#include <string>

// A keyboard a test plays: keys named in held answer the held queries,
// keys named in pressed the pressed ones (a test clears pressed after the
// update it meant). Names: "c:<char>" upper case, "kp:<digit>", "kp+", "kp-",
// "kp/", "kp*", "left", "right", "up", "down", "home".
class enTestKeyboard : public enKeyboard
{
public:
    std::set<std::string> held;
    std::set<std::string> pressed;

    static std::string charKey(char c) { return std::string("c:") + upper(c); }
    static std::string keypadKey(int digit) { return "kp:" + std::to_string(digit); }

    bool isCharHeld(char c) override { return held.count(charKey(c)) != 0; }
    bool isCharPressed(char c) override { return pressed.count(charKey(c)) != 0; }
    bool isKeypadDigitHeld(int d) override { return held.count(keypadKey(d)) != 0; }
    bool isKeypadDigitPressed(int d) override { return pressed.count(keypadKey(d)) != 0; }
    bool isKeypadPlusHeld() override { return held.count("kp+") != 0; }
    bool isKeypadMinusHeld() override { return held.count("kp-") != 0; }
    bool isKeypadDividePressed() override { return pressed.count("kp/") != 0; }
    bool isKeypadMultiplyPressed() override { return pressed.count("kp*") != 0; }
    bool isLeftHeld() override { return held.count("left") != 0; }
    bool isRightHeld() override { return held.count("right") != 0; }
    bool isUpHeld() override { return held.count("up") != 0; }
    bool isDownHeld() override { return held.count("down") != 0; }
    bool isHomePressed() override { return pressed.count("home") != 0; }

private:
    static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
};
