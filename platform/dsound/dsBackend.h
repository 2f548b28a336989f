#pragma once
// Chooses what answers the sound interface. The headless software mixer
// (see headless/dsHeadlessMachine.h) is the default; a real output installs
// itself here at start-up. Engine code never names a backend.
#include "platform/dsound/dsDevice.h"

class dsBackend
{
public:
    virtual ~dsBackend() = default;
    virtual dsResult createDevice(std::unique_ptr<dsDevice>& device) = 0;
};

// Installs a backend (not owned; it must outlive its use); null restores the
// headless one.
void dsSetBackend(dsBackend* backend);
dsBackend& dsCurrentBackend();

// The device on the default output.
dsResult dsCreateDevice(std::unique_ptr<dsDevice>& device);
