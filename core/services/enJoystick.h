#pragma once

// The engine's game controller. This base is the do-nothing joystick: no
// buttons, no axes, an empty name; the input layer's controllers override
// it and answer the four spare flag queries with these same false values.
class enJoystick
{
public:
    virtual ~enJoystick() = default;

    // Once per press of button i; false for i at or beyond the button count.
    virtual bool isButtonPressed(int) { return false; }
    virtual bool isButtonHeld(int) { return false; }
    virtual bool queryFlag1(int) { return false; }
    virtual bool queryFlag2(int) { return false; }
    virtual bool queryFlag3(int) { return false; }
    virtual bool queryFlag4(int) { return false; }
    // Axis i in [-1, 1); 0 for i at or beyond the axis count.
    virtual float getAxis(int) { return 0.0f; }
    virtual int getButtonCount() { return 0; }
    virtual const char* getName() { return ""; }
    virtual int getAxisCount() { return 0; }
};
