/*
 * Creates the headless system and overlay objects as the current d3dHeadlessMachine dictates,
 * including whether creation succeeds.
 */
#include "platform/d3d8/headless/d3dHeadlessBackend.h"

#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/d3d8/headless/d3dHeadlessOverlay.h"
#include "platform/d3d8/headless/d3dHeadlessSystem.h"

d3dHeadlessBackend& d3dHeadlessBackend::instance()
{
    static d3dHeadlessBackend backend;
    return backend;
}

d3dRef<d3dSystem> d3dHeadlessBackend::createSystem()
{
    const d3dHeadlessMachine& machine = d3dHeadlessMachine::current();
    if (!machine.systemAvailable)
    {
        return nullptr;
    }
    // A new object already counts one reference, which adopt takes over without adding another.
    return d3dRef<d3dSystem>::adopt(new d3dHeadlessSystem(machine.adapters));
}

d3dResult d3dHeadlessBackend::createOverlayDisplay(d3dRef<d3dOverlayDisplay>& display)
{
    // Emptied first, so a failure doesn't leave the caller holding an earlier display.
    display.reset();
    const d3dResult result = d3dHeadlessMachine::current().overlayDisplayResult;
    if (!d3dFailed(result))
    {
        display = d3dRef<d3dOverlayDisplay>::adopt(new d3dHeadlessOverlay());
    }
    return result;
}
