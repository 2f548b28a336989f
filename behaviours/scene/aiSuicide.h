#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Kills its entity on the update that takes the countdown from 1 to 0; a
// countdown that starts at 0 or below never fires, so the prototype and
// every instance made by create leave their entity alone.
class aiSuicide : public enAI
{
public:
    static constexpr const char* kClassName = "aiSuicide";

    explicit aiSuicide(std::int32_t countdown = 0) : enAI(enName(kClassName)), m_countdown(countdown) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiSuicide>(); }
    void update(enEntity& entity) override;

private:
    std::int32_t m_countdown; // updates left
};
