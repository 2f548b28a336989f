#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A picture that switches between two codes of its 2D part's image bank:
// the "True Value" code while any of up to three broker Bools is true,
// else the "False Value" code. Redrawn at start and when the state changes.
class gaFrontendDisablerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendDisablerAI";
    static constexpr int kFlagCount = 3;

    gaFrontendDisablerAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    bool anySet() const;
    void apply(enEntity& entity);

    enName m_flags[kFlagCount];
    std::int32_t m_trueCode = 0;
    std::int32_t m_falseCode = 0;
    bool m_state = false;
};
