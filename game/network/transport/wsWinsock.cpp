/*
 * Starts and ends the socket layer around one transport, whose pointer doubles as the mark that
 * the layer is up. Startup hands out the scramble keys and lobby settings before the transport is
 * installed, so its users find them in place.
 */
#include "game/network/transport/wsWinsock.h"

#include "core/services/enNetTransportService.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/transport/wsNetworkSettings.h"
#include "game/network/transport/wsWinsockTransport.h"
#include "platform/winsock/SocketLibrary.h"

wsWinsock& wsWinsock::instance()
{
    // Never destroyed: the program's end may still ask for it.
    static wsWinsock* winsock = new wsWinsock;
    return *winsock;
}

bool wsWinsock::startup()
{
    // Returning here keeps one library start to one cleanup.
    if (m_transport)
        return true;
    if (!winsock::startup(kVersionMajor, kVersionMinor))
        return false;
    const wsNetworkSettings settings = wsNetworkSettings::read();
    // Before any worker runs: the receive threads unscramble with these.
    gaPacketScrambler::instance().setKeys(settings.keys);
    gaLobbySettings::current() = settings.lobby;
    m_transport = std::make_unique<wsWinsockTransport>(settings.bindAddress);
    enNetTransportService::instance().installTransport(m_transport.get());
    return true;
}

void wsWinsock::shutdown()
{
    if (!m_transport)
        return;
    winsock::cleanup();
    // The holder was given a bare pointer, so it must let go before the transport is deleted.
    enNetTransportService::instance().removeTransport(m_transport.get());
    m_transport.reset();
}
