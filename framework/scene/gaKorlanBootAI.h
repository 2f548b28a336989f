#pragma once

#include "framework/entities/enAI.h"

// The game's boot behaviour: when it starts, it asks for the frontend
// scene, hatched over the current world without a reset. No parameters.
class gaKorlanBootAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaKorlanBootAI";

    gaKorlanBootAI();

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
};
