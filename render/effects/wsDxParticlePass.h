#pragma once
// The particle pass: one clamped texture, solid or blended in one of four
// ways; only the solid kind writes depth.
#include "render/shaders/wsDxShaderPass.h"

class wsDxParticlePass : public wsDxShaderPass
{
public:
    enum Kind : int
    {
        Solid = 0,
        Blend = 1,
        Add = 2,
        ColourAbsorb = 3,
        DensityAbsorb = 4,
    };

    explicit wsDxParticlePass(Kind kind);
    void apply(wsDxStateCache& cache) const override;

    Kind kind;
};
