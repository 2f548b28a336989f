/*
 * Supplies the building blocks from which passes put together their fixed-function states. The
 * helpers keep no state of their own and write only to the cache they are given, so when two of
 * them set the same state the later call wins. A pass therefore settles depth and blending first
 * and adds the alpha test after that.
 */
#include "render/shaders/wsDxShaderPass.h"

#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateCache.h"

void wsDxShaderPass::setFilters(wsDxStateCache& cache, std::uint32_t stage)
{
    wsDxTextureStageCache& stages = cache.textureStages();
    stages.set(stage, d3dStageState::MagFilter, d3dFilter::Linear);
    stages.set(stage, d3dStageState::MinFilter, d3dFilter::Linear);
    stages.set(stage, d3dStageState::MipFilter, d3dFilter::Point);
}

// The blend factors are written even with blending off, so they hold known values whichever way
// the switch is set.
void wsDxShaderPass::setDepthAndBlend(wsDxStateCache& cache, bool depthWrites, bool blend)
{
    wsDxRenderStateCache& states = cache.renderStates();
    states.set(d3dRenderState::Lighting, d3dValue::False);
    states.set(d3dRenderState::ZWriteEnable, depthWrites ? d3dValue::True : d3dValue::False);
    states.set(d3dRenderState::ZEnable, d3dValue::True);
    states.set(d3dRenderState::AlphaBlendEnable, blend ? d3dValue::True : d3dValue::False);
    states.set(d3dRenderState::SrcBlend, d3dBlend::SrcAlpha);
    states.set(d3dRenderState::DestBlend, d3dBlend::InvSrcAlpha);
}

// Call it after setDepthAndBlend, whose blend switch it overrides. The comparison is strict: alpha
// 128 is rejected and 129 is drawn.
void wsDxShaderPass::setAlphaTest(wsDxStateCache& cache)
{
    constexpr std::uint32_t kAlphaReference = 128;
    wsDxRenderStateCache& states = cache.renderStates();
    states.set(d3dRenderState::AlphaTestEnable, d3dValue::True);
    states.set(d3dRenderState::AlphaFunc, d3dCompare::Greater);
    states.set(d3dRenderState::AlphaRef, kAlphaReference);
    states.set(d3dRenderState::AlphaBlendEnable, d3dValue::False);
}

// The order of the arguments makes no difference to a modulate, but it does to operations such as
// subtract, where the second is taken from the first.
void wsDxShaderPass::setColourOp(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t op, std::uint32_t arg1,
                                 std::uint32_t arg2)
{
    wsDxTextureStageCache& stages = cache.textureStages();
    stages.set(stage, d3dStageState::ColourOp, op);
    stages.set(stage, d3dStageState::ColourArg1, arg1);
    stages.set(stage, d3dStageState::ColourArg2, arg2);
}

void wsDxShaderPass::setAlphaOp(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t op, std::uint32_t arg1,
                                std::uint32_t arg2)
{
    wsDxTextureStageCache& stages = cache.textureStages();
    stages.set(stage, d3dStageState::AlphaOp, op);
    stages.set(stage, d3dStageState::AlphaArg1, arg1);
    stages.set(stage, d3dStageState::AlphaArg2, arg2);
}

void wsDxShaderPass::setModulatedStage(wsDxStateCache& cache, std::uint32_t stage, std::uint32_t coordinates)
{
    setColourOp(cache, stage, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    setAlphaOp(cache, stage, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    cache.textureStages().set(stage, d3dStageState::TexCoordIndex, coordinates);
    setFilters(cache, stage);
}

// In Direct3D a disabled colour operation ends the cascade, so stages above this one have no
// effect either.
void wsDxShaderPass::disableStage(wsDxStateCache& cache, std::uint32_t stage)
{
    cache.textureStages().set(stage, d3dStageState::ColourOp, d3dTextureOp::Disable);
    cache.textureStages().set(stage, d3dStageState::AlphaOp, d3dTextureOp::Disable);
}
