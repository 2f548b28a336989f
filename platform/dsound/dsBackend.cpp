/*
 * Device creation empties the caller's pointer first, then asks the installed backend, or the
 * headless one while none is installed.
 */
#include "platform/dsound/dsBackend.h"

#include "platform/dsound/headless/dsHeadlessBackend.h"

namespace
{
dsBackend* g_soundBackend = nullptr;
} // namespace

void dsSetBackend(dsBackend* backend)
{
    g_soundBackend = backend;
}

dsBackend& dsCurrentBackend()
{
    return g_soundBackend ? *g_soundBackend : dsHeadlessBackend::instance();
}

dsResult dsCreateDevice(std::unique_ptr<dsDevice>& device)
{
    device.reset();
    return dsCurrentBackend().createDevice(device);
}
