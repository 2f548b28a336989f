#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Keeps a sky model centred on the main camera (camera record 0).
class aiSky : public enAI
{
public:
    static constexpr const char* kClassName = "aiSky";

    aiSky() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiSky>(); }
    void update(enEntity& entity) override;
};
