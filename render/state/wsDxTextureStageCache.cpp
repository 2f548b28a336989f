/*
 * Caches the states of all texture stages in one flat table, with each stage's states side by
 * side. A set turns stage and state into an index and leaves marking, filtering and storing to the
 * shared table; a restore turns the index back into stage and state. One function yields the
 * default rows of a stage, used both for the compile-time array that restores read and for the
 * ordered writes of a reset.
 */
#include "render/state/wsDxTextureStageCache.h"

#include <array>

#include "platform/d3d8/d3dDevice.h"
#include "render/state/wsDxStateCache.h"

namespace
{
constexpr std::uint8_t kDxTextureStageCacheRestoreLevel = 2;
// 8 stages of 29 states make 232 entries, well within the 16-bit indices of the restore lists.
constexpr std::uint32_t kEntries = wsDxTextureStageCache::kStages * wsDxTextureStageCache::kStates;

struct DxTextureStageCacheDefault
{
    d3dStageState state;
    std::uint32_t value;
};

using TS = d3dStageState;
// The device takes float states as their bits, so 1.0f is stored as 0x3F800000.
constexpr std::uint32_t kDxTextureStageCacheOne = d3dFloatBits(1.0f);

// The defaults of one stage, in the order they are sent: stage 0 modulates
// the texture by the diffuse colour, the others are disabled.
constexpr std::array<DxTextureStageCacheDefault, 27> stageTable(std::uint32_t stage)
{
    // Stage 0 differs from the others only in its two operations; the coordinate index in the last
    // row varies with every stage.
    const bool first = stage == 0;
    return {{
        {TS::ColourOp, first ? d3dTextureOp::Modulate : d3dTextureOp::Disable},
        {TS::AlphaOp, first ? d3dTextureOp::SelectArg1 : d3dTextureOp::Disable},
        {TS::ColourArg1, d3dTextureArg::Texture},
        {TS::ColourArg2, d3dTextureArg::Current},
        {TS::AlphaArg1, d3dTextureArg::Diffuse},
        {TS::AlphaArg2, d3dTextureArg::Current},
        {TS::BumpEnvMat00, kDxTextureStageCacheOne},
        {TS::BumpEnvMat01, kDxTextureStageCacheOne},
        {TS::BumpEnvMat10, kDxTextureStageCacheOne},
        {TS::BumpEnvMat11, kDxTextureStageCacheOne},
        {TS::AddressU, d3dAddress::Wrap},
        {TS::AddressV, d3dAddress::Wrap},
        {TS::BorderColour, 0},
        {TS::MagFilter, d3dFilter::Point},
        {TS::MinFilter, d3dFilter::Point},
        {TS::MipFilter, d3dFilter::None},
        {TS::MipMapLodBias, d3dFloatBits(0.1f)},
        {TS::MaxMipLevel, 0},
        {TS::MaxAnisotropy, 1},
        {TS::BumpEnvLScale, kDxTextureStageCacheOne},
        {TS::BumpEnvLOffset, kDxTextureStageCacheOne},
        {TS::TextureTransformFlags, d3dTextureTransform::Disable},
        {TS::AddressW, d3dAddress::Wrap},
        {TS::ColourArg0, d3dTextureArg::Current},
        {TS::AlphaArg0, d3dTextureArg::Current},
        {TS::ResultArg, d3dTextureArg::Current},
        {TS::TexCoordIndex, stage},
    }};
}

constexpr std::uint32_t entry(std::uint32_t stage, d3dStageState state)
{
    // For stage 2 and state 28 this gives 2 x 29 + 28 = 86. The result is unique only while state
    // is below kStates, so callers check both numbers first.
    return stage * wsDxTextureStageCache::kStates + static_cast<std::uint32_t>(state);
}

// States no table lists restore to 0.
constexpr auto kDxTextureStageCacheDefaults = [] {
    // The 27 rows of a stage do not fill its 29 numbers, so the zero fill supplies the default of
    // those left out.
    std::array<std::uint32_t, kEntries> defaults{};
    for (std::uint32_t stage = 0; stage < wsDxTextureStageCache::kStages; ++stage)
    {
        for (const DxTextureStageCacheDefault& d : stageTable(stage))
        {
            defaults[entry(stage, d.state)] = d.value;
        }
    }
    return defaults;
}();
} // namespace

wsDxTextureStageCache::wsDxTextureStageCache(wsDxStateCache& owner)
    : m_owner(owner), m_table(owner.switches(), std::vector<std::uint8_t>(kEntries, kDxTextureStageCacheRestoreLevel))
{
}

d3dResult wsDxTextureStageCache::set(std::uint32_t stage, d3dStageState state, std::uint32_t value)
{
    // Both limits matter: state 29 on stage 0 would otherwise land on index 29, which is state 0
    // of stage 1. Calls sent on from here are neither marked nor restored.
    if (stage >= kStages || static_cast<std::uint32_t>(state) >= kStates)
    {
        return m_owner.device()->setTextureStageState(stage, state, value);
    }
    const std::uint32_t index = entry(stage, state);
    return m_table.set(static_cast<std::uint16_t>(index), value,
                       [&] { return m_owner.device()->setTextureStageState(stage, state, value); });
}

void wsDxTextureStageCache::restoreLevel(int level)
{
    m_table.closeLevel(level);
}

void wsDxTextureStageCache::restoreAll()
{
    // This undoes entry: index 86 gives stage 86 / 29 = 2 and state 86 % 29 = 28. The set computes
    // the same index again, so the mark and copy of that very entry are updated.
    m_table.restoreAll([this](std::uint16_t index) {
        set(index / kStates, static_cast<d3dStageState>(index % kStates), kDxTextureStageCacheDefaults[index]);
    });
}

void wsDxTextureStageCache::reset()
{
    // Stages go out in rising order, each complete before the next. States that no row lists are
    // not sent.
    for (std::uint32_t stage = 0; stage < kStages; ++stage)
    {
        for (const DxTextureStageCacheDefault& d : stageTable(stage))
        {
            set(stage, d.state, d.value);
        }
    }
}

std::uint32_t wsDxTextureStageCache::value(std::uint32_t stage, d3dStageState state) const
{
    // The check must come before entry is used, since a state number that is too large would read
    // another stage's value.
    const bool inside = stage < kStages && static_cast<std::uint32_t>(state) < kStates;
    return inside ? m_table.value(entry(stage, state)) : 0;
}

std::uint32_t wsDxTextureStageCache::defaultValue(std::uint32_t stage, d3dStageState state)
{
    const bool inside = stage < kStages && static_cast<std::uint32_t>(state) < kStates;
    return inside ? kDxTextureStageCacheDefaults[entry(stage, state)] : 0;
}
