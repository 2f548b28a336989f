#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A segmented bar: the background (frame 0) and as many segments (frames
// 1, 2, ...) as a broker Int says, each placed by its own width.
class enUIGradientBoxAI : public enAI
{
public:
    static constexpr const char* kClassName = "enUIGradientBoxAI";

    enUIGradientBoxAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    enName m_valueKey;
    std::int32_t m_firstOffset = 0;
    std::int32_t m_xOffset = 0;
    std::int32_t m_yOffset = 0;
    std::int32_t m_spacing = 0;
};
