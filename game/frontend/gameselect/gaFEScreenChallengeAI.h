#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 39, the eleven challenges: it lists every challenge up to one past
// the last won (all of them with the challenge cheats) and starts on the
// first not yet won. Left and right step through them, onto the first
// locked one but not past it; the highlighted challenge shows its logo, the
// two cars, the time to beat, its status and best time, or the lock notice.
// Select sets the challenge race up and opens the loading screen; back
// returns to the game select. Update: tick, process, act.
class gaFEScreenChallengeAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenChallengeAI";
    static constexpr std::int32_t kScreen = 39;
    static constexpr std::int32_t kLastChallenge = 10;

    gaFEScreenChallengeAI();
    ~gaFEScreenChallengeAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    void refresh() const;
    static void playBrowseSound();

    std::int32_t getCurrent() const { return m_current; }
    // Challenge 0 always; another once the one before it was won, or by cheat.
    static bool isOpen(std::int32_t challenge);

private:
    void buildList();
    void move(bool left);

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_current = 0; // 0 to 10
};
