#pragma once
// The default sound backend: a device whose buffers live in
// dsHeadlessMachine, deterministic and able to fail on request.
#include "platform/dsound/dsBackend.h"

class dsHeadlessBackend : public dsBackend
{
public:
    static dsHeadlessBackend& instance();
    dsResult createDevice(std::unique_ptr<dsDevice>& device) override;
};
