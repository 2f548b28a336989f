#pragma once

#include "framework/entities/enAI.h"

// Turns its entity's model half a degree a step about y on a fixed spot of
// the frontend's 3D view. No parameters.
class gaFrontendCarSpinnerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendCarSpinnerAI";
    static constexpr float kStep = 0.008725f;    // radians a step
    static constexpr float kFullTurn = 6.2831855f;

    gaFrontendCarSpinnerAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;

    float getAngle() const { return m_angle; }

private:
    float m_angle = 0.0f; // radians about y; about x and z stay 0
};
