#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A viewing aid for the collision test tools: camera 0 looks from one broker
// point at another, both named after the entity, which the tools keep moving.
class aiWatchCam : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiWatchCam";
    static constexpr const char* kLookFromSuffix = "/aiWatchCam/lookFrom";
    static constexpr const char* kLookAtSuffix = "/aiWatchCam/lookAt";

    aiWatchCam();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
};
