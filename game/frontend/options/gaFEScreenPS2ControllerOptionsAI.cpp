/*
 * Waits for select or back and returns to the options menu on either. Select also resets the
 * stored controller device to 0 and makes that value global before the change is requested. start
 * must have made the controller, or update does nothing.
 */
#include "game/frontend/options/gaFEScreenPS2ControllerOptionsAI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
constexpr const char* kControllerPath = "GameData/Controller";
constexpr std::int32_t kNoDevice = 0;
using gaFrontendSharedNames::kGlobalLevel;
using gaFrontendSharedNames::kSelectButton;
}

gaFEScreenPS2ControllerOptionsAI::gaFEScreenPS2ControllerOptionsAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFEScreenPS2ControllerOptionsAI::create() const
{
    return std::make_unique<gaFEScreenPS2ControllerOptionsAI>();
}

void gaFEScreenPS2ControllerOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
}

void gaFEScreenPS2ControllerOptionsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    // Ticking comes first, so a change requested below is served by the next update. It also has
    // to precede the pending check, which would otherwise keep the tick from running once a change
    // was requested.
    m_controller->tick();
    if (m_controller->changePending())
        return;
    const std::int32_t result = m_controller->process(true);
    if (result == kSelectButton)
    {
        // The next device to send an event takes the UI over.
        enBroker& broker = enBroker::instance();
        const enName path(kControllerPath);
        broker.setInt(path, kNoDevice);
        broker.setLevel(path, kGlobalLevel);
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
    }
    else if (result == gaFrontendScreenController::kBack)
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
}
