#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;
class gaTitleVideoDone;

// Screen 52, the title: on the first visit of a run it plays the three intro
// videos one after the other (back skips one), then starts the menu music
// and shows "PRESS SPACE"; select leads to the main menu, and 1200 steps
// without it start an attract race through the loading screen. The menu
// effects stay hidden here. Update: tick first.
//
// "Frontend/TitleMode": 0 to 2 the video playing, 3 videos over, 4 prompt shown.
class gaFEScreenTitleScreenAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenTitleScreenAI";
    static constexpr std::int32_t kScreen = 52;
    static constexpr std::int32_t kAttractSteps = 1200;
    // The intro videos by title mode.
    static constexpr const char* kVideos[3] = {"tamsor", "orvane", "quenlay"};

    gaFEScreenTitleScreenAI();
    ~gaFEScreenTitleScreenAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    gaTitleVideoDone* getVideoDone() const { return m_videoDone.get(); }
    std::int32_t getAttractCountdown() const { return m_attractCountdown; }

private:
    void playVideos();
    void showPrompt();
    void waitAtPrompt();

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::unique_ptr<gaTitleVideoDone> m_videoDone;
    std::int32_t m_attractCountdown = -1; // steps; -1 off
};
