/*
 * Sends the player on to a network game or to split screen and keeps the shared settings in step
 * with that choice. Start resets those settings; update ticks the controller, and once no change
 * is pending turns the button's result into settings and a screen change. The settings live in
 * singletons, so they outlast this screen and the next ones read them.
 */
#include "game/frontend/network/gaFEScreenMultiplayerSelectAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using Controller = gaFrontendScreenController;

constexpr std::int32_t kNetworkGame = 1;
constexpr std::int32_t kSplitScreen = 2;
using gaFrontendSharedNames::kFirstButton;
constexpr std::int32_t kNoTransport = 0;
constexpr std::int32_t kSplitPlayers = 2;
constexpr std::int32_t kLANOptionsScreen = 19;
using gaFrontendScreenIds::kGameSelectScreen;
using gaFrontendScreenIds::kMainMenuScreen;

// One player, no network game.
void leaveMultiplayer()
{
    gaFrontendSettings::instance().setSplitScreen(false);
    gaNetworkManager::instance().setActive(false);
    gaRaceData::instance().setNetworkTransport(kNoTransport);
}

// Gives each HUD the player of the same number: HUD 0 belongs to player 0 and HUD 1 to player 1.
void startSplitScreen()
{
    gaRaceData& race = gaRaceData::instance();
    gaFrontendSettings::instance().setSplitScreen(true);
    race.setNumPlayers(kSplitPlayers);
    for (std::int32_t hud = 0; hud < kSplitPlayers; ++hud)
    {
        race.setHudVisable(hud, true);
        race.setHudPlayerId(hud, hud);
    }
}
} // namespace

gaFEScreenMultiplayerSelectAI::gaFEScreenMultiplayerSelectAI() : enAI(enName(kClassName))
{
}

gaFEScreenMultiplayerSelectAI::~gaFEScreenMultiplayerSelectAI() = default;

std::unique_ptr<enAI> gaFEScreenMultiplayerSelectAI::create() const
{
    return std::make_unique<gaFEScreenMultiplayerSelectAI>();
}

void gaFEScreenMultiplayerSelectAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    // A control that is already active keeps its place; the first button is a fallback for when
    // nothing is active.
    if (enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kFirstButton);
    leaveMultiplayer();
}

void gaFEScreenMultiplayerSelectAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    switch (m_controller->process(true))
    {
    case kNetworkGame:
        // The game browser's start broadcasts without switching the manager on itself, so this has
        // to be done before leaving here.
        gaNetworkManager::instance().setActive(true);
        gaRaceData::instance().setNetworkTransport(gaNetworkManager::kLocalNetwork);
        m_controller->requestChange(kLANOptionsScreen);
        break;
    case kSplitScreen:
        startSplitScreen();
        m_controller->requestChange(kGameSelectScreen);
        break;
    case Controller::kBack:
        leaveMultiplayer();
        m_controller->requestChange(kMainMenuScreen);
        break;
    default: break;
    }
}
