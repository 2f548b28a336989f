#pragma once

#include "media/input/wsInputCarSample.h"

// Binds the car actions to one device and reads them into a sample. The
// force-feedback setters do nothing here; a game controller's map passes
// them on to its device.
class wsInputActionMap
{
public:
    virtual ~wsInputActionMap() = default;
    virtual void readSample(wsInputCarSample& sample) = 0;
    virtual void setVibration(float /*strength*/, float /*frequency*/) {}
    virtual void setFriction(float /*coefficient*/) {}
    virtual void setConstantForce(float /*magnitude*/) {}
    virtual void setSpring(float /*coefficient*/) {}
};
