#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// The chase camera: keeps a camera behind and above a moving car, looking
// ahead of it, while limiting how fast the view turns, how steep a slope
// the look target follows and how fast the camera changes height. Start
// re-arms the first step, so the camera jumps to its place.
class aiFollowCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiFollowCamera";

    aiFollowCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    bool isFirstStep() const { return m_firstStep; }
    float getRotationStep() const { return m_rotationStep; }
    const geF3v& getPreviousTarget() const { return m_previousTarget; }
    const geF3v& getPreviousCamera() const { return m_previousCamera; }

    bool useModelExtents = false;
    float extentBack = 0.0f;            // half the model's length
    float extentUp = 0.0f;              // the model's height
    float distanceFront = 12.0f;        // look target ahead of the car
    float distanceBack = 8.0f;          // camera behind the car
    float distanceUp = 2.0f;            // camera above the car
    float rotationAcceleration;         // radians per step, per step
    float rotationLimit;                // radians per step
    float pitchLimit;                   // cosine of the steepest followed slope
    bool pitchOn = true;
    float heightSmoothing = 0.1f;       // [0, 1] of the height error removed per step
    float bodyDirectionInfluence = 0.6f; // heading against direction of travel
    bool rearView = false;              // set by the owner

private:
    // Turns the look target toward the wanted direction by a limited step.
    void limitRotation(const geF3v& position, geF3v& target);

    bool m_firstStep = true;
    geF3v m_previousPosition;
    geF3v m_previousTarget;
    geF3v m_previousCamera;
    float m_rotationStep = 0.0f; // radians, signed
};

// The angle about the vertical axis that turns B onto A (as the follow
// camera rotates), both taken flat; opposite directions give -pi and a zero
// vector gives 0.
float signedAngleXZ(const geF3v& a, const geF3v& b);

// The up axis limited so that its slope is at most the pitch limit (a cosine).
geF3v limitUpAxis(const geF3v& up, float pitchLimit);
// The target moved vertically onto the plane through the position with the
// unit normal, by the candidate nearer to that plane.
geF3v pitchTarget(const geF3v& target, const geF3v& position, const geF3v& normal);
