#pragma once

class ControllerCarParams;

// How one device's input moves the car's controls: rise and fall rates per
// second, the steering-rate penalties and the analog steering curve. Each
// of accelerator, brake and steering starts with the digital rates and
// switches to the analog ones, for good, on its first reading between the
// extremes.
struct wsInputResponse
{
    enum Control
    {
        kAccelerator,
        kBrake,
        kSteering,
        kControlCount
    };

    wsInputResponse() = default;
    // precision: a keyboard or a precise controller (its own dead zone)
    wsInputResponse(const ControllerCarParams& params, bool precision);

    // Switches the control to its analog values; true when it was digital.
    bool switchToAnalog(Control control, const ControllerCarParams& params);

    float handbrakeRise = 0.0f;
    float handbrakeFall = 0.0f;
    float brakeRise = 0.0f;
    float brakeFall = 0.0f;
    float acceleratorRise = 0.0f;
    float acceleratorFall = 0.0f;
    float steeringRise = 0.0f;
    float steeringFall = 0.0f;
    float anglePenalty = 0.0f;
    float speedPenalty = 0.0f;
    float maxPenalty = 0.0f;
    float steeringGamma = 1.0f;
    float steeringDeadZone = 0.0f; // [0, 1)
    bool analog[kControlCount] = {false, false, false};
    bool precision = true;
};
