/*
 * Sets up a base texture and a reflection texture for one draw, the second looked up by the
 * camera-space normal.
 */
#include "render/shaders/wsDxEnvPass.h"

#include "platform/d3d8/d3dStates.h"
#include "render/state/wsDxStateCache.h"

wsDxEnvPass::wsDxEnvPass(bool alphaIn, bool alphaTestIn) : alpha(alphaIn), alphaTest(alphaTestIn), textureMatrix(kNormalToMap)
{
    stages = 2;
    // Stage 1 generates its coordinates from the normal, so the vertices must have one.
    components = kDiffuse | kNormal;
    textureSlot[1] = kReflectionSlot;
}

void wsDxEnvPass::apply(wsDxStateCache& cache) const
{
    setDepthAndBlend(cache, true, alpha);
    if (alphaTest)
        setAlphaTest(cache);

    wsDxTextureStageCache& stageStates = cache.textureStages();
    setModulatedStage(cache, 0, coordinateIndex[0]);

    // Adds the reflection scaled by the current alpha, so an alpha of 0 shows none.
    setColourOp(cache, 1, d3dTextureOp::ModulateAlphaAddColour, d3dTextureArg::Current, d3dTextureArg::Texture);
    setAlphaOp(cache, 1, d3dTextureOp::Modulate, d3dTextureArg::Current, d3dTextureArg::Texture);
    stageStates.set(1, d3dStageState::TexCoordIndex, d3dTexCoord::CameraSpaceNormal);
    stageStates.set(1, d3dStageState::TextureTransformFlags, d3dTextureTransform::Count2);
    cache.transforms().set(d3dTransform::Texture1, textureMatrix);
    setFilters(cache, 1);
}
