/*
 * Runs a button that has no disabled state. Both start() and update() lead to step(), which
 * compares the broker's active id with the button's own: on a match it reports itself enabled,
 * lets the shared navigation spend the pending event and draws itself white, otherwise it only
 * shades itself. The paths come from readParams or setNavigation, and the later call replaces all
 * four.
 */
#include "game/frontend/buttons/gaFrontendEnabledButtonAI.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kButtonIdKey;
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
    // The default element: no neighbours.
    gaFrontendButtonLook::writePaths(node, enUINavigation(), true);
    return element;
}

void gaFrontendEnabledButtonAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kButtonIdKey, m_buttonId);
    gaFrontendButtonLook::readPaths(node, m_navigation, true);
}

void gaFrontendEnabledButtonAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    step(entity);
}

// Unlike update() this does not ask whether editors are open, so the shade is set once at the
// start in either case.
void gaFrontendEnabledButtonAI::start(enEntity& entity)
{
    step(entity);
}

void gaFrontendEnabledButtonAI::step(enEntity& entity)
{
    const en2dGraphicAccess& graphic = en2dGraphicAccess::instance();
    // Leaves before navigate(), so without a 2D part a pending event is not consumed, even when
    // this button is the active one.
    if (!graphic.hasGraphic(&entity))
        return;
    if (enUIBrokerAccess::instance().getActive() == m_buttonId)
    {
        gaFrontendButtonLook::setEnabled(true);
        gaFrontendButtonLook::navigate(m_navigation);
        // Stays white for this step even if navigate() has just moved the focus away; the next
        // update finds another active id and shades it.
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
