#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// Widens or narrows a camera's field of view while the car is within a
// trigger distance of the camera; with continual zoom it swings between
// the two limits, else it stops at the limit it reaches.
class aiCameraZoom : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiCameraZoom";

    aiCameraZoom();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    float triggerDistance = 100.0f;
    float maxFieldOfView = 90.0f; // degrees
    float minFieldOfView = 10.0f; // degrees
    float fieldOfViewChange = 0.5f; // degrees per step
    bool zoomIn = false;
    bool zoomContinual = false;
};
