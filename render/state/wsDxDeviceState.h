#pragma once

#include <memory>

#include "render/state/wsDxStateCache.h"

class d3dDevice;

// Holds the device for the renderer's drawing and owns the one state cache,
// made with it (which writes every default to the device). Made by the
// graphics root right after the device and deleted before the device goes.
class wsDxDeviceState
{
public:
    explicit wsDxDeviceState(d3dDevice* device);

    d3dDevice* device() const { return m_device; }
    wsDxStateCache& stateCache() { return *m_stateCache; }

private:
    d3dDevice* m_device; // not owned: the framework owns the device
    std::unique_ptr<wsDxStateCache> m_stateCache;
};
