#pragma once
// The detail pass: the base texture, then a noise texture on its own
// coordinates, doubled so that mid-grey leaves the base unchanged.
#include "render/shaders/wsDxShaderPass.h"

class wsDxNoisePass : public wsDxShaderPass
{
public:
    wsDxNoisePass(bool alpha, bool alphaTest);
    void apply(wsDxStateCache& cache) const override;

    bool alpha;
    bool alphaTest;
};
