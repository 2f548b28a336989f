#include "game/frontend/buttons/gaFrontendEnabledButtonAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"

namespace
{
constexpr const char* kButtonIdKey = "Button ID";
constexpr const char* kUpKey = "Up Path";
constexpr const char* kRightKey = "Right Path";
constexpr const char* kDownKey = "Down Path";
constexpr const char* kLeftKey = "Left Path";
constexpr float kInactiveShade = 0.4f;
constexpr float kInactiveAlpha = 0.8f;
}

gaFrontendEnabledButtonAI::gaFrontendEnabledButtonAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendEnabledButtonAI::create() const
{
    return std::make_unique<gaFrontendEnabledButtonAI>();
}

std::unique_ptr<enXmlElement> gaFrontendEnabledButtonAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kButtonIdKey, m_buttonId);
    node.setInt(kUpKey, 0);
    node.setInt(kRightKey, 0);
    node.setInt(kDownKey, 0);
    node.setInt(kLeftKey, 0);
    return element;
}

void gaFrontendEnabledButtonAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kButtonIdKey, m_buttonId);
    std::int32_t up = 0, right = 0, down = 0, left = 0;
    node.getInt(kUpKey, up);
    node.getInt(kRightKey, right);
    node.getInt(kDownKey, down);
    node.getInt(kLeftKey, left);
    m_navigation.set(up, right, down, left);
}

void gaFrontendEnabledButtonAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    step(entity);
}

void gaFrontendEnabledButtonAI::start(enEntity& entity)
{
    step(entity);
}

void gaFrontendEnabledButtonAI::step(enEntity& entity)
{
    const en2dGraphicAccess& graphic = en2dGraphicAccess::instance();
    if (!graphic.hasGraphic(&entity))
        return;
    if (enUIBrokerAccess::instance().getActive() == m_buttonId)
    {
        gaFrontendButtonLook::setEnabled(true);
        gaFrontendButtonLook::navigate(m_navigation);
        graphic.setColour(&entity, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
    {
        graphic.setColour(&entity, kInactiveShade, kInactiveShade, kInactiveShade, kInactiveAlpha);
    }
}

void gaFrontendEnabledButtonAI::setNavigation(std::int32_t up, std::int32_t right, std::int32_t down, std::int32_t left)
{
    m_navigation.set(up, right, down, left);
}
