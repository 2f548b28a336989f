#pragma once

#include "game/frontend/effects/gaFEEffect.h"

// A straight line of 1 to 9 squares crossing the screen across or up and
// down at a random depth (nearer is bigger and faster), fading from 0.25
// to 0.1, over until the whole line has left the screen.
class gaFEEffectSquareLine : public gaFEEffect
{
public:
    gaFEEffectSquareLine(gaFEEffectPool& pool, gaFEEffectRandom& random);
    ~gaFEEffectSquareLine() override;

    void update() override;
    bool isFinished() const override { return m_finished; }

    std::int32_t getLife() const { return m_life; }
    float getSize() const { return m_size; }
    float getSpeed() const { return m_speed; }

private:
    std::int32_t m_count = 0;
    float m_scale = 0.0f;
    float m_speed = 0.0f; // 2D units per update
    float m_size = 0.0f;  // 2D units
    geF3v m_position;     // the head's
    geF3v m_velocity;
    geF3v m_trail; // from one square to the next behind it
    float m_alpha = 0.25f;
    float m_alphaStep = 0.0f;
    std::int32_t m_life = 0; // updates left
    bool m_finished = false;
};
