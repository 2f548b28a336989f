/*
 * Leads from control 1 to screen 45, from control 2 to screen 46 and from back to the options
 * menu, using the controller that start() has to make first.
 */
#include "game/frontend/options/gaFEScreenGraphicsMainAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kFirstButton;
constexpr std::int32_t kOptionsButton = 1;
constexpr std::int32_t kCardButton = 2;
constexpr std::int32_t kGraphicsOptionsScreen = 45;
constexpr std::int32_t kCardSetupScreen = 46;
}

gaFEScreenGraphicsMainAI::gaFEScreenGraphicsMainAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFEScreenGraphicsMainAI::create() const
{
    return std::make_unique<gaFEScreenGraphicsMainAI>();
}

void gaFEScreenGraphicsMainAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    // The first button is made active only when no control is, so one that was already chosen
    // stays chosen.
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstButton);
}

void gaFEScreenGraphicsMainAI::update(enEntity&)
{
    // With a change under way no more input is read, so a second press cannot replace the screen
    // already asked for.
    if (!m_controller || m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    if (result == kOptionsButton)
        m_controller->requestChange(kGraphicsOptionsScreen);
    else if (result == kCardButton)
        m_controller->requestChange(kCardSetupScreen);
    else if (result == gaFrontendScreenController::kBack)
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
    m_controller->tick();
}
