#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A viewing aid: camera 0 looks at the entity from its left side, a little
// above, so the wheels can be watched. Idle while the editors are open.
class aiWheelCam : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiWheelCam";

    aiWheelCam();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
};
