#pragma once
// Ticks the network manager once per game step.

#include "framework/entities/enAI.h"

#include <memory>

class gaAiNetworkManager : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiNetworkManager";

    gaAiNetworkManager() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAiNetworkManager>(); }
    void update(enEntity& entity) override;
};
