/*
 * Drives the screen on which a machine waits for its network race to begin. The behaviour starts
 * without a controller; start makes one and empties the shared list, and each update then ticks
 * the controller, rebuilds the player list and decides whether to leave. That decision depends on
 * whose game it is: a client announces itself ready and follows its host, while the host looks at
 * its peers. Once a change of screen is pending, update does nothing beyond the tick.
 */
#include "game/frontend/network/gaFEScreenNetworkWaitAI.h"

#include "core/broker/enBroker.h"
#include "game/frontend/network/gaNetworkScreenTools.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/network/play/gaNetworkPeer.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using Controller = gaFrontendScreenController;

using gaFrontendSharedNames::kListKey;
constexpr const char* kNoName = "NoName";

using gaFrontendSharedNames::kBrowserTexts;
using gaFrontendSharedNames::kNoGamesText;
using gaFrontendScreenIds::kLoadingScreen;
using gaFrontendScreenIds::kNetworkHostScreen;
} // namespace

gaFEScreenNetworkWaitAI::gaFEScreenNetworkWaitAI() : enAI(enName(kClassName))
{
}

gaFEScreenNetworkWaitAI::~gaFEScreenNetworkWaitAI() = default;

std::unique_ptr<enAI> gaFEScreenNetworkWaitAI::create() const
{
    return std::make_unique<gaFEScreenNetworkWaitAI>();
}

void gaFEScreenNetworkWaitAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    // Screen 21 draws its games from this same list, so its lines are dropped here before the
    // first rebuild.
    enBroker::instance().setStringList(enName(kListKey), enStringList());
}

void gaFEScreenNetworkWaitAI::rebuildPlayerList()
{
    enStringList names;
    // A peer without a name still gets a line, so the number of lines matches the number of peers.
    for (const gaNetworkPeer* peer : gaNetworkScreenTools::peersOfGame(gaRaceData::instance().getNetworkGameToken()))
        names.emplace_back(peer->name.empty() ? kNoName : peer->name.c_str());
    if (names.empty())
        names.emplace_back(gaFrontendScreenTools::text(kBrowserTexts, kNoGamesText).c_str());
    enBroker::instance().setStringList(enName(kListKey), std::move(names));
}

void gaFEScreenNetworkWaitAI::update(enEntity&)
{
    // An object fresh from create has no controller until start has run.
    if (!m_controller)
        return;
    m_controller->tick();
    if (m_controller->changePending())
        return;
    rebuildPlayerList();
    const std::int32_t result = m_controller->process(true);
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t token = race.getNetworkGameToken();
    // Here the token belongs to another machine's game, so this one is a client.
    if (!race.isGameTokenIpAddress())
    {
        // Written on each update; kReady is the value everyPeerReady looks for in a peer's record.
        race.setNetworkSyncState(gaNetworkScreenTools::kReady);
        if (gaNetworkScreenTools::hostIsStarting(token))
            m_controller->requestChange(kLoadingScreen);
    }
    else if (gaNetworkScreenTools::peersOfGame(token).empty() || gaNetworkScreenTools::everyPeerReady(token))
    {
        // A game no peer has joined counts as ready.
        m_controller->requestChange(kLoadingScreen);
    }
    if (result == Controller::kBack)
        m_controller->requestChange(kNetworkHostScreen);
}
