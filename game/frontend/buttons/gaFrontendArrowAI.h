#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A browsing arrow: its picture follows a broker Int (0 idle, 1 usable,
// 2 just used) among a group of three frames of its text button, and
// flashes the third frame for a few steps after use. Hidden without a
// status key or for any other status.
class gaFrontendArrowAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendArrowAI";
    static constexpr std::int32_t kFlashSteps = 5;
    // A type's frames: idle, usable, just used.
    static constexpr std::int32_t kFramesPerType = 3;

    gaFrontendArrowAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    std::int32_t getFlashCounter() const { return m_flashCounter; }

private:
    enName m_statusKey;
    std::int32_t m_arrowType = 0;    // picks frames 3t to 3t + 2
    std::int32_t m_flashCounter = 0; // steps the third frame still shows
};
