/*
 * Hands an internet game that is already settled over to the lobby without input from the player.
 * Start creates the controller and connects to the lobby server; update then writes the transport,
 * the browse flag, the sync state and the game token into the race data and requests the lobby
 * screen. The token is an address in both roles: this machine's own when it hosts, the host's when
 * it joins.
 */
#include "game/frontend/network/gaFEScreenInternetOptionsAI.h"

#include "game/frontend/network/gaNetworkScreenTools.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/race/data/gaRaceData.h"

namespace
{
using Controller = gaFrontendScreenController;

constexpr const char* kHostActiveKey = "Internet/Host/Active";
using gaFrontendSharedNames::kOwnAddressKey;
constexpr const char* kHostAddressKey = "Internet/Host/IpAddress";

constexpr std::int32_t kInternet = 1;
constexpr int kFirstHostSlot = 0;
using gaFrontendScreenIds::kNetworkHostScreen;
} // namespace

gaFEScreenInternetOptionsAI::gaFEScreenInternetOptionsAI() : enAI(enName(kClassName))
{
}

gaFEScreenInternetOptionsAI::~gaFEScreenInternetOptionsAI() = default;

std::unique_ptr<enAI> gaFEScreenInternetOptionsAI::create() const
{
    return std::make_unique<gaFEScreenInternetOptionsAI>();
}

void gaFEScreenInternetOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(kScreen);
    gaNetworkManager::instance().connectLobby();
}

void gaFEScreenInternetOptionsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    m_controller->tick();
    // A later update that finds no change pending would run the hand-over again, so m_handedOver
    // blocks it too.
    if (m_controller->changePending() || m_handedOver)
        return;
    gaNetworkManager& manager = gaNetworkManager::instance();
    gaRaceData& race = gaRaceData::instance();
    // Has to come before setHostSlot below: switching the manager on clears the host slot, so the
    // other order would lose the host's address.
    manager.setActive(true);
    race.setNetworkTransport(kInternet);
    race.setNetworkBrowse(true);
    if (gaFrontendScreenTools::getBool(kHostActiveKey))
    {
        race.setNetworkSyncState(gaNetworkScreenTools::kHosting);
        race.setNetworkGameToken(gaFrontendScreenTools::getInt(kOwnAddressKey));
    }
    else
    {
        // The host is known without browsing.
        const std::int32_t host = gaFrontendScreenTools::getInt(kHostAddressKey);
        race.setNetworkSyncState(gaNetworkScreenTools::kInLobby);
        race.setNetworkGameToken(host);
        manager.setHostSlot(kFirstHostSlot, host);
    }
    m_controller->requestChange(kNetworkHostScreen);
    // Once: switching the manager on again would clear the host slot.
    m_handedOver = true;
}
