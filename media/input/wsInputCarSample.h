#pragma once

// What one action map reports for one read of its device.
struct wsInputCarSample
{
    float accelerator = 0.0f; // [0, 1]; 0 whenever the brake is non-zero too
    float steering = 0.0f;    // [-1, 1]: turn right minus turn left
    float brake = 0.0f;       // [0, 1]
    bool fire = false;
    bool gearUp = false;
    bool gearDown = false;
    bool handbrake = false;
    bool pause = false;
    bool changeView = false;
    bool gearUp2 = false;
    bool reset = false;
    bool lookBack = false;

    // Whether the player did something between the two reads: a pedal or
    // the steering moved by more than 0.2, or a command other than the
    // handbrake changed.
    bool differsFrom(const wsInputCarSample& other) const;

    // Accelerator and brake together: the brake alone.
    void brakeWins()
    {
        if (accelerator != 0.0f && brake != 0.0f)
            accelerator = 0.0f;
    }
};
