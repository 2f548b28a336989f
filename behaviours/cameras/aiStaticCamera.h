#pragma once

#include "behaviours/cameras/aiCamera.h"

#include <memory>

// A camera at a fixed point, looking at its entity or along a fixed
// direction, plus an offset. The marker cameras drive one of these.
class aiStaticCamera : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiStaticCamera";

    aiStaticCamera();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    // A capturing camera takes its place from the record.
    void start(enEntity& entity) override;

    bool capture = false; // set by the owner
    bool useEntityPosition = true;
    geF3v position;
    geF3v direction{1.0f, 0.0f, 0.0f};
    geF3v targetOffset;
};
