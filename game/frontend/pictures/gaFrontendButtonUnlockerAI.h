#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// Enables a button of its own entity (standard, grid or multistate, in the
// slot "Control AI ID") by up to three broker Bools: (1 or/and 2) or/and 3,
// each step from its start on. A condition not given is left out; with
// none given the button is disabled.
class gaFrontendButtonUnlockerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendButtonUnlockerAI";

    gaFrontendButtonUnlockerAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

private:
    bool unlocked() const;
    void apply(enEntity& entity) const;

    enName m_unlock1;
    enName m_unlock2;
    enName m_unlock3;
    bool m_oneOrTwo = true;      // false: 1 and 2
    bool m_thenOrThree = true;   // false: (1, 2) and 3
    std::int32_t m_controlSlot = 0; // behaviour slot of the button
};
