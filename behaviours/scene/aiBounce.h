#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Bobs its entity up and down: a vertical step per update, turning at the
// start height and at "MaxHeight" above it.
class aiBounce : public enAI
{
public:
    static constexpr const char* kClassName = "aiBounce";

    aiBounce() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiBounce>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    float speed = 0.02f;    // units per update, signed
    float maxHeight = 3.0f; // above the start
    float height = 0.0f;
};
