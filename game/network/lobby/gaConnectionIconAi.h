#pragma once
// Fades an icon in while Internet/NetworkTrouble is true (full in 25 steps)
// and out when it is not (gone in 40): the model shows from alpha 0.01 on,
// and a 2D part takes white at that alpha. No parameters.

#include "framework/entities/enAI.h"

#include <memory>

class gaConnectionIconAi : public enAI
{
public:
    static constexpr const char* kClassName = "gaConnectionIconAi";

    gaConnectionIconAi() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaConnectionIconAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    float alpha() const { return m_alpha; }

private:
    float m_alpha = 0.0f; // [0, 1]
};
