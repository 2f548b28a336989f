/*
 * Keeps the installed input backend in one global pointer and forwards creation of the input
 * object to it.
 */
#include "platform/dinput/diBackend.h"

#include "platform/dinput/headless/diHeadlessBackend.h"

namespace
{
diBackend* g_inputBackend = nullptr;
} // namespace

void diSetBackend(diBackend* backend)
{
    g_inputBackend = backend;
}

diBackend& diCurrentBackend()
{
    return g_inputBackend ? *g_inputBackend : diHeadlessBackend::instance();
}

diResult diCreateInput(std::uint32_t version, std::unique_ptr<diInput>& input)
{
    // Cleared first, so a version mismatch leaves the caller with no stale object.
    input.reset();
    if (version != kDiVersion)
        return diError::InvalidParam;
    return diCurrentBackend().createInput(input);
}
