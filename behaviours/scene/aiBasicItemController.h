#pragma once

#include "behaviours/scene/aiItemMotion.h"
#include "framework/entities/enAI.h"

#include <memory>

// Animates a scene item: moves it, bouncing inside its bounds, spins it
// and pulses its scale (see aiItemMotion), and switches its projection.
class aiBasicItemController : public enAI
{
public:
    static constexpr const char* kClassName = "aiBasicItemController";

    aiBasicItemController() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiBasicItemController>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // The first update's set-up, from the entity's position.
    void setUp(enEntity& entity);

    bool projection = true;
    geF3v startingRotation; // stored and written back only
    aiItemMotion motion;
};
