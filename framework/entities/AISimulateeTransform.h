#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <memory>

// Makes an entity follow its physics body: the physics manager publishes
// each simulated body's pose as the broker Matrix "Physics/<entity>/Transform"
// and this behaviour copies it into the entity's transform every step.
// No parameters.
class AISimulateeTransform : public enAI
{
public:
    static constexpr const char* kClassName = "AISimulateeTransform";

    AISimulateeTransform();

    // "Physics/" + the entity's name + "/Transform".
    static enName physicsTransformKey(const enEntity& entity);

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    // Gives the key the identity matrix when the broker holds no value there.
    void start(enEntity& entity) override;

private:
    enName m_key;
};
