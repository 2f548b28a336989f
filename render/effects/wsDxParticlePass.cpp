/*
 * Turns a particle kind into device state through the state cache: the kind decides depth writes
 * and blending, while the single texture stage is the same for each kind. Blend factors come from
 * a table indexed by the kind's value, so enum and table must keep the same order.
 */
#include "render/effects/wsDxParticlePass.h"

#include <array>

#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateCache.h"

namespace
{
struct BlendFactors
{
    std::uint32_t source;
    std::uint32_t destination;
};

// By kind; the solid kind does not blend.
constexpr std::array<BlendFactors, 5> kBlends = {{
    {0, 0},
    {d3dBlend::SrcAlpha, d3dBlend::InvSrcAlpha},
    {d3dBlend::One, d3dBlend::One},
    {d3dBlend::One, d3dBlend::InvSrcColour},
    {d3dBlend::Zero, d3dBlend::InvSrcColour},
}};
// Ties the table's length to the last kind; the order of the rows is not checked.
static_assert(kBlends.size() == wsDxParticlePass::DensityAbsorb + 1);
} // namespace

wsDxParticlePass::wsDxParticlePass(Kind kindIn) : kind(kindIn)
{
}

void wsDxParticlePass::apply(wsDxStateCache& cache) const
{
    wsDxRenderStateCache& states = cache.renderStates();
    const bool solid = kind == Solid;
    states.set(d3dRenderState::Lighting, d3dValue::False);
    states.set(d3dRenderState::ZWriteEnable, solid ? d3dValue::True : d3dValue::False);
    states.set(d3dRenderState::ZEnable, d3dValue::True);
    states.set(d3dRenderState::AlphaBlendEnable, solid ? d3dValue::False : d3dValue::True);
    if (!solid && kind >= 0 && kind < static_cast<int>(kBlends.size()))
    {
        states.set(d3dRenderState::SrcBlend, kBlends[kind].source);
        states.set(d3dRenderState::DestBlend, kBlends[kind].destination);
    }

    wsDxTextureStageCache& stageStates = cache.textureStages();
    // Texture times vertex diffuse, in colour and alpha alike, lets the vertex colour carry a
    // quad's strength.
    setColourOp(cache, 0, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    setAlphaOp(cache, 0, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    stageStates.set(0, d3dStageState::TexCoordIndex, 0);
    stageStates.set(0, d3dStageState::AddressU, d3dAddress::Clamp);
    stageStates.set(0, d3dStageState::AddressV, d3dAddress::Clamp);
    setFilters(cache, 0);
    // A disabled stage ends the cascade, so stages left over from another pass add nothing.
    disableStage(cache, 1);
}
