/*
 * Runs one button through the focus state it shares with other widgets in enUIBrokerAccess: update
 * compares the active id with its own, lets an active button report its state and take the event,
 * then hands the result to gaFrontendButtonLook::show. Focus is compared once, before navigate, so
 * a step that moves the focus away still draws this button as active and the loss shows one step
 * later.
 */
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kButtonIdKey;
using gaFrontendSharedNames::kEnabledKey;
using gaFrontendSharedNames::kPulseKey;
}

gaFrontendStandardButtonAI::gaFrontendStandardButtonAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendStandardButtonAI::create() const
{
    return std::make_unique<gaFrontendStandardButtonAI>();
}

std::unique_ptr<enXmlElement> gaFrontendStandardButtonAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    // The element describes a default button, with id 0 and enabled set; only the pulse setting
    // comes from this object.
    node.setInt(kButtonIdKey, 0);
    // The default element: no neighbours.
    gaFrontendButtonLook::writePaths(node, enUINavigation(), true);
    node.setBool(kEnabledKey, true);
    node.setBool(kPulseKey, m_pulse);
    return element;
}

void gaFrontendStandardButtonAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kButtonIdKey, m_buttonId);
    gaFrontendButtonLook::readPaths(node, m_navigation, true);
    node.getBool(kEnabledKey, m_enabled);
    node.getBool(kPulseKey, m_pulse);
    // Restarts the pulse, so the first active step after a read shows counter 1, an alpha of about
    // 0.92.
    m_pulseCounter = 0;
}

void gaFrontendStandardButtonAI::update(enEntity& entity)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.editorsOpen())
        return;
    const bool active = ui.getActive() == m_buttonId;
    float alpha = 1.0f;
    if (active)
    {
        gaFrontendButtonLook::setEnabled(m_enabled);
        gaFrontendButtonLook::navigate(m_navigation);
        // Must come before show, which raises the flag again for an active, enabled button with a
        // 2D part; a disabled one leaves the pulser hidden.
        gaFrontendButtonLook::setPulserVisible(false);
        if (m_pulse)
            alpha = gaFrontendButtonLook::pulse(m_pulseCounter);
    }
    if (en2d* part = entity.get2d())
    {
        part->flags = static_cast<std::uint8_t>(m_visible ? part->flags | en2d::kVisible : part->flags & ~en2d::kVisible);
        part->raiseAppearanceRevision();
    }
    gaFrontendButtonLook::show(entity, m_enabled, active, m_pulse, alpha);
}

void gaFrontendStandardButtonAI::setNavigation(std::int32_t up, std::int32_t right, std::int32_t down, std::int32_t left)
{
    m_navigation.set(up, right, down, left);
}
