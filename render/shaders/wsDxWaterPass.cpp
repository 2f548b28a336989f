/*
 * Fills in the two-stage description of the water pass and sends its stage states through the
 * state cache.
 */
#include "render/shaders/wsDxWaterPass.h"

#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateCache.h"

wsDxWaterPass::wsDxWaterPass(bool alphaIn) : alpha(alphaIn)
{
    stages = 2;
    coordinateSets = 2;
    components = kDiffuse | kNormal;
    coordinateIndex[1] = 1;
    textureSlot[1] = kWaterSlot;
}

void wsDxWaterPass::apply(wsDxStateCache& cache) const
{
    setDepthAndBlend(cache, true, alpha);

    wsDxTextureStageCache& stageStates = cache.textureStages();
    setColourOp(cache, 0, d3dTextureOp::Modulate, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    // SelectArg2 picks the diffuse argument, so the base texture's alpha has no effect.
    setAlphaOp(cache, 0, d3dTextureOp::SelectArg2, d3dTextureArg::Texture, d3dTextureArg::Diffuse);
    stageStates.set(0, d3dStageState::TexCoordIndex, coordinateIndex[0]);
    setFilters(cache, 0);

    setColourOp(cache, 1, d3dTextureOp::Add, d3dTextureArg::Current, d3dTextureArg::Texture);
    // Current is the result of stage 0, so the vertex alpha passes on and the water texture's
    // alpha is ignored.
    setAlphaOp(cache, 1, d3dTextureOp::SelectArg1, d3dTextureArg::Current, d3dTextureArg::Texture);
    stageStates.set(1, d3dStageState::TexCoordIndex, coordinateIndex[1]);
    setFilters(cache, 1);
}
