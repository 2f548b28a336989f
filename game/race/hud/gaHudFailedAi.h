#pragma once

#include "game/race/hud/gaHudWidget.h"

// "CHALLENGE FAILED" once the race is over for its HUD's car without it
// finishing; only in races that the first finisher ends. Publishes whether it
// shows, so the other messages give way.
class gaHudFailedAi : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudFailedAi";
    static constexpr std::int32_t kFirstFinisherEnds = 1;

    gaHudFailedAi() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudFailedAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_raceStatePath;
    enName m_finishedPath;
    enName m_failedPath;
    float m_alpha = 0.0f;
    bool m_showing = false;
};
