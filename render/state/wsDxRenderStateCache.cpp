/*
 * Filters render-state changes and knows the default each state goes back to. A set goes through
 * the shared table, which marks the state, drops an unchanged value and otherwise stores and
 * forwards it. The defaults stand in three ordered tables, from which a flat array indexed by
 * state number is built at compile time. A reset walks the tables to keep their order, while a
 * restore looks up single states in the array. Both go through set, so they obey the same filter
 * and mark as a draw's own sets.
 */
#include "render/state/wsDxRenderStateCache.h"

#include <array>
#include <span>

#include "platform/d3d8/d3dDevice.h"
#include "render/state/wsDxStateCache.h"

namespace
{
// Level 2 closes when setShader takes a new shader, so a state set for one shader stays current
// across later draws that keep it.
constexpr std::uint8_t kRestoreLevel = 2;

// Every value is held as 32 bits, the form in which the device takes it, even for states that are
// floats.
struct Default
{
    d3dRenderState state;
    std::uint32_t value;
};

using RS = d3dRenderState;
// The bits of 1.0f are 0x3F800000; a plain integer 1 would be read by the device as a tiny float.
constexpr std::uint32_t kOne = d3dFloatBits(1.0f);

// Sent in this order; fog density, start and end stand in the first two.
constexpr Default kFirstTable[] = {
    {RS::AlphaBlendEnable, d3dValue::False},
    {RS::AlphaFunc, d3dCompare::Always},
    {RS::DestBlend, d3dBlend::Zero},
    {RS::SrcBlend, d3dBlend::Zero},
    {RS::ZEnable, d3dZBuffer::On},
    {RS::ZFunc, d3dCompare::LessEqual},
    {RS::ZWriteEnable, d3dValue::True},
    {RS::AlphaRef, 0},
    {RS::AlphaTestEnable, d3dValue::False},
    {RS::BlendOp, d3dBlendOp::Add},
    {RS::ColourWriteEnable, 0xF},
    {RS::DitherEnable, d3dValue::False},
    {RS::EdgeAntialias, d3dValue::False},
    {RS::FillMode, d3dFill::Solid},
    {RS::FogDensity, kOne},
    {RS::FogEnd, kOne},
    {RS::FogStart, kOne},
    {RS::LastPixel, d3dValue::True},
    {RS::LinePattern, 0}, // repeat 0, pattern 0
    {RS::ShadeMode, d3dShade::Gouraud},
    {RS::StencilEnable, d3dValue::False},
    {RS::StencilFail, d3dStencilOp::Keep},
    {RS::StencilFunc, d3dCompare::Always},
    {RS::StencilMask, 0xFFFFFFFF},
    {RS::StencilPass, d3dStencilOp::Keep},
    {RS::StencilRef, 0},
    {RS::StencilWriteMask, 0xFFFFFFFF},
    {RS::StencilZFail, d3dStencilOp::Keep},
    {RS::TextureFactor, 0xFFFFFFFF},
    {RS::Wrap0, 0},
    {RS::Wrap1, 0},
    {RS::Wrap2, 0},
    {RS::Wrap3, 0},
    {RS::Wrap4, 0},
    {RS::Wrap5, 0},
    {RS::Wrap6, 0},
    {RS::Wrap7, 0},
    {RS::ZBias, 0},
};
static_assert(std::size(kFirstTable) == 38);

// The fog rows repeat those of the first table with equal values. With the filter on, the repeats
// stop at the cache; while invalidate has it off, they reach the device twice.
constexpr Default kSecondTable[] = {
    {RS::FogDensity, kOne},
    {RS::FogEnd, kOne},
    {RS::FogStart, kOne},
    {RS::Ambient, 0},
    {RS::AmbientMaterialSource, d3dColourSource::Material},
    {RS::Clipping, d3dValue::True},
    {RS::ClipPlaneEnable, 0},
    {RS::ColourVertex, d3dValue::True},
    {RS::DiffuseMaterialSource, d3dColourSource::Colour1},
    {RS::EmissiveMaterialSource, d3dColourSource::Material},
    {RS::FogTableMode, d3dFog::None},
    {RS::FogVertexMode, d3dFog::None},
    {RS::IndexedVertexBlendEnable, d3dValue::False},
    {RS::Lighting, d3dValue::True},
    {RS::LocalViewer, d3dValue::True},
    {RS::MultisampleAntialias, d3dValue::True},
    {RS::MultisampleMask, 0xFFFFFFFF},
    {RS::NormalizeNormals, d3dValue::False},
    {RS::PatchEdgeStyle, d3dPatchEdge::Discrete},
    {RS::PatchSegments, kOne},
    {RS::PointScaleA, kOne},
    {RS::PointScaleB, kOne},
    {RS::PointScaleC, kOne},
    {RS::PointScaleEnable, d3dValue::False},
    {RS::PointSize, kOne},
    {RS::PointSizeMax, d3dFloatBits(64.0f)},
    {RS::PointSizeMin, kOne},
    {RS::PointSpriteEnable, d3dValue::False},
    {RS::RangeFogEnable, d3dValue::False},
    {RS::SoftwareVertexProcessing, d3dValue::False},
    {RS::SpecularMaterialSource, d3dColourSource::Colour2},
    {RS::TweenFactor, kOne},
    {RS::VertexBlend, d3dVertexBlend::Disable},
};
static_assert(std::size(kSecondTable) == 33);

// FogEnable is listed only here, so fog is switched off after the fog values and modes of the
// earlier tables have gone out.
constexpr Default kThirdTable[] = {
    {RS::CullMode, d3dCull::CounterClockwise},
    {RS::DebugMonitorToken, d3dDebugMonitor::Enable},
    {RS::FogEnable, d3dValue::False},
    {RS::FogColour, 0},
    {RS::SpecularEnable, d3dValue::False},
};
static_assert(std::size(kThirdTable) == 5);

// The order in which defaults are written.
constexpr std::span<const Default> kTables[] = {kFirstTable, kSecondTable, kThirdTable};

// States no table lists restore to 0.
constexpr auto kDefaults = [] {
    std::array<std::uint32_t, wsDxRenderStateCache::kStates> defaults{};
    for (std::span<const Default> table : kTables)
    {
        for (const Default& d : table)
        {
            // A state listed twice takes its last value; the repeated fog rows are all 1.0f, so
            // their order does not matter here.
            defaults[static_cast<std::size_t>(d.state)] = d.value;
        }
    }
    return defaults;
}();
} // namespace

wsDxRenderStateCache::wsDxRenderStateCache(wsDxStateCache& owner)
    : m_owner(owner), m_table(owner.switches(), std::vector<std::uint8_t>(kStates, kRestoreLevel))
{
}

d3dResult wsDxRenderStateCache::set(d3dRenderState state, std::uint32_t value)
{
    const auto index = static_cast<std::uint32_t>(state);
    if (index >= kStates)
    {
        // This path leaves no mark and no cached copy, so restoreAll does not put such a state
        // back.
        return m_owner.device()->setRenderState(state, value);
    }
    return m_table.set(static_cast<std::uint16_t>(index), value,
                       [&] { return m_owner.device()->setRenderState(state, value); });
}

void wsDxRenderStateCache::restoreLevel(int level)
{
    m_table.closeLevel(level);
}

void wsDxRenderStateCache::restoreAll()
{
    // The table holds the mark at 0 during this walk, so a restoring set does not list the state
    // as changed again. If a draw had set AlphaRef to 0, its default, the filter drops the call.
    m_table.restoreAll([this](std::uint16_t index) { set(static_cast<d3dRenderState>(index), kDefaults[index]); });
}

void wsDxRenderStateCache::reset()
{
    // Only listed states are covered. Any other keeps its value here and goes back to 0 through
    // restoreAll, once it has been set and its level closed.
    for (std::span<const Default> table : kTables)
    {
        for (const Default& d : table)
        {
            set(d.state, d.value);
        }
    }
}

std::uint32_t wsDxRenderStateCache::value(d3dRenderState state) const
{
    const auto index = static_cast<std::uint32_t>(state);
    return index < kStates ? m_table.value(index) : 0;
}

std::uint32_t wsDxRenderStateCache::defaultValue(d3dRenderState state)
{
    const auto index = static_cast<std::uint32_t>(state);
    return index < kStates ? kDefaults[index] : 0;
}
