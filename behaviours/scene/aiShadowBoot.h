#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Gives its entity's 3D part its shadow roles, once, when its parameters
// are read (or when attach is called); a part that has shadow data keeps it.
class aiShadowBoot : public enAI
{
public:
    static constexpr const char* kClassName = "aiShadowBoot";

    aiShadowBoot() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiShadowBoot>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    // The shadow record from the roles, unless the part has one.
    void attach(enEntity& entity) const;

    bool castsShadows = false;
    bool receivesShadows = false;
};
