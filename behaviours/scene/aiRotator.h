#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

#include <memory>

// Spins its entity about the y axis by 3 degrees per update, standing it at
// its own position, which is (0, 0, 0) and never changes: the entity spins
// at the world origin wherever it stood.
class aiRotator : public enAI
{
public:
    static constexpr const char* kClassName = "aiRotator";
    static constexpr float kStep = 3.0f; // degrees per update

    aiRotator() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiRotator>(); }
    void update(enEntity& entity) override;

private:
    float m_angle = 0.0f; // degrees
    geF3v m_position;
};
