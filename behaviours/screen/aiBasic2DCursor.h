#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

#include <memory>

// Keeps the editor's cursor model at a large fixed scale wherever it is put.
class aiBasic2DCursor : public enAI
{
public:
    static constexpr const char* kClassName = "aiBasic2DCursor";

    aiBasic2DCursor() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiBasic2DCursor>(); }
    void update(enEntity& entity) override;

    void setScale(float value) { scale = value; }
    void markStarted() { started = true; }

    float scale = 320.0f;
    bool started = false;
    geF3v position; // at the last update
};
