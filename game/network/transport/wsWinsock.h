#pragma once

#include "framework/app/wsNetworkDevice.h"

#include <memory>

class wsWinsockTransport;

// The socket layer of the game: its start makes the transport, from the
// network settings (bind address, scramble keys), and installs it in the
// engine's transport holder; its end stops and joins every worker, deletes
// the transport and leaves the holder with the do-nothing transport.
// Made on first use, never destroyed; main thread only.
class wsWinsock : public wsNetworkDevice
{
public:
    static wsWinsock& instance();

    // False, with nothing installed, when the socket library does not start.
    // A second start keeps the transport there.
    bool startup() override;
    void shutdown() override;

    // The installed transport, or none.
    wsWinsockTransport* transport() const { return m_transport.get(); }

private:
    wsWinsock() = default;

    static constexpr int kVersionMajor = 2;
    static constexpr int kVersionMinor = 2;

    std::unique_ptr<wsWinsockTransport> m_transport;
};
