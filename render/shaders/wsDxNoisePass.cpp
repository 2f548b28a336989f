/*
 * Sets up a two-stage pass in which stage 1 multiplies stage 0's lit base by a second texture and
 * doubles the result.
 */
#include "render/shaders/wsDxNoisePass.h"

#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateCache.h"

wsDxNoisePass::wsDxNoisePass(bool alphaIn, bool alphaTestIn) : alpha(alphaIn), alphaTest(alphaTestIn)
{
    stages = 2;
    coordinateSets = 2;
    coordinateIndex[1] = 1;
    textureSlot[1] = kDetailSlot;
}

void wsDxNoisePass::apply(wsDxStateCache& cache) const
{
    setDepthAndBlend(cache, true, alpha);
    if (alphaTest)
        setAlphaTest(cache);

    wsDxTextureStageCache& stageStates = cache.textureStages();
    setModulatedStage(cache, 0, coordinateIndex[0]);

    // Current is stage 0's result: base 0.6 with noise 0.75 gives 0.6 x 0.75 x 2 = 0.9, and
    // results above 1 are clamped.
    setColourOp(cache, 1, d3dTextureOp::Modulate2x, d3dTextureArg::Current, d3dTextureArg::Texture);
    setAlphaOp(cache, 1, d3dTextureOp::Modulate2x, d3dTextureArg::Current, d3dTextureArg::Texture);
    stageStates.set(1, d3dStageState::TexCoordIndex, coordinateIndex[1]);
    setFilters(cache, 1);
}
