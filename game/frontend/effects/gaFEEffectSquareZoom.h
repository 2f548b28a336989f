#pragma once

#include "game/frontend/effects/gaFEEffect.h"

// 2 to 10 squares, one behind the other, turning as they come towards the
// viewer around one point and growing as they near; over when the front
// one's depth has fallen to 0.1.
class gaFEEffectSquareZoom : public gaFEEffect
{
public:
    gaFEEffectSquareZoom(gaFEEffectPool& pool, gaFEEffectRandom& random);
    ~gaFEEffectSquareZoom() override;

    void update() override;
    bool isFinished() const override { return !(m_depth > kEndDepth); }

    // For tests: the depth it started at and has now.
    void setStartDepth(float depth);
    float getDepth() const { return m_depth; }

private:
    static constexpr float kEndDepth = 0.1f;

    geF3v m_centre;
    float m_startDepth = 0.0f;
    float m_depth = 0.0f;
    float m_angle = 0.0f;   // radians
    std::int32_t m_count = 0;
    float m_spacing = 0.0f; // turn between squares, radians times depth
};
