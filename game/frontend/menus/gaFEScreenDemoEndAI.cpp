/*
 * Waits on its screen for select or back and then raises the quit switch in the broker; it asks
 * for no other screen itself.
 */
#include "game/frontend/menus/gaFEScreenDemoEndAI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kQuitPath;
} // namespace

gaFEScreenDemoEndAI::gaFEScreenDemoEndAI() : enAI(enName(kClassName))
{
}

gaFEScreenDemoEndAI::~gaFEScreenDemoEndAI() = default;

std::unique_ptr<enAI> gaFEScreenDemoEndAI::create() const
{
    return std::make_unique<gaFEScreenDemoEndAI>();
}

void gaFEScreenDemoEndAI::start(enEntity&)
{
    m_quitting = false;
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
}

void gaFEScreenDemoEndAI::update(enEntity&)
{
    if (!m_controller)
        return;
    // The tick comes before the input here, so a change already pending ends the update before any
    // key is read.
    m_controller->tick();
    if (m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    if (result == gaFrontendScreenController::kBack || result == gaFrontendScreenController::kSelectNoControl)
        m_quitting = true;
    // The flag stays set until the next start(), so the switch is written again in every later
    // update that gets this far.
    if (m_quitting)
        enBroker::instance().setBool(enName(kQuitPath), true);
}
