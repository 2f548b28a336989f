#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <array>
#include <memory>

// Lets a camera fall back when its car speeds up and close in when it
// slows down: the camera moves along the car's direction of travel by the
// difference between the car's speed and its mean over the last 60 steps.
class aiCameraAccelerator : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiCameraAccelerator";
    static constexpr int kHistorySteps = 60;

    aiCameraAccelerator();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The last shift, before the speed multiplier.
    float getOffset() const { return m_offset; }

    float maxDistance = 10.0f;
    float minDistance = 0.001f;
    float speedMultiplier = 0.15f;    // [0, 1]
    float distanceMultiplier = 0.9f;  // [0, 1]

private:
    geF3v m_previousPosition; // y kept 0
    float m_offset = 0.0f;
    std::array<float, kHistorySteps> m_speeds{}; // units per second, a ring
    int m_writeIndex = 0;
};
