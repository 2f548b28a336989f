#pragma once
// Chooses what answers the graphics interface. The headless backend (a
// deterministic model of a display adapter, see headless/d3dHeadlessMachine.h)
// is the default; a real backend installs itself here at start-up. Engine
// code never names a backend.
#include "platform/d3d8/d3dOverlay.h"
#include "platform/d3d8/d3dSystem.h"

class d3dBackend
{
public:
    virtual ~d3dBackend() = default;
    virtual d3dRef<d3dSystem> createSystem() = 0;
    virtual d3dResult createOverlayDisplay(d3dRef<d3dOverlayDisplay>& display) = 0;
};

// Installs a backend (not owned; it must outlive its use); null restores the
// headless one.
void d3dSetBackend(d3dBackend* backend);
d3dBackend& d3dCurrentBackend();
