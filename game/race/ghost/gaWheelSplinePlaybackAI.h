#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>

// One wheel of the ghost car, placed from the ghost's drive and the recorded
// car's dimensions: turned by the steering (front wheels), spun about its
// axle, and the right-hand wheels turned to face outwards.
class gaWheelSplinePlaybackAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaWheelSplinePlaybackAI";

    gaWheelSplinePlaybackAI(std::int32_t ghost, std::int32_t wheel);

    void update(enEntity& entity) override;

private:
    std::int32_t m_ghost;
    std::int32_t m_wheel;
    float m_time;
    float m_wheelBase = 0.0f;
    float m_frontRideHeight = 0.0f;
    float m_rearRideHeight = 0.0f;
    float m_frontTrackWidth = 0.0f;
    float m_rearTrackWidth = 0.0f;
    float m_frontMaxDroop = 0.0f;
};
