#pragma once
// For checking a model's textures in a test scene: puts a free test camera
// above the model's bounding sphere. No parameters.

#include "framework/entities/enAI.h"

class gaTestTexturesAi : public enAI
{
public:
    static constexpr const char* kClassName = "gaTestTexturesAi";
    static constexpr float kCameraSpeed = 10.0f;

    gaTestTexturesAi() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaTestTexturesAi>(); }
    void start(enEntity& entity) override;
};
