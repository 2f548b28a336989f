#pragma once
// The water pass: the base texture coloured by the vertices, with the water
// texture added on its own coordinates; the alpha comes from the vertices.
#include "render/shaders/wsDxShaderPass.h"

class wsDxWaterPass : public wsDxShaderPass
{
public:
    explicit wsDxWaterPass(bool alpha);
    void apply(wsDxStateCache& cache) const override;

    bool alpha;
};
