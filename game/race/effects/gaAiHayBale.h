#pragma once
// Turns its entity into a hay bale that cars push around: a free rigid body
// of the scene's physics manager, which the entity follows. Placed in race
// scenes; no parameters. Without a physics manager the bale removes itself.

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaAiHayBale : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiHayBale";
    static constexpr const char* kModel = "Misc/Haybale/haybaletest";

    gaAiHayBale() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAiHayBale>(); }
    void start(enEntity& entity) override;

    // The bales named so far this run; names repeat every 256.
    static std::int32_t getBaleCount() { return s_count; }
    static void resetBaleCount() { s_count = 0; }

private:
    static inline std::int32_t s_count = 0;
};
