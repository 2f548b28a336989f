#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

// The pulsing highlight: while "Frontend/ButtonPulser/Visible" is true its
// 2D part jumps (no gliding) to "Frontend/ButtonPulser/Position", where the
// active button put it, plus its own offset; otherwise it is hidden.
class gaFrontendPulserAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendPulserAI";

    gaFrontendPulserAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    geF3v m_position; // kept for the scene's data only
    geF3v m_offset;   // 2D units from the button's position
    bool m_visible = false; // kept for the scene's data only
};
