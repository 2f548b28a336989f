/*
 * Passes texture bindings through the shared table, with the stage as index and a null pointer as
 * every default. Pointers are compared, not contents, so binding the same texture object again is
 * filtered out even if its pixels have changed.
 */
#include "render/state/wsDxTextureCache.h"

#include "platform/d3d8/d3dDevice.h"
#include "render/state/wsDxStateCache.h"

namespace
{
constexpr std::uint8_t kDxTextureCacheRestoreLevel = 2;
} // namespace

wsDxTextureCache::wsDxTextureCache(wsDxStateCache& owner)
    : m_owner(owner), m_table(owner.switches(), std::vector<std::uint8_t>(kStages, kDxTextureCacheRestoreLevel))
{
}

d3dResult wsDxTextureCache::set(std::uint32_t stage, d3dTexture* texture)
{
    if (stage >= kStages)
    {
        return m_owner.device()->setTexture(stage, texture);
    }
    return m_table.set(static_cast<std::uint16_t>(stage), texture,
                       [&] { return m_owner.device()->setTexture(stage, texture); });
}

void wsDxTextureCache::restoreLevel(int level)
{
    m_table.closeLevel(level);
}

void wsDxTextureCache::restoreAll()
{
    m_table.restoreAll([this](std::uint16_t stage) { set(stage, nullptr); });
}

void wsDxTextureCache::reset()
{
    // With the filter on, only stages that still hold a texture cause a device call.
    for (std::uint32_t stage = 0; stage < kStages; ++stage)
    {
        set(stage, nullptr);
    }
}
