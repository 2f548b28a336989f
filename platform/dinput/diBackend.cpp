#include "platform/dinput/diBackend.h"

#include "platform/dinput/headless/diHeadlessBackend.h"

namespace
{
diBackend* g_backend = nullptr;
} // namespace

void diSetBackend(diBackend* backend)
{
    g_backend = backend;
}

diBackend& diCurrentBackend()
{
    return g_backend ? *g_backend : diHeadlessBackend::instance();
}

diResult diCreateInput(std::uint32_t version, std::unique_ptr<diInput>& input)
{
    input.reset();
    if (version != kDiVersion)
        return diError::InvalidParam;
    return diCurrentBackend().createInput(input);
}
