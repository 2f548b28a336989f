#pragma once

#include "core/broker/enKeptXmlData.h"
#include "core/text/enName.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/entities/enAI.h"
#include "game/race/replay/gaReplayStore.h"

#include <cstdint>
#include <vector>

// Plays the recorded race back: each tick it writes every car's recorded
// controls into its controller record and its pose into its body, replays
// each finish at the tick it was recorded, holds the cars under full brake
// once their samples run out, and goes back to the frontend when car 0's
// recording ends. Made by the race starter when "Race/PlaybackReplay" is
// set; runs early in a tick.
class gaReplayPlaybackAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaReplayPlaybackAI";

    gaReplayPlaybackAI();

    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    bool done() const { return m_done; }
    std::int32_t tick() const { return m_tick; }

private:
    struct Car
    {
        std::int32_t finishPackage = 0;
        float finishTime = 0.0f;
        enName timeKey;
        enName finishedKey;
        enName controllerKey;
        enKeptXmlData controllerAccess{ControllerCarBrokerAccess::kClassName}; // the controller's, kept
    };

    std::int32_t m_carCount;
    std::int32_t m_tick = 0;
    gaReplayStore::Sequences* m_samples = nullptr;
    std::vector<Car> m_cars;
    bool m_done = false;
};
