#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 1, the main menu: buttons 1 to 4 lead to the quick race, multiplayer,
// options and progress screens, button 6 to one player's game select;
// button 5 is a yes/no popup ("SureChooser") whose "YES" ends the program. On entry it switches network play off,
// clears attract mode and, when the title asked for it, fades the menu
// music in. It keeps an idle countdown that nothing acts on yet. Update:
// process, act, tick last.
class gaFEScreenMainMenuAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenMainMenuAI";
    static constexpr std::int32_t kScreen = 1;

    gaFEScreenMainMenuAI();
    ~gaFEScreenMainMenuAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Select on the quit popup: quits when it is open on "YES".
    void confirmQuit();

    std::int32_t getIdleCountdown() const { return m_idleCountdown; }
    std::int32_t getAttractTime() const { return m_attractTime; }

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_idleCountdown = 0; // steps
    std::int32_t m_attractTime = 0;   // steps
    std::int32_t m_lastActive = -1;   // "UI/Active" of the previous update
};
