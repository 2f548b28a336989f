#include "platform/dsound/dsBackend.h"

#include "platform/dsound/headless/dsHeadlessBackend.h"

namespace
{
dsBackend* g_backend = nullptr;
} // namespace

void dsSetBackend(dsBackend* backend)
{
    g_backend = backend;
}

dsBackend& dsCurrentBackend()
{
    return g_backend ? *g_backend : dsHeadlessBackend::instance();
}

dsResult dsCreateDevice(std::unique_ptr<dsDevice>& device)
{
    device.reset();
    return dsCurrentBackend().createDevice(device);
}
