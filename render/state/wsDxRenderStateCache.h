#pragma once

#include <cstdint>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateTable.h"

class wsDxStateCache;

// The render-state part of the state cache: one entry per render-state number
// 0 to 171, all of restore level 2, with the renderer's defaults. A number
// beyond the table goes to the device uncached. One comparison per set.
class wsDxRenderStateCache
{
public:
    static constexpr std::uint32_t kStates = 172; // 0 to BlendOp

    explicit wsDxRenderStateCache(wsDxStateCache& owner);

    // 0 when filtered out, else the device's result.
    d3dResult set(d3dRenderState state, std::uint32_t value);

    void restoreLevel(int level);
    void restoreAll();
    // Sets the three default tables in order (the owner chooses the mark).
    void reset();

    std::uint32_t value(d3dRenderState state) const;
    static std::uint32_t defaultValue(d3dRenderState state);
    const wsDxRestoreLists& lists() const { return m_table.lists(); }

private:
    wsDxStateCache& m_owner;
    wsDxStateTable<std::uint32_t> m_table;
};
