/*
 * Answers the network screens' questions about peers and writes the lobby's texts. The peer
 * queries build on each other: livePeers drops the lost machines, peersOfGame narrows that to one
 * token, and the host and readiness tests work on the result. Each call reads the manager afresh
 * and nothing is cached. The button helpers find a widget by its entity's name and tolerate its
 * absence.
 */
#include "game/frontend/network/gaNetworkScreenTools.h"

#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFEScreenQuickRaceAI.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/network/play/gaNetworkManager.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

#include <algorithm>

namespace
{
// Must be the slot in which the scenes put their button behaviour, or button finds nothing.
constexpr int kNetworkScreenToolsButtonSlot = 2;
using gaFrontendSharedNames::kMakerTexts;
using gaFrontendSharedNames::kModelTexts;
using gaFrontendSharedNames::kRaceNames;
} // namespace

namespace gaNetworkScreenTools
{
std::vector<const gaNetworkPeer*> livePeers()
{
    gaNetworkManager& manager = gaNetworkManager::instance();
    std::vector<const gaNetworkPeer*> peers;
    for (int i = 0; i < manager.peerCount(); ++i)
    {
        const gaNetworkPeer& peer = manager.peer(i);
        // The pointers refer to the manager's own records, so callers should fetch them anew
        // rather than keep them.
        if (!peer.dropped())
            peers.push_back(&peer);
    }
    return peers;
}

std::vector<const gaNetworkPeer*> peersOfGame(std::int32_t token)
{
    std::vector<const gaNetworkPeer*> peers = livePeers();
    std::erase_if(peers, [token](const gaNetworkPeer* peer) { return peer->gameToken != token; });
    return peers;
}

const gaNetworkPeer* hostOfGame(std::int32_t token)
{
    for (const gaNetworkPeer* peer : peersOfGame(token))
    {
        // Both tests count: with token 10, a peer at address 20 is only a member, and the peer at
        // address 10 is the host only while its own token is also 10.
        if (peer->address == token)
            return peer;
    }
    return nullptr;
}

bool hostIsStarting(std::int32_t token)
{
    const gaNetworkPeer* host = hostOfGame(token);
    // A host that is not heard counts as not starting, so a client goes on waiting.
    return host != nullptr && (host->syncState == kStarting || host->syncState == kStartingLate);
}

bool everyPeerReady(std::int32_t token)
{
    const std::vector<const gaNetworkPeer*> peers = peersOfGame(token);
    // all_of is true for an empty range, so the empty game is ruled out first.
    return !peers.empty() &&
           std::all_of(peers.begin(), peers.end(), [](const gaNetworkPeer* peer) { return peer->syncState == kReady; });
}

void writeCarAndRace(const CarAndRaceKeys& keys)
{
    using gaFrontendScreenTools::text;
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t car = race.getNetworkSelectedCar();
    const std::int32_t course = race.getNetworkSelectedCourse();
    // No car chosen yet (or none of the roster): no names, rather than the
    // unknown-text placeholder and a log line every update.
    const bool chosen = gaPlayerState::instance().getCar(car).id >= 0;
    gaFrontendScreenTools::setText(keys.maker, chosen ? text(kMakerTexts, car) : std::string());
    gaFrontendScreenTools::setText(keys.vehicle, chosen ? text(kModelTexts, car) : std::string());
    // The course is written whether or not a car is chosen.
    gaFrontendScreenTools::setText(keys.race, text(kRaceNames, course));
    gaFrontendScreenTools::setInt(keys.logo, gaFEScreenQuickRaceAI::logoOfRace(course));
    gaFrontendScreenTools::setInt(keys.flag, gaFEScreenQuickRaceAI::flagOfRace(course));
}

gaFrontendStandardButtonAI* button(const char* entity)
{
    enEntity* found = enEntityManager::instance().findEntity(enName(entity));
    // The cast gives null both for an empty slot and for a behaviour of another type.
    return found != nullptr ? dynamic_cast<gaFrontendStandardButtonAI*>(found->getAI(kNetworkScreenToolsButtonSlot)) : nullptr;
}

void enable(const char* entity, bool enabled)
{
    if (gaFrontendStandardButtonAI* found = button(entity))
        found->setEnabled(enabled);
}
} // namespace gaNetworkScreenTools
