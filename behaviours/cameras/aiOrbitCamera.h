#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A viewing aid: camera 0 orbits the entity, steered with the keypad
// (4/6 yaw, 8/2 pitch, minus/plus distance, 0 back to the start view).
class aiOrbitCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiOrbitCamera";

    aiOrbitCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // Camera 0 from the rotation and distance, around the origin.
    void applyToCamera() const;

    float step = 0.010471976f;  // radians per update while a key is held
    geF3v rotation;             // pitch, yaw; z unused
    float distance = -50.0f;    // along the camera's row 2
    float zoomSpeed = 1.0f;

private:
    geF44m orientation() const;
};
