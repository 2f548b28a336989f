/*
 * Writes depth, blend and stage 0 texture state into the state cache for a single-texture draw,
 * then ends the stage chain at stage 1.
 */
#include "render/shaders/wsDxBasePass.h"

#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateCache.h"

wsDxBasePass::wsDxBasePass(bool alphaIn, bool alphaTestIn) : alpha(alphaIn), alphaTest(alphaTestIn)
{
    validated = !alpha;
}

void wsDxBasePass::apply(wsDxStateCache& cache) const
{
    setDepthAndBlend(cache, !alpha, alpha);
    // Has to come before setAlphaTest, or a pass with both flags would lose its test.
    if (alpha)
        cache.renderStates().set(d3dRenderState::AlphaTestEnable, d3dValue::False);
    if (alphaTest)
        setAlphaTest(cache);

    setColourOp(cache, 0, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    setAlphaOp(cache, 0, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    cache.textureStages().set(0, d3dStageState::AddressU, d3dAddress::Wrap);
    cache.textureStages().set(0, d3dStageState::AddressV, d3dAddress::Wrap);
    setFilters(cache, 0);
    disableStage(cache, 1);
}
