#pragma once

#include "game/network/transport/wsSocketThread.h"

#include <cstdint>

// Connects to a host's TCP port and reads the connection: onConnected with
// the socket, or -1 when no socket could be made and -2 when the connection
// failed; then onData for every read and onClosed when the peer closes or a
// read fails. A connect still under way ends at once when the worker is
// stopped, without a callback.
class wsTcpConnectThread : public wsSocketThread
{
public:
    static constexpr int kNoSocketMade = -1;
    static constexpr int kConnectFailed = -2;

    wsTcpConnectThread(std::uint32_t address, std::uint16_t port, enNetListener* listener);
    ~wsTcpConnectThread() override { finish(); }

protected:
    void run() override;

private:
    void readConnection();

    std::uint32_t m_address;
    std::uint16_t m_port;
};
