#pragma once
// The default input backend: devices that answer from diHeadlessMachine,
// deterministic and able to fail on request.
#include "platform/dinput/diBackend.h"

class diHeadlessBackend : public diBackend
{
public:
    static diHeadlessBackend& instance();
    diResult createInput(std::unique_ptr<diInput>& input) override;
};
