#pragma once
// For checking a car model in a test scene: the number keys step its window
// and brake-light switches, the arrow keys and 'q'/'a' move a free camera
// round it. No parameters.

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

class enModelSwitches;

class gaTestSwitchesAi : public enAI
{
public:
    static constexpr const char* kClassName = "gaTestSwitchesAi";

    gaTestSwitchesAi() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaTestSwitchesAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    geF3v cameraPosition;
    float cameraAngles[3] = {0.0f, 0.0f, 0.0f}; // degrees
    float angleStep = 2.0f;
    float cameraDistance = 3.0f;

private:
    static void stepSwitches(enModelSwitches& switches);
    void moveCamera();
    void placeCamera() const;
};
