#pragma once

#include <cstdint>

#include "platform/d3d8/d3dResult.h"
#include "render/state/wsDxStateTable.h"

class d3dTexture;
class wsDxStateCache;

// The texture part of the state cache: the texture bound to each of the 8
// stages, restore level 2, default none. The cache holds no reference: the
// device holds what is bound. A stage beyond 7 goes to the device uncached.
class wsDxTextureCache
{
public:
    static constexpr std::uint32_t kStages = 8;

    explicit wsDxTextureCache(wsDxStateCache& owner);

    // 0 when filtered out, else the device's result.
    d3dResult set(std::uint32_t stage, d3dTexture* texture);

    void restoreLevel(int level);
    void restoreAll();
    // Every stage to no texture (also the end of each frame).
    void reset();

    d3dTexture* value(std::uint32_t stage) const { return stage < kStages ? m_table.value(stage) : nullptr; }
    const wsDxRestoreLists& lists() const { return m_table.lists(); }

private:
    wsDxStateCache& m_owner;
    wsDxStateTable<d3dTexture*> m_table;
};
