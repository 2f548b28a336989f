#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 2, the choice of game mode: quick race (1), rally cup (2),
// championship (3), invitation (4) and challenges (5). Select writes the
// race type and opens the mode's first screen; back leads to the
// multiplayer select in split screen, else to the main menu. While the
// championship or the invitation is highlighted and still locked, two lock
// texts say so; they are written only when the highlighted control changes.
// On an entry asked to start the menu music it fades the music in. Update:
// tick, process, act.
class gaFEScreenGameSelectAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenGameSelectAI";
    static constexpr std::int32_t kScreen = 2;

    gaFEScreenGameSelectAI();
    ~gaFEScreenGameSelectAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The lock texts of the highlighted control, when it changed.
    void refreshUnlockTexts();

private:
    void act(std::int32_t result);

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_lastActive = -1; // "UI/Active" the lock texts were written for
};
