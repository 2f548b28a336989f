#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Watches whether the cars stay on the course; made by the race starter on
// the entity "RaceLimits". Watches nothing yet: the track limits come later.
class gaLimitsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaLimitsAI";

    gaLimitsAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaLimitsAI>(); }
};
