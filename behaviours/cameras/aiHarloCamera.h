#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A lazy third-person camera 0: it keeps to the side of the entity where it
// already stands, trails it at a distance that grows to a maximum, and eases
// towards that place. Keypad divide and multiply lower and raise it.
class aiHarloCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiHarloCamera";

    aiHarloCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // The current distance becomes the maximum.
    void setDistances(float minimum, float maximum);
    float getCurrentDistance() const { return m_currentDistance; }
    const geF3v& getDesiredPosition() const { return m_desired; }

    // The first update of any such camera after this snaps camera 0 to its
    // place; set once at start-up.
    static void armFirstView();

    float minimumDistance = 5.0f; // kept for the data, not used
    float maximumDistance = 8.0f;
    float height = 3.5f;
    float pivot = 0.5f; // 0 to 1 of the current distance

private:
    // Where the camera wants to be for the entity, from camera 0's place.
    void placeDesired(const enEntity& entity, const geF44m& camera);

    float m_currentDistance = 8.0f;
    float m_growthPerSecond = 2.0f;
    float m_smoothing = 0.3f;
    float m_fieldOfView = 70.0f;
    bool m_firstUpdate = true;
    geF3v m_lookPoint;
    geF3v m_desired;
    geF3v m_direction;
};
