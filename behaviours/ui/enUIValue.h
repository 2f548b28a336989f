#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A number in the broker that the player steps with up and down while it
// has the focus, kept within its range and printed in a localised font.
class enUIValue : public enAI
{
public:
    static constexpr const char* kClassName = "enUIValue";

    enUIValue();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    void input();
    void draw(enEntity& entity);

    std::int32_t m_elementId = 0;
    std::int32_t m_onAccept = 0;
    std::int32_t m_onBack = 0;
    std::int32_t m_fontNo = 0; // 0 draws nothing
    std::int32_t m_min = 0;
    std::int32_t m_max = 0;
    enName m_valueKey;
    float m_justifyX = 0.0f; // fraction of the width moved left
    float m_justifyY = 0.0f; // fraction of the height moved down
};
