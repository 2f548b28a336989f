/*
 * Drives the five parts through one shared pair of switches. Closing a level makes its current
 * states stale, and restoreAll then resets those that were not set again. It therefore belongs
 * after a draw's sets: run earlier, it would send defaults for states the draw is about to change.
 */
#include "render/state/wsDxStateCache.h"

#include "render/state/wsDxRestoreLists.h"

wsDxStateCache::wsDxStateCache(d3dDevice* device, wsDxDeviceState* holder)
    : m_device(device),
      m_holder(holder),
      m_renderStates(*this),
      m_textureStages(*this),
      m_transforms(*this),
      m_textures(*this),
      m_streams(*this)
{
    invalidate();
}

void wsDxStateCache::closeAll(int level)
{
    m_renderStates.restoreLevel(level);
    m_textureStages.restoreLevel(level);
    m_transforms.restoreLevel(level);
    m_textures.restoreLevel(level);
    m_streams.restoreLevel(level);
}

void wsDxStateCache::restoreLevel(int level)
{
    closeAll(level);
}

void wsDxStateCache::restoreAll()
{
    m_renderStates.restoreAll();
    m_textureStages.restoreAll();
    m_transforms.restoreAll();
    m_textures.restoreAll();
    m_streams.restoreAll();
}

bool wsDxStateCache::setShader(enName shader)
{
    constexpr int kShaderLevel = 2;
    const enName none;
    // None is treated as a change even when no shader is current, so setShader(none) closes level
    // 2 and returns true each time.
    if (shader != none && shader == m_shader)
    {
        return false;
    }
    closeAll(kShaderLevel);
    m_shader = shader;
    return true;
}

// Defaults are written with mark 0: they leave nothing to restore. The lists
// keep what they hold; those entries now carry mark 0 and are skipped, or sent
// again through the filter, later.
void wsDxStateCache::writeDefaults()
{
    m_switches.markOfSets = wsDxRestoreLists::Default;
    m_textures.reset();
    m_renderStates.reset();
    m_textureStages.reset();
    m_streams.resetStreams();
    m_transforms.reset();
    m_streams.resetViewport();
    m_switches.markOfSets = wsDxRestoreLists::Current;
}

void wsDxStateCache::reset()
{
    writeDefaults();
}

void wsDxStateCache::invalidate()
{
    // Cached values may not match the device here, so comparing would drop needed calls.
    // Unfiltered sets still store their values, which brings the copy back in step.
    m_switches.filter = false;
    writeDefaults();
    m_switches.filter = true;
}
