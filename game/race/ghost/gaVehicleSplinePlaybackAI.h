#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>

// The ghost car: drives its entity along the loaded ghost's drive at the
// race time (held while the player's car is locked at the start) and makes
// the four wheels that follow it. Publishes its grid slot in
// "Race/Ghost/StartPosition" and its position in "Race/Ghost/Position".
// Without a ghost for the race it removes its entity.
class gaVehicleSplinePlaybackAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleSplinePlaybackAI";
    static constexpr float kStartTime = 0.1f;
    static constexpr float kStep = 1.0f / 30.0f;

    gaVehicleSplinePlaybackAI();

    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t ghost() const { return m_ghost; }
    float time() const { return m_time; }

private:
    std::int32_t m_ghost = -1;
    float m_time = kStartTime;
};
