#pragma once
// One force-feedback effect made by a device. Destroying it releases it.
#include "platform/dinput/diTypes.h"

class diEffect
{
public:
    virtual ~diEffect() = default;
    // Sends the parts of the parameters that the diEffectPart bits name.
    virtual diResult setParameters(const diEffectParams& params, std::uint32_t parts) = 0;
    virtual diResult start(std::uint32_t iterations) = 0;
    virtual diResult stop() = 0;
};
