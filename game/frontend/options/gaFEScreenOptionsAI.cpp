/*
 * Maps the result of each update to a screen through a fixed table and asks the controller for
 * that screen. start makes the controller and picks the first button only when no control is
 * active yet. Until start has run, update does nothing.
 */
#include "game/frontend/options/gaFEScreenOptionsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <array>

namespace
{
struct OptionsMenuRoute
{
    std::int32_t result;
    std::int32_t screen;
};

constexpr std::array<OptionsMenuRoute, 6> kRoutes{{
    {1, 37}, // PC controller options
    {2, 14}, // game options
    {3, 51}, // graphics main
    {4, 15}, // audio options
    {5, 44}, // credits
    {gaFrontendScreenController::kBack, 1},
}};
constexpr std::int32_t kNoRoute = -1;
using gaFrontendSharedNames::kFirstButton;
}

gaFEScreenOptionsAI::gaFEScreenOptionsAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFEScreenOptionsAI::create() const
{
    return std::make_unique<gaFEScreenOptionsAI>();
}

std::int32_t gaFEScreenOptionsAI::target(std::int32_t result)
{
    for (const OptionsMenuRoute& route : kRoutes)
        if (route.result == result)
            return route.screen;
    // A result with no entry gives -1, which update takes as no request.
    return kNoRoute;
}

void gaFEScreenOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstButton);
}

void gaFEScreenOptionsAI::update(enEntity&)
{
    if (!m_controller || m_controller->changePending())
        return;
    const std::int32_t screen = target(m_controller->process(true));
    if (screen != kNoRoute)
        m_controller->requestChange(screen);
    // The tick comes last so that it serves a request made just above in the same update; once a
    // change is pending, update returns before reaching it.
    m_controller->tick();
}
