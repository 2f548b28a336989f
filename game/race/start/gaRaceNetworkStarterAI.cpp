/*
 * Steps a network race from loaded to racing by comparing the sync states of the peers. Each
 * update works out whether this machine is the host or a client, asks the matching ready check,
 * and then either keeps waiting or switches the shared state to racing. The host needs one more
 * update to end, a client ends at once; both go through finish(), which releases the countdown.
 */
#include "game/race/start/gaRaceNetworkStarterAI.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"
#include "physics/simulation/gaPhysicsNetwork.h"

namespace
{
constexpr std::int32_t kGrace = 30;

std::int32_t ownAddress()
{
    return enBroker::instance().getInt(enName("Network/IpAddress"));
}
} // namespace

void gaRaceNetworkStarterAI::update(enEntity& entity)
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t token = race.getNetworkGameToken();
    const bool ready = token == ownAddress() ? hostReady(token) : clientReady(token);

    // Tested before the ready result, so the host ends on this update even if a peer has changed
    // its state since.
    if (m_hostDone != 0)
    {
        finish(entity);
        return;
    }
    if (!ready)
    {
        if (m_delay > 0)
            --m_delay;
        else
            race.setNetworkSyncState(kWaiting);
        return;
    }

    gaPhysicsNetwork& network = gaPhysicsNetwork::instance();
    network.resetRemoteCars();
    race.setNetworkBrowse(false);
    // The state is set before the session state is sent, so that the peers hear of the start
    // without waiting for the next regular sending.
    race.setNetworkSyncState(kRacing);
    network.sendSessionStateNow();
    if (race.getNetworkGameToken() == ownAddress())
    {
        m_hostDone = 1;
        return;
    }
    finish(entity);
    enNetTransportService::instance().getTransport().restartClockB();
}

bool gaRaceNetworkStarterAI::hostReady(std::int32_t token)
{
    bool ready = true;
    for (const gaPhysicsNetwork::Peer& peer : gaPhysicsNetwork::instance().peers())
    {
        if (peer.gameToken != token)
            continue;
        if (peer.syncState != kWaiting && peer.syncState != kRacing)
        {
            ready = false;
            continue;
        }
        // The grace is shared by all peers. With one ready peer it reaches 0 on the 30th update,
        // which returns true. With two it drops by 2 per update and reaches 0 on the 15th, but the
        // first peer still saw 1 then, so the 16th is the first to return true.
        if (m_grace == kNotStarted)
            m_grace = kGrace;
        // Held at 0 once run out, so it never meets the not-started mark again.
        if (m_grace > 0)
            --m_grace;
        if (m_grace > 0)
            ready = false;
    }
    return ready;
}

bool gaRaceNetworkStarterAI::clientReady(std::int32_t token)
{
    bool ready = true;
    for (const gaPhysicsNetwork::Peer& peer : gaPhysicsNetwork::instance().peers())
    {
        // The game token is the host's address, so other clients among the peers do not hold this
        // one up.
        if (peer.address == token && peer.syncState != kRacing)
            ready = false;
    }
    return ready;
}

void gaRaceNetworkStarterAI::finish(enEntity& entity)
{
    entity.kill();
    enBroker::instance().setBool(enName("Race/NetworkSyncActive"), false);
}
