#pragma once
// The reflection pass: the base texture, plus an environment map looked up
// by the camera-space normal, scaled into the map's [0, 1] square.
#include "platform/d3d8/d3dTypes.h"
#include "render/shaders/wsDxShaderPass.h"

class wsDxEnvPass : public wsDxShaderPass
{
public:
    // Camera-space normals in [-1, 1] to map coordinates in [0, 1].
    static constexpr d3dMatrix kNormalToMap = {{{0.5f, 0.0f, 0.0f, 0.0f},
                                                {0.0f, 0.5f, 0.0f, 0.0f},
                                                {0.0f, 0.0f, 1.0f, 0.0f},
                                                {0.5f, 0.5f, 0.0f, 1.0f}}};

    wsDxEnvPass(bool alpha, bool alphaTest);
    void apply(wsDxStateCache& cache) const override;

    bool alpha;
    bool alphaTest;
    d3dMatrix textureMatrix; // stage 1
};
