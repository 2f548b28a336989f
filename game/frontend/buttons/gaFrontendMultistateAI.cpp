/*
 * Joins a choice list to a button's look and focus. readParams loads the keys and publishes the
 * current text; after that each update of a visible active button spends the pending event, on the
 * focus for up and down or on the list for left and right, and then draws the state. The chosen
 * index is kept in the broker through the choice list, while the enabled flag, the paths and the
 * pulse phase are kept here.
 */
#include "game/frontend/buttons/gaFrontendMultistateAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kButtonIdKey;
using gaFrontendSharedNames::kEnabledKey;
using gaFrontendSharedNames::kPulseKey;
using gaFrontendSharedNames::kClickSound;
}

gaFrontendMultistateAI::gaFrontendMultistateAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendMultistateAI::create() const
{
    return std::make_unique<gaFrontendMultistateAI>();
}

std::unique_ptr<enXmlElement> gaFrontendMultistateAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kButtonIdKey, m_buttonId);
    node.setBool(kEnabledKey, m_enabled);
    gaFrontendButtonLook::writePaths(node, m_navigation, false);
    m_choices.writeKeys(node);
    node.setBool(kPulseKey, m_pulse);
    return element;
}

void gaFrontendMultistateAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kButtonIdKey, m_buttonId);
    node.getBool(kEnabledKey, m_enabled);
    gaFrontendButtonLook::readPaths(node, m_navigation, false);
    m_choices.readKeys(node);
    node.getBool(kPulseKey, m_pulse);
    m_pulseCounter = 0;
    // Has to come after readKeys(), whose keys it uses; the text key is then filled before any
    // event arrives.
    m_choices.refresh();
}

void gaFrontendMultistateAI::update(enEntity& entity)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.editorsOpen())
        return;
    // An entity with no 2D part at all passes this test: it still handles events, and show() then
    // draws nothing.
    if (const en2d* part = entity.get2d(); part && (part->flags & en2d::kVisible) == 0)
        return;
    // Taken before the event is handled, so a button that gives the focus away in this step is
    // still drawn as active until its next update.
    const bool active = ui.getActive() == m_buttonId;
    float alpha = 1.0f;
    if (active)
    {
        // Cleared first, because show() turns the pulser on but never off: a disabled or
        // non-pulsing active button thus leaves it hidden.
        gaFrontendButtonLook::setPulserVisible(false);
        gaFrontendButtonLook::setEnabled(m_enabled);
        handleEvent();
        gaFrontendButtonLook::setPulserVisible(false);
        // The counter advances only while active, so the pulse resumes from the step where it
        // stopped.
        if (m_pulse)
            alpha = gaFrontendButtonLook::pulse(m_pulseCounter);
    }
    gaFrontendButtonLook::show(entity, m_enabled, active, m_pulse, alpha);
}

void gaFrontendMultistateAI::handleEvent()
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    const std::int32_t event = ui.getControl();
    if (event == gaFrontendScreenController::kEventDown || event == gaFrontendScreenController::kEventUp)
    {
        const std::int32_t path = event == gaFrontendScreenController::kEventDown ? m_navigation.down : m_navigation.up;
        if (path != 0)
        {
            ui.setActive(path);
            gaFrontendButtonLook::playSound(kClickSound);
        }
    }
    else if (event == gaFrontendScreenController::kEventLeft)
    {
        // True keeps an index far beyond the list from being walked back one by one.
        m_choices.previous(true);
    }
    else if (event == gaFrontendScreenController::kEventRight)
    {
        m_choices.next();
    }
    // Cleared whatever the event was, so a button that has just received the focus does not act on
    // the same press.
    ui.setControl(0);
}

// The two sideways paths are accepted but dropped, as left and right belong to the list.
void gaFrontendMultistateAI::setNavigation(std::int32_t up, std::int32_t, std::int32_t down, std::int32_t)
{
    m_navigation.set(up, 0, down, 0);
}
