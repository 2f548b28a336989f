#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>

// A focusable item that only hands the focus on: accept to one id, back to
// another. It consumes every event while it has the focus.
class enUISelectable : public enAI
{
public:
    static constexpr const char* kClassName = "enUISelectable";

    enUISelectable();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    std::int32_t m_elementId = 0;
    std::int32_t m_onAccept = 0;
    std::int32_t m_onBack = 0;
};
