/*
 * Constructing this object already sends device calls, so the device must be usable by then.
 */
#include "render/state/wsDxDeviceState.h"

wsDxDeviceState::wsDxDeviceState(d3dDevice* device)
    : m_device(device), m_stateCache(std::make_unique<wsDxStateCache>(device, this))
{
}
