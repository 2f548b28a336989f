#pragma once

#include "behaviours/cameras/aiCamera.h"
#include "core/sim/enTickCounter.h"

#include <memory>

// Eases a camera from the view it had when a new camera took over to the
// new camera's view, over a number of steps, by rewriting the record after
// the placing camera. Made only by its owner; it has no parameters.
class aiCameraSmoother : public aiCamera
{
public:
    static constexpr const char* kClassName = "aiCameraSmoother";
    static constexpr float kDefaultDuration = 60.0f;

    aiCameraSmoother();

    std::unique_ptr<enAI> create() const override;
    // Empty and untagged.
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity*, const enXmlElement&) override {}
    void update(enEntity& entity) override;
    // Takes the record's view as the one to blend from.
    void start(enEntity& entity) override;

    // Each restarts the transition from the given old view.
    void setOldPosition(const geF3v& point);
    void setOldViewDirection(const geF3v& direction);

    bool isActive() const { return m_active; }
    // Steps since the transition began.
    std::int32_t getStepsDone() const { return m_counter.getCount(); }
    // The ease from 0 to 1 at a step of a transition of the given length.
    static float weight(std::int32_t step, float duration);

    float duration = kDefaultDuration; // steps

private:
    void restart();

    enTickCounter m_counter;
    geF3v m_oldDirection{0.0f, 0.0f, 1.0f};
    geF3v m_oldPosition;
    bool m_active = true;
};
