#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A camera mounted rigidly on the car body (bonnet, roof, rear, wheels,
// bumper), rolling with the car. Its type presets the mount from the
// model's bounding box at start, or when the owner marks a preset pending.
class aiFixedCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiFixedCamera";

    aiFixedCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    // The type's preset, then an update.
    void start(enEntity& entity) override;

    std::int32_t cameraType = 0; // 0 to 5 preset the mount; others keep it
    float forward = 4.0f;        // along the car's heading
    float up = 0.3f;             // along the car's up axis
    float right = 0.0f;          // along the car's side axis
    bool invertLook = false;     // looks back against the heading
    bool flattenDirection = false;
    bool presetPending = false;  // set by the owner
};
