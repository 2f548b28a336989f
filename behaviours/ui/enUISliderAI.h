#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A slider knob bound to a broker Float from 0 to 1: placed along its x
// range every update, stepped left and right while it has the focus (one
// step at once, then after a pause a step of the step size each update),
// with a click, and mapped onto a real range for whoever reads the value.
// Needs a 2D part; a range of zero width writes 0.
class enUISliderAI : public enAI
{
public:
    static constexpr const char* kClassName = "enUISliderAI";
    static constexpr const char* kBrowseSound = "Frontend/Browse";
    static constexpr const char* kRefuseSound = "Frontend/ButtonNegative";

    enUISliderAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    void input();
    void place(enEntity& entity);
    void step(std::int32_t direction, std::int32_t size);
    void writeValues();

    std::int32_t m_elementId = 0;
    enName m_valueKey;
    std::int32_t m_stepSize = 1;
    std::int32_t m_minCoord = 0;
    std::int32_t m_maxCoord = 0;
    std::int32_t m_xOffset = 0;
    std::int32_t m_yOffset = 0;
    enName m_minValueKey;
    enName m_maxValueKey;
    enName m_realValueKey;
    float m_coordinate = 0.0f; // knob x within the range
    float m_startY = 0.0f;
    bool m_leftHeld = false;
    bool m_rightHeld = false;
    std::int32_t m_holdCount = 0; // updates a direction has been held
    enName m_clickVolumeKey;
};
