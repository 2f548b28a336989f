#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <vector>

// Runs the unattended demonstration race ("Race/AttractMode"): counts down
// "Race/AttractTime" steps (4200, 140 seconds, when unset), changes view
// 0's camera every 300 steps, covers the screen with the block fade 24
// steps before the end and then goes back to the frontend: the title screen
// when "Frontend/TitleMode" is 3, else the main menu with its music. Outside
// attract mode it removes itself. Once every car is over the line the rest
// is cut to kAfterFinishSteps: the demonstration ends with its race, not
// with cars idling past the finish under a camera with nothing left to show
// (a car that never finishes leaves the usual length).
class gaAttractModeAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaAttractModeAI";
    static constexpr std::int32_t kDefaultTime = 4200;
    static constexpr std::int32_t kFadeAt = 24;
    static constexpr std::int32_t kAfterFinishSteps = 120; // four seconds, the fade among them

    gaAttractModeAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAttractModeAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t countdown() const { return m_countdown; }
    bool done() const { return m_done; }

private:
    void returnToFrontend();
    void watchFinish();

    std::int32_t m_countdown = 0;
    bool m_done = false;
    bool m_finishSeen = false;
    // Per car, whether its "Race/Car%d/Finished" has read false in this
    // race: only a change to true counts, so a flag left over from the race
    // before ends nothing.
    std::vector<bool> m_racing;
};
