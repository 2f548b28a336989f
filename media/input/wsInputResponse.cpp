/*
 * Fills a device's response settings from the car parameters: the constructor loads the digital
 * rates, and switchToAnalog later replaces those of one control at a time. The handbrake rates and
 * the penalties are the same in both modes, so only the constructor sets them.
 */
#include "media/input/wsInputResponse.h"

#include "media/input/ControllerCarParams.h"

// Steering gamma and dead zone keep their defaults of 1 and 0 until steering switches to analog.
wsInputResponse::wsInputResponse(const ControllerCarParams& params, bool isPrecise)
    : handbrakeRise(params.get(ControllerCarParams::HandbrakeRiseRate)),
      handbrakeFall(params.get(ControllerCarParams::HandbrakeFallRate)),
      brakeRise(params.get(ControllerCarParams::DigitalBrakeRiseRate)),
      brakeFall(params.get(ControllerCarParams::DigitalBrakeFallRate)),
      acceleratorRise(params.get(ControllerCarParams::DigitalAccelRiseRate)),
      acceleratorFall(params.get(ControllerCarParams::DigitalAccelFallRate)),
      steeringRise(params.get(ControllerCarParams::DigitalSteerRiseRate)),
      steeringFall(params.get(ControllerCarParams::DigitalSteerFallRate)),
      anglePenalty(params.get(ControllerCarParams::AngleSteerRatePenalty)),
      speedPenalty(params.get(ControllerCarParams::SpeedSteerRatePenalty)),
      maxPenalty(params.get(ControllerCarParams::MaxSteerRatePenalty)), precision(isPrecise)
{
}

bool wsInputResponse::switchToAnalog(Control control, const ControllerCarParams& params)
{
    // The range test comes first, so analog is not indexed with kControlCount. A control already
    // analog returns false, so its first switch is the only one to return true.
    if (control < 0 || control >= kControlCount || analog[control])
        return false;
    analog[control] = true;
    switch (control)
    {
    case kAccelerator:
        acceleratorRise = params.get(ControllerCarParams::AnalogAccelRiseRate);
        acceleratorFall = params.get(ControllerCarParams::AnalogAccelFallRate);
        break;
    case kBrake:
        brakeRise = params.get(ControllerCarParams::AnalogBrakeRiseRate);
        brakeFall = params.get(ControllerCarParams::AnalogBrakeFallRate);
        break;
    case kSteering:
        steeringRise = params.get(ControllerCarParams::AnalogSteerRiseRate);
        steeringFall = params.get(ControllerCarParams::AnalogSteerFallRate);
        steeringGamma = params.get(ControllerCarParams::AnalogGamma);
        // The precision flag stored by the constructor matters here only for this choice.
        steeringDeadZone = params.get(precision ? ControllerCarParams::PrecisionDeadZone
                                                : ControllerCarParams::JoypadDeadZone);
        break;
    case kControlCount:
        break;
    }
    return true;
}
