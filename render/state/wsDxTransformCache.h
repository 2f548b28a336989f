#pragma once

#include <cstdint>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dStates.h"
#include "platform/d3d8/d3dTypes.h"
#include "render/state/wsDxStateTable.h"

class wsDxStateCache;

// The transform part of the state cache: one matrix per transform number 0 to
// 271 (view 2, projection 3, texture transforms 16 to 23, world matrices 256
// to 271). Texture transforms have restore level 2, every other one level 1,
// so view and projection go back to the identity after each draw that does
// not set them. Matrices compare word by word (16 words). 17 KiB of cache.
class wsDxTransformCache
{
public:
    static constexpr std::uint32_t kSlots = 272;

    explicit wsDxTransformCache(wsDxStateCache& owner);

    // 0 when filtered out, else the device's result.
    d3dResult set(d3dTransform slot, const d3dMatrix& matrix);

    void restoreLevel(int level);
    void restoreAll();
    // Projection, view, texture transforms and world matrices to the identity.
    void reset();

    const d3dMatrix& value(d3dTransform slot) const;
    const wsDxRestoreLists& lists() const { return m_table.lists(); }

private:
    wsDxStateCache& m_owner;
    wsDxStateTable<d3dMatrix> m_table;
};
