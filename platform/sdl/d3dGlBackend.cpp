/*
 * Hands out the OpenGL system object; a request for an overlay gets NotAvailable and an empty
 * reference.
 */
#include "platform/sdl/d3dGlBackend.h"

#include "platform/sdl/d3dGlSystem.h"

d3dRef<d3dSystem> d3dGlBackend::createSystem()
{
    return d3dGlSystem::make();
}

d3dResult d3dGlBackend::createOverlayDisplay(d3dRef<d3dOverlayDisplay>& display)
{
    display.reset();
    return d3dError::NotAvailable;
}
