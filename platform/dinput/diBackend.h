#pragma once
// Chooses what answers the input interface. The headless backend (scripted
// devices, see headless/diHeadlessMachine.h) is the default; a real backend
// installs itself here at start-up. Engine code never names a backend.
#include "platform/dinput/diInput.h"

class diBackend
{
public:
    virtual ~diBackend() = default;
    virtual diResult createInput(std::unique_ptr<diInput>& input) = 0;
};

// Installs a backend (not owned; it must outlive its use); null restores the
// headless one.
void diSetBackend(diBackend* backend);
diBackend& diCurrentBackend();

// The interface object, of version 0x0800 only.
diResult diCreateInput(std::uint32_t version, std::unique_ptr<diInput>& input);
constexpr std::uint32_t kDiVersion = 0x0800;
