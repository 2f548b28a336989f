#pragma once

#include "game/frontend/effects/gaFEEffect.h"

// A trail of 1 to 29 small blocks swinging to and fro around a point of the
// screen along a tilted ellipse, brightening to 0.1 at mid-life and fading
// out again; over after half a swing.
class gaFEEffectBlockSwirl : public gaFEEffect
{
public:
    gaFEEffectBlockSwirl(gaFEEffectPool& pool, gaFEEffectRandom& random);
    ~gaFEEffectBlockSwirl() override;

    void update() override;
    bool isFinished() const override { return m_life <= 0; }

    std::int32_t getLife() const { return m_life; }
    // The brightness of the coming update, 0 to 0.1.
    float getBrightness() const;

private:
    geF3v m_centre;
    geF3v m_xAxis;
    geF3v m_yAxis;
    geF3v m_swing; // the head's reach from the centre
    geF3v m_ellipse1;
    geF3v m_ellipse2;
    float m_angularSpeed = 0.0f; // radians per update
    float m_trailStep = 0.0f;    // radians from one block to the next
    float m_phase = 0.0f;        // radians
    std::int32_t m_count = 0;
    float m_ripple = 0.0f; // radians
    std::int32_t m_life = 0; // updates left
    float m_envelope = 1.0f; // 1 down to -1 over the life
    float m_envelopeStep = 0.0f;
};
