#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <vector>

// Every car's race clock, published as "Race/Car%d/Time" in seconds. It
// counts up from the car's "Race/Car%d/Offset", or in a countdown race down
// from the time to the first checkpoint with the checkpoints' bonuses added;
// it runs while the car is neither start-locked nor finished. In a network
// game the transport's race clock (stopwatch B) gives the time instead.
class gaRaceTimerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceTimerAI";
    static constexpr float kDefaultCountdownStart = 110.0f;

    gaRaceTimerAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceTimerAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    struct CarClock
    {
        float time = 0.0f;
        std::int32_t jitter = 0;
        enName lock;
        enName finished;
        enName published;
        enName bonus;
        enName limit;
    };

    void addBonuses(CarClock& clock);
    void advance(CarClock& clock) const;

    std::vector<CarClock> m_cars;
    std::int32_t m_direction = 1;
    bool m_firstRun = true;
    bool m_sharedBonus = false;
};
