#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Moves its entity towards the position of a broker Matrix at a fixed
// distance per update, stopping within half a unit; only the position
// changes.
class aiFollowMatrix : public enAI
{
public:
    static constexpr const char* kClassName = "aiFollowMatrix";
    static constexpr float kCloseEnough = 0.5f;

    aiFollowMatrix() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiFollowMatrix>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    enName matrixName{"MainChar/Transform"};
    float speed = 1.0f; // distance per update
};
