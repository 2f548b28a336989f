#pragma once
// The water surface of a mesh: animated wave texture coordinates (set 0
// from the waves, set 1 from the waves' normals seen from the camera) at
// every draw, and once, from the land database, a vertex alpha that grows
// with the depth of the ground below. Works on a draw node with one
// vertex-buffer slot of two texture sets; any other is left alone.

#include "render/shaders/wsDxSurfaceProcessor.h"

class wsDxWaterAnimator : public wsDxSurfaceProcessor
{
public:
    static std::unique_ptr<wsDxSurfaceProcessor> create() { return std::make_unique<wsDxWaterAnimator>(); }

    void animate(wsDxSurfaceTarget& node) override;
    void prepare(const wsDxLandQuery* land, wsDxSurfaceTarget& node) override;
    std::unique_ptr<wsDxSurfaceProcessor> clone() const override { return create(); }
    wsDxWaterAnimator* asWaterAnimator() override { return this; }
};
