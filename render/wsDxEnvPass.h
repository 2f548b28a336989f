#pragma once
// The reflection pass: the base texture, plus an environment map looked up
// by the camera-space normal, scaled into the map's [0, 1] square.
#include "platform/d3d8/d3dTypes.h"
#include "render/wsDxShaderPass.h"

class wsDxEnvPass : public wsDxShaderPass
{
public:
    wsDxEnvPass(bool alpha, bool alphaTest);
    void apply(wsDxStateCache& cache) const override;

    bool alpha;
    bool alphaTest;
    d3dMatrix textureMatrix; // stage 1
};
