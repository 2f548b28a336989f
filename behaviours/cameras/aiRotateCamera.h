#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A camera that circles its car at a distance and height, moving smoothly
// toward its ideal place within a band of distances, and blending its view
// in from where the camera looked before over its first steps.
class aiRotateCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiRotateCamera";

    aiRotateCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    const geF3v& getCameraPosition() const { return m_cameraPosition; }

    bool autoSpin = true; // kept and written; the camera turns either way
    bool smoothMovement = true;
    float smoothSpeed = 0.06f;
    float spinSpeed;               // radians per step
    float minDistance = 4.0f;
    float maxDistance = 15.0f;
    float distance = 10.0f;
    float height = 4.0f;
    bool blendIn = true;
    std::int32_t blendInSteps = 120;
    float approachBelowMin = 0.6f; // [0, 1] of the gap closed per step
    float approachAboveMax = 0.6f;

private:
    // The ideal place moved smoothly from where the camera stands.
    geF3v smoothPlace(const geF3v& ideal, const geF3v& carPosition, const geF3v& carUp);

    bool m_reachedMin = false;
    bool m_reachedMax = false;
    std::int32_t m_stepCount = 0;
    geF3v m_blendDirection;
    geF3v m_cameraPosition;
    geF3v m_horizontal; // from the car toward the camera
};
