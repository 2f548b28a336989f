#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A viewing aid: a free camera 0 flown with the arrows (turn), Q and A
// (forward, back), the keypad (up, down, sideways) and Home (origin).
class aiTestCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiTestCamera";

    aiTestCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    float speed = 0.3f;         // world units per update
    float fieldOfView = 70.0f;  // degrees
};
