#pragma once

#include <cstdint>

#include "platform/d3d8/d3dResult.h"
#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateTable.h"

class wsDxStateCache;

// The texture-stage part of the state cache: 8 stages by the state numbers 0
// to 28, all of restore level 2. Stage 0 modulates by default, stages 1 to 7
// are disabled; each stage's coordinate index is its number. A stage or state
// beyond the table goes to the device uncached. One comparison per set.
class wsDxTextureStageCache
{
public:
    static constexpr std::uint32_t kStages = 8;
    static constexpr std::uint32_t kStates = 29; // 0 to ResultArg

    explicit wsDxTextureStageCache(wsDxStateCache& owner);

    // 0 when filtered out, else the device's result.
    d3dResult set(std::uint32_t stage, d3dStageState state, std::uint32_t value);

    void restoreLevel(int level);
    void restoreAll();
    // Sets the stage-0 table on stage 0, then the other table on stages 1 to 7.
    void reset();

    std::uint32_t value(std::uint32_t stage, d3dStageState state) const;
    static std::uint32_t defaultValue(std::uint32_t stage, d3dStageState state);
    const wsDxRestoreLists& lists() const { return m_table.lists(); }

private:
    wsDxStateCache& m_owner;
    wsDxStateTable<std::uint32_t> m_table; // index = stage x kStates + state
};
