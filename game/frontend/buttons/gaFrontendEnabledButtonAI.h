#pragma once

#include "behaviours/ui/enUINavigation.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A button that is always enabled: while active it reports so and moves the
// focus along its paths; while not, its 2D part is greyed. Works from its
// start on, and only on an entity with a 2D part.
class gaFrontendEnabledButtonAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendEnabledButtonAI";

    gaFrontendEnabledButtonAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    void setNavigation(std::int32_t up, std::int32_t right, std::int32_t down, std::int32_t left);
    const enUINavigation& getNavigation() const { return m_navigation; }
    std::int32_t getButtonId() const { return m_buttonId; }

private:
    void step(enEntity& entity);

    std::int32_t m_buttonId = 0;
    enUINavigation m_navigation;
};
