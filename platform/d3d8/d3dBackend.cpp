/*
 * Creation calls go to the installed backend, or to the shared headless one while none is
 * installed; a wrong SDK version gives a null system without asking either.
 */
#include "platform/d3d8/d3dBackend.h"

#include "platform/d3d8/headless/d3dHeadlessBackend.h"

namespace
{
d3dBackend* g_backend = nullptr;
} // namespace

void d3dSetBackend(d3dBackend* backend)
{
    g_backend = backend;
}

d3dBackend& d3dCurrentBackend()
{
    return g_backend ? *g_backend : d3dHeadlessBackend::instance();
}

d3dRef<d3dSystem> d3dCreateSystem(std::uint32_t sdkVersion)
{
    if (sdkVersion != d3dSdkVersion)
    {
        return nullptr;
    }
    return d3dCurrentBackend().createSystem();
}

d3dResult d3dCreateOverlayDisplay(d3dRef<d3dOverlayDisplay>& display)
{
    return d3dCurrentBackend().createOverlayDisplay(display);
}
