#pragma once
// The single-texture pass: the base texture modulated by the vertex colour,
// opaque, blended or cut out. The opaque and cut-out forms need nothing a
// device can refuse, so they count as validated from the start.
#include "render/shaders/wsDxShaderPass.h"

class wsDxBasePass : public wsDxShaderPass
{
public:
    wsDxBasePass(bool alpha, bool alphaTest);
    void apply(wsDxStateCache& cache) const override;

    bool alpha;
    bool alphaTest;
};
