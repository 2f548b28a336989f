#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Nudges its entity's 2D part by two units per update with the arrow keys
// and logs where it went: a tool for placing screen elements by hand.
class aiPlace2d : public enAI
{
public:
    static constexpr const char* kClassName = "aiPlace2d";
    static constexpr float kStep = 2.0f;

    aiPlace2d() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiPlace2d>(); }
    void update(enEntity& entity) override;
};
