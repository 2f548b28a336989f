#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 10, where every race starts: its scene shows the loading picture
// for four updates, then it asks the frontend root, once, to write the race
// set-up and load the race. Select and back do nothing here. Every second
// start in a run (the second, the fourth...) sets "Race/Starter" to 1.
class gaFEScreenLoadingAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenLoadingAI";
    static constexpr std::int32_t kScreen = 10;

    gaFEScreenLoadingAI();
    ~gaFEScreenLoadingAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Raises "Frontend/OutputRaceData".
    void fire();

    std::int32_t getFrames() const { return m_frames; }
    bool hasFired() const { return m_fired; }
    // The starts counted in this run; tests put it back to 0.
    static std::int32_t startCount();
    static void resetStartCountForTests();

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_frames = 0;
    bool m_fired = false;
};
