#pragma once

#include <cstdint>

#include "core/text/enName.h"
#include "render/state/wsDxCacheSwitches.h"
#include "render/state/wsDxRenderStateCache.h"
#include "render/state/wsDxStreamCache.h"
#include "render/state/wsDxTextureCache.h"
#include "render/state/wsDxTextureStageCache.h"
#include "render/state/wsDxTransformCache.h"

class d3dDevice;
class wsDxDeviceState;

// The one device-state cache between the renderer's drawing and the device: a
// shadow copy of the states the renderer changes, forwarding a change only
// when it differs, and remembering what changed so that restoreAll can put it
// back to the defaults. Drawing never undoes its own changes; it follows the
// draw contract: at frame start restoreLevel(0) and setShader(none); per draw
// restoreLevel(1), transforms, setShader(shader), buffers and textures, the
// pass states when setShader said so, the draw's own states, restoreAll, draw.
// Main thread only. An unchanged set costs one comparison.
class wsDxStateCache
{
public:
    // Makes the parts and writes every default to the device, unfiltered.
    wsDxStateCache(d3dDevice* device, wsDxDeviceState* holder);
    wsDxStateCache(const wsDxStateCache&) = delete;
    wsDxStateCache& operator=(const wsDxStateCache&) = delete;

    // Closes the level (0, 1 or 2) in all five parts.
    void restoreLevel(int level);
    // Puts every stale state of all five parts back to its default.
    void restoreAll();
    // True when the caller must apply the shader's pass states; none is enName().
    bool setShader(enName shader);
    // Every default through the filter: only differing values reach the device.
    void reset();
    // Every default to the device, then the filter on (after a device reset).
    void invalidate();

    wsDxRenderStateCache& renderStates() { return m_renderStates; }
    wsDxTextureStageCache& textureStages() { return m_textureStages; }
    wsDxTransformCache& transforms() { return m_transforms; }
    wsDxTextureCache& textures() { return m_textures; }
    wsDxStreamCache& streams() { return m_streams; }

    // Read and written by the parts.
    d3dDevice* device() const { return m_device; }
    wsDxDeviceState* holder() const { return m_holder; }
    wsDxCacheSwitches& switches() { return m_switches; }
    bool filtering() const { return m_switches.filter; }
    // Off: every set reaches the device (for finding a stale cache).
    void setFiltering(bool on) { m_switches.filter = on; }
    std::uint8_t markOfSets() const { return m_switches.markOfSets; }
    enName currentShader() const { return m_shader; }

private:
    void writeDefaults();
    void closeAll(int level);

    wsDxCacheSwitches m_switches;
    d3dDevice* m_device;
    wsDxDeviceState* m_holder;
    enName m_shader;

    wsDxRenderStateCache m_renderStates;
    wsDxTextureStageCache m_textureStages;
    wsDxTransformCache m_transforms;
    wsDxTextureCache m_textures;
    wsDxStreamCache m_streams;
};
