#pragma once
// The drawing-time pose of a simulated entity between two steps: the blend
// of its previous matrix and its current one by the frame fraction, made
// orthonormal again. Modifiers that add to the pose (a wheel's spin)
// derive from it and start from this blend.

#include "framework/entities/en3d.h"

class gaTransformModifier : public en3d::InterpolationCallback
{
public:
    void blend(enEntity& entity, float fraction, const geF44m& previous, geF44m& out) override;
};
