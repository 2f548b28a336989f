#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Circles its entity about the point where it stood, at a radius, by an
// angle step per update; other motion of the entity adds to the circling.
class aiCircle : public enAI
{
public:
    static constexpr const char* kClassName = "aiCircle";

    aiCircle() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiCircle>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    float angleStep = 0.02617994f; // radians per update
    float radius = 1.0f;

private:
    float m_angle = 0.0f; // radians
    float m_offsetX = 0.0f; // applied at the last update
    float m_offsetZ = 0.0f;
};
