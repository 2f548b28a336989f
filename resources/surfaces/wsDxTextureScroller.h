#pragma once
// A texture that moves across its mesh: the first texture set of every
// vertex advances by speed times the renderer's elapsed time at each draw,
// kept near zero by whole steps. Works on a draw node with one vertex-buffer
// slot; any other is left alone.

#include "render/shaders/wsDxSurfaceProcessor.h"

class wsDxTextureScroller : public wsDxSurfaceProcessor
{
public:
    static constexpr float kNoTime = -1.0f;

    wsDxTextureScroller(float speedU, float speedV) : speedU(speedU), speedV(speedV) {}

    void animate(wsDxSurfaceTarget& node) override;
    void prepare(const wsDxLandQuery*, wsDxSurfaceTarget&) override {}
    // The speeds; the timing starts again.
    std::unique_ptr<wsDxSurfaceProcessor> clone() const override;
    wsDxTextureScroller* asTextureScroller() override { return this; }

    float speedU; // texture widths per second
    float speedV;
    float currentTime = 0.0f;     // s
    float previousTime = kNoTime; // s; none yet
};
