/*
 * Requests the game browser as soon as the screen starts, so update normally just ticks the
 * controller while that change is pending. With no change pending the screen takes input: back
 * leads to the multiplayer select, and a select without a control asks for the browser again.
 */
#include "game/frontend/network/gaFEScreenLANOptionsAI.h"

#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"

namespace
{
using Controller = gaFrontendScreenController;

using gaFrontendScreenIds::kMultiplayerSelectScreen;
using gaFrontendScreenIds::kNetworkGamesScreen;
} // namespace

gaFEScreenLANOptionsAI::gaFEScreenLANOptionsAI() : enAI(enName(kClassName))
{
}

gaFEScreenLANOptionsAI::~gaFEScreenLANOptionsAI() = default;

std::unique_ptr<enAI> gaFEScreenLANOptionsAI::create() const
{
    return std::make_unique<gaFEScreenLANOptionsAI>();
}

void gaFEScreenLANOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    m_controller->requestChange(kNetworkGamesScreen);
}

void gaFEScreenLANOptionsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    // A press during the pending change is not processed, so it can't replace the destination.
    if (m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    if (result == Controller::kBack)
        m_controller->requestChange(kMultiplayerSelectScreen);
    else if (result == Controller::kSelectNoControl)
        m_controller->requestChange(kNetworkGamesScreen);
}
